#include "dxf/ValoresDXF.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace dxf {

namespace {

bool EsBlanco(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

size_t SaltaBlancos(std::string_view t)
{
    size_t i = 0;
    while (i < t.size() && EsBlanco(t[i]))
        ++i;
    return i;
}

// Sign and magnitude of a decimal integer, the magnitude saturated at 2^63.
bool LeeDigitos(std::string_view t, bool& negativo, uint64_t& magnitud)
{
    size_t i = SaltaBlancos(t);
    negativo = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
        negativo = t[i] == '-';
        ++i;
    }
    const size_t inicio = i;
    magnitud = 0;
    constexpr uint64_t tope = uint64_t{1} << 63;
    for (; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i) {
        if (magnitud < tope)
            magnitud = magnitud * 10 + static_cast<uint64_t>(t[i] - '0');
        if (magnitud > tope)
            magnitud = tope;
    }
    return i > inicio;
}

} // namespace

bool LeeEnteroDXF(std::string_view texto, int32_t& valor)
{
    bool negativo;
    uint64_t m;
    if (!LeeDigitos(texto, negativo, m))
        return false;
    constexpr uint64_t maxPos = std::numeric_limits<int32_t>::max();
    if (negativo)
        valor = m > maxPos ? std::numeric_limits<int32_t>::min() : -static_cast<int32_t>(m);
    else
        valor = m > maxPos ? std::numeric_limits<int32_t>::max() : static_cast<int32_t>(m);
    return true;
}

bool LeeSinSignoDXF(std::string_view texto, uint32_t& valor)
{
    bool negativo;
    uint64_t m;
    if (!LeeDigitos(texto, negativo, m))
        return false;
    if (m > std::numeric_limits<uint32_t>::max())
        m = std::numeric_limits<uint32_t>::max();
    const auto u = static_cast<uint32_t>(m);
    valor = negativo ? static_cast<uint32_t>(0u - u) : u;
    return true;
}

namespace {

// Drawings write plain decimals ("-12.345678"). One of at most 15 digits is exactly an
// integer over a power of ten that a double holds exactly, and one division of those
// is correctly rounded: the very value the general reader gives, at a fraction of its
// cost. Anything else (an exponent, more digits, no digit) is left to the general reader.
bool LeeDecimalSimple(const char* p, const char* fin, double& valor)
{
    static constexpr double kPotencias[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                            1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const bool negativo = p < fin && *p == '-';
    if (negativo)
        ++p;
    // Digits past the fifteenth may wrap the sum: such a number is refused below anyway.
    uint64_t m = 0;
    auto digitos = [&] {
        const char* desde = p;
        for (; p < fin && static_cast<unsigned char>(*p - '0') < 10; ++p)
            m = m * 10 + static_cast<uint64_t>(*p - '0');
        return p - desde;
    };
    const auto enteros = digitos();
    const auto decimales = p < fin && *p == '.' ? (++p, digitos()) : 0;
    if (enteros + decimales == 0 || enteros + decimales > 15)
        return false;
    if (p < fin && (*p == 'e' || *p == 'E'))
        return false;
    const double v = static_cast<double>(m) / kPotencias[decimales];
    valor = negativo ? -v : v;
    return true;
}

} // namespace

bool LeeRealDXF(std::string_view texto, double& valor)
{
    size_t i = SaltaBlancos(texto);
    if (i < texto.size() && texto[i] == '+' && i + 1 < texto.size() && texto[i + 1] != '-')
        ++i;
    double v = 0;
    const char* inicio = texto.data() + i;
    if (LeeDecimalSimple(inicio, texto.data() + texto.size(), v)) {
        valor = v;
        return true;
    }
    const auto r = std::from_chars(inicio, texto.data() + texto.size(), v);
    if (r.ec != std::errc() || !std::isfinite(v))
        return false;
    valor = v;
    return true;
}

} // namespace dxf
