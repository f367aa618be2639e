/*
 * Builds filter conditions for catalogue columns, keeps them by field and joins them into one
 * parametrised SQL text. The Condicion functions turn a column and a value into a condition with
 * its SQL, its shown text and its bound values; TablaCondiciones stores it, and Une writes the
 * stored ones out in order. Values travel apart from the text, so the order of the parameters must
 * follow the order of the placeholders.
 */
#include "catalogue/browse/Condiciones.h"

#include "plataforma/base/Numeros.h"

#include <algorithm>

namespace catalogue {

namespace {

bool Cabe(const CondicionFiltro& c)
{
    return c.Tabla.size() <= 49 && c.Campo.size() <= 49 && c.Titulo.size() <= 49 && c.CondicionSQL.size() <= 149 &&
           c.TextoCondicion.size() <= 149;
}

FiltroSQL Une(const std::vector<CondicionFiltro>& condiciones, std::string_view excepto)
{
    FiltroSQL f;
    for (const CondicionFiltro& c : condiciones) {
        if (c.Campo == excepto) // a condition's field is never empty
            continue;
        if (!f.texto.empty())
            f.texto += " AND ";
        // Text and values grow in the same pass, which keeps the nth placeholder paired with the
        // nth parameter.
        f.texto += c.Tabla + "." + c.Campo + c.CondicionSQL;
        f.parametros.insert(f.parametros.end(), c.Valores.begin(), c.Valores.end());
    }
    return f;
}

} // namespace

bool TablaCondiciones::AnadeCondicion(CondicionFiltro c)
{
    // Refusing an empty field is what lets TextoCondiciones pass an empty exception to Une and
    // leave nothing out.
    if (c.Campo.empty() || !Cabe(c))
        return false;
    auto it = std::find_if(condiciones_.begin(), condiciones_.end(),
                           [&](const CondicionFiltro& e) { return e.Campo == c.Campo; });
    if (it != condiciones_.end()) {
        *it = std::move(c);
        return true;
    }
    // Tested after the replacement, so a full table still accepts a new condition for a field it
    // already holds.
    if (condiciones_.size() >= kMaxCondiciones)
        return false;
    condiciones_.push_back(std::move(c));
    return true;
}

void TablaCondiciones::BorraCondicion(size_t indice)
{
    if (indice < condiciones_.size())
        condiciones_.erase(condiciones_.begin() + static_cast<std::ptrdiff_t>(indice));
}

bool TablaCondiciones::TieneCampo(std::string_view campo) const
{
    return std::any_of(condiciones_.begin(), condiciones_.end(), [&](const CondicionFiltro& c) { return c.Campo == campo; });
}

std::vector<std::string> TablaCondiciones::Lineas() const
{
    std::vector<std::string> lineas;
    for (const CondicionFiltro& c : condiciones_)
        lineas.push_back(c.Titulo + c.TextoCondicion);
    return lineas;
}

FiltroSQL TablaCondiciones::TextoCondiciones() const
{
    return Une(condiciones_, {});
}

FiltroSQL TablaCondiciones::TextoCondicionesExcepto(std::string_view campo) const
{
    return Une(condiciones_, campo);
}

std::optional<CondicionFiltro> CondicionNumerica(const ColumnaVista& c, std::string_view operador,
                                                 std::string_view valor)
{
    if (operador != "<=" && operador != "=" && operador != ">=")
        return std::nullopt;
    const auto numero = plataforma::LeeNumeroTecleado(valor);
    if (!numero)
        return std::nullopt;
    // The number is bound as read, while the shown text keeps what was typed, as in " >= 50".
    CondicionFiltro f{c.Tabla, c.Campo, c.LargoText, " " + std::string(operador) + " ?", {}, {*numero}};
    f.TextoCondicion = " " + std::string(operador) + " " + std::string(valor);
    return f;
}

CondicionFiltro CondicionTexto(const ColumnaVista& c, std::string_view textoMenu, const std::string& valor)
{
    // The qualified name goes in twice, so the SQL part takes 14 bytes plus twice its length: a
    // name over 67 bytes passes the 149 that Cabe allows.
    const std::string tc = c.Tabla + "." + c.Campo;
    // The field equal to itself: a null field never matches.
    return {c.Tabla, c.Campo, c.LargoText, " =" + tc + " AND " + tc + " Like ?",
            " " + std::string(textoMenu) + " '..." + valor + "...'", {"%" + valor + "%"}};
}

CondicionFiltro CondicionValor(const ColumnaVista& c, const std::string& valor, bool exacto)
{
    if (exacto)
        return {c.Tabla, c.Campo, c.LargoText, "=?", "='" + valor + "'", {valor}};
    // A prefix match: "AB" is bound as "AB%" and shown as 'AB...'.
    return {c.Tabla, c.Campo, c.LargoText, " like ?", "'" + valor + "...'", {valor + "%"}};
}

} // namespace catalogue
