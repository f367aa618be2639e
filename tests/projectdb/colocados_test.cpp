/*
 * Tests how placed items in memory are kept in step with their PRODUCTOSUTILIZADOS rows and with
 * the Utilizados counter of each product. The fixture stores two products and loads the product
 * list; Coloca then adds items to the plan in memory, and InsertaColocado gives an item its row
 * and raises the counter. From there the cases change, move, synchronise, purge and delete,
 * checking the row, the counter and the item together. Several install a fault injector that makes
 * one chosen statement fail, to prove that a half-finished change is rolled back.
 */
#include "proyecto/BaseProyectoPrueba.h"

#include "common/Plano.h"
#include "common/Proyecto.h"
#include "common/ProyectoActual.h"
#include "core/DialogosGuion.h"
#include "plataforma/bd/ErrorBD.h"

#include <clocale>

using namespace projectdb;
using common::Plano;
using common::ProductoColocado;
using projectdb::prueba::BaseProyectoPrueba;

namespace {

// The two products differ on purpose: the first has a code and an apostrophe in its reference,
// which would break SQL built by joining strings, and the second has no code and is of kind 5.
class ColocadosTest : public BaseProyectoPrueba
{
protected:
    void SetUp() override
    {
        // GoogleTest calls just the most derived SetUp, so the base one has to be invoked
        // explicitly before the database is used.
        BaseProyectoPrueba::SetUp();
        plano.id = "plano-1";
        plano.fichero = "P1.PLA";
        luminaria = FilaProducto("Lum'A", "L1", 0, 0);
        otra = FilaProducto("LumB", std::nullopt, 0, 5);
        db().Ejecuta("UPDATE PRODUCTOS SET FlujoRotulo = -1 WHERE CodProd = ?", {otra});
        // Loading comes last because the list is a snapshot: it has to contain both products and
        // the FlujoRotulo set just above.
        modulo.CargaBaseProductos();
    }

    // Adds an item to the plan in memory without writing a row. The plan's list owns the item; the
    // returned pointer is borrowed and ends with the item's removal from the list.
    ProductoColocado* Coloca(const std::string& id, double x, double y, const Texto& codigo = "L1",
                             const std::string& referencia = "Lum'A")
    {
        auto item = std::make_unique<ProductoColocado>();
        item->id = id;
        item->x = x;
        item->y = y;
        item->codigo = codigo;
        item->referencia = referencia;
        // The raw pointer is taken before the move, which leaves the unique_ptr empty.
        ProductoColocado* p = item.get();
        plano.productos.InsertaFinalLista(std::move(item));
        return p;
    }

    Plano plano;
    int luminaria = 0, otra = 0;
    // Written by the service callback that the purge test installs.
    bool ignorar = false;
};

TEST_F(ColocadosTest, InsertKeepsSixDecimalsAndCountsTheUnit)
{
    ProductoColocado* p = Coloca("c1", 1.2345678, 2.0);
    ASSERT_EQ(modulo.InsertaColocado(p, &plano), 0);
    EXPECT_DOUBLE_EQ(db().Escalar("SELECT CoordenadaX FROM PRODUCTOSUTILIZADOS").ComoReal(), 1.234568);
    EXPECT_EQ(Utilizados(luminaria), 1);
    EXPECT_TRUE(modulo.ExisteColocado("c1", &plano));
    EXPECT_EQ(modulo.InsertaColocado(nullptr, &plano), -1);
    // The item still carries the valid reference Lum'A, but its unknown code makes the insert
    // fail, and no second row appears.
    ProductoColocado* desconocido = Coloca("c2", 0, 0, "NADA");
    EXPECT_EQ(modulo.InsertaColocado(desconocido, &plano), -1);
    EXPECT_EQ(modulo.NumColocadosPlano("plano-1"), 1);
}

TEST_F(ColocadosTest, PositionMatchRoundsToTwoDecimals)
{
    ASSERT_EQ(modulo.InsertaColocado(Coloca("c1", 1.5, 3.0), &plano), 0);
    EXPECT_EQ(modulo.ColocadosEnPosicion(Coloca("", 1.504, 3.0), &plano), std::vector<std::string>{"c1"});
    EXPECT_TRUE(modulo.ColocadosEnPosicion(Coloca("", 1.506, 3.0), &plano).empty());
    EXPECT_TRUE(modulo.ColocadosEnPosicion(Coloca("", 1.5, 3.006), &plano).empty());
}

TEST_F(ColocadosTest, CambiaProductoColocadoMovesTheUnitOrRollsEverythingBack)
{
    ProductoColocado* p = Coloca("c1", 1, 1);
    p->rotulo = 1;
    p->centralizada = 1;
    ASSERT_EQ(modulo.InsertaColocado(p, &plano), 0);

    // An unknown target product is reported as 0, "nothing changed", as distinct from -1 for a
    // failed change.
    EXPECT_EQ(modulo.CambiaProductoColocado(p, &plano, "NADA", "x"), 0);
    EXPECT_EQ(p->codigo, "L1");

    // The counter step fails inside the transaction: row, counters and item stay as they were.
    db().PonInyectorFallos([](std::string_view sql) { return sql.find("utilizados - ?") != std::string_view::npos; });
    EXPECT_EQ(modulo.CambiaProductoColocado(p, &plano, std::nullopt, "lumb"), -1);
    // The injector stays active until it is replaced, so it is cleared before the state is
    // examined and the change is tried again.
    db().PonInyectorFallos({});
    EXPECT_EQ(p->codigo, "L1");
    EXPECT_EQ(p->rotulo, 1);
    EXPECT_EQ(Utilizados(luminaria), 1);
    EXPECT_EQ(Utilizados(otra), 0);
    EXPECT_EQ(db().Escalar("SELECT CodProd FROM PRODUCTOSUTILIZADOS").ComoEntero(), luminaria);
    // A transaction left open would swallow the retry that follows.
    EXPECT_FALSE(db().EnTransaccion());

    EXPECT_EQ(modulo.CambiaProductoColocado(p, &plano, std::nullopt, "lumb"), 1);
    // The item takes over the product's own data: LumB has no code, and the stored spelling
    // replaces the "lumb" that was searched for. The change clears rotulo but keeps centralizada.
    EXPECT_EQ(p->codigo, std::nullopt);
    EXPECT_EQ(p->referencia, "LumB");
    EXPECT_EQ(p->tipo, 5);
    EXPECT_EQ(p->rotulo, 0);
    EXPECT_EQ(p->centralizada, 1);
    EXPECT_EQ(Utilizados(luminaria), 0);
    EXPECT_EQ(Utilizados(otra), 1);

    // The old product's count is already 0: the whole change is undone.
    db().Ejecuta("UPDATE PRODUCTOS SET Utilizados = 0");
    EXPECT_EQ(modulo.CambiaProductoColocado(p, &plano, "L1", "Lum'A"), -1);
    EXPECT_EQ(p->referencia, "LumB");
    EXPECT_EQ(Utilizados(luminaria), 0);
}

TEST_F(ColocadosTest, DeleteScaleShiftAndCounts)
{
    ProductoColocado* p = Coloca("c1", 1, 2);
    p->rotulo = 1;
    ASSERT_EQ(modulo.InsertaColocado(p, &plano), 0);
    Plano otro;
    otro.id = "plano-2";
    ASSERT_EQ(modulo.InsertaColocado(Coloca("c9", 1, 2), &otro), 0);
    // Scaling multiplies and shifting subtracts: y = 2 becomes 4 and then 3. The item on the other
    // plan keeps its 2, since both calls are limited to one plan.
    EXPECT_EQ(modulo.EscalaPlano(&plano, 2.0), 0);
    EXPECT_EQ(modulo.DesplazaPlano(&plano, 1.0, 1.0), 0);
    EXPECT_DOUBLE_EQ(db().Escalar("SELECT CoordenadaY FROM PRODUCTOSUTILIZADOS WHERE IdColocado = 'c1'").ComoReal(), 3);
    EXPECT_DOUBLE_EQ(db().Escalar("SELECT CoordenadaY FROM PRODUCTOSUTILIZADOS WHERE IdColocado = 'c9'").ComoReal(), 2);
    EXPECT_EQ(modulo.NumRotulosProyecto(), 1);
    EXPECT_EQ(modulo.NumRotulosPlano(&otro), 0);
    ASSERT_EQ(modulo.InsertaTramo("t", "plano-1", std::nullopt, "LumB", 4, 5, std::nullopt, 0), 0);
    // One placed item plus the five units of the strip make 6.
    EXPECT_EQ(modulo.NumProductosPlano("plano-1"), 6);
    EXPECT_TRUE(modulo.PlanoSinHuerfanos("plano-1"));
    // Deleting the product leaves the row of c1 pointing at nothing, which is what counts as an
    // orphan.
    db().Ejecuta("DELETE FROM PRODUCTOS WHERE CodProd = ?", {luminaria});
    EXPECT_FALSE(modulo.PlanoSinHuerfanos("plano-1"));
    // A missing row is a failure, and the unit is still subtracted.
    ProductoColocado fantasma = *p;
    fantasma.id = "no-existe";
    EXPECT_EQ(modulo.BorraColocado(&fantasma, &plano), -1);
}

// Items a and b share a position and have no identifier, while the database holds one row there.
// This forces the synchronisation to pair rows with items one to one.
TEST_F(ColocadosTest, SincronizaPlanoWritesProductsAndRowsThenLoadsThemBack)
{
    ProductoColocado* a = Coloca("", 1, 1);
    ProductoColocado* b = Coloca("", 1, 1);
    ProductoColocado* nuevo = Coloca("c3", 4, 4, std::nullopt, "Fuera");
    nuevo->tipo = 3;
    ASSERT_EQ(modulo.InsertaColocado(Coloca("fila", 1, 1), &plano), 0);
    // Coloca also put the item in the plan, so it is removed again to leave a row without an item
    // in memory.
    plano.productos.QuitaUltimoLista();

    EXPECT_EQ(modulo.SincronizaPlano(&plano), 1);
    // The first item at the position adopts the existing row's identifier; the second finds no
    // free row and receives a new 36-character one.
    EXPECT_EQ(a->id, "fila");
    EXPECT_EQ(b->id.size(), 36u);
    EXPECT_TRUE(modulo.ExisteReferencia("FUERA"));
    // The reference was unknown, so a product is created for it, with -1 in FlujoRotulo, the same
    // value the loader gives for NULL.
    EXPECT_EQ(Cuenta("SELECT FlujoRotulo FROM PRODUCTOS WHERE Referencia = 'Fuera'"), -1);
    EXPECT_EQ(modulo.NumColocadosPlano("plano-1"), 3);

    // Loading takes the database as the authority: the value spoiled in memory is overwritten with
    // the stored 1.0.
    a->x = 99;
    EXPECT_EQ(modulo.CargaColocados(&plano), 0);
    EXPECT_DOUBLE_EQ(a->x, 1.0);
    EXPECT_EQ(nuevo->codigo, std::nullopt);
}

TEST_F(ColocadosTest, ActualizaDatosProductoBringsItemsInLineWithTheirProducts)
{
    ProductoColocado* p = Coloca("c1", 1, 1, std::nullopt, "lumb");
    p->rotulo = 1;
    ASSERT_EQ(modulo.InsertaColocado(p, &plano), 0);
    // The item is found through "lumb" ignoring case, then receives the product's spelling and
    // kind, and its rotulo is cleared.
    EXPECT_EQ(modulo.ActualizaDatosProducto(&plano), 1);
    EXPECT_EQ(p->referencia, "LumB");
    EXPECT_EQ(p->tipo, 5);
    EXPECT_EQ(p->rotulo, 0);
}

TEST_F(ColocadosTest, BorraPlanoPorIdRemovesEverythingInOneTransaction)
{
    for (const char* id : {"c1", "c2", "c3"})
        ASSERT_EQ(modulo.InsertaColocado(Coloca(id, 1, 1), &plano), 0);
    ASSERT_EQ(modulo.InsertaTramo("t", "plano-1", std::nullopt, "LumB", 4, 2, std::nullopt, 0), 0);
    ASSERT_EQ(modulo.InsertaVertice("t", 0, 0, 0), 0);
    EXPECT_TRUE(modulo.InsertaPlano(&plano, std::nullopt));

    // rfind with position 0 is a prefix test, so the fault hits the deletion of the plan row
    // alone.
    db().PonInyectorFallos([](std::string_view sql) { return sql.rfind("DELETE FROM PLANOS", 0) == 0; });
    // Here the database error reaches the caller as an exception. Counters, placed rows and strip
    // must then read as before the call, which shows that they share one transaction.
    EXPECT_THROW(modulo.BorraPlanoPorId("plano-1"), plataforma::ErrorBD);
    db().PonInyectorFallos({});
    EXPECT_EQ(Utilizados(luminaria), 3);
    EXPECT_EQ(modulo.NumColocadosPlano("plano-1"), 3);
    EXPECT_EQ(modulo.CuentaTramosPlano("plano-1"), 1);

    EXPECT_TRUE(modulo.BorraPlanoPorId("plano-1"));
    EXPECT_EQ(Utilizados(luminaria), 0);
    EXPECT_EQ(Utilizados(otra), 0);
    EXPECT_EQ(modulo.NumColocadosPlano("plano-1"), 0);
    EXPECT_EQ(modulo.CuentaTramosPlano("plano-1"), 0);
    EXPECT_EQ(Cuenta("SELECT count(*) FROM TRAMOSPRODUCTOSPOLILINEAS"), 0);
    EXPECT_EQ(Cuenta("SELECT count(*) FROM PLANOS"), 0);
}

TEST_F(ColocadosTest, PlanRowsAndRegistration)
{
    plano.nombre = "Planta 'baja'";
    EXPECT_TRUE(modulo.InsertaPlano(&plano, std::nullopt));
    EXPECT_EQ(modulo.ObservacionesPlano(&plano), std::nullopt);
    EXPECT_TRUE(modulo.ModificaPlano(&plano, "notas"));
    plano.nombre = "Otro";
    // A nullopt leaves the stored notes alone, whereas the empty string below erases them, and
    // they read back as nullopt.
    EXPECT_TRUE(modulo.ModificaPlano(&plano, std::nullopt));
    EXPECT_EQ(modulo.ObservacionesPlano(&plano), "notas");
    EXPECT_TRUE(modulo.ModificaPlano(&plano, ""));
    EXPECT_EQ(modulo.ObservacionesPlano(&plano), std::nullopt);

    auto planos = common::CreaListaPlanos();
    EXPECT_EQ(modulo.RegistraPlano(&planos, &plano), 0);
    Plano sinId;
    // With the identifier empty, the plan can be recognised by its file name alone; it then adopts
    // the stored identifier instead of getting a second row.
    sinId.id.clear();
    sinId.fichero = "P1.PLA";
    EXPECT_EQ(modulo.RegistraPlano(&planos, &sinId), 1);
    EXPECT_EQ(sinId.id, "plano-1");
    EXPECT_EQ(Cuenta("SELECT count(*) FROM PLANOS"), 1);

    // Rows whose plan left the folder go; as many rows as plans deletes nothing.
    Plano ausente;
    ausente.id = "plano-2";
    ausente.fichero = "P2.PLA";
    EXPECT_TRUE(modulo.InsertaPlano(&ausente, std::nullopt));
    auto entrada = std::make_unique<common::ResumenPlano>();
    entrada->id = "plano-1";
    entrada->fichero = "P1.PLA";
    planos.InsertaFinalLista(std::move(entrada));
    EXPECT_EQ(modulo.BorraPlanosAusentes(&planos), 1);
    EXPECT_EQ(Cuenta("SELECT count(*) FROM PLANOS"), 1);
    EXPECT_EQ(modulo.BorraPlanosAusentes(&planos), 0);
}

TEST_F(ColocadosTest, ProductosDelPlanoCountsPlacedItemsAndStripUnits)
{
    ASSERT_EQ(modulo.InsertaColocado(Coloca("c1", 1, 1), &plano), 0);
    ASSERT_EQ(modulo.InsertaTramo("t", "plano-1", std::nullopt, "LumB", 4, 4, std::nullopt, 0), 0);
    modulo.CargaBaseProductos();
    auto copias = ProductosDelPlano(&plano);
    ASSERT_EQ(copias->NumElementosLista(), 2);
    EXPECT_EQ(copias->EnesimoLista(1)->Utilizados, 1);
    EXPECT_EQ(copias->EnesimoLista(2)->Utilizados, 4);
    common::ReiniciaPlanoActual();
    common::ObtenPlanoActual()->id = "plano-1";
    // Without an argument the function works on the current plan. A plan with no rows still yields
    // the products, with counts of 0.
    EXPECT_EQ(ProductosDelPlano()->EnesimoLista(2)->Utilizados, 4);
    common::ObtenPlanoActual()->id = "vacio";
    auto ninguno = ProductosDelPlano();
    EXPECT_EQ(ninguno->EnesimoLista(1)->Utilizados, 0);
    EXPECT_EQ(ninguno->EnesimoLista(2)->Utilizados, 0);
}

TEST_F(ColocadosTest, PlacedItemCalculableByItsOwnKind)
{
    ProductoColocado p;
    // Kind 5 is calculable when centralizada is set, kind 0 even without it, and kind 3 is not; a
    // null item answers false.
    p.tipo = 5;
    EXPECT_FALSE(EsColocadoCalculable(&p));
    p.centralizada = 1;
    EXPECT_TRUE(EsColocadoCalculable(&p));
    p.tipo = 0;
    p.centralizada = 0;
    EXPECT_TRUE(EsColocadoCalculable(&p));
    p.tipo = 3;
    EXPECT_FALSE(EsColocadoCalculable(&p));
    EXPECT_FALSE(EsColocadoCalculable(nullptr));
    // only the low byte of the kind counts: 261 is a kind-5 item
    p.tipo = 261;
    p.centralizada = 1;
    EXPECT_TRUE(EsColocadoCalculable(&p));
}

// One item has an unknown reference and the other a known reference with a code not yet stored. A
// second check returns 0 because the first has already brought the table up to date.
TEST_F(ColocadosTest, NotPlacedItemsGetTheirRowsAndAreRefreshed)
{
    common::Proyecto proyecto;
    auto item = std::make_unique<ProductoColocado>();
    item->referencia = "Nuevo'Q";
    item->tipo = 1;
    proyecto.noUbicados.InsertaFinalLista(std::move(item));
    auto coded = std::make_unique<ProductoColocado>();
    coded->referencia = "lumb";
    coded->codigo = "K9";
    proyecto.noUbicados.InsertaFinalLista(std::move(coded));

    EXPECT_EQ(modulo.CompruebaProductosNoUbicados(&proyecto), 1);
    EXPECT_EQ(Cuenta("SELECT count(*) FROM PRODUCTOS WHERE Referencia = 'Nuevo''Q' AND Calculable = 0 AND Ubicable = 0"),
              1);
    EXPECT_EQ(Cuenta("SELECT count(*) FROM PRODUCTOS WHERE Codigos = 'K9'"), 1);
    EXPECT_EQ(modulo.CompruebaProductosNoUbicados(&proyecto), 0);

    // The kind is spoiled so that the refresh has something to correct.
    proyecto.noUbicados.EnesimoLista(2)->tipo = 0;
    EXPECT_EQ(modulo.ActualizaListaNoUbicados(&proyecto), 1);
    EXPECT_EQ(proyecto.noUbicados.EnesimoLista(2)->referencia, "LumB");
    EXPECT_EQ(proyecto.noUbicados.EnesimoLista(2)->tipo, 5);
}

TEST_F(ColocadosTest, PurgeKeepsPlacedAndCountedProducts)
{
    common::ReiniciaPlanoActual();
    // The services belong to the class rather than to one module, and the callback records its
    // argument in the fixture for the checks below.
    TModuloDatos::PonServicios({.catalogoActual = [] { return Texto("eur_000"); },
                                .ignorarRefDescatalogadas = [this](bool v) { ignorar = v; }});
    ASSERT_EQ(modulo.InsertaColocado(Coloca("c1", 1, 1), &plano), 0);
    // This product has a count of 3 but no placed row, so the counter alone must protect it from
    // the purge.
    const int contado = FilaProducto("EnTira", std::nullopt, 3, 4);
    FilaProducto("Suelto", std::nullopt, 0, 0);
    modulo.CargaBaseProductos();
    EXPECT_EQ(modulo.PurgaProductosSinPrecio(), 0);
    EXPECT_EQ(Cuenta("SELECT count(*) FROM PRODUCTOS WHERE Referencia = 'Suelto'"), 0);
    EXPECT_EQ(Cuenta("SELECT count(*) FROM PRODUCTOS WHERE CodProd = ?", {contado}), 1);
    EXPECT_EQ(Cuenta("SELECT count(*) FROM PRODUCTOS WHERE CodProd = ?", {luminaria}), 1);
    EXPECT_EQ(common::ObtenPlanoActual()->modificado, 1);
    EXPECT_TRUE(ignorar);

    TModuloDatos::PonServicios({.catalogoActual = [] { return Texto("NUEVO_1"); },
                                .ignorarRefDescatalogadas = [this](bool v) { ignorar = v; }});
    EXPECT_EQ(modulo.PurgaProductosSinPrecio(), 0);
    EXPECT_FALSE(ignorar);
    // Lum'A is kept by its placed row and EnTira by its count; LumB and Suelto had neither and are
    // gone.
    EXPECT_EQ(Cuenta("SELECT count(*) FROM PRODUCTOS"), 2);
}

TEST_F(ColocadosTest, UnmanagedKindsAreListedInOneWarning)
{
    FilaProducto("Rara", std::nullopt, 0, 261);
    FilaProducto("Negativa", std::nullopt, 0, -2);
    modulo.CargaBaseProductos();
    // The dialog script must exist before the warning is raised, so that the message is recorded
    // for the checks.
    GuionDialogos guion;
    AvisoTiposNoGestionados();
    ASSERT_EQ(guion->mensajes.size(), 1u);
    const auto& m = guion->mensajes[0];
    EXPECT_EQ(m.titulo, "Gestor de Productos");
    EXPECT_EQ(m.Icono(), plataforma::MB_ICONEXCLAMATION);
    EXPECT_NE(m.texto.find("referencias:\n\nRara\nNegativa"), std::string::npos) << m.texto;
}

// The statements take their values bound, so a comma-decimal locale changes nothing.
TEST_F(ColocadosTest, SameRowsUnderACommaDecimalLocale)
{
    // The result is copied because setlocale returns storage that a later call may overwrite.
    const std::string antes = std::setlocale(LC_ALL, nullptr);
    if (!std::setlocale(LC_ALL, "es_ES.UTF-8"))
        GTEST_SKIP() << "es_ES.UTF-8 not installed";
    ASSERT_EQ(modulo.InsertaColocado(Coloca("c1", 1.5, 2.25), &plano), 0);
    ASSERT_EQ(modulo.InsertaTramo("t", "plano-1", "L1", "Lum'A", 0, 1, std::nullopt, 2.75), 0);
    ASSERT_EQ(modulo.InsertaVertice("t", 0, 0.5, 0.25), 0);
    EXPECT_EQ(modulo.EscalaPlano(&plano, 1.5), 0);
    // Scaling by 1.5 turns 1.5 into 2.25 and 2.25 into 3.375; a decimal comma slipping into the
    // SQL would spoil these values.
    EXPECT_EQ(modulo.ColocadosEnPosicion(Coloca("", 2.25, 3.375), &plano), std::vector<std::string>{"c1"});
    EXPECT_DOUBLE_EQ(modulo.AlturaTramo("t"), 2.75);
    VerticeTramo v;
    EXPECT_EQ(modulo.Vertice("t", 0, v), 0);
    EXPECT_DOUBLE_EQ(v.Y, 0.25);
    EXPECT_EQ(SeisDecimales(1.2345678), 1.234568);
    // The locale belongs to the whole process, so it is put back for the tests that follow.
    std::setlocale(LC_ALL, antes.c_str());
}

} // namespace

namespace {

TEST_F(ColocadosTest, DepuraColocadosComparesOnlyWhenTheCountsDiffer)
{
    ASSERT_EQ(modulo.InsertaColocado(Coloca("c1", 1, 1), &plano), 0);
    plano.productos.EnesimoLista(1)->id = "otro";
    // As many rows as items: nothing is compared, even with another identifier.
    EXPECT_EQ(modulo.DepuraColocados(&plano.productos, &plano), 0);
    EXPECT_TRUE(modulo.ExisteColocado("c1", &plano));
    // One row against no items is a difference in count, so the stray row is deleted. The next
    // step is the reverse: an item without a row gets one inserted.
    plano.productos.QuitaUltimoLista();
    EXPECT_EQ(modulo.DepuraColocados(&plano.productos, &plano), 1);
    EXPECT_EQ(modulo.NumColocadosPlano("plano-1"), 0);
    Coloca("c2", 2, 2);
    EXPECT_EQ(modulo.DepuraColocados(&plano.productos, &plano), 1);
    EXPECT_TRUE(modulo.ExisteColocado("c2", &plano));
    EXPECT_EQ(modulo.DepuraColocados(nullptr, &plano), -1);
}

TEST_F(ColocadosTest, BorraPlanoPorFicheroKeepsProductsOfAPlanThatOnlyMoved)
{
    ASSERT_EQ(modulo.InsertaColocado(Coloca("c1", 1, 1), &plano), 0);
    ASSERT_TRUE(modulo.InsertaPlano(&plano, std::nullopt));
    EXPECT_FALSE(modulo.BorraPlanoPorFichero("plano-1", std::nullopt, true));
    // The last argument decides whether the placed products go too. With false just the plan row
    // disappears; the later call with true still removes the products, although the plan row is
    // already gone.
    EXPECT_TRUE(modulo.BorraPlanoPorFichero("plano-1", "P1.PLA", false));
    EXPECT_EQ(Cuenta("SELECT count(*) FROM PLANOS"), 0);
    EXPECT_EQ(modulo.NumColocadosPlano("plano-1"), 1);
    EXPECT_TRUE(modulo.BorraPlanoPorFichero("plano-1", "P1.PLA", true));
    EXPECT_EQ(modulo.NumColocadosPlano("plano-1"), 0);
    EXPECT_EQ(Utilizados(luminaria), 0);
}

} // namespace
