/*
 * Checks how AUXILIAR, the table behind the product list, is filled from PRODUCTOS and read back.
 * SetUp stores products, placed items and strips and sets a product base and a working catalogue;
 * Filas() then refills the table with a filter and returns it as a map, and the tests compare
 * prices, counts and classes by "reference/codes" key. The working catalogue and the product base
 * are global, so a test that changes the catalogue has to do it before calling Filas(). The last
 * tests look at the query text for the grid and at the total line.
 */
#include "proyecto/BaseProyectoPrueba.h"

#include "common/Monedas.h"
#include "mainwindow/TablaAuxiliar.h"
#include "mainwindow/link/EstadoCatalogo.h"
#include "projectdb/BaseProductos.h"

#include <map>
#include <optional>

namespace mainwindow::prueba {
namespace {

using projectdb::Texto;

// Filas() fills this by position, so the order of the fields must match the order in which it
// reads the columns.
struct FilaAux {
    double utilizados, noUbicados, price, total;
    std::string calculable;
};

// A project database with products of both price columns, with and without
// codes, kinds 0 to 5 and none, placed items and a strip on plan P1.
class TablaAuxiliar : public projectdb::prueba::BaseProyectoPrueba {
protected:
    void SetUp() override
    {
        BaseProyectoPrueba::SetUp();
        // The third argument is the number of decimals of the currency, as the total line test
        // shows. The catalogue is a legacy one, for which prices come from Price.
        PonCatalogoActual("EUR_000", "EUR", 2, 1);
        // The two amounts are Precio and Price, and they differ in every product, so a result
        // tells which column it came from: LUM gives 10 or 20.
        Producto("LUM", std::nullopt, 0, 4, 1, 10, 20, "NUEVO_001");
        Producto("LUM", "C1", 0, 9, 0, 11, 21, "NUEVO_001");
        Producto("CAJA", std::nullopt, 1, 3, 3, 5, 6, "OTRO_002");
        Producto("SOPORTE", std::nullopt, 2, 0, 0, 1, 2, std::nullopt);
        Producto("BAL", "B1", 4, 6, 0, 2, 3, "NUEVO_001");
        Producto("NO-CALC", std::nullopt, 3, 1, 0, 7, 8, "NUEVO_001");
        Producto("CENTRAL", std::nullopt, 5, 2, 0, 7, 8, "NUEVO_001");
        Producto("SINTIPO", std::nullopt, std::nullopt, 0, 0, 7, 8, "NUEVO_001");

        // Plan P1: LUM/C1 placed twice and a strip of 5; the uncoded LUM once in
        // another letter case, plus one coded row of LUM that must not count for it.
        Colocado("P1", "C1", "LUM");
        Colocado("P1", "C1", "LUM");
        Colocado("P1", std::nullopt, "lum");
        // An item on another plan. The test for P1 expects 1 + 2 = 3 uses of the uncoded LUM, so
        // counting this one would give 4.
        Colocado("P2", std::nullopt, "LUM");
        Tramo("P1", "C1", "LUM", 5);
        Tramo("P1", std::nullopt, "Lum", 2);

        // The base holds three references and no codes. CAJA is left out on purpose, to stand for
        // a product that the base does not know.
        auto base = std::make_unique<projectdb::ListaProductosT>();
        for (auto [ref, tipo] : {std::pair{"LUM", 0}, {"BAL", 4}, {"CENTRAL", 5}}) {
            auto p = std::make_unique<projectdb::Producto>();
            p->Referencia = ref;
            p->TipoDpVelmo = static_cast<uint16_t>(tipo);
            base->InsertaFinalLista(std::move(p));
        }
        // Ownership of the list passes to the global product base, so base must not be used after
        // this.
        projectdb::PonListaProductos(std::move(base));
    }
    // The working catalogue is global and would otherwise carry over into the next test.
    void TearDown() override
    {
        LimpiaCatalogoActual();
        BaseProyectoPrueba::TearDown();
    }

    // A missing kind is stored as NULL and not as 0, since 0 is a kind of its own. precio and
    // price go to the columns of the same names, in that order.
    void Producto(const std::string& ref, const Texto& codigos, std::optional<int> tipo, double utilizados,
                  double noUbicados, double precio, double price, const Texto& catalogo)
    {
        db().Ejecuta("INSERT INTO PRODUCTOS (Referencia, Codigos, TipoDpVelmo, Utilizados, NoUbicados, Precio, Price, "
                     "Vuvoriru, LT) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 100)",
                     {ref, codigos, tipo ? plataforma::Valor(*tipo) : plataforma::Valor(), utilizados, noUbicados,
                      precio, price, catalogo});
    }
    // codRef holds the product's codes and ref its reference; nullopt stores NULL, which is how an
    // uncoded product is placed.
    void Colocado(const std::string& plano, const Texto& codRef, const std::string& ref)
    {
        db().Ejecuta("INSERT INTO PRODUCTOSUTILIZADOS (IdColocado, IdPlano, CodRef, Ref) VALUES (?, ?, ?, ?)",
                     {"id" + std::to_string(++n_), plano, codRef, ref});
    }
    // A strip counts as many uses as its units, so one row of 5 weighs as much as five placed
    // items.
    void Tramo(const std::string& plano, const Texto& codRef, const std::string& ref, int unidades)
    {
        db().Ejecuta("INSERT INTO TRAMOSPRODUCTOS1 (CodTramoProducto, CodPlano, codRef, nombreRef, Unidades) "
                     "VALUES (?, ?, ?, ?, ?)",
                     {"t" + std::to_string(++n_), plano, codRef, ref, unidades});
    }

    // AUXILIAR by "reference/codes".
    std::map<std::string, FilaAux> Filas(const FiltroProdPresel& filtro = {})
    {
        // The table is filled anew on each call, so the map reflects the given filter and the
        // catalogue set at that moment.
        LlenaTablaAuxiliar(modulo, filtro);
        plataforma::Resultado r = db().Consulta("SELECT * FROM AUXILIAR");
        // The map sorts by key, so the order of the rows in the query does not matter and expected
        // lists are written in key order. A product without codes gets a key that ends in the
        // slash, such as "LUM/".
        std::map<std::string, FilaAux> filas;
        for (r.Primero(); !r.Eof(); r.Siguiente())
            filas[r.Campo("Referencia").ComoTexto() + "/" + r.Campo("Codigos").ComoTexto()] = {
                r.Campo("Utilizados").ComoReal(), r.Campo("NoUbicados").ComoReal(), r.Campo("Price").ComoReal(),
                r.Campo("Total").ComoReal(), r.Campo("Calculable").ComoTexto()};
        return filas;
    }

    // Shared by placed items and strips and raised before use, so no identifier repeats within a
    // test.
    int n_ = 0;
};

TEST_F(TablaAuxiliar, PricesFollowTheWorkingCatalogue)
{
    struct Caso {
        const char* catalogo;
        double precioLum, precioCaja, precioSoporte;
    };
    // ESP_000 reads Precio, the other legacy ids Price; a new-style catalogue zeroes
    // the rows of other catalogues and of none.
    for (const Caso& c : {Caso{"esp_000", 10, 5, 1}, Caso{"EUR_000", 20, 6, 2}, Caso{"XXX_000", 20, 6, 2},
                          Caso{"nuevo_001", 20, 0, 0}}) {
        SCOPED_TRACE(c.catalogo);
        // Two of the ids are in lower case while the products hold NUEVO_001 in capitals: the
        // comparison must ignore case, or LUM would come out at 0 under nuevo_001.
        PonCatalogoActual(c.catalogo, "EUR", 2, 1);
        const auto filas = Filas();
        EXPECT_DOUBLE_EQ(filas.at("LUM/").price, c.precioLum);
        // The total is price times uses, so with LUM's 4 uses it is 40 when Precio is read and 80
        // when Price is.
        EXPECT_DOUBLE_EQ(filas.at("LUM/").total, c.precioLum * 4);
        EXPECT_DOUBLE_EQ(filas.at("CAJA/").price, c.precioCaja);
        EXPECT_DOUBLE_EQ(filas.at("CAJA/").total, c.precioCaja * 3);
        EXPECT_DOUBLE_EQ(filas.at("SOPORTE/").price, c.precioSoporte);
    }
}

TEST_F(TablaAuxiliar, TheFilterChoosesTheKinds)
{
    struct Caso {
        FiltroProdPresel filtro;
        std::vector<std::string> filas;
    };
    // The filter's fields are the filter flag, placeable only, beacons only and the plan.
    // Placeable only drops kinds 1 and 2 but keeps SINTIPO, which has no kind; beacons only keeps
    // kind 4.
    const std::vector<Caso> casos = {
        {{}, {"BAL/B1", "CAJA/", "CENTRAL/", "LUM/", "LUM/C1", "NO-CALC/", "SINTIPO/", "SOPORTE/"}},
        {{true, true, false, ""}, {"BAL/B1", "CENTRAL/", "LUM/", "LUM/C1", "NO-CALC/", "SINTIPO/"}},
        {{true, false, true, ""}, {"BAL/B1"}},
        // The filter flag alone restricts nothing.
        {{true, false, false, ""}, {"BAL/B1", "CAJA/", "CENTRAL/", "LUM/", "LUM/C1", "NO-CALC/", "SINTIPO/", "SOPORTE/"}},
    };
    for (const Caso& c : casos) {
        std::vector<std::string> claves;
        for (const auto& [k, v] : Filas(c.filtro))
            claves.push_back(k);
        EXPECT_EQ(claves, c.filas);
    }
}

TEST_F(TablaAuxiliar, APlanCountsItsPlacedItemsAndStripsByProductKey)
{
    const auto filas = Filas({true, true, false, "P1"});
    EXPECT_DOUBLE_EQ(filas.at("LUM/C1").utilizados, 7); // 2 placed + a strip of 5
    EXPECT_DOUBLE_EQ(filas.at("LUM/C1").noUbicados, 0);
    EXPECT_DOUBLE_EQ(filas.at("LUM/").utilizados, 3);   // only the uncoded rows, any case
    // The total must follow the plan's count: 3 x 20 = 60, not the 4 x 20 = 80 of the whole
    // project.
    EXPECT_DOUBLE_EQ(filas.at("LUM/").total, 3 * 20);
    // PRODUCTOS says 6, but nothing of BAL is on P1. The row stays in the list with 0 instead of
    // disappearing.
    EXPECT_DOUBLE_EQ(filas.at("BAL/B1").utilizados, 0); // whatever PRODUCTOS holds
    // The whole project reads PRODUCTOS as it stands.
    const auto proyecto = Filas();
    EXPECT_DOUBLE_EQ(proyecto.at("LUM/C1").utilizados, 9);
    EXPECT_DOUBLE_EQ(proyecto.at("CAJA/").noUbicados, 3);
}

TEST_F(TablaAuxiliar, CalculationClassComesFromTheProductBaseByReference)
{
    // The base is searched by reference only, so LUM and LUM/C1 share one entry and one class.
    // Kind 0 gives SI and kind 5 SINO, while kind 4 gives NO, the same as a reference that is not
    // found.
    const auto filas = Filas();
    EXPECT_EQ(filas.at("LUM/").calculable, "SI");
    EXPECT_EQ(filas.at("LUM/C1").calculable, "SI");
    EXPECT_EQ(filas.at("CENTRAL/").calculable, "SINO");
    EXPECT_EQ(filas.at("BAL/B1").calculable, "NO");
    EXPECT_EQ(filas.at("CAJA/").calculable, "NO"); // not in the base
}

TEST_F(TablaAuxiliar, ReloadingEmptiesTheTableAndHiddenRowsStillCount)
{
    ASSERT_FALSE(ExisteTablaAuxiliar(modulo));
    // The first fill creates the table and its index. The second, below, must find them there and
    // replace the rows: 8 again, not 16.
    Filas();
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND tbl_name = 'AUXILIAR'"), 1);
    EXPECT_EQ(Filas().size(), 8u);
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM AUXILIAR"), 8);

    // 4 x 20 + 9 x 21 + 3 x 6 + 6 x 3 + 1 x 8 + 2 x 8 (EUR_000: Price)
    const double total = 80 + 189 + 18 + 18 + 8 + 16;
    // The products add up to 329. The sum runs over the whole table; SOPORTE and SINTIPO, which
    // the next query hides, have no uses and add 0.
    EXPECT_DOUBLE_EQ(SumaTotalAuxiliar(modulo), total);
    plataforma::Resultado visibles = db().Consulta(ConsultaAuxiliar("REFERENCIA", true, true));
    EXPECT_EQ(visibles.NumRegistros(), 6); // SOPORTE and SINTIPO unused

    VaciaTablaAuxiliar(modulo);
    EXPECT_TRUE(TablaAuxiliarVacia(modulo));
}

TEST_F(TablaAuxiliar, TheGridStatementTakesOnlyColumnsOfTheTable)
{
    // The column is matched without regard to case and written as the table spells it: lt becomes
    // LT, and REFERENCIA becomes Referencia below.
    EXPECT_EQ(ConsultaAuxiliar("lt", false, false), "SELECT * FROM AUXILIAR ORDER BY LT DESC");
    EXPECT_EQ(ConsultaAuxiliar("REFERENCIA", true, true),
              "SELECT * FROM AUXILIAR WHERE UTILIZADOS > 0 ORDER BY Referencia ASC");
    // A column name cannot be bound as a parameter and has to be written into the statement, so
    // text that names no column is replaced by Referencia and never reaches it.
    EXPECT_EQ(ConsultaAuxiliar("LT; DROP TABLE PRODUCTOS", true, false),
              "SELECT * FROM AUXILIAR ORDER BY Referencia ASC");
}

TEST_F(TablaAuxiliar, TheTotalLineUsesTheCurrencyDecimals)
{
    // With no decimals the amount is rounded, not cut: 1234.6 gives 1235. With two, 0.5 is padded
    // to 0.50 and keeps its leading zero.
    PonCatalogoActual("EUR_000", "EUR", 0, 1);
    EXPECT_EQ(TextoPrecioTotal(1234.6), "1235 " + common::TextoMoneda("EUR"));
    PonCatalogoActual("EUR_000", "EUR", 2, 1);
    EXPECT_EQ(TextoPrecioTotal(0.5), "0.50 " + common::TextoMoneda("EUR"));
}

} // namespace
} // namespace mainwindow::prueba
