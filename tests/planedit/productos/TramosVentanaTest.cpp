/*
 * Drives the strip tool through the window: drawing a strip vertex by vertex, editing its shape,
 * moving it and duplicating it. After the gestures the tests compare the window's mode and notice
 * with the strip and vertex rows in the database and with the count of units used. Those must
 * agree at every stage, because the strip's row exists from its first vertex on, so giving up
 * halfway has to take back the row, its vertices and its units.
 */
#include "EntornoProductos.h"

#include <QCursor>

namespace planedit::prueba {
namespace {

class TramosVentana : public EntornoProductos {
protected:
    void SetUp() override
    {
        EntornoProductos::SetUp();
        // A beacon is chosen and the palette is put in strip mode with 5 units, so the Insert key
        // starts a strip and a finished one counts 5.
        Elige("BAL", "B1", 4);
        paleta.modo = ModoUbicacion{true, 5};
        paleta.unidades = 5;
    }
    int Tramos() { return Cuenta("SELECT count(*) FROM TRAMOSPRODUCTOS1"); }
    std::vector<int> Ordenes()
    {
        std::vector<int> o;
        // The query does not filter by strip, so the result reads as one strip's sequence only
        // while a single strip exists.
        auto r = db().Consulta("SELECT Orden FROM TRAMOSPRODUCTOSPOLILINEAS ORDER BY Orden");
        for (int i = 0; i < r.NumRegistros(); ++i)
            o.push_back(static_cast<int>(r.En(i, 0).ComoEntero()));
        return o;
    }
};

TEST_F(TramosVentana, TwoReleasesAndADoubleClickMakeOneCountedStrip)
{
    Tecla(Qt::Key_Insert);
    ASSERT_EQ(ventana->Modo(), ModoTramoInicio);
    EXPECT_EQ(Aviso(), Texto(1136));
    Clic(Pixel(1, 1));
    ASSERT_EQ(ventana->Modo(), ModoTramoVertices);
    EXPECT_EQ(Aviso(), Texto(1137));
    Clic(Pixel(5, 1));
    // The double click places the last vertex and finishes in one gesture. It adds one vertex, not
    // two, so the orders are 0, 1 and 2.
    DobleClic(Pixel(5, 5));
    EXPECT_EQ(ventana->Modo(), ModoInactivo);
    EXPECT_EQ(Tramos(), 1);
    EXPECT_EQ(Ordenes(), (std::vector<int>{0, 1, 2}));
    // The use count rises by the strip's units, not by one for each strip.
    EXPECT_EQ(Utilizados(baliza), 5);
    EXPECT_EQ(Cuenta("SELECT Unidades FROM TRAMOSPRODUCTOS1"), 5);
    EXPECT_TRUE(dialogos->mensajes.empty());
}

TEST_F(TramosVentana, OneVertexThenFinishWarnsAndLeavesNothing)
{
    ventana->IniciaTramo();
    Clic(Pixel(1, 1));
    // The first click already stores the strip, so the zeros below show that it was removed again
    // and not that it was never written.
    ASSERT_EQ(Tramos(), 1);
    ventana->TerminaTramo();
    ASSERT_EQ(dialogos->mensajes.size(), 1u);
    EXPECT_EQ(dialogos->mensajes[0].texto, Texto(1140));
    EXPECT_EQ(Tramos(), 0);
    EXPECT_TRUE(Ordenes().empty());
    EXPECT_EQ(Utilizados(baliza), 0);
    EXPECT_EQ(ventana->Modo(), ModoInactivo);
}

TEST_F(TramosVentana, EscTakesVerticesBackOneAtATime)
{
    ventana->IniciaTramo();
    Clic(Pixel(1, 1));
    Clic(Pixel(5, 1));
    Clic(Pixel(5, 5));
    ASSERT_EQ(Ordenes().size(), 3u);
    Tecla(Qt::Key_Escape);
    EXPECT_EQ(Ordenes().size(), 2u);
    EXPECT_EQ(ventana->Modo(), ModoTramoVertices);
    Tecla(Qt::Key_Escape);
    EXPECT_EQ(Ordenes().size(), 1u);
    // Taking back the last vertex removes the strip itself and its units, but the tool stays armed
    // and waits for a new first vertex. One more Esc is needed to leave it.
    Tecla(Qt::Key_Escape);
    EXPECT_EQ(Tramos(), 0);
    EXPECT_EQ(Utilizados(baliza), 0);
    EXPECT_EQ(ventana->Modo(), ModoTramoInicio);
    EXPECT_EQ(Aviso(), Texto(1136));
    // In mode 9 the right button ends the strip.
    Tecla(Qt::Key_Escape);
    EXPECT_EQ(ventana->Modo(), ModoInactivo);
}

TEST_F(TramosVentana, VertexDragInsertAndDelete)
{
    const std::string id = TramoHecho(1, 1, 7, 1);
    ventana->grab();
    // The click falls halfway along, away from both vertices, so it selects the strip. Editing the
    // shape works on that selection.
    Clic(Pixel(4, 1));
    ASSERT_EQ(projectdb::PrimerTramoSeleccionado(), id);
    ventana->EditaFormaTramo();
    ASSERT_EQ(ventana->Modo(), ModoEditandoTramo);
    EXPECT_EQ(Aviso(), Texto(1146));

    // Drag the second vertex up.
    Pulsa(Pixel(7, 1));
    ASSERT_EQ(ventana->Modo(), ModoArrastrandoVertice);
    Arrastra(Pixel(7, 3));
    Suelta(Pixel(7, 3));
    EXPECT_EQ(ventana->Modo(), ModoEditandoTramo);
    projectdb::VerticeTramo v;
    ASSERT_EQ(modulo.Vertice(id, 1, v), 0);
    // The drop lands on a whole pixel, so the expected height goes through the same conversion and
    // is not taken as exactly 3.
    EXPECT_NEAR(v.Y, common::PixelAMundoY(plano, Pixel(7, 3).y()), 1e-6);

    // Insert on the strip under the pointer.
    QCursor::setPos(ventana->mapToGlobal(Pixel(4, 2)));
    Tecla(Qt::Key_Insert);
    EXPECT_EQ(modulo.NumVertices(id), 3);

    // Delete the selected vertex after the question.
    Pulsa(Pixel(1, 1));
    // Press and release on the same spot select the vertex without moving it.
    Suelta(Pixel(1, 1));
    ASSERT_TRUE(projectdb::HayVerticeSeleccionado());
    // The answer is queued before the key, because the question is asked while the key is being
    // handled.
    dialogos->Responde(plataforma::IDYES);
    Tecla(Qt::Key_Delete);
    EXPECT_EQ(dialogos->mensajes.back().texto, Texto(1143));
    EXPECT_EQ(modulo.NumVertices(id), 2);

    // Below three vertices the whole strip goes, after its own question.
    Pulsa(Pixel(7, 3));
    Suelta(Pixel(7, 3));
    ASSERT_TRUE(projectdb::HayVerticeSeleccionado());
    // Two vertices are left and deleting one would leave a single point, so two answers are
    // queued: one for the vertex and one for the whole strip.
    dialogos->Responde(plataforma::IDYES).Responde(plataforma::IDYES);
    Tecla(Qt::Key_D);
    EXPECT_EQ(Tramos(), 0);
    EXPECT_EQ(ventana->Modo(), ModoInactivo);
}

TEST_F(TramosVentana, DragAndDuplicateMoveWholeStrips)
{
    const std::string id = TramoHecho(1, 1, 5, 1);
    ventana->grab();
    Pulsa(Pixel(3, 1));
    Arrastra(Pixel(3, 1) + QPoint(1, 0));
    ASSERT_EQ(ventana->Modo(), ModoMoviendoTramo);
    EXPECT_EQ(Aviso(), Texto(1142));
    Arrastra(Pixel(3, 3));
    Suelta(Pixel(3, 3));
    projectdb::VerticeTramo v;
    ASSERT_EQ(modulo.Vertice(id, 0, v), 0);
    // The strip moves by the distance between the pressed and the released pixel, each converted
    // to world units, so the start goes from 1 to about 3 with the same rounding as the window.
    EXPECT_NEAR(v.Y, 1 + common::PixelAMundoY(plano, Pixel(3, 3).y()) - common::PixelAMundoY(plano, Pixel(3, 1).y()),
                1e-6);
    EXPECT_EQ(ventana->Modo(), ModoInactivo);

    // Uses the height read back from the moved strip, so the click hits it in its new place.
    Clic(Pixel(3, v.Y));
    ASSERT_EQ(projectdb::NumTramosSeleccionados(), 1);
    QCursor::setPos(ventana->mapToGlobal(Pixel(2, 6)));
    ventana->DuplicaTramo();
    ASSERT_EQ(ventana->Modo(), ModoDuplicandoTramo);
    Tecla(Qt::Key_Escape); // does nothing: only a press ends it
    EXPECT_EQ(ventana->Modo(), ModoDuplicandoTramo);
    Pulsa(Pixel(2, 6));
    Suelta(Pixel(2, 6));
    EXPECT_EQ(Tramos(), 2);
    // The copy brings the units of its source, not the palette's 5: 3 + 3 = 6.
    EXPECT_EQ(Utilizados(baliza), 6);
    EXPECT_EQ(ventana->Modo(), ModoInactivo);
}

} // namespace
} // namespace planedit::prueba
