// Every change refused half way leaves the plan list, the rows and both counts as before.
#include "EntornoProductos.h"

#include <QCursor>

#include <fstream>

namespace planedit::prueba {
namespace {

// Breaks a change in one of two ways, by refusing the SQL statements that contain a given text or
// by ruining the exchange file. Tests take a snapshot with Ahora before the attempt and compare it
// with one taken after.
class Fallos : public EntornoProductos {
protected:
    void FallaCon(std::string trozo)
    {
        // The text is captured by value since the hook outlives this call. The match is case
        // sensitive, and every statement containing the text is refused until SinFallos.
        db().PonInyectorFallos([trozo](std::string_view sql) { return sql.find(trozo) != std::string_view::npos; });
    }
    void SinFallos() { db().PonInyectorFallos({}); }
    void DanaIntercambio()
    {
        // The temporary stream closes at the end of the statement, so the bad content is on disk
        // before the next line runs. SinFallos does not repair it, which is why the tests do this
        // last.
        std::ofstream(dbf, std::ios::binary | std::ios::trunc) << "no es una tabla";
    }
    common::ProductoColocado* Coloca(double x, double y)
    {
        // Places by mouse, as a user would, instead of calling ColocaProducto. The product is read
        // from the selection, so a refused placement gives null.
        Elige("LUM-A", "L1", 0);
        QCursor::setPos(ventana->mapToGlobal(Pixel(x, y)));
        ventana->ColocaProductoElegido();
        Pulsa(Pixel(x, y));
        Suelta(Pixel(x, y));
        return ventana->ColocadoSeleccionado();
    }
    // The plan list, the rows and both counts; -1 for a count the damaged file cannot give.
    struct Estado {
        int lista, filas, utilizados, utilizadas;
        bool operator==(const Estado&) const = default;
    };
    Estado Ahora(bool conFichero = true)
    {
        // Without a readable file the fourth field is -1 in both snapshots, so it does not affect
        // their comparison.
        return {plano->productos.NumElementosLista(), FilasColocados(), Utilizados(lum),
                conFichero ? Utilizadas("LUM-A") : -1};
    }
    std::string Base512() const
    {
        return plataforma::FormatoC(Texto(512).c_str(), common::ObtenDirTemp().string().c_str(), "proyectoVelmo.mdb");
    }
};

TEST_F(Fallos, RefusedPlacingKeepsEverything)
{
    for (bool danado : {false, true}) {
        SCOPED_TRACE(danado ? "damaged exchange file" : "database refuses");
        if (danado)
            DanaIntercambio();
        else
            FallaCon("INSERT INTO PRODUCTOSUTILIZADOS");
        // Taken after the fault is set up and before the attempt, so a difference can come just
        // from the refused placement.
        const Estado antes = Ahora(!danado);
        EXPECT_EQ(Coloca(5, 4), nullptr);
        EXPECT_EQ(dialogos->mensajes.back().texto, Texto(75));
        EXPECT_EQ(ventana->Modo(), ModoColocando);
        EXPECT_EQ(Ahora(!danado), antes);
        SinFallos();
        // The refusal leaves the window placing, so the next round needs this to start afresh.
        Tecla(Qt::Key_Escape);
    }
}

TEST_F(Fallos, RefusedDeletionKeepsEverythingButADamagedFileDoesNotStopIt)
{
    common::ProductoColocado* p = Coloca(5, 4);
    ASSERT_NE(p, nullptr);
    const Estado antes = Ahora();
    // Refuses the statement that lowers the count, not the one that deletes the row. The equal
    // snapshots therefore show that the row and the list entry survive too.
    FallaCon("utilizados - ?");
    EXPECT_EQ(ventana->BorraProductoColocado(p), -1);
    EXPECT_EQ(dialogos->mensajes.back().texto, Base512());
    EXPECT_EQ(Ahora(), antes);

    SinFallos();
    DanaIntercambio();
    // With the exchange file unreadable the deletion still returns 0, and the list, the rows and
    // the database count all drop to nothing.
    EXPECT_EQ(ventana->BorraProductoColocado(p), 0);
    EXPECT_TRUE(plano->productos.Vacia());
    EXPECT_EQ(FilasColocados(), 0);
    EXPECT_EQ(Utilizados(lum), 0);
}

TEST_F(Fallos, RefusedReferenceChangeKeepsBothCounts)
{
    common::ProductoColocado* p = Coloca(5, 4);
    ASSERT_NE(p, nullptr);
    // The row is what gets refused here, so the checks below show that neither product's count
    // moved without it.
    FallaCon("UPDATE PRODUCTOSUTILIZADOS");
    EXPECT_EQ(ventana->CambiaReferenciaColocado(p, std::string("N1"), std::string("NOCALC")), -1);
    EXPECT_EQ(dialogos->mensajes.back().texto, Base512());
    EXPECT_EQ(p->referencia, "LUM-A");
    EXPECT_EQ(Utilizadas("LUM-A"), 1);
    EXPECT_EQ(Utilizadas("NOCALC"), 0);
    EXPECT_EQ(Utilizados(lum), 1);
    EXPECT_EQ(Utilizados(nocalc), 0);

    SinFallos();
    EXPECT_EQ(ventana->CambiaReferenciaColocado(p, std::string("N1"), std::string("NOCALC")), 0);
    EXPECT_EQ(Utilizadas("LUM-A"), 0);
    EXPECT_EQ(Utilizadas("NOCALC"), 1);
}

TEST_F(Fallos, ASecondRefusedTurnGoesBackToTheFirstOne)
{
    common::ProductoColocado* p = Coloca(5, 4);
    ASSERT_NE(p, nullptr);
    // Key O starts the turn, and the drag runs from the product at (5, 4) towards the given point.
    auto gira = [&](QPoint hacia) {
        Tecla(Qt::Key_O);
        Pulsa(Pixel(5, 4));
        Arrastra(hacia);
        Suelta(hacia);
    };
    gira(Pixel(5, 6));
    const double primera = p->gamma;
    // A zero angle here would hide a turn wrongly undone to the starting position instead of to
    // the first one.
    ASSERT_NE(primera, 0.0);
    FallaCon("UPDATE PRODUCTOSUTILIZADOS");
    gira(Pixel(3, 4));
    EXPECT_EQ(dialogos->mensajes.back().texto, Base512());
    EXPECT_EQ(p->gamma, primera);
    EXPECT_EQ(ventana->Modo(), ModoInactivo);
}

TEST_F(Fallos, WallMountIsWrittenAtOnceOrNotAtAll)
{
    common::ProductoColocado* p = Coloca(5, 4);
    ASSERT_NE(p, nullptr);
    FallaCon("UPDATE PRODUCTOSUTILIZADOS");
    ventana->PonEnPared();
    EXPECT_EQ(dialogos->mensajes.back().texto, Base512());
    EXPECT_EQ(p->alfa, 0.0);
    EXPECT_NE(ventana->Modo(), ModoOrientacion);

    SinFallos();
    ventana->PonEnPared();
    EXPECT_EQ(p->alfa, common::AlfaPared);
    EXPECT_EQ(ventana->Modo(), ModoOrientacion);
    // The row holds six decimals, hence 1.570796, while the product in memory is compared with
    // AlfaPared itself.
    EXPECT_DOUBLE_EQ(db().Escalar("SELECT Alfa FROM PRODUCTOSUTILIZADOS").ComoReal(), 1.570796);
    // A cancelled orientation leaves the row with the wall angle all the same.
    Tecla(Qt::Key_Escape);
    EXPECT_DOUBLE_EQ(db().Escalar("SELECT Alfa FROM PRODUCTOSUTILIZADOS").ComoReal(), 1.570796);
}

TEST_F(Fallos, EachStripStepChecksItsResult)
{
    Elige("BAL", "B1", 4);
    auto tramos = [&] { return Cuenta("SELECT count(*) FROM TRAMOSPRODUCTOS1"); };
    auto vertices = [&] { return Cuenta("SELECT count(*) FROM TRAMOSPRODUCTOSPOLILINEAS"); };

    // The strip row refused, then its first vertex: nothing stays, mode 9 goes on.
    for (const char* trozo : {"INSERT INTO TRAMOSPRODUCTOS1", "INSERT INTO TRAMOSPRODUCTOSPOLILINEAS"}) {
        SCOPED_TRACE(trozo);
        ventana->IniciaTramo();
        FallaCon(trozo);
        Clic(Pixel(1, 1));
        EXPECT_EQ(dialogos->mensajes.back().texto, Base512());
        EXPECT_EQ(tramos(), 0);
        EXPECT_EQ(Utilizados(baliza), 0);
        EXPECT_EQ(ventana->Modo(), ModoTramoInicio);
        SinFallos();
        Tecla(Qt::Key_Escape);
    }

    // A following vertex refused is not drawn nor kept.
    ventana->IniciaTramo();
    Clic(Pixel(1, 1));
    FallaCon("INSERT INTO TRAMOSPRODUCTOSPOLILINEAS");
    Clic(Pixel(4, 1));
    EXPECT_EQ(dialogos->mensajes.back().texto, Base512());
    // The one vertex is the first click's, at (1, 1).
    EXPECT_EQ(vertices(), 1);
    SinFallos();
    // Repeats the refused point now that it can be stored, and ends the strip there.
    DobleClic(Pixel(4, 1));
    ASSERT_EQ(tramos(), 1);
    const int unidades = Utilizados(baliza);

    // A copy that cannot be moved is taken away again.
    Clic(Pixel(2.5, 1));
    // The click at (2.5, 1) falls halfway along the strip from (1, 1) to (4, 1). DuplicaTramo
    // needs that selection.
    ASSERT_EQ(projectdb::NumTramosSeleccionados(), 1);
    QCursor::setPos(ventana->mapToGlobal(Pixel(2, 6)));
    ventana->DuplicaTramo();
    // Lets the copy's own inserts through and refuses the later update that moves its vertices.
    FallaCon("UPDATE TRAMOSPRODUCTOSPOLILINEAS SET X");
    Pulsa(Pixel(2, 6));
    Suelta(Pixel(2, 6));
    EXPECT_EQ(dialogos->mensajes.back().texto, Base512());
    EXPECT_EQ(tramos(), 1);
    EXPECT_EQ(Utilizados(baliza), unidades);
    SinFallos();

    // A finish whose deletion is refused says so.
    ventana->IniciaTramo();
    Clic(Pixel(1, 6));
    ASSERT_EQ(tramos(), 2);
    FallaCon("DELETE FROM TRAMOSPRODUCTOS1");
    // Cleared so that the exact count of two covers what TerminaTramo itself reports. The strip
    // has a single vertex at this point, so finishing it leads to the refused deletion.
    dialogos->mensajes.clear();
    ventana->TerminaTramo();
    ASSERT_EQ(dialogos->mensajes.size(), 2u);
    EXPECT_EQ(dialogos->mensajes[0].texto, Texto(1140));
    EXPECT_EQ(dialogos->mensajes[1].texto, Base512());
}

} // namespace
} // namespace planedit::prueba
