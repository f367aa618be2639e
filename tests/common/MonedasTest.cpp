#include "common/ModuloIdioma.h"
#include "common/Monedas.h"

#include <gtest/gtest.h>

using namespace common;

namespace {

struct TablaLimpia : ::testing::Test {
    void SetUp() override { CopiaTablaMonedas(); }
    void TearDown() override { LiberaMonedas(); }
};

} // namespace

TEST_F(TablaLimpia, LookupsByCodeIgnoreCase)
{
    EXPECT_EQ(TextoMoneda("eur"), "€");
    EXPECT_EQ(DecimalesMoneda("EUR"), 2);
    EXPECT_EQ(TextoMoneda("XYZ"), "XYZ");
    EXPECT_EQ(DecimalesMoneda("XYZ"), 0);
    EXPECT_EQ(DecimalesMoneda("ESP"), 0);
    EXPECT_EQ(DecimalesMoneda("JPY"), 2);
    EXPECT_EQ(TextoMoneda("aud"), "$"); // the first row with the code, not the first with the symbol
}

TEST_F(TablaLimpia, LanguageModuleReplacesPresentFieldsOnly)
{
    const auto modulo = ModuloFicheroIdioma::Interpreta(
        "283\tGBX,p\n"
        "281\tEUR,EUR,3,euro,euros,euros\n"
        "285\tSEK,,0\n");
    ASSERT_TRUE(modulo);
    CargaMonedas(*modulo);
    const Moneda& gbp = TablaMonedas()[3];
    EXPECT_EQ(gbp.codigo, "GBX");
    EXPECT_EQ(gbp.simbolo, "p");
    EXPECT_EQ(gbp.decimales, 2);
    EXPECT_EQ(gbp.nombreLargo, "libras esterlinas");
    EXPECT_EQ(TextoMoneda("gbp"), "gbp");
    EXPECT_EQ(DecimalesMoneda("EUR"), 3);
    EXPECT_EQ(TextoMoneda("SEK"), ""); // a present but empty field replaces too
    EXPECT_EQ(DecimalesMoneda("SEK"), 0);

    // A module without the currency strings leaves the table as the previous one left it.
    const auto vacio = ModuloFicheroIdioma::Interpreta("1\tx\n");
    ASSERT_TRUE(vacio);
    CargaMonedas(*vacio);
    EXPECT_EQ(TablaMonedas()[3].codigo, "GBX");
    EXPECT_EQ(DecimalesMoneda("EUR"), 3);
}

TEST_F(TablaLimpia, ProgramOwnModuleGivesTheBuiltInRows)
{
    CargaMonedas(ModuloPropio());
    EXPECT_EQ(TextoMoneda("EUR"), "€");
    EXPECT_EQ(TablaMonedas()[2].singular, "dólar");
    EXPECT_EQ(TablaMonedas()[0].nombreLargo, "pesetas españolas");
}
