/*
 * Turns a partly typed key into a row index by scanning the result from the top, by text prefix or
 * by first value not below a number, and leaves the result itself untouched.
 */
#include "catalogue/browse/Busqueda.h"

#include <QString>

#include <algorithm>
#include <charconv>

namespace catalogue {

std::optional<int> BuscaTexto(const plataforma::Resultado& r, int columna, std::string_view texto)
{
    const QString buscado = QString::fromUtf8(texto.data(), static_cast<qsizetype>(texto.size()));
    for (int f = 0; f < r.NumRegistros(); ++f) {
        const plataforma::Valor& v = r.En(f, columna);
        if (!v.EsNulo() && QString::fromStdString(v.ComoTexto()).startsWith(buscado, Qt::CaseInsensitive))
            return f;
    }
    return std::nullopt;
}

std::optional<int> BuscaNumero(const plataforma::Resultado& r, int columna, int columnaClave, std::string_view digitos)
{
    // The empty test is needed because all_of is true for an empty text.
    if (digitos.empty() || !std::all_of(digitos.begin(), digitos.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    double numero = 0;
    std::from_chars(digitos.data(), digitos.data() + digitos.size(), numero);
    if (r.NumRegistros() == 0)
        return std::nullopt;
    int f = 0;
    // Assumes ascending values: with 10, 20, 30, typing 15 stops at row 1, and typing 40 runs off
    // the end and gives row 2.
    while (f < r.NumRegistros() && r.En(f, columna).ComoReal() < numero)
        ++f;
    if (f == r.NumRegistros())
        return r.NumRegistros() - 1;
    // The first row with the same key as the one reached.
    const plataforma::Valor& clave = r.En(f, columnaClave);
    for (int g = 0; g < r.NumRegistros(); ++g)
        if (r.En(g, columnaClave) == clave)
            return g;
    return f;
}

} // namespace catalogue
