/*
 * Compares the editor's screen with pictures and colours worked out in the test, and checks what a
 * paint does besides drawing: the title, the selection count and the keyboard focus. Whole
 * pictures come from Plano, which has Dibuja draw the plan into an image of its own, and single
 * points from Color, which reads the grabbed widget. Grabbing makes the widget paint, so several
 * tests call Pantalla just for that effect.
 */
#include "EditorFijo.h"
#include "common/Proyecto.h"
#include "planedit/base/EnganchesPrincipal.h"
#include "plataforma/dibujo/ContextoPintor.h"
#include "reports/texto/DibujoGDI.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

using namespace planedit;
using common::ElementoArea;

namespace {

// The background colour: Plano fills its image with it before drawing, and the colour checks
// expect it wherever nothing is painted.
constexpr QRgb kFondo = qRgb(192, 192, 192);

class Pintura : public EditorFijo {
public:
    // The plan as Dibuja draws it, without the figure of a gesture.
    QImage Plano()
    {
        // The same size and format as Pantalla returns, so the two images can be compared with ==.
        QImage imagen(kAncho, kAlto, QImage::Format_RGB32);
        imagen.fill(kFondo);
        plataforma::ContextoImagen dc(imagen);
        ed->Dibuja(dc, Rectangulo { 0, 0, kAncho, kAlto });
        return imagen;
    }
    // The mask drops the alpha byte, which Rgb leaves out too. Each call grabs the whole widget
    // again.
    QRgb Color(double x, double y) { return Pantalla().pixel(P(x, y)) & 0xffffff; }
};

// Goes channel by channel, so the order of the bytes inside Color does not matter.
QRgb Rgb(Color c)
{
    return qRgb(plataforma::RojoDe(c), plataforma::VerdeDe(c), plataforma::AzulDe(c)) & 0xffffff;
}

} // namespace

TEST_F(Pintura, ARepaintInTheMiddleOfARectangleLeavesExactlyOneRubberRectangle)
{
    f.Rectangulo(ElementoArea, 2, 2, 12, 10);
    Vista(0, 30, 40, 0);
    ed->IniciaCreacion(common::ElementoObstaculo, 0);
    Clic(5, 5);
    Mueve(15, 12);
    // The paint falls between two moves of the same gesture. An exclusive-or figure is removed by
    // drawing it a second time, so if the paint lost it, the next move would draw the old
    // rectangle instead of erasing it.
    ed->Repinta();
    Mueve(20, 15);

    QImage esperada = Plano();
    {
        // The block ends the drawing context before the image is compared.
        plataforma::ContextoImagen dc(esperada);
        const QPoint a = P(5, 5), b = P(20, 15);
        reports::RectanguloROP(
            dc, a.x(), a.y(), b.x(), b.y(), plataforma::ColorRGB(130, 130, 130), plataforma::R2_XORPEN);
    }
    EXPECT_EQ(Pantalla(), esperada);
    // Cancelling must take out the last rectangle as well, leaving the bare plan.
    Tecla(Qt::Key_Escape);
    EXPECT_EQ(Pantalla(), Plano());
}

TEST_F(Pintura, ThePlanIsDrawnInItsPaintOrder)
{
    common::CapaDXF* ajena = f.Capa("MUROS", true, true);
    f.Rectangulo(ElementoArea, 2, 2, 10, 10);
    f.Rectangulo(common::ElementoPedestal, 3, 3, 5, 5);
    common::ElementoPlano* obstaculo = f.Rectangulo(common::ElementoObstaculo, 7, 3, 9, 5);
    f.Elemento(common::ElementoMuro, { { 12, 2 }, { 12, 10 } }, false);
    f.Elemento(common::ElementoRecorrido, { { 14, 2 }, { 18, 2 } }, false);
    f.Elemento(common::ElementoFondoDXF, { { 14, 8 }, { 18, 8 } }, false, ajena);
    // 20 pixels a metre: the grid is 1 m.
    Vista(-1, 14, 19, -1);
    SeleccionaElemento(obstaculo);

    struct Punto {
        const char* que;
        double x, y;
        QRgb color;
    };
    // The trace names the point in a failure, since all of them share one expectation.
    const auto comprueba = [&](std::initializer_list<Punto> puntos) {
        for (const Punto& p : puntos) {
            SCOPED_TRACE(p.que);
            EXPECT_EQ(Color(p.x, p.y), p.color & 0xffffff);
        }
    };
    comprueba({
        { "area", 6, 8.5, Rgb(kNegro) },
        { "pedestal over the area", 4, 4, qRgb(0, 128, 0) },
        { "obstacle", 8, 4, Rgb(kNaranja) },
        { "selected element's outline", 7, 4, Rgb(kAmarillo) },
        { "wall", 12, 6, Rgb(kNaranja) },
        { "route", 16, 2, qRgb(0, 0, 255) },
        { "template hidden", 16, 8, kFondo },
        { "no grid", 13.5, 12, kFondo },
        { "origin cross", 0.3, 0, qRgb(255, 255, 255) },
    });

    // Neither the template nor the grid showed above; the same points are now read with both
    // switched on.
    trabajo->PonVerPlantillaDXF(true);
    trabajo->PonVerRejilla(true);
    ed->Repinta();
    // Grid lines run on whole metres: x = 6 lies on one and x = 6.5 between two, while y = 8.5
    // keeps clear of the horizontal lines.
    comprueba({
        { "template shown", 16, 8, qRgb(130, 130, 130) },
        { "grid line", 13, 12.5, qRgb(130, 130, 130) },
        { "between grid lines", 13.5, 12.5, kFondo },
        { "grid over the area", 6, 8.5, qRgb(130, 130, 130) },
        { "area between grid lines", 6.5, 8.5, Rgb(kNegro) },
    });
}

TEST_F(Pintura, TitleAndSelectionCountAfterThePaint)
{
    common::ObtenProyectoActual()->nombre = "Hotel";
    f.plano->nombre = "Planta 1";
    f.plano->registrado = 0;
    // The grab paints the window, and the title is read after it. With registrado at 0 the plan's
    // name is left out.
    Pantalla();
    EXPECT_EQ(Titulo(), "Hotel : ");
    f.plano->registrado = 1;
    f.Punto(common::PuntoBIE, 5, 5);
    Vista(0, 30, 40, 0);
    Clic(5, 5);
    Pantalla();
    EXPECT_EQ(Titulo(), "Hotel : Planta 1");
    EXPECT_EQ(Panel(PanelAviso), "Número de elementos seleccionados : 1");
}

// The release of Return that closed a box over the window, or of Shift, must not make a
// whole building's picture again.
TEST_F(Pintura, AKeyWithoutACommandShowsThePictureTheWindowHolds)
{
    f.Rectangulo(ElementoArea, 2, 2, 12, 10);
    f.Punto(common::PuntoBIE, 5, 5);
    Vista(0, 30, 40, 0);
    Clic(5, 5);
    const QImage pantalla = Pantalla();
    // A QImage gets another cache key when its contents are changed or replaced, so an equal key
    // shows that the picture was kept, which equal pixels alone would not.
    const qint64 dibujo = ed->ImagenCache().cacheKey();
    for (Qt::Key tecla : { Qt::Key_Shift, Qt::Key_Return, Qt::Key_Space }) {
        SCOPED_TRACE(tecla);
        // A different text first, so that finding the count again proves the key wrote it.
        trabajo->PonTextoPanel(PanelAviso, "otro");
        Tecla(tecla);
        EXPECT_EQ(Pantalla(), pantalla);
        EXPECT_EQ(ed->ImagenCache().cacheKey(), dibujo) << "a new picture was drawn";
        EXPECT_EQ(Panel(PanelAviso), "Número de elementos seleccionados : 1");
    }
}

TEST_F(Pintura, KeysReachOtherControlsOnceAndTheEditorTakesTheFocusAfterAPaint)
{
    // The ceiling height edit of the palette beside the editor.
    QLineEdit* edit = paleta->edAlturaTecho;
    padre->activateWindow();
    edit->setFocus();
    // From 3, one Left gives 2; a key delivered twice would give 1.
    edit->setCursorPosition(3);
    QTest::keyClick(edit, Qt::Key_Left);
    EXPECT_EQ(edit->cursorPosition(), 2);

    // A palette edit being typed in keeps the focus over a paint.
    ed->Repinta();
    Pantalla();
    QApplication::processEvents();
    EXPECT_EQ(padre->focusWidget(), edit);

    QDialog dialogo(padre.get());
    // exec blocks until the dialog closes, so the key is queued beforehand and sent from the
    // dialog's own event loop.
    QTimer::singleShot(0, [&] { QTest::keyClick(&dialogo, Qt::Key_Escape); });
    EXPECT_EQ(dialogo.exec(), QDialog::Rejected);

    // A button is no edit being typed in, so the editor takes the focus from it after the paint.
    auto* boton = new QPushButton("b", padre.get());
    boton->show();
    boton->setFocus();
    ed->Repinta();
    ed->repaint();
    QApplication::processEvents();
    EXPECT_EQ(padre->focusWidget(), ed);

    // With the plan search panel open its grid keeps the focus, and the first press in
    // idle only folds the panel.
    int pliegues = 0;
    // These hooks are global and the second captures a local variable, so they are cleared at the
    // end of the test.
    Principal().panelBusquedaAbierto = [] { return true; };
    Principal().reabrePanelBusqueda = [&] { ++pliegues; };
    boton->setFocus();
    ed->Repinta();
    ed->repaint();
    QApplication::processEvents();
    EXPECT_EQ(padre->focusWidget(), boton);
    Pulsa(5, 5);
    EXPECT_EQ(pliegues, 1);
    EXPECT_EQ(ed->Modo(), ModoReposo);
    Principal() = {};
}
