/*
 * Fills message texts in one pass over the format, taking the next value at each conversion;
 * flags, widths and precisions are skipped, since the values come already formatted.
 */
#include "reports/informe/TextoFormateado.h"

#include "common/Textos.h"

#include <cstring>

namespace reports {

std::string RellenaTexto(std::string_view formato, std::initializer_list<std::string_view> valores)
{
    std::string t;
    auto valor = valores.begin();
    for (size_t i = 0; i < formato.size(); ++i) {
        if (formato[i] != '%' || i + 1 == formato.size()) {
            t.push_back(formato[i]);
            continue;
        }
        if (formato[i + 1] == '%') {
            t.push_back('%');
            ++i;
            continue;
        }
        size_t j = i + 1;
        while (j < formato.size() && std::strchr("-+ #0123456789.lh", formato[j]))
            ++j;
        // No conversion letter follows: the percent sign stays and the scan resumes right after
        // it, so "10% no" comes out unchanged.
        if (j == formato.size() || !std::strchr("diouxXeEfgGcs", formato[j])) {
            t.push_back('%');
            continue;
        }
        if (valor != valores.end())
            t += *valor++;
        i = j;
    }
    return t;
}

std::string TextoIdConValores(int id, std::initializer_list<std::string_view> valores)
{
    return RellenaTexto(common::TextoPorId(id), valores);
}

} // namespace reports
