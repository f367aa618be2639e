/*
 * Tests the product list loaded from PRODUCTOS, the kind predicates and the choice of price column
 * and currency. Most cases insert rows through FilaProducto or plain SQL, call CargaBaseProductos
 * and then read the list with ObtenListaProductos. That list and PreciosMezclados live outside the
 * module object, so a load made through one module is visible to the free lookup functions. Rows
 * therefore have to be inserted before the load that is meant to show them.
 */
#include "proyecto/BaseProyectoPrueba.h"

#include "plataforma/base/Ini.h"
#include "common/Configuracion.h"

using namespace projectdb;
using projectdb::prueba::BaseProyectoPrueba;

namespace {

using BaseProductosTest = BaseProyectoPrueba;

// The last three rows prove the masking: 261 is 0x105 and behaves as kind 5, 0x104 behaves as kind
// 4, and -1 has low byte 255, which matches no predicate.
TEST(TipoDispositivoTest, PredicatesReadTheLowByte)
{
    struct Caso
    {
        int tipo, calculo;
        bool ubicable, puntual, baliza;
    };
    const Caso casos[] = {
        {0, 1, true, true, false},   {1, 0, false, false, false}, {2, 0, false, false, false},
        {3, 0, true, true, false},   {4, 0, true, false, true},   {5, 2, true, true, false},
        {6, 0, false, false, false}, {261, 2, true, true, false}, {-1, 0, false, false, false},
        {0x104, 0, true, false, true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tipo);
        EXPECT_EQ(TipoCalculo(c.tipo), c.calculo);
        EXPECT_EQ(EsUbicable(c.tipo), c.ubicable);
        EXPECT_EQ(EsPuntual(c.tipo), c.puntual);
        EXPECT_EQ(EsBaliza(c.tipo), c.baliza);
    }
}

TEST(BuscaProductoTest, NothingBeforeTheFirstLoad)
{
    // The list outlives a single test, so it is released here to make the result independent of
    // the order in which tests run.
    LiberaListaProductos();
    std::string r = "R";
    EXPECT_EQ(ObtenListaProductos(), nullptr);
    EXPECT_EQ(BuscaProducto(nullptr, &r), nullptr);
    // With no list loaded, the functions built on the lookup answer 0 or false, so callers need no
    // null check of their own.
    EXPECT_EQ(TipoCalculoProducto(nullptr, &r), 0);
    EXPECT_FALSE(EsUbicableProducto(nullptr, &r));
    EXPECT_FALSE(HayTiposNoGestionados());
}

// The strings are passed by pointer because the lookup rewrites them without trailing blanks.
// Matching ignores letter case, and the list cursor is a side effect that callers can observe.
TEST_F(BaseProductosTest, LookupTrimsInPlaceAndLeavesTheCursorOnTheProductFound)
{
    FilaProducto("Primera", std::nullopt, 0, 4);
    FilaProducto("REF", "abc", 0, 5);
    FilaProducto("ref", std::nullopt, 0, 3);
    ASSERT_EQ(modulo.CargaBaseProductos(), 0);
    ListaProductosT* lista = ObtenListaProductos();

    std::string codigo = "ABC  ";
    Producto* p = BuscaProducto(&codigo, nullptr);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(codigo, "ABC");
    EXPECT_EQ(lista->IndiceActualLista(), 2);

    std::string otro = "XYZ", referencia = "ref";
    // Row 3 has this reference, yet the unknown code makes the lookup fail: the reference is no
    // fallback for a code that was given. The miss leaves the cursor on the last row.
    EXPECT_EQ(BuscaProducto(&otro, &referencia), nullptr);
    EXPECT_EQ(lista->IndiceActualLista(), 3);

    // Rows 2 and 3 both match "ref" when case is ignored; the first one wins, recognisable by its
    // code.
    p = BuscaProducto(nullptr, &referencia);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->Codigos, "abc");
    // A string of blanks is cut down to one blank, not to an empty string.
    std::string blanco = "  ";
    BuscaProducto(nullptr, &blanco);
    EXPECT_EQ(blanco, " ");

    std::string primera = "primera";
    EXPECT_TRUE(EsBalizaProducto(nullptr, &primera));
    EXPECT_EQ(TipoCalculoProducto(&codigo, nullptr), 2);
    EXPECT_FALSE(EsPuntualProducto(nullptr, nullptr));
}

TEST_F(BaseProductosTest, LoaderFillsRecordsWithTheirNullValues)
{
    db().Ejecuta("INSERT INTO PRODUCTOS (Referencia, Colocacion, Lumenemerg, FichTarve, Codigos, TipoDpVelmo) "
                 "VALUES ('A', 'techo', 100.5, 'a.tar', 'K', 261)");
    db().Ejecuta("INSERT INTO PRODUCTOS (Referencia, Colocacion) VALUES ('B', '')");
    db().Ejecuta("INSERT INTO PRODUCTOS (Referencia) VALUES (NULL)");
    ASSERT_EQ(modulo.CargaBaseProductos(), 0);
    ListaProductosT* l = ObtenListaProductos();
    ASSERT_EQ(l->NumElementosLista(), 3);
    const projectdb::Producto* a = l->EnesimoLista(1);
    EXPECT_EQ(a->enPared, 0);
    EXPECT_DOUBLE_EQ(a->Lumenemerg, 100.5);
    EXPECT_EQ(a->FichTarve, "a.tar");
    EXPECT_EQ(a->TipoDpVelmo, 261);
    const projectdb::Producto* b = l->EnesimoLista(2);
    // An empty Colocacion sets enPared, whereas 'techo' and, in the third row, NULL both leave it
    // at 0.
    EXPECT_EQ(b->enPared, 1);
    // NULL is mapped per column: FlujoRotulo becomes -1 and the catalogue and maker a single
    // blank, while Codigos and FichTarveP keep the absence as nullopt.
    EXPECT_DOUBLE_EQ(b->FlujoRotulo, -1.0);
    EXPECT_EQ(b->Vuvoriru, " ");
    EXPECT_EQ(b->Fabricante, " ");
    EXPECT_EQ(b->Codigos, std::nullopt);
    EXPECT_EQ(b->FichTarveP, std::nullopt);
    EXPECT_EQ(l->EnesimoLista(3)->Referencia, "");
    EXPECT_EQ(l->EnesimoLista(3)->enPared, 0);
    // Kind 261 is placeable by its low byte, yet reported as not managed.
    EXPECT_TRUE(HayTiposNoGestionados());
}

TEST_F(BaseProductosTest, MissingDatabaseGivesAnEmptyBase)
{
    TModuloDatos otro;
    ASSERT_TRUE(otro.CambiaDsn(kDsnProyecto, (carpeta / "falta.mdb").string()));
    EXPECT_EQ(otro.CargaBaseProductos(), 0);
    ASSERT_NE(ObtenListaProductos(), nullptr);
    EXPECT_EQ(ObtenListaProductos()->NumElementosLista(), 0);
    // SQLite can create a missing file on opening, so the load must be shown not to leave an empty
    // database behind.
    EXPECT_FALSE(std::filesystem::exists(carpeta / "falta.mdb"));
}

// An empty optional is stored as NULL, which the loader treats differently from a stored 0.
struct FilaPrecio
{
    const char* catalogo;
    std::optional<double> price, precio;
};

struct CasoPrecios
{
    const char* nombre;
    std::vector<FilaPrecio> filas;
    std::vector<double> precios;
    int mezclados;
    const char* moneda;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const CasoPrecios& c, std::ostream* os) { *os << c.nombre; }


class PreciosTest : public BaseProyectoPrueba, public ::testing::WithParamInterface<CasoPrecios>
{
};

// The first row fixes the column for the whole list. With a blank catalogue and a NULL Price it is
// Precio, so a second row of 9 and 2000 yields 2000; a named catalogue or a given Price selects
// Price, and the same row yields 9.
TEST_P(PreciosTest, ColumnChosenOnTheFirstRow)
{
    const auto& c = GetParam();
    for (const auto& f : c.filas) {
        auto real = [](std::optional<double> v) { return v ? plataforma::Valor(*v) : plataforma::Valor(); };
        db().Ejecuta("INSERT INTO PRODUCTOS (Referencia, Vuvoriru, Price, Precio) VALUES ('r', ?, ?, ?)",
                     {f.catalogo, real(f.price), real(f.precio)});
    }
    ASSERT_EQ(modulo.CargaBaseProductos(), 0);
    std::vector<double> precios;
    for (const auto& p : *ObtenListaProductos())
        precios.push_back(p.precio);
    EXPECT_EQ(precios, c.precios);
    // Mixed means that zero and nonzero prices occur together: 10, 0, 12 gives 1, while 0, 0, 0
    // gives 0.
    EXPECT_EQ(PreciosMezclados, c.mezclados);
    EXPECT_EQ(modulo.MonedaPrecios(), c.moneda);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, PreciosTest,
    ::testing::Values(
        CasoPrecios{"BlankCatalogueNullPriceTakesPesetas",
                    {{nullptr, std::nullopt, 1500}, {nullptr, 9, 2000}}, {1500, 2000}, 0, "ESP_000"},
        CasoPrecios{"NamedCatalogueTakesEuros", {{"CAT", std::nullopt, 1500}, {nullptr, 9, 2000}}, {0, 9}, 1,
                    "ESP_000"},
        CasoPrecios{"PriceGivenTakesEuros", {{nullptr, 3, 1500}}, {3}, 0, "EUR_000"},
        CasoPrecios{"MixedPrices", {{nullptr, 10, {}}, {nullptr, 0, {}}, {nullptr, 12, {}}}, {10, 0, 12}, 1,
                    "EUR_000"},
        CasoPrecios{"AllPriced", {{nullptr, 10, {}}, {nullptr, 12, {}}, {nullptr, 15, {}}}, {10, 12, 15}, 0,
                    "EUR_000"},
        CasoPrecios{"NonePriced", {{nullptr, 0, {}}, {nullptr, 0, {}}, {nullptr, 0, {}}}, {0, 0, 0}, 0, "XXX_000"},
        CasoPrecios{"ZeroPriceWithPesetas", {{nullptr, 0, 2000}}, {0}, 0, "ESP_000"}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST_F(BaseProductosTest, EmptyTableTakesTheCurrencyFromTheSettings)
{
    const auto ini = carpeta / "win.ini";
    // The settings file is located through this variable, so the test writes to its own folder.
    VariableEntorno windir("windir", carpeta.c_str());
    ASSERT_EQ(common::FicheroConfiguracion(), ini);
    EXPECT_EQ(modulo.MonedaPrecios(), "XXX_000");
    plataforma::EscribeCadenaIni(ini, "ONDIX", "PRECIOSENCATALOGO", "si");
    EXPECT_EQ(modulo.MonedaPrecios(), "EUR_000");
    modulo.CargaBaseProductos();
    EXPECT_EQ(ObtenListaProductos()->NumElementosLista(), 0);
    EXPECT_EQ(PreciosMezclados, 0);
}

TEST_F(BaseProductosTest, UsaOtroCatalogoLooksOnlyAtUsedProducts)
{
    FilaProducto("A", std::nullopt, 0, 0, "OTRO");
    FilaProducto("B", std::nullopt, 2, 0, "mio");
    // B has two units in use, so its catalogue counts; A names another catalogue but has a count
    // of 0 and is ignored until the update below.
    EXPECT_TRUE(modulo.UsaOtroCatalogo(std::nullopt));
    EXPECT_FALSE(modulo.UsaOtroCatalogo("eur_000"));
    EXPECT_FALSE(modulo.UsaOtroCatalogo("MIO"));
    db().Ejecuta("UPDATE PRODUCTOS SET Utilizados = 1 WHERE Referencia = 'A'");
    EXPECT_TRUE(modulo.UsaOtroCatalogo("MIO"));
}

} // namespace
