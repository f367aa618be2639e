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

bool LeeRealDXF(std::string_view texto, double& valor)
{
    size_t i = SaltaBlancos(texto);
    if (i < texto.size() && texto[i] == '+' && i + 1 < texto.size() && texto[i + 1] != '-')
        ++i;
    double v = 0;
    const char* inicio = texto.data() + i;
    const auto r = std::from_chars(inicio, texto.data() + texto.size(), v);
    if (r.ec != std::errc() || !std::isfinite(v))
        return false;
    valor = v;
    return true;
}

} // namespace dxf
