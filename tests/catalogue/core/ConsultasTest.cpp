/*
 * Checks the queries behind the catalogue's windows against the generated demo database: which
 * columns a view shows, which finishes a product accepts, what a price adds up to and what a
 * finish list selects. The cases share the started catalogue of CatalogoArrancado, so products are
 * looked up by reference and base prices are read from the database. Outputs are preset to odd
 * values where a failed query must leave them alone.
 */
#include "EntornoCatalogo.h"

#include "catalogue/core/Consultas.h"
#include "catalogue/core/Presupuesto.h"
#include "catalogue/core/Refresco.h"
#include "catalogue/core/TextosIdioma.h"

using namespace catalogue;

namespace {

class ConsultasTest : public CatalogoArrancado
{
};

TEST_F(ConsultasTest, ThePriceColumnIsNeitherListedNorFilteredWhilePricesAreHidden)
{
    std::vector<ColumnaVista> columnas;
    std::string vista;
    ASSERT_TRUE(LeeVistaTipoMaterial(columnas, "239", vista));
    EXPECT_EQ(vista, "CaracLuminarias");
    // Searches again on each call, because reading a view refills the vector and a kept reference
    // could dangle.
    auto Precio = [&]() -> const ColumnaVista& {
        for (const auto& c : columnas)
            if (c.Campo == "Precio")
                return c;
        throw std::logic_error("sin precio");
    };
    EXPECT_TRUE(Precio().ListaVer);
    EXPECT_TRUE(Precio().ListaFiltro);
    EXPECT_EQ(BuscaTextoLargoCampo(columnas, "Precio"), "Precio de tarifa");
    EXPECT_EQ(BuscaTextoLargoCampo(columnas, "precio"), "");
    // The flags are worked out while the view is read, so the setting has to change before the
    // next read.
    ObtenConfiguracion().Precios = false;
    LeeVistaListaFicha(columnas, "TodosLosProductos");
    EXPECT_FALSE(Precio().ListaVer);
    EXPECT_FALSE(Precio().ListaFiltro);
    // Any letter case of the field name counts.
    ProductosMDB().DataModuleDestroy();
    {
        // The inner scope ends this connection before the module opens the database again.
        plataforma::BaseDatos db;
        db.Abre(Programa() / "Productos.mdb");
        db.Ejecuta("UPDATE VistasListaFicha SET Campo = 'pReCiO' WHERE Campo = 'Precio'");
    }
    ASSERT_TRUE(ProductosMDB().DataModuleCreate());
    // Set again after the reopening, so the view is read with prices hidden whatever that did to
    // the setting.
    ObtenConfiguracion().Precios = false;
    LeeVistaListaFicha(columnas, "ListaAccesorios");
    ASSERT_EQ(columnas.size(), 3u);
    EXPECT_FALSE(columnas[2].ListaVer);
    EXPECT_FALSE(columnas[2].ListaFiltro);
    EXPECT_TRUE(columnas[0].ListaVer);
    // An unknown material type leaves the outputs as they were; an unknown view empties them.
    EXPECT_FALSE(LeeVistaTipoMaterial(columnas, "999", vista));
    EXPECT_EQ(columnas.size(), 3u);
    EXPECT_EQ(vista, "CaracLuminarias");
    LeeVistaListaFicha(columnas, "NoExiste");
    EXPECT_TRUE(columnas.empty());
}

TEST_F(ConsultasTest, AFinishIsAcceptedOnlyForTheTypesOfTheDefaultsAndWhenNotRefused)
{
    const int nova = Codigo("NV-100-1");
    const int stanza = Codigo("ST-160-1");
    const std::tuple<int, int, bool, int> casos[] = {
        {nova, 2, true, 1},    // black, a colour like the default white
        {nova, 9, true, 3},    // three hours
        {nova, 5, false, 0},   // a diffuser: no default of that type
        {nova, 0, false, 0},
        {stanza, 2, false, 0}, // refused for the Stanza series
        {stanza, 3, true, 1},
    };
    for (const auto& [producto, acabado, acepta, tipo] : casos) {
        // No case expects -5, so finding it afterwards proves that a refused finish did not touch
        // the output.
        int t = -5;
        EXPECT_EQ(CompruebaAcabadoProducto(producto, acabado, t), acepta) << producto << "/" << acabado;
        EXPECT_EQ(t, acepta ? tipo : -5);
    }
}

TEST_F(ConsultasTest, TheThreePriceRulesOnOneProduct)
{
    // NV-100-1: default white carries a surcharge of 1.25; two hours one of 8.
    const int nova = Codigo("NV-100-1");
    const float base = static_cast<float>(Precio("NV-100-1"));
    // Codes go by position, and 0 is a position without a finish. White (1) adds 1.25, two hours
    // (8) adds 8 and 10 adds nothing, so the full price is the base plus 9.25.
    const CodigosAcabado dosHoras = {1, 8, 0, 10, 0, 0, 0, 0};
    float precio = 0;
    ASSERT_TRUE(CalculaPrecioConAcabados(nova, dosHoras, precio));
    EXPECT_FLOAT_EQ(precio, base + 1.25f + 8.0f);
    ElementoConjunto e{"NV-100-1", "NV-100-1 (B, 2H, 230)", nova, dosHoras};
    EXPECT_FLOAT_EQ(CalculaPrecio(e, base), base + 1.25f + 8.0f);
    ListaPresupuesto lista;
    // The budget line leaves out the surcharge of the default white and adds only the 8, where the
    // two calculations above add both.
    EXPECT_FLOAT_EQ(InsertaLineaPresupuesto(lista, e).PrecioUnitario, base + 8.0f);

    // A surcharge of finish 12 exists for another product only: the base price.
    ASSERT_TRUE(CalculaPrecioConAcabados(nova, {12, 0, 0, 0, 0, 0, 0, 0}, precio));
    EXPECT_FLOAT_EQ(precio, base);
    // A finish missing from Acabados: false, the other surcharges still added.
    EXPECT_FALSE(CalculaPrecioConAcabados(nova, {99, 8, 0, 0, 0, 0, 0, 0}, precio));
    EXPECT_FLOAT_EQ(precio, base + 8.0f);
    // An unknown product returns false and leaves the price unwritten, unlike the unknown finish
    // above, which still yields a sum.
    precio = -1;
    EXPECT_FALSE(CalculaPrecioConAcabados(99999, dosHoras, precio));
    EXPECT_EQ(precio, -1);
}

TEST_F(ConsultasTest, ARefusedWantedFinishIsReportedAndTheDefaultSelected)
{
    const int stanza = Codigo("ST-160-1");
    // Finish 2 is wanted and 1 is the default. As 2 is refused for this product, it is left out of
    // the list, 1 is selected and one message tells the user.
    ComboAcabado c = ConsultaComboAcabado(stanza, 1, 2, 1);
    EXPECT_TRUE(c.cargado);
    EXPECT_EQ(c.tipoAcabado, "Color");
    EXPECT_TRUE(c.deseadoNoValido);
    EXPECT_EQ(c.codSeleccionado, 1);
    // The index is used on the next line, so a negative one has to stop the test here.
    ASSERT_GE(c.seleccionado, 0);
    EXPECT_EQ(c.acabados[c.seleccionado].second, "Blanco");
    for (const auto& [cod, nombre] : c.acabados)
        EXPECT_NE(cod, 2) << nombre;
    ASSERT_EQ(dialogos->mensajes.size(), 1u);
    EXPECT_EQ(dialogos->mensajes[0].texto, "Color: " + TextoIdioma(150));
    EXPECT_EQ(dialogos->mensajes[0].titulo, TextoIdioma(149));

    c = ConsultaComboAcabado(Codigo("NV-100-1"), 1, 2, 1);
    EXPECT_FALSE(c.deseadoNoValido);
    EXPECT_EQ(c.codSeleccionado, 2);
    // With 0 as the default nothing is loaded, and the refused finish brings no second message.
    EXPECT_FALSE(ConsultaComboAcabado(stanza, 1, 2, 0).cargado);
    EXPECT_EQ(dialogos->mensajes.size(), 1u);
}

} // namespace
