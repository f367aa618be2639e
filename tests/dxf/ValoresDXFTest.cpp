#include "dxf/ValoresDXF.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

// What the general reader gives for a text: blanks and a '+' not before a '-' skipped, then
// the standard conversion; nothing when it reads no number or no finite one.
std::optional<double> Referencia(std::string_view t)
{
    size_t i = std::min(t.find_first_not_of(" \t\n\v\f\r"), t.size());
    if (t.substr(i).starts_with("+") && !t.substr(i).starts_with("+-"))
        ++i;
    double v = 0;
    const auto r = std::from_chars(t.data() + i, t.data() + t.size(), v);
    if (r.ec != std::errc() || !std::isfinite(v))
        return std::nullopt;
    return v;
}

// How LeeRealDXF departs from the reference on a text, if it does: another value (to the
// bit, so that -0 and 0 differ), a number read or refused wrongly, or a refused text that
// changed the target.
std::optional<std::string> Diferencia(std::string_view t, std::optional<double> esperado)
{
    constexpr double kIntacto = 12345.0;
    double v = kIntacto;
    const bool leido = dxf::LeeRealDXF(t, v);
    const std::string texto = testing::PrintToString(std::string(t));
    if (!esperado) {
        if (leido || std::bit_cast<uint64_t>(v) != std::bit_cast<uint64_t>(kIntacto))
            return texto + " should be refused, read " + std::to_string(v);
        return std::nullopt;
    }
    if (!leido)
        return texto + " refused, should read " + testing::PrintToString(*esperado);
    if (std::bit_cast<uint64_t>(v) != std::bit_cast<uint64_t>(*esperado))
        return texto + " read " + testing::PrintToString(v) + ", should read " + testing::PrintToString(*esperado);
    return std::nullopt;
}

std::optional<std::string> Diferencia(std::string_view t)
{
    return Diferencia(t, Referencia(t));
}

void SinDiferencias(const std::vector<std::string>& diferencias)
{
    std::string primeras;
    for (size_t k = 0; k < std::min<size_t>(diferencias.size(), 10); ++k)
        primeras += "\n  " + diferencias[k];
    EXPECT_TRUE(diferencias.empty()) << diferencias.size() << " texts differ:" << primeras;
}

TEST(ValoresDXF, RealsReadToTheSameBitsAsTheGeneralReader)
{
    // Plain decimals take a short way: each must give the double a full reading gives.
    std::vector<std::string> textos = {"0", "-0", "0.0", "1.", ".5", "-.5", "+2.25", "  7.125", "1.5.3", "2.5 m",
                                       "0.1", "0.3", "123456.789012", "999999999999999", "9999999999999999",
                                       "0.000000000000001", "1.0000000000000001", "-2147483648.5",
                                       "00000000000000012.5", "1e3", "1.5E-3", "2.5e", "0x10", "+-1", "-", ".", "",
                                       "inf", "nan", "1e400"};
    // Coordinates as drawing programs write them: up to fifteen digits, any decimals.
    uint64_t x = 88172645463325252u;
    for (int k = 0; k < 20000; ++k) {
        x ^= x << 13, x ^= x >> 7, x ^= x << 17;
        const int digitos = 1 + static_cast<int>(x % 15);
        const int decimales = static_cast<int>((x >> 8) % static_cast<uint64_t>(digitos + 1));
        std::string t = std::to_string((x >> 16) % 1000000000000000u);
        t = t.substr(0, static_cast<size_t>(digitos));
        if (decimales > 0)
            t.insert(t.size() - static_cast<size_t>(std::min<int>(decimales, static_cast<int>(t.size()))), ".");
        textos.push_back(((x >> 60) & 1 ? "-" : "") + t);
    }
    for (const std::string& t : textos) {
        double v = 12345.0;
        const bool leido = dxf::LeeRealDXF(t, v);
        const auto esperado = Referencia(t);
        if (!esperado || !std::isfinite(*esperado)) {
            EXPECT_FALSE(leido) << t;
            EXPECT_EQ(v, 12345.0) << t;
            continue;
        }
        ASSERT_TRUE(leido) << t;
        EXPECT_EQ(std::bit_cast<uint64_t>(v), std::bit_cast<uint64_t>(*esperado)) << t;
    }
}

TEST(ValoresDXF, RealsOfEveryShapeReadToTheSameBitsAsTheGeneralReader)
{
    using namespace std::string_literals;
    const std::vector<std::string> textos = {
        // Signs, blanks and points without digits.
        "", " ", "+", "-", ".", "-.", "+.", "..", "0", "-0", "+0", "-0.0", "0.", "-0.", ".0", "-.5", "+.5", "5.",
        "-5.", " \t\r\n\v\f7.25", "\t-3", "+-1", "++1", "-+1", "--1", "+ 1", "- 1", "+-.5",
        // What follows a number.
        "1.5.3", "1..2", "1.5x", "7,5", "2.193000\r", "-0.100000 ", "90.000000\n", "3-4",
        "1.5\0"s "7", "\0"s "1", "-\0"s "1", "1\0"s ".5",
        // Exponents, complete or not, and numbers a double does not hold.
        "1e3", "1E3", "1.e3", "-.5E+2", "1.5e", "1.5e+", "2e", ".e1", "-e1", "1.5d3", "1e400", "-1e400", "1e-400",
        "4.9e-324", "1.7976931348623157e308", "1.7976931348623159e308", "nan", "-nan", "NaN", "inf", "-inf",
        "infinity", "0x10", "0x1p3",
        // Fifteen digits and more, the point anywhere, and the end of a number about the sixteenth byte.
        "123456789012345", "1234567890123456", "-123456789012345", "-1234567890123456", "12345678.9012345",
        "1234567890.12345", "-1234567890.12345", "-12345678901234.5", ".123456789012345", "-.123456789012345",
        "0.1234567890123456", "999999999999999.", "-999999999999999.", "000000000000000001", "9007199254740993",
        "1.0000000000000001", "0.30000000000000004", "123456789012345e1", "-12345678901234.e1", "1234567.89012345E1",
        "-1234567.8901234e1", "123456789.012345x", "12345678901234.5 "};
    std::vector<std::string> diferencias;
    for (const std::string& t : textos)
        if (auto d = Diferencia(t))
            diferencias.push_back(*d);
    SinDiferencias(diferencias);
}

TEST(ValoresDXF, GeneratedRealsReadToTheSameBitsAsTheGeneralReader)
{
    std::mt19937_64 azar(20261217);
    auto uno = [&](const auto& opciones) { return opciones[azar() % std::size(opciones)]; };
    auto cifras = [&](size_t n) {
        std::string s;
        for (size_t k = 0; k < n; ++k)
            s += static_cast<char>('0' + (azar() % 4 == 0 ? 0 : azar() % 10));
        return s;
    };
    const std::string blancos[] = {"", "", "", " ", "\t", "  "};
    const std::string signos[] = {"", "", "-", "-", "+", "+-", "--", "-+"};
    const std::string colas[] = {"", "", "", "", "\r", " 5", "x", ".", ".5", "e", "e5", "E-7", "e+", "5",
                                 std::string(1, '\0'), std::string("\0" "9", 2), "/", ":", "\xB9"};
    // Besides digits and signs, the bytes just below and above the digits, also with the top bit set.
    constexpr char kLetras[] = "0123456789012345678901234567890123456789..--+eE \t\rxn/:\xB0\xB9\0";
    const std::string_view letras(kLetras, sizeof kLetras - 1);
    std::vector<std::string> diferencias;
    for (int k = 0; k < 150000; ++k) {
        std::string t;
        if (k % 3 != 2) {
            // A number's parts, each of any length about the fifteen digits, or none.
            t = uno(blancos) + uno(signos) + cifras(azar() % 18);
            if (azar() % 4 != 0)
                t += "." + cifras(azar() % 18);
            t += uno(colas);
        } else {
            for (size_t n = azar() % 22; n > 0; --n)
                t += letras[azar() % letras.size()];
        }
        if (auto d = Diferencia(t))
            diferencias.push_back(*d);
    }
    SinDiferencias(diferencias);
}

TEST(ValoresDXF, RealsAreReadFromNoByteOutsideTheirText)
{
    // Each text cut at every start and end, once inside the whole text, which goes on in
    // memory either way with digits, points and exponents, and once alone in a block of just
    // its size (where the address checker sees any read outside it).
    const std::string largos[] = {"-1234567.8901234567e12", "  +0.5e-3xyz", "123456789012345678901234567890.5",
                                  ".000000000000000000001", "-9.25E+2\r\n10\r\n", "1234.56789012",
                                  "-12.3456789012 5", "0.5\r\n 20\r\n1.25\r\n", "99999999.99999999"};
    std::vector<std::string> diferencias;
    for (const std::string& largo : largos) {
        for (size_t desde = 0; desde <= largo.size(); ++desde) {
            for (size_t n = 0; desde + n <= largo.size(); ++n) {
                const auto esperado = Referencia(largo.substr(desde, n));
                if (auto d = Diferencia(std::string_view(largo).substr(desde, n), esperado))
                    diferencias.push_back(*d);
                const auto justo = std::make_unique<char[]>(n);
                std::memcpy(justo.get(), largo.data() + desde, n);
                if (auto d = Diferencia(std::string_view(justo.get(), n), esperado))
                    diferencias.push_back(*d);
            }
        }
    }
    SinDiferencias(diferencias);
}

} // namespace
