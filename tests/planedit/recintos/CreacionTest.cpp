/*
 * Drives the plan editor's creation commands from buttons, keys and clicks, and checks the plan
 * each gesture leaves. A command takes the editor out of rest, the clicks feed it points, and
 * finishing or cancelling brings it back to rest with no temporary figure on screen. A finished
 * element marks the plan modified and saves it, while a cancelled one must leave no trace. Several
 * gestures share one table, whose loop rebuilds the editor and the plan for each case; the cancel
 * test instead keeps one plan throughout, so leftovers would add up.
 */
#include "EditorFijo.h"

#include <QFrame>
#include <QPushButton>
#include <QToolButton>
#include <functional>

using namespace planedit;
using common::ElementoArea;
using common::ElementoMuro;
using common::ElementoObstaculo;
using common::ElementoRecorrido;

using Creacion = EditorFijo;

TEST_F(Creacion, RectangularAreaByTwoClicksMovesTheOriginToTheAreasCorner)
{
    // Remembers the pixel of world point (5, 5) before the origin moves. Afterwards the same pixel
    // must be world (0, 0), so the picture has not jumped.
    const QPoint esquina = P(5, 5);
    paleta->bitbtRecRectangulo->click();
    EXPECT_EQ(ed->Modo(), ModoRectInicio);
    EXPECT_FALSE(paleta->Borde()->isHidden());
    EXPECT_EQ(Panel(PanelAviso), T(1000));
    Clic(5, 5);
    EXPECT_EQ(ed->Modo(), ModoRectEsquina);
    EXPECT_EQ(Panel(PanelAviso), T(202));
    Mueve(12, 8);
    Clic(15, 10);

    ASSERT_EQ(NumElementos(), 1);
    EXPECT_EQ(Elemento()->tipo, ElementoArea);
    EXPECT_EQ(Elemento()->numPuntos, 4);
    const auto caja = Caja(Elemento());
    EXPECT_EQ(caja[0], 0.0);
    EXPECT_EQ(caja[1], 0.0);
    // The corner at (15, 10) becomes (10, 5) once the origin has moved. The tolerance covers
    // clicks that fall on whole pixels.
    EXPECT_NEAR(caja[2], 10.0, 0.1);
    EXPECT_NEAR(caja[3], 5.0, 0.1);
    EXPECT_EQ(ed->Modo(), ModoReposo);
    EXPECT_TRUE(paleta->Borde()->isHidden());
    EXPECT_TRUE(f.plano->modificado);
    EXPECT_GT(grabados, 0);
    EXPECT_FALSE(TramasValidas());
    // The drawing kept its place on screen: the world window moved with the points.
    EXPECT_EQ(P(0, 0), esquina);
    EXPECT_TRUE(SinFiguras());
}

TEST_F(Creacion, GesturesEndWithTheExpectedPlan)
{
    // When no element is expected, the kind and the number of points are not looked at. The
    // messages are text numbers, compared in order with those shown.
    struct Caso {
        const char* nombre;
        std::function<void(EditorFijo&)> gesto;
        int elementos;
        int tipo;
        int puntos;
        bool modificado;
        bool tramasValidas;
        std::vector<int> mensajes;
    };
    const Caso casos[] = {
        { "circle released on its centre",
            [](EditorFijo& e) {
                e.ed->IniciaCreacion(ElementoObstaculo, 1);
                e.Clic(10, 10);
                // Both clicks on one point give a radius of zero: nothing is created and message
                // 38 appears. The route without length further down is dropped with no message.
                e.Clic(10, 10);
            },
            0, 0, 0, false, true, { 38 } },
        { "circle",
            [](EditorFijo& e) {
                e.ed->IniciaCreacion(ElementoObstaculo, 1);
                e.Clic(10, 10);
                e.Mueve(11, 10);
                e.Clic(12, 10);
            },
            1, ElementoObstaculo, 37, true, false, {} },
        { "wall vertex by vertex, two taken back, finished by a double click",
            [](EditorFijo& e) {
                e.ed->IniciaObstaculoLineal();
                e.Clic(1, 1);
                e.Clic(5, 1);
                // Each right click takes back one vertex: the first leaves one and stays in the
                // drawing mode, the second leaves none and returns to waiting for the first point.
                // The command stays armed, so the wall starts anew at (2, 2).
                e.Derecho(5, 1);
                EXPECT_EQ(e.ed->Modo(), ModoPoligono);
                e.Derecho(5, 1);
                EXPECT_EQ(e.ed->Modo(), ModoPoligonoInicio);
                e.Clic(2, 2);
                e.Mueve(4, 2);
                e.Clic(6, 2);
                e.Mueve(6, 4);
                e.Clic(6, 6);
                // The double click falls on the last vertex and only finishes, so the wall has
                // three points: (2, 2), (6, 2) and (6, 6).
                e.DobleClic(6, 6);
            },
            1, ElementoMuro, 3, true, false, {} },
        { "route of no length dropped",
            [](EditorFijo& e) {
                e.ed->IniciaRecorrido();
                e.Clic(3, 3);
                e.DobleClic(3, 3);
            },
            0, 0, 0, false, true, {} },
        { "route by its key leaves the grids valid",
            [](EditorFijo& e) {
                e.Tecla(Qt::Key_R);
                e.Clic(1, 1);
                e.Mueve(5, 1);
                e.Clic(8, 1);
                e.DobleClic(8, 1);
            },
            1, ElementoRecorrido, 2, true, true, {} },
        { "rectangle cancelled by the right button",
            [](EditorFijo& e) {
                e.ed->IniciaCreacion(ElementoArea, 0);
                e.Clic(5, 5);
                e.Mueve(8, 8);
                e.Derecho(8, 8);
            },
            0, 0, 0, false, true, {} },
        { "rectangle cancelled by Esc",
            [](EditorFijo& e) {
                e.ed->IniciaCreacion(ElementoArea, 0);
                e.Clic(5, 5);
                e.Mueve(8, 8);
                e.Tecla(Qt::Key_Escape);
            },
            0, 0, 0, false, true, {} },
        { "polygon cancelled by Esc after its vertices were taken back",
            [](EditorFijo& e) {
                e.ed->IniciaCreacion(ElementoObstaculo, 2);
                e.Clic(5, 5);
                e.Mueve(8, 8);
                e.Tecla(Qt::Key_Escape);
                // A polygon needs two Esc here, one to take back its only vertex and one to leave
                // the command. The rectangles above are dropped by a single one.
                EXPECT_EQ(e.ed->Modo(), ModoPoligonoInicio);
                e.Tecla(Qt::Key_Escape);
            },
            0, 0, 0, false, true, {} },
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The fixture is taken down and set up by hand so each case gets a fresh plan. The plan is
        // replaced between the two calls, when no editor is working on the old one, and the
        // framework's own first SetUp and last TearDown still pair up.
        TearDown();
        f = PlanoFijo();
        guion->mensajes.clear();
        grabados = 0;
        SetUp();
        c.gesto(*this);
        EXPECT_EQ(ed->Modo(), ModoReposo);
        // Stops the test on a wrong count, because the lines below read the element.
        ASSERT_EQ(NumElementos(), c.elementos);
        if (c.elementos) {
            EXPECT_EQ(Elemento()->tipo, c.tipo);
            EXPECT_EQ(Elemento()->numPuntos, c.puntos);
            // Walls and routes are open lines; areas and obstacles are closed.
            EXPECT_EQ(Elemento()->cerrado, c.tipo == ElementoMuro || c.tipo == ElementoRecorrido ? 0 : 1);
        }
        EXPECT_EQ(bool(f.plano->modificado), c.modificado);
        // The plan is saved exactly when it was modified, so a cancelled gesture must not write
        // either.
        EXPECT_EQ(grabados > 0, c.modificado);
        EXPECT_EQ(TramasValidas(), c.tramasValidas);
        std::vector<std::string> esperados;
        for (int id : c.mensajes)
            esperados.push_back(T(id));
        EXPECT_EQ(Mensajes(), esperados);
        EXPECT_TRUE(SinFiguras());
    }
}

TEST_F(Creacion, AnotherCommandFinishesAnOpenPolygonWithItsOwnKind)
{
    paleta->bitbtRecPoligono->click();
    EXPECT_FALSE(paleta->bitbtFin->isHidden());
    Clic(2, 2);
    Clic(8, 2);
    Clic(8, 6);
    // The open polygon was begun as an area and must be closed as one, although the button pressed
    // is for obstacles. The editor then waits for the first point of the new obstacle.
    paleta->bitbtObsPoligono->click();

    ASSERT_EQ(NumElementos(ElementoArea), 1);
    EXPECT_EQ(Elemento()->cerrado, 1);
    EXPECT_EQ(ed->Modo(), ModoPoligonoInicio);
    EXPECT_EQ(Panel(PanelAviso), T(1005));
    // The area moved the origin to its corner.
    EXPECT_EQ(Caja(Elemento())[0], 0.0);
    EXPECT_EQ(Caja(Elemento())[1], 0.0);
}

TEST_F(Creacion, EveryCommandCancelsByTheRightButtonAndByEsc)
{
    f.Rectangulo(ElementoArea, 2, 2, 12, 10);
    // The view has to take in the points used below, up to (30, 25), on ground clear of the area
    // that ends at (12, 10).
    Vista(0, 30, 40, 0);
    struct Caso {
        const char* nombre;
        std::function<void(EditorFijo&)> empieza;
    };
    const Caso casos[] = {
        { "rectangle, first corner", [](EditorFijo& e) { e.paleta->bitbtObsRectangulo->click(); } },
        { "circle, outer point",
            [](EditorFijo& e) {
                e.paleta->bitbtPedCirculo->click();
                e.Clic(20, 20);
                e.Mueve(22, 21);
            } },
        { "scale, last point",
            [](EditorFijo& e) {
                e.paleta->bitbtEscalar->click();
                e.Clic(20, 20);
                e.Mueve(25, 21);
            } },
        { "origin", [](EditorFijo& e) { e.paleta->bitbtCoord->click(); } },
        { "safety point", [](EditorFijo& e) { e.paleta->bitbtPtoSeguridad->click(); } },
        { "move armed",
            [](EditorFijo& e) {
                // The click on the area's left side selects it, since moving and copying need
                // something to work on.
                e.Clic(2, 5);
                e.ed->IniciaMover();
            } },
        { "drag",
            [](EditorFijo& e) {
                e.Clic(2, 5);
                e.ed->IniciaCopiar();
                e.Pulsa(2, 5);
                e.Mueve(4, 6);
            } },
        { "selection rectangle",
            [](EditorFijo& e) {
                e.Pulsa(20, 20);
                e.Mueve(20, 20);
                e.Mueve(25, 24);
            } },
    };
    // The plan is not rebuilt between rounds, so the checks after the loop cover all sixteen
    // cancellations together.
    for (const Caso& c : casos)
        for (bool esc : { false, true }) {
            SCOPED_TRACE(std::string(c.nombre) + (esc ? ", Esc" : ", right button"));
            c.empieza(*this);
            // Proves that the command did start; without it, being at rest afterwards would say
            // nothing about the cancel.
            EXPECT_NE(ed->Modo(), ModoReposo);
            esc ? Tecla(Qt::Key_Escape) : Derecho(30, 25);
            EXPECT_EQ(ed->Modo(), ModoReposo);
            EXPECT_TRUE(paleta->Borde()->isHidden());
            EXPECT_TRUE(SinFiguras());
        }
    // The cancelled copy added no second area, and the cancelled scale and origin commands left
    // the first with its side still at 2.
    EXPECT_EQ(NumElementos(), 1);
    EXPECT_TRUE(f.plano->puntosSeguridad.Vacia());
    EXPECT_FALSE(f.plano->modificado);
    EXPECT_EQ(Caja(Elemento())[0], 2.0);
}
