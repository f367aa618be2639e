/*
 * Splits, cleans and checks text one byte at a time, keeping no state between calls. Counting and
 * extracting fields treat separators alike, so field numbers from 1 up to the count can be
 * extracted. The number checks share one parser, the second building on the first.
 */
#include "common/Cadenas.h"

#include "plataforma/base/Numeros.h"

#include <cmath>

namespace common {

void QuitaBlancosFinales(std::string& s)
{
    // The size test also keeps back() from being called on an empty string.
    while (s.size() > 1 && s.back() == ' ')
        s.pop_back();
}

int NumeroCampos(std::string_view s, std::string_view separadores)
{
    if (s.empty())
        return 0;
    int n = 1;
    for (const char c : s)
        if (separadores.find(c) != std::string_view::npos)
            ++n;
    return n;
}

std::optional<std::string> ExtraeCampo(std::string_view s, std::string_view separadores, int n)
{
    if (n < 1 || s.empty())
        return std::nullopt;
    size_t ini = 0;
    // Each pass steps past one separator: for "a;;b" and n = 3, ini goes 0, 2, 3 and the field is
    // "b".
    for (int campo = 1; campo < n; ++campo) {
        const size_t sep = s.find_first_of(separadores, ini);
        if (sep == std::string_view::npos)
            return std::nullopt;
        ini = sep + 1;
    }
    const size_t fin = s.find_first_of(separadores, ini);
    return std::string(s.substr(ini, fin == std::string_view::npos ? std::string_view::npos : fin - ini));
}

std::string QuitaCaracter(std::string_view s, char c)
{
    std::string r;
    r.reserve(s.size());
    for (const char x : s)
        if (x != c)
            r += x;
    return r;
}

void CambiaCaracter(std::string& s, char de, char a)
{
    if (de == 0 || a == 0)
        return;
    for (char& c : s)
        if (c == de)
            c = a;
}

// The C library reads "inf", "nan" and overflowing exponents; a typed value
// must be a real, finite number, as the old run-time read it.
bool EsNumero(std::string_view texto)
{
    size_t leidos = 0;
    const double v = plataforma::ValorRealC(texto, &leidos);
    return leidos > 0 && std::isfinite(v);
}

bool EsNumeroNoNegativo(std::string_view texto)
{
    // EsNumero goes first so that unreadable text cannot pass as 0; "-0" is accepted.
    return EsNumero(texto) && plataforma::ValorRealC(texto) >= 0;
}

} // namespace common
