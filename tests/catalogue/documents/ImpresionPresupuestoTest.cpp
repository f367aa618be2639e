/*
 * Checks the budget print: first the reading of its parameter string, then the page made by
 * ImprimePresupuesto. Each layout test prints onto a PaginaGrabadora and compares the texts found
 * at a given height. Item lines start at 1075 and go down by 100, and the signs, light points and
 * total are placed after the last of them.
 */
#include "CatalogoDemo.h"
#include "LineaPresupuestoPrueba.h"
#include "PaginaGrabadora.h"
#include "catalogue/core/ConfiguracionCatalogo.h"
#include "catalogue/core/TextosIdioma.h"
#include "catalogue/documents/ImpresionPresupuesto.h"
#include "common/FormatoNumero.h"

#include <gtest/gtest.h>

using namespace catalogue;

namespace {

TEST(ValorParametroPresupuesto, EachValueEndsBeforeTheNextKey)
{
    // The pairs have no separator, so a value ends only where another key begins: NP gives 3
    // because PL= follows it.
    const std::string p = "FE=2NP=3PL=12.5NR=0PR=Obra = nueva";
    EXPECT_EQ(ValorParametroPresupuesto(p, "NP"), "3");
    EXPECT_EQ(ValorParametroPresupuesto(p, "PL"), "12.5");
    EXPECT_EQ(ValorParametroPresupuesto(p, "NR"), "0");
    EXPECT_EQ(ValorParametroPresupuesto("PR=Obra", "PR"), "Obra");
    // A missing key gives nullopt, which differs from a key with an empty value.
    EXPECT_EQ(ValorParametroPresupuesto("PL=1NR=2", "NP"), std::nullopt);
}

class ImpresionPresupuestoTest : public CatalogoDemo
{
protected:
    // The configuration is shared, and GoogleTest builds a new fixture for each test, so a test
    // that hides the prices does not affect the next one.
    ImpresionPresupuestoTest()
    {
        auto& c = ObtenConfiguracion();
        c.Precios = true;
        c.MonedaSimbolo = "€";
        c.FormatoPrecio = FormatoPrecioDe(2);
    }

    // Uses the configured price format, so expected amounts follow the constructor's settings.
    std::string Importe(double v) const
    {
        return common::FormateaNumero(ObtenConfiguracion().FormatoPrecio, v, common::SeparadoresSistema());
    }
    // The texts printed at one line position.
    static std::vector<std::string> EnY(const PaginaGrabadora& p, int32_t y)
    {
        // Keeps the printing order, so comparing the whole vector also checks the order of the
        // columns.
        std::vector<std::string> r;
        for (const auto& t : p.textos)
            if (t.y == y)
                r.push_back(t.texto);
        return r;
    }
};

TEST_F(ImpresionPresupuestoTest, LinesSignsLightPointsTotalAndPage)
{
    PaginaGrabadora p;
    const ListaPresupuesto articulos = {Linea("NV-100-1 (B)", 2, 50.0f), Linea("VIEJA-1", 1, 0, false)};
    const ListaPresupuesto accesorios = {Linea("QX-10 (B)", 3, 6.5f)};
    ImprimePresupuesto(p, articulos, accesorios, "NP=4PL=10NR=3PR=Obra", 2);
    ASSERT_EQ(p.trabajos, 1);
    EXPECT_EQ(EnY(p, 1075), (std::vector<std::string>{"2", "Brenhart", "NV-100-1 (B)", Importe(50), Importe(100)}));
    // The amount ends at 4100: characters are 10 units wide on this page.
    const auto& importe = p.Con(Importe(100));
    // Amounts are aligned on the right: start plus measured width must reach the column's edge.
    EXPECT_EQ(importe.x + p.MideTexto(Importe(100)).ancho, 4100);
    // The discontinued line: struck out, text 319, no amount.
    const auto& vieja = p.Con("VIEJA-1");
    EXPECT_TRUE(vieja.tachado);
    EXPECT_EQ(vieja.y, 1175);
    EXPECT_EQ(EnY(p, 1175).back(), TextoIdioma(319));
    // Accessories continue the articles' spacing. The next line would be at 1375, and the gap of
    // 200 puts the signs at 1575.
    EXPECT_EQ(p.Con("QX-10").y, 1275);
    // Signs: 200 below the last line; light points from the articles' total quantity.
    EXPECT_EQ(EnY(p, 1575), (std::vector<std::string>{"3", TextoIdioma(316)}));
    // The quantity is 2, not 3: the discontinued article is not counted. 2 x 10 gives the 20.
    EXPECT_EQ(EnY(p, 1775), (std::vector<std::string>{"2", TextoIdioma(317) + " " + Importe(10) + " €", Importe(20)}));
    // Total: 100 + 19.5 + 20.
    EXPECT_EQ(EnY(p, 2050), (std::vector<std::string>{TextoIdioma(318), Importe(139.5), "€"}));
    EXPECT_EQ(p.Con(TextoIdioma(320)).texto, TextoIdioma(320) + " 4");
    EXPECT_EQ(p.Con(TextoIdioma(320)).y, 6260);
    // The project starts 20 units after its label.
    EXPECT_EQ(p.Con("Obra").x, 450 + p.MideTexto(TextoIdioma(309)).ancho + 20);
}

TEST_F(ImpresionPresupuestoTest, PricesHiddenGiveThreeColumnsAndNoTotal)
{
    ObtenConfiguracion().Precios = false;
    PaginaGrabadora p;
    ImprimePresupuesto(p, {Linea("A", 1, 5)}, {}, "PL=10NR=0PR=Obra", 1);
    EXPECT_EQ(EnY(p, 950), (std::vector<std::string>{TextoIdioma(311), TextoIdioma(312), TextoIdioma(313)}));
    EXPECT_EQ(EnY(p, 1075), (std::vector<std::string>{"1", "Brenhart", "A"}));
    // NR 0: no signs line; the light points show PL without an amount.
    EXPECT_FALSE(p.Hay(TextoIdioma(316)));
    // One line at 1075 leaves the next at 1175, and 200 more is 1375: without signs, the light
    // points take their place.
    EXPECT_EQ(EnY(p, 1375), (std::vector<std::string>{"1", TextoIdioma(317) + " " + Importe(10) + " €"}));
    EXPECT_FALSE(p.Hay(TextoIdioma(318)));
    // The parameters have no NP, so no page number is printed.
    EXPECT_FALSE(p.Hay(TextoIdioma(320)));
}

TEST_F(ImpresionPresupuestoTest, SixtyLinesCrossTheBottomRule)
{
    ListaPresupuesto l;
    for (int i = 0; i < 60; ++i)
        l.push_back(Linea("R" + std::to_string(i), 1, 1));
    PaginaGrabadora p;
    ImprimePresupuesto(p, l, {}, "PR=Obra", 0);
    // The last line is at 6975: the spacing goes on past the rule at 6235 without starting again
    // at the top.
    EXPECT_EQ(p.Con("R59").y, 1075 + 59 * 100);
    EXPECT_GT(p.Con("R59").y, 6235);
}

} // namespace
