/*
 * Checks that numbers are formatted and parsed with a decimal point whatever the global locale
 * says. Every test first tries to switch to a comma-decimal locale, and goes on under the current
 * one if the machine lacks it. Three ways of parsing are told apart: the whole text, the longest
 * numeric start, and what a user types.
 */
#include "plataforma/base/Numeros.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

using namespace plataforma;

namespace {

// Puts a comma-decimal locale in place when the machine has one.
class LocaleComa {
public:
    // The name is copied into a string because a later setlocale call may overwrite the text it
    // returned.
    LocaleComa() : anterior_(std::setlocale(LC_ALL, nullptr))
    {
        activo_ = std::setlocale(LC_ALL, "es_ES.UTF-8") != nullptr;
    }
    ~LocaleComa() { std::setlocale(LC_ALL, anterior_.c_str()); }
    bool Activo() const { return activo_; }

private:
    std::string anterior_;
    bool activo_ = false;
};

} // namespace

TEST(Numeros, FormatoIgnoresTheGlobalLocale)
{
    LocaleComa coma;
    EXPECT_EQ(FormatoC("%.2f;%d;%s", 1.5, -3, "x"), "1.50;-3;x");
    EXPECT_EQ(FormatoC("%g", 0.25), "0.25");
    // A long result is not cut to a fixed buffer.
    EXPECT_EQ(FormatoC("%s", std::string(1000, 'a').c_str()).size(), 1000u);
    EXPECT_EQ(FormatoC("%s", ""), "");
}

TEST(Numeros, WholeTextParses)
{
    LocaleComa coma;
    struct Caso {
        const char* texto;
        bool ok;
        double valor;
    };
    const Caso reales[] = {
        {"1.5", true, 1.5},   {"  -2.25 ", true, -2.25}, {"+3", true, 3},   {"1e3", true, 1000},
        {".5", true, 0.5},    {"1,5", false, 0},         {"", false, 0},    {"abc", false, 0},
        {"12abc", false, 0},  {"+-1", false, 0},         {"inf", false, 0}, {"nan", false, 0},
    };
    for (const auto& c : reales) {
        // A text that does not parse must leave the caller's variable as it was, hence the start
        // value of -99.
        double v = -99;
        EXPECT_EQ(LeeRealC(c.texto, v), c.ok) << c.texto;
        EXPECT_EQ(v, c.ok ? c.valor : -99) << c.texto;
    }
    long n = -99;
    EXPECT_TRUE(LeeEnteroC(" 42 ", n));
    EXPECT_EQ(n, 42);
    EXPECT_TRUE(LeeEnteroC("-7", n));
    EXPECT_EQ(n, -7);
    EXPECT_FALSE(LeeEnteroC("4.2", n));
    EXPECT_FALSE(LeeEnteroC("99999999999999999999", n));
    EXPECT_EQ(n, -7);
}

TEST(Numeros, PrefixParsesLikeAtof)
{
    LocaleComa coma;
    size_t leidos = 99;
    EXPECT_EQ(ValorRealC("  2.5kg", &leidos), 2.5);
    // The count includes the leading blanks: two of them plus "2.5" make 5.
    EXPECT_EQ(leidos, 5u);
    EXPECT_EQ(ValorRealC("kg", &leidos), 0.0);
    EXPECT_EQ(leidos, 0u);
    // The comma ends the number here, even under a comma locale.
    EXPECT_EQ(ValorRealC("3,7"), 3.0);
    EXPECT_EQ(ValorEnteroC("12abc"), 12);
    EXPECT_EQ(ValorEnteroC("-5"), -5);
    EXPECT_EQ(ValorEnteroC("x1"), 0);
}

// What a user types: a comma or a point is the decimal point, blanks around are fine, and
// nothing but the number may stand in the text.
TEST(Numeros, TypedNumbers)
{
    LocaleComa coma;
    struct Caso {
        const char* texto;
        std::optional<double> valor;
    };
    // Two separators are refused rather than read as thousands, so "1,234.5" gives nothing.
    // Neither does "1e999", which is too large for a double.
    const Caso casos[] = {
        {"0,5", 0.5},         {" 0,5 ", 0.5},        {"0.5", 0.5},          {"-2,25", -2.25},
        {"25", 25.0},         {",5", 0.5},           {"0,5x", std::nullopt}, {"abc", std::nullopt},
        {"", std::nullopt},   {"  ", std::nullopt},  {"1,2,3", std::nullopt}, {"+1,5", 1.5},
        {"0 5", std::nullopt}, {"1.2.3", std::nullopt}, {"1,234.5", std::nullopt}, {"nan", std::nullopt},
        {"inf", std::nullopt}, {"1e999", std::nullopt},
    };
    for (const auto& c : casos)
        EXPECT_EQ(LeeNumeroTecleado(c.texto), c.valor) << c.texto;
}
