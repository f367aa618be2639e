// Placed-product and strip writes run their row and counter steps together: a refused
// step leaves rows and counts as they were.
#include "proyecto/BaseProyectoPrueba.h"

#include "common/Plano.h"
#include "plataforma/bd/ErrorBD.h"

#include <string_view>

namespace projectdb::prueba {
namespace {

// Fixture with one placeable product (L1), one strip product (B1) and an item that refers to the
// first. Both products start at a count of 0, so each expected count below is exactly what the
// tested calls added.
class CambiosCompletos : public BaseProyectoPrueba
{
protected:
    void SetUp() override
    {
        BaseProyectoPrueba::SetUp();
        plano.id = "plano-1";
        luminaria = FilaProducto("LumA", "L1", 0, 0);
        baliza = FilaProducto("Bal", "B1", 0, 4);
        modulo.CargaBaseProductos();
        item.id = "c1";
        item.referencia = "LumA";
        item.codigo = "L1";
        item.x = 1.0;
        item.y = 2.0;
    }
    // Makes each statement whose SQL contains the fragment fail; the match is case-sensitive. The
    // fragment is copied into a string because the lambda outlives the call, and a captured view
    // could dangle. Passing an empty function to PonInyectorFallos lets statements run again.
    void FallaCon(std::string_view trozo)
    {
        const std::string t(trozo);
        db().PonInyectorFallos([t](std::string_view sql) { return sql.find(t) != std::string_view::npos; });
    }
    int Filas() { return Cuenta("SELECT count(*) FROM PRODUCTOSUTILIZADOS"); }

    common::Plano plano;
    common::ProductoColocado item;
    int luminaria = 0, baliza = 0;
};

TEST_F(CambiosCompletos, PlacedProductRowAndCountGoTogether)
{
    // The fragment hits the counter update, not the row insert, so a row left behind here would
    // mean that the two steps were not undone together.
    FallaCon("utilizados + ?");
    EXPECT_EQ(modulo.InsertaColocado(&item, &plano), -1);
    EXPECT_EQ(Filas(), 0);
    EXPECT_EQ(Utilizados(luminaria), 0);

    db().PonInyectorFallos({});
    ASSERT_EQ(modulo.InsertaColocado(&item, &plano), 0);
    EXPECT_EQ(Filas(), 1);
    EXPECT_EQ(Utilizados(luminaria), 1);

    FallaCon("utilizados - ?");
    EXPECT_EQ(modulo.BorraColocado(&item, &plano), -1);
    EXPECT_EQ(Filas(), 1);
    EXPECT_EQ(Utilizados(luminaria), 1);

    // A database error still reaches the caller, with nothing deleted.
    FallaCon("DELETE FROM PRODUCTOSUTILIZADOS");
    EXPECT_THROW(modulo.BorraColocado(&item, &plano), plataforma::ErrorBD);
    EXPECT_EQ(Filas(), 1);

    db().PonInyectorFallos({});
    EXPECT_EQ(modulo.BorraColocado(&item, &plano), 0);
    EXPECT_EQ(Filas(), 0);
    EXPECT_EQ(Utilizados(luminaria), 0);
}

TEST_F(CambiosCompletos, InsideACallersTransactionTheCallerDecides)
{
    {
        // InsertaColocado reports success, but its work belongs to the outer transaction. When t
        // ends without being confirmed, the row and the count both go back to 0.
        TransaccionOperacion t(db());
        ASSERT_EQ(modulo.InsertaColocado(&item, &plano), 0);
        // not confirmed
    }
    EXPECT_EQ(Filas(), 0);
    EXPECT_EQ(Utilizados(luminaria), 0);
}

TEST_F(CambiosCompletos, StripStepsKeepNothingWhenTheirCountFails)
{
    FallaCon("utilizados + ?");
    EXPECT_EQ(modulo.InsertaTramo("t1", "plano-1", std::string("B1"), std::string("Bal"), 4, 5, std::nullopt, 2.0), -1);
    EXPECT_EQ(Cuenta("SELECT count(*) FROM TRAMOSPRODUCTOS1"), 0);

    db().PonInyectorFallos({});
    ASSERT_EQ(modulo.InsertaTramo("t1", "plano-1", std::string("B1"), std::string("Bal"), 4, 5, std::nullopt, 2.0), 0);
    ASSERT_EQ(modulo.InsertaVertice("t1", -1, 0, 0), 0);
    // The strip was inserted with 5 units, and its product's count rises by those units, not by
    // one per strip.
    EXPECT_EQ(Utilizados(baliza), 5);

    FallaCon("utilizados + ?");
    std::string copia;
    // The copy would add another 5 units. As that step fails, neither the copied strip nor its
    // copied vertex may stay, so both tables keep their single row.
    EXPECT_EQ(modulo.DuplicaTramo("t1", copia, "plano-1"), -1);
    EXPECT_EQ(Cuenta("SELECT count(*) FROM TRAMOSPRODUCTOS1"), 1);
    EXPECT_EQ(Cuenta("SELECT count(*) FROM TRAMOSPRODUCTOSPOLILINEAS"), 1);

    // The counts lowered before the update come back when the update fails.
    FallaCon("UPDATE TRAMOSPRODUCTOS1");
    EXPECT_EQ(modulo.ModificaTramo("plano-1", "t1", std::string("B1"), std::string("Bal"), 9), -1);
    EXPECT_EQ(Utilizados(baliza), 5);
    EXPECT_EQ(modulo.ModificaTramos("plano-1", {"t1"}, std::string("B1"), std::string("Bal"), 9), -1);
    EXPECT_EQ(Utilizados(baliza), 5);
    EXPECT_EQ(modulo.UnidadesTramo("t1"), 5);

    db().PonInyectorFallos({});
    // The old units are taken off before the new ones are added: 5 - 5 + 9 = 9, not 14.
    EXPECT_EQ(modulo.ModificaTramo("plano-1", "t1", std::string("B1"), std::string("Bal"), 9), 0);
    EXPECT_EQ(Utilizados(baliza), 9);
}

TEST_F(CambiosCompletos, CrashRecoveryReadsTheWallAngleBackExactly)
{
    item.alfa = common::AlfaPared;
    ASSERT_EQ(modulo.InsertaColocado(&item, &plano), 0);
    // The column holds the angle rounded to six decimals, so a plain read would not compare equal
    // to AlfaPared. The EXPECT_EQ after loading requires the exact constant back.
    EXPECT_DOUBLE_EQ(db().Escalar("SELECT Alfa FROM PRODUCTOSUTILIZADOS").ComoReal(), 1.570796);
    auto enPlano = std::make_unique<common::ProductoColocado>(item);
    // The item in memory starts with another angle, so the value checked after CargaColocados can
    // only have come from the database.
    enPlano->alfa = 0.0;
    plano.productos.InsertaFinalLista(std::move(enPlano));
    ASSERT_EQ(modulo.CargaColocados(&plano), 0);
    EXPECT_EQ(plano.productos.PrimeroLista()->alfa, common::AlfaPared);

    // Any other angle keeps its six decimals.
    plano.productos.PrimeroLista()->alfa = 0.5;
    // Success is 1 here, while InsertaColocado and CargaColocados return 0 for it.
    ASSERT_EQ(modulo.ActualizaColocado(plano.productos.PrimeroLista(), &plano), 1);
    ASSERT_EQ(modulo.CargaColocados(&plano), 0);
    EXPECT_EQ(plano.productos.PrimeroLista()->alfa, 0.5);
}

} // namespace
} // namespace projectdb::prueba
