/*
 * Checks how TablaDbf reads awkward numbers: each text is forced raw into the single field of a
 * saved file, which is then opened afresh and read both as a whole number and as a real.
 */
#include "plataforma/dbase/TablaDbf.h"

#include "core/CarpetaTemporalTest.h"
#include "core/DbfCrudo.h"

#include <gtest/gtest.h>

#include <limits>

using plataforma::TablaDbf;

// Numbers other tools leave in a numeric field read with a defined value: non-finite as 0,
// beyond the range of long at the range's end.
TEST(TablaDbf, NumbersOutOfRangeReadAsDefinedValues)
{
    constexpr long kMax = std::numeric_limits<long>::max();
    constexpr long kMin = std::numeric_limits<long>::min();
    const struct {
        const char* texto;
        long entero;
        double real;
    } casos[] = {
        {"9999999999999999999", kMax, 9999999999999999999.0},
        {"-1e19", kMin, -1e19},
        {"9223372036854775807", kMax, 9223372036854775807.0},
        {"1e30", kMax, 1e30},
        {"-1e30", kMin, -1e30},
        {"nan", 0, 0},
        {"inf", 0, 0},
        {"-infinity", 0, 0},
        {"-42.9", -42, -42.9},
        {"x", 0, 0},
    };
    CarpetaTemporalTest dir;
    const auto ruta = dir / "N.DBF";
    // Width 19 is just enough for the digits of 9223372036854775807, the largest 64-bit long.
    auto t = TablaDbf::Crea(ruta, {{"CUENTA", 'N', 19, 0}});
    ASSERT_TRUE(t);
    t->AnadeEnBlanco();
    ASSERT_TRUE(t->Guarda());
    for (const auto& c : casos) {
        ASSERT_TRUE(PonCampoCrudoDbf(ruta, 0, 0, c.texto)) << c.texto;
        const auto l = TablaDbf::Abre(ruta);
        ASSERT_TRUE(l);
        // Fractions are cut toward zero: -42.9 gives -42, while Real keeps the .9 even though the
        // field declares no decimals.
        EXPECT_EQ(l->Entero(0, 0), c.entero) << c.texto;
        EXPECT_EQ(l->Real(0, 0), c.real) << c.texto;
    }
}
