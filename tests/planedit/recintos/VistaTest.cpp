/*
 * Exercises the editor's view and the operations that shift or scale a whole plan. The first tests
 * place safety items by key, zoom by two corners, also halfway through a polygon, and pan with the
 * arrow keys, checking the plan's world window and the editor's mode. The EscalaOrigen tests add a
 * project database whose rows mirror the plan in memory, and check that a change of scale or
 * origin reaches both or neither. That fixture starts the database before the editor and closes
 * them the other way round.
 */
#include "proyecto/BaseProyectoPrueba.h"
#include "EditorFijo.h"
#include "projectdb/TramosProductos.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <cmath>

using namespace planedit;
using common::ElementoArea;

using VistaEditor = EditorFijo;

TEST_F(VistaEditor, SafetyItemsGoOnlyOnTheSurfaces)
{
    f.Rectangulo(ElementoArea, 2, 2, 12, 10);
    Vista(0, 30, 40, 0);
    // The work area's keys S, E and T start the placements.
    struct Caso {
        Qt::Key tecla;
        char tipo;
        int aviso;
        int zona;
    };
    // Each row holds the key, the type of item it places, the text asking for the position and the
    // text shown when the click misses the surfaces.
    for (const Caso& c : { Caso { Qt::Key_S, common::PuntoBIE, 394, 392 },
             Caso { Qt::Key_E, common::PuntoCuadroElectrico, 398, 476 },
             Caso { Qt::Key_T, common::PuntoPrueba, 395, 475 } }) {
        SCOPED_TRACE(int(c.tipo));
        // Cleared on each round, so the message compared below can only come from this placement.
        guion->mensajes.clear();
        const int antes = f.plano->puntosSeguridad.NumElementosLista();
        Tecla(c.tecla);
        EXPECT_EQ(Panel(PanelAviso), T(c.aviso));
        // The area covers 2..12 x 2..10: (30, 20) misses it, so the message comes and the mode
        // waits for another click, while (5, 5) places the item.
        Clic(30, 20);
        EXPECT_EQ(Mensajes(), std::vector<std::string> { T(c.zona) });
        EXPECT_EQ(ed->Modo(), ModoPtoSeguridad);
        EXPECT_EQ(f.plano->puntosSeguridad.NumElementosLista(), antes);
        Clic(5, 5);
        EXPECT_EQ(ed->Modo(), ModoReposo);
        ASSERT_EQ(f.plano->puntosSeguridad.NumElementosLista(), antes + 1);
        const common::PuntoSeguridad* p = f.plano->puntosSeguridad.UltimoLista();
        EXPECT_EQ(p->tipo, c.tipo);
        EXPECT_GE(p->lux, 0.0);
        EXPECT_TRUE(f.plano->modificado);
    }
}

TEST_F(VistaEditor, ZoomWindows)
{
    // Zoom in on the quarter 0..10 x 0..7.5 (a rectangle kept to the window's proportions).
    Tecla(Qt::Key_Z);
    EXPECT_EQ(Panel(PanelAviso), T(1010));
    Clic(0, 7.5);
    EXPECT_EQ(Panel(PanelAviso), T(1011));
    // A drag one pixel wide or high does nothing: the user clicks again.
    const QPoint inicio = P(0, 7.5);
    Pulsa(1, 7.5);
    // Raton does not move the clock, so the 10 ms between press and release are added by hand.
    tiempo += 10;
    Raton(QEvent::MouseButtonRelease, inicio + QPoint(1, 0), Qt::LeftButton);
    EXPECT_EQ(ed->EstadoZoom(), ZoomAcercarEsquina);
    Mueve(10, 0);
    // The corners (0, 7.5) and (10, 0) are 100 x 75 pixels apart, the 4:3 of the window, so the
    // view goes from 40 m wide to about 10.
    Clic(10, 0);
    EXPECT_EQ(ed->EstadoZoom(), ZoomNinguno);
    EXPECT_NEAR(f.plano->xMax - f.plano->xMin, 10, 0.3);
    EXPECT_TRUE(SinFiguras());

    // Zoom out by Shift+Z (and F11) with the left half of the window: twice as wide.
    for (Qt::Key tecla : { Qt::Key_Z, Qt::Key_F11 }) {
        const double ancho = f.plano->xMax - f.plano->xMin;
        Tecla(tecla, Qt::ShiftModifier);
        EXPECT_EQ(ed->EstadoZoom(), ZoomAlejarInicio);
        EXPECT_EQ(Panel(PanelAviso), T(45));
        // Given in pixels because the metres under them change with each zoom. From 2 to 200 are
        // 198 of the 400 pixels, a factor of about 2.02, within the 0.1 allowed.
        Raton(QEvent::MouseButtonPress, QPoint(2, 2), Qt::LeftButton);
        Raton(QEvent::MouseButtonRelease, QPoint(2, 2), Qt::LeftButton);
        MuevePixel(QPoint(kAncho / 2, kAlto / 2));
        Raton(QEvent::MouseButtonPress, QPoint(kAncho / 2, kAlto / 2), Qt::LeftButton);
        Raton(QEvent::MouseButtonRelease, QPoint(kAncho / 2, kAlto / 2), Qt::LeftButton);
        EXPECT_NEAR((f.plano->xMax - f.plano->xMin) / ancho, 2.0, 0.1);
        EXPECT_TRUE(SinFiguras());
    }

    // Cancelled by Esc and by the right button: the view stays.
    for (bool esc : { true, false }) {
        const double xMin = f.plano->xMin;
        Tecla(Qt::Key_Z);
        Clic(5, 5);
        Mueve(8, 7);
        esc ? Tecla(Qt::Key_Escape) : Derecho(8, 7);
        EXPECT_EQ(ed->EstadoZoom(), ZoomNinguno);
        // Compared exactly: a cancelled zoom may not shift the view at all.
        EXPECT_EQ(f.plano->xMin, xMin);
        EXPECT_TRUE(SinFiguras());
    }
}

TEST_F(VistaEditor, ZoomInTheMiddleOfAPolygonKeepsItsRubberSegment)
{
    // The 2 asks for a polygon, as the mode checked below shows; the rectangle tests pass 0.
    ed->IniciaCreacion(common::ElementoObstaculo, 2);
    Clic(5, 5);
    Clic(10, 5);
    Mueve(12, 8);
    // The zoom borrows the next two clicks. They must not become vertices, and the polygon's mode
    // and prompt have to return afterwards.
    Tecla(Qt::Key_Z);
    Clic(0, 15);
    Mueve(20, 0);
    Clic(20, 0);
    EXPECT_EQ(ed->EstadoZoom(), ZoomNinguno);
    EXPECT_EQ(ed->Modo(), ModoPoligono);
    EXPECT_EQ(Panel(PanelAviso), T(1005));
    // The segment goes on from the last vertex at its new place on screen.
    Mueve(12, 8);
    Clic(12, 8);
    // The click before has already added the third vertex at this spot; the double click ends the
    // polygon without adding a fourth, hence the 3 points below.
    Raton(QEvent::MouseButtonDblClick, P(12, 8), Qt::LeftButton);
    Suelta(12, 8);
    ASSERT_EQ(NumElementos(), 1);
    EXPECT_EQ(Elemento()->numPuntos, 3);
    EXPECT_TRUE(SinFiguras());
}

TEST_F(VistaEditor, PanningByWholeMetresOnceARelease)
{
    struct Caso {
        double ancho;
        double paso;
    };
    for (const Caso c : { Caso { 3, 1 }, Caso { 25, 3 } }) {
        // A height of three quarters of the width matches the window's 400 x 300.
        Vista(0, c.ancho * 0.75, c.ancho, 0);
        const double x = f.plano->xMin, y = f.plano->yMax;
        const double ancho = f.plano->xMax - f.plano->xMin;
        ASSERT_NEAR(ancho, c.ancho, 0.1);
        // A step is a tenth of the view rounded up to whole metres: 3 m wide gives 0.3 and so 1,
        // 25 m gives 2.5 and so 3.
        const double d = std::ceil(0.1 * ancho);
        EXPECT_EQ(d, c.paso);
        // A held key repeats its press; only the release at the end counts.
        for (int i = 0; i < 3; ++i)
            QTest::sendKeyEvent(QTest::KeyAction::Press, ed, Qt::Key_Right, QString(), Qt::NoModifier);
        // The last argument marks this release as an auto-repeat, which must not pan; only the
        // real one after it does.
        QKeyEvent repetida(QEvent::KeyRelease, Qt::Key_Right, Qt::NoModifier, QString(), true);
        QApplication::sendEvent(ed, &repetida);
        QTest::sendKeyEvent(QTest::KeyAction::Release, ed, Qt::Key_Right, QString(), Qt::NoModifier);
        EXPECT_DOUBLE_EQ(f.plano->xMin, x + d);
        Tecla(Qt::Key_Up);
        // The vertical step comes from the height: 2.25 m gives 1 and 18.75 m gives 2.
        EXPECT_DOUBLE_EQ(f.plano->yMax, y + std::ceil(0.1 * (f.plano->yMax - f.plano->yMin)));
    }
}

namespace {

// The editor over a project database with one product row and one strip of the plan.
class EscalaOrigen : public projectdb::prueba::BaseProyectoPrueba {
public:
    void SetUp() override
    {
        // The database comes first because the rows below are written through it.
        BaseProyectoPrueba::SetUp();
        e.SetUp();
        e.f.plano->id = "P1";
        e.f.Rectangulo(ElementoArea, 0, 0, 10, 10);
        e.f.Punto(common::PuntoBIE, 5, 5);
        auto p = std::make_unique<common::ProductoColocado>();
        p->id = "C1";
        p->x = 4;
        p->y = 2;
        // The list takes over the product, so its address is kept here to read the coordinates
        // later.
        producto = p.get();
        common::InsertaFinalLista(&e.f.plano->productos, std::move(p));
        e.Vista(0, 30, 40, 0);
        // The same id and position as the product in memory, so both sides can be checked against
        // one expected value.
        db().Ejecuta("INSERT INTO PRODUCTOSUTILIZADOS (IdColocado, IdPlano, CoordenadaX, CoordenadaY) "
                     "VALUES ('C1', 'P1', 4, 2)");
        ASSERT_EQ(modulo.InsertaTramo("T1", "P1", std::nullopt, "BAL", 4, 2, std::nullopt, 0.0), 0);
        // Put in with -1 and read back by Vertice as number 0, at (1, 2).
        ASSERT_EQ(modulo.InsertaVertice("T1", -1, 1.0, 2.0), 0);
    }
    void TearDown() override
    {
        e.TearDown();
        BaseProyectoPrueba::TearDown();
    }
    double Fila(const char* columna)
    {
        // The name goes into the SQL text as it is, so it has to be a column of the table.
        return db()
            .Escalar(std::string("SELECT ") + columna + " FROM PRODUCTOSUTILIZADOS WHERE IdColocado = 'C1'")
            .ComoReal();
    }
    projectdb::VerticeTramo Vertice()
    {
        projectdb::VerticeTramo v;
        modulo.Vertice("T1", 0, v);
        return v;
    }
    // Answers the scale dialog when it shows: the text typed, or a cancel.
    void RespondeEscala(const QString* texto)
    {
        // Call this before the click that opens the dialog, as the click does not return until the
        // dialog closes and the timer fires inside its loop. Only the pointer is captured, so the
        // string must live until then; a null one means cancel.
        QTimer::singleShot(0, [texto] {
            auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            if (!texto) {
                d->reject();
                return;
            }
            auto* edit = d->findChild<QLineEdit*>();
            // Empties the edit first, so the typed length does not join a value already there.
            edit->selectAll();
            QTest::keyClick(edit, Qt::Key_Backspace);
            QTest::keyClicks(edit, *texto);
            for (QPushButton* b : d->findChildren<QPushButton*>())
                if (b->isDefault() || b->objectName().contains("Aceptar") || b->text().contains("Aceptar")) {
                    b->click();
                    return;
                }
        });
    }

    // The database fixture is already the base, so the editor's one is a member, with its SetUp
    // and TearDown called by hand. The empty TestBody is there because a gtest class without one
    // is abstract.
    struct Editor : EditorFijo {
        void TestBody() override { }
    } e;
    common::ProductoColocado* producto = nullptr;
};

} // namespace

TEST_F(EscalaOrigen, ScaleBySegmentInMemoryAndInTheDatabase)
{
    e.ed->IniciaEscala();
    EXPECT_EQ(e.Panel(PanelAviso), e.T(200));
    e.Clic(0, 0);
    // A segment under 0.01 m is ignored and the mode stays.
    e.Clic(0, 0);
    EXPECT_EQ(e.ed->Modo(), ModoEscalaFin);
    e.Mueve(10, 0);
    // The length between the two clicked pixel columns, which need not be exactly 10 m; the factor
    // expected below is taken from it.
    const double l
        = common::PixelAMundoX(e.f.plano, e.P(10, 0).x()) - common::PixelAMundoX(e.f.plano, e.P(0, 0).x());

    // Cancelling the dialog ends the mode and leaves the row, the area and the modified flag as
    // they were.
    RespondeEscala(nullptr);
    e.Clic(10, 0);
    EXPECT_EQ(e.ed->Modo(), ModoReposo);
    EXPECT_EQ(Fila("CoordenadaX"), 4.0);
    EXPECT_EQ(e.Caja(e.Elemento())[2], 10.0);
    EXPECT_FALSE(e.f.plano->modificado);

    e.ed->IniciaEscala();
    e.Clic(0, 0);
    e.Mueve(10, 0);
    // Typed with a decimal comma and read as 25.5. For a segment of 10 m the factor is 2.55, which
    // takes the area's edge from 10 to 25.5 and the product from 4 to 10.2.
    const QString texto = "25,5";
    RespondeEscala(&texto);
    e.Clic(10, 0);
    const double factor = 25.5 / l;
    EXPECT_NEAR(e.Caja(e.Elemento())[2], 10 * factor, 1e-6);
    EXPECT_NEAR(producto->x, 4 * factor, 1e-6);
    EXPECT_NEAR(e.f.plano->puntosSeguridad.PrimeroLista()->x, 5 * factor, 0.01);
    // The product's row and the strip's vertex must follow by the same factor as the plan in
    // memory.
    EXPECT_NEAR(Fila("CoordenadaX"), 4 * factor, 1e-5);
    EXPECT_NEAR(Vertice().Y, 2 * factor, 1e-5);
    EXPECT_TRUE(e.f.plano->modificado);
    EXPECT_TRUE(e.SinFiguras());
}

TEST_F(EscalaOrigen, OriginMovesEverythingOrNothing)
{
    const double p[2] = { 1, 1 };
    // The new origin is subtracted from every coordinate checked here: the product goes from 4 to
    // 3, the vertex from 1 to 0 and the area's left edge from 0 to -1.
    ASSERT_TRUE(e.ed->CambiaOrigen(p));
    EXPECT_EQ(Fila("CoordenadaX"), 3.0);
    EXPECT_EQ(Vertice().X, 0.0);
    EXPECT_EQ(producto->x, 3.0);
    EXPECT_EQ(e.Caja(e.Elemento())[0], -1.0);

    // The product rows refuse the change after the strips have moved.
    db().Ejecuta(
        "CREATE TRIGGER falla BEFORE UPDATE ON PRODUCTOSUTILIZADOS BEGIN SELECT RAISE(ABORT, 'disco'); END");
    // Had half of the change stayed, the vertex would be at -1 with the product still at 3. The
    // strips must go back too, and memory must stay in step with the rows.
    ASSERT_FALSE(e.ed->CambiaOrigen(p));
    EXPECT_EQ(Fila("CoordenadaX"), 3.0);
    EXPECT_EQ(Vertice().X, 0.0);
    EXPECT_EQ(producto->x, 3.0);
    EXPECT_EQ(e.Caja(e.Elemento())[0], -1.0);
    // The failure is told to the user once.
    ASSERT_EQ(e.guion->mensajes.size(), 1u);
    EXPECT_EQ(e.guion->mensajes[0].titulo, e.T(26));
}
