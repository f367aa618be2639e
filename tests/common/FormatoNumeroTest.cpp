/*
 * Tables of values and expected texts check how numbers are turned into strings with
 * interchangeable separators. The pattern table runs twice, once per separator set, which shows
 * that the output marks come from the separators and not from the characters in the pattern.
 * NumeroComoTexto takes no pattern and is checked for its switch between plain and exponent form.
 */
#include "common/FormatoNumero.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace common;

namespace {

// The first string groups thousands and the second marks decimals; the constants are named after
// the decimal mark.
const SeparadoresNumero kPunto{",", "."};
const SeparadoresNumero kComa{".", ","};

struct Caso {
    const char* patron;
    double valor;
    const char* conPunto; // separators "," and "."
    const char* conComa;  // separators "." and ","
};

} // namespace

TEST(FormateaNumero, PatternsOfBothPrograms)
{
    // Rounding comes before layout: 999.995 becomes 1000.00, and only then does the new fourth
    // digit bring in a group separator. Positive halves go up, so 2.5 gives 3. A # shows nothing
    // for a missing digit whereas 0 pads, and digits beyond the pattern's width are kept, as with
    // 123456 under #####.
    const Caso casos[] = {
        // Price pattern: zero-padded integer part, thousands grouped.
        {"#,###,000.00", 1234567.891, "1,234,567.89", "1.234.567,89"},
        {"#,###,000.00", 5, "005.00", "005,00"},
        {"#,###,000.00", 0.5, "000.50", "000,50"},
        {"#,###,000.00", 999.995, "1,000.00", "1.000,00"},
        {"#,###,000.00", -1234.5, "-1,234.50", "-1.234,50"},
        {"#,###,000.", 12.5, "013", "013"}, // no decimals: no separator
        {"#,###,000.000", 1.0005, "001.001", "001,001"},
        // Export pattern: nothing before the separator under 1.
        {"#,###,###.00", 0.5, ".50", ",50"},
        {"#,###,###.00", 0, ".00", ",00"},
        {"#,###,###.00", 1500, "1,500.00", "1.500,00"},
        {"#,###,###.", 0.4, "", ""},
        // Fluxes.
        {"#####", 1234.5, "1235", "1235"},
        {"#####", 123456, "123456", "123456"},
        {"#####", 0, "", ""},
        {"#,###", 1500, "1,500", "1.500"},
        {"#,###", 400.00001, "400", "400"},
        {"#,###", 0.3, "", ""},
        {"#,###", 1234567, "1,234,567", "1.234.567"},
        // Velmo's grid patterns: optional decimals drop trailing zeros.
        {"####.#", 12.34, "12.3", "12,3"},
        {"####.#", 12.04, "12", "12"},
        {"#.#", 0.25, ".3", ",3"},
        {"0.", 2.5, "3", "3"},
        {"0.00", -0.004, "0.00", "0,00"}, // rounds to zero: no minus sign
        {"#.##", 2.675, "2.68", "2,68"},  // rounded as it reads in 15 digits
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.patron) + " " + std::to_string(c.valor));
        EXPECT_EQ(FormateaNumero(c.patron, c.valor, kPunto), c.conPunto);
        EXPECT_EQ(FormateaNumero(c.patron, c.valor, kComa), c.conComa);
    }
}

TEST(FormateaNumero, SinglePrecisionPricesRoundAsTyped)
{
    // Prices are 32-bit floats: 12.345f is 12.3450002670288...
    EXPECT_EQ(FormateaNumero("#,###,000.00", 12.345f, kPunto), "012.35");
    EXPECT_EQ(FormateaNumero("#,###,000.00", 0.1f + 0.2f, kPunto), "000.30");
}

TEST(FormateaNumero, MultiByteGroupSeparatorAndNonFiniteValues)
{
    const SeparadoresNumero frances{"\u202F", ","};
    EXPECT_EQ(FormateaNumero("#,###,000.00", 1234.5, frances), "1\u202F234,50");
    // Infinity and NaN bypass the pattern and come out as words.
    EXPECT_EQ(FormateaNumero("#,###", std::numeric_limits<double>::infinity(), kPunto), "INF");
    EXPECT_EQ(FormateaNumero("#,###", std::nan(""), kPunto), "NAN");
}

TEST(NumeroComoTexto, FifteenSignificantDigits)
{
    // Fifteen digits hide binary noise, so 0.1 + 0.2 reads 0,3. A number with sixteen integer
    // digits, such as 1e15, moves to exponent form, and so does 0.00001, while 0.0001 stays plain.
    const struct {
        double valor;
        const char* texto;
    } casos[] = {
        {0, "0"},
        {1000, "1000"},
        {-2.5, "-2,5"},
        {0.1 + 0.2, "0,3"},
        {1.0 / 3, "0,333333333333333"},
        {123456789012345.0, "123456789012345"},
        {1e15, "1E15"},
        {1.5e20, "1,5E20"},
        {0.0001, "0,0001"},
        {0.00001, "1E-5"},
        {1234.5 * 0.8, "987,6"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        EXPECT_EQ(NumeroComoTexto(c.valor, kComa), c.texto);
    }
    EXPECT_EQ(NumeroComoTexto(-2.5, kPunto), "-2.5");
}
