#include "dxf/ValoresDXF.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstring>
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

constexpr uint64_t kUnos = 0x0101010101010101u;

uint64_t Carga8(const char* p)
{
    uint64_t v;
    std::memcpy(&v, p, 8);
    if constexpr (std::endian::native == std::endian::big)
        v = __builtin_bswap64(v);
    return v;
}

// Bytes with '0' taken off by xor: the top bit of each set where the byte was no digit.
// No byte carries into another.
uint64_t NoDigitos(uint64_t menosCero)
{
    return (((menosCero & (kUnos * 0x7F)) + kUnos * 0x76) | menosCero) & (kUnos * 0x80);
}

// Eight digit values, the first in the lowest byte, as the number they write.
uint64_t OchoCifras(uint64_t v)
{
    v = v * 10 + (v >> 8);
    return (((v & 0x000000FF000000FFu) * (100 + (1000000ull << 32))) +
            (((v >> 16) & 0x000000FF000000FFu) * (1 + (10000ull << 32)))) >>
           32;
}

// Decimals from p that end the text within its last eight bytes, as drawings write them,
// are checked and added to m a word at a time: the count of them, or -1 when they are not
// such. The word is the text's last eight bytes, never a byte outside it.
int DecimalesFinales(std::string_view texto, const char* p, uint64_t& m)
{
    static constexpr uint64_t kPotencias[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};
    const char* fin = texto.data() + texto.size();
    const auto cuantas = fin - p;
    if (cuantas < 1 || cuantas > 8 || texto.size() < 8)
        return -1;
    const uint64_t cifras = Carga8(fin - 8) ^ (kUnos * '0');
    const uint64_t suyas = ~uint64_t{0} << (8 * (8 - cuantas));
    if ((NoDigitos(cifras) & suyas) != 0)
        return -1;
    m = m * kPotencias[cuantas] + OchoCifras(cifras & suyas);
    return static_cast<int>(cuantas);
}

// Drawings write plain decimals ("-12.345678"). One of at most 15 digits is exactly an
// integer over a power of ten that a double holds exactly, and one division of those
// is correctly rounded: the very value the general reader gives, at a fraction of its
// cost. Anything else (an exponent, more digits, no digit) is left to the general reader.
bool LeeDecimalSimple(std::string_view texto, const char* p, double& valor)
{
    static constexpr double kPotencias[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                            1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const char* fin = texto.data() + texto.size();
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
    std::ptrdiff_t decimales = 0;
    if (p < fin && *p == '.') {
        ++p;
        decimales = DecimalesFinales(texto, p, m);
        if (decimales >= 0)
            p = fin;
        else
            decimales = digitos();
    }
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
    if (LeeDecimalSimple(texto, inicio, v)) {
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
