/*
 * Checks the view arithmetic of the edit window: grid step, zoom, fitting into a rectangle,
 * pointer readout, and the raster and clipping made from the calculation surfaces. The plan holds
 * the mapping between metres and pixels, and the window reads and changes it, so most tests set it
 * with Mapeo and then compare exact numbers. The zoom is a small state machine driven by button
 * releases. The readout depends on a clock that lives outside the window, which is why tests set
 * it first.
 */
#include "planedit/base/TFormVenEdicion.h"

#include "AreaFalsa.h"
#include "PlanoFijo.h"
#include "planedit/base/TFormPaletaControl.h"

#include <QFrame>

#include <gtest/gtest.h>

#include "plataforma/dibujo/ContextoPintor.h"

#include <QImage>

#include <cmath>

using namespace planedit;

TEST(VistaVentana, GridStepFollowsThePixelsOfOneAndTenMetres)
{
    PlanoFijo f;
    TFormVenEdicion v(nullptr, QRect(0, 0, 200, 100));
    struct Caso {
        double escala, paso;
    };
    // The scale is metres per pixel. At 1/11 one metre takes 11 pixels and the step is 1, but at
    // 0.1 it takes exactly 10, which is not enough, and the step becomes 10. The same limit
    // applies to ten metres: 11 pixels at 10/11 keep the step, 10 pixels at 1.0 do not.
    for (Caso c : {Caso{1.0 / 11.0, 1.0}, {0.1, 10.0}, {10.0 / 11.0, 10.0}, {1.0, 25.0}, {3.0, 10025.0}}) {
        f.plano->escala = c.escala;
        f.plano->xMin = 0;
        f.plano->origenX = 0;
        EXPECT_EQ(v.PasoRejilla(), c.paso) << c.escala;
    }
}

TEST(VistaVentana, ZoomWindowFormulas)
{
    PlanoFijo f;
    f.Mapeo(0, 100, 200, 0, 1.0); // px = x, py = 100 - y
    const Rectangulo cliente{0, 0, 200, 100};
    struct Caso {
        const char* nombre;
        Punto a, b;
        bool alejar;
        std::array<double, 4> esperado;
    };
    // Results are left, top, right, bottom in metres. Dragged upward, the corner goes to 75 - 100
    // x 100 / 200 = 25, so pixels 25 to 75 give y from 75 to 25. Zooming out fits the present
    // window into the 100 x 50 rectangle, a factor of 2: the left edge goes to 0 - 50 x 2 = -100
    // and the top to 100 + 25 x 2 = 150.
    const Caso casos[] = {
        // The second corner's y is a + |dx| x 100 / 200.
        {"in", {10, 10}, {50, 90}, false, {10, 90, 50, 70}},
        {"in, dragged upward", {50, 75}, {150, 20}, false, {50, 75, 150, 25}},
        {"out", {50, 25}, {150, 80}, true, {-100, 150, 300, -50}},
    };
    for (const Caso& c : casos) {
        const auto v = VentanaZoom(*f.plano, c.a, c.b, 200, 100, cliente, c.alejar);
        ASSERT_TRUE(v) << c.nombre;
        for (int i = 0; i < 4; ++i)
            EXPECT_DOUBLE_EQ((*v)[i], c.esperado[i]) << c.nombre << " " << i;
    }
    // One pixel wide in a window wider than tall: the corrected height is 0.
    EXPECT_FALSE(VentanaZoom(*f.plano, {10, 10}, {11, 50}, 200, 100, cliente, true));
    EXPECT_FALSE(VentanaZoom(*f.plano, {10, 10}, {11, 50}, 200, 100, cliente, false));
}

TEST(VistaVentana, ZoomWindowWaitsWhileTheCornersGiveNoRectangle)
{
    PlanoFijo f;
    AreaFalsa area;
    TFormPaletaControl paleta(nullptr);
    area.paleta = &paleta;
    // The frame is shown beforehand so that the end of the zoom has one to hide.
    paleta.PonBorde(&paleta);
    f.Rectangulo(common::ElementoArea, 0, 0, 20, 10);
    TFormVenEdicion v(nullptr, QRect(0, 0, 200, 100));
    v.show();
    v.ActualizaVista();
    const double antes[4] = {f.plano->xMin, f.plano->yMax, f.plano->xMax, f.plano->yMin};

    v.IniciaZoom(true);
    EXPECT_EQ(v.EstadoZoom(), ZoomAlejarInicio);
    EXPECT_TRUE(v.SueltaBotonZoom({10, 10}, ""));
    EXPECT_EQ(v.EstadoZoom(), ZoomAlejarEsquina);
    // In turn: no width, no height, and a width of one pixel whose corrected height is 0. Each
    // release is consumed, but the zoom keeps waiting for a usable corner and the plan's limits
    // stay as they were.
    for (Punto p : {Punto{10, 50}, Punto{60, 10}, Punto{11, 50}}) {
        EXPECT_TRUE(v.SueltaBotonZoom(p, ""));
        EXPECT_EQ(v.EstadoZoom(), ZoomAlejarEsquina);
    }
    EXPECT_EQ(f.plano->xMin, antes[0]);
    EXPECT_EQ(f.plano->yMin, antes[3]);

    // Text is left in this panel on purpose, to see that finishing the zoom clears it.
    area.paneles[PanelDx] = "dx";
    EXPECT_TRUE(v.SueltaBotonZoom({110, 60}, "prompt of the mode"));
    EXPECT_EQ(v.EstadoZoom(), ZoomNinguno);
    EXPECT_EQ(area.paneles[PanelAviso], "prompt of the mode");
    EXPECT_EQ(area.paneles[PanelDx], "");
    EXPECT_EQ(area.paneles[PanelX].rfind("x = ", 0), 0u);
    EXPECT_TRUE(paleta.Borde()->isHidden());
    EXPECT_LT(f.plano->xMin, antes[0]);
    EXPECT_GT(f.plano->xMax, antes[2]);
    EXPECT_TRUE(std::isfinite(f.plano->escala));
    EXPECT_FALSE(v.SueltaBotonZoom({5, 5}, "")); // back to the window's own mode
}

TEST(VistaVentana, FitIntoAnUpwardRectangleKeepsThePlanSign)
{
    PlanoFijo f;
    f.Mapeo(0, 100, 200, 0, 1.0); // px = x, py = 100 - y
    TFormVenEdicion v(nullptr, QRect(0, 0, 200, 100));
    Rectangulo r{0, 1000, 2000, 0};
    v.AjustaVistaRect(r);
    EXPECT_EQ(v.DireccionY(), -1);
    EXPECT_EQ(f.plano->signoY, 1);
    // The rectangle is passed by reference and comes back reduced by a margin of 2 on each side,
    // also where top is greater than bottom.
    EXPECT_EQ(r, (Rectangulo{2, 998, 1998, 2}));
    // Height limits (1996 / 996 is wider than 2): the scale comes from the height.
    EXPECT_DOUBLE_EQ(f.plano->escala, 100.0 / 996.0);
    EXPECT_EQ(f.plano->origenY, 1000);
}

TEST(VistaVentana, ReadoutAtMostOncePer100Milliseconds)
{
    struct Paso {
        unsigned long t;
        bool toca;
    };
    // The first call only sets the clock.
    TocaLectura(1000000);
    // More than 100 ms must pass since the last accepted call, so exactly 100 is refused. Refused
    // calls do not move the clock: 1000202 is accepted because it is 101 after 1000101, although
    // only 1 after the previous call.
    for (Paso p : {Paso{1000100, false}, {1000101, true}, {1000150, false}, {1000201, false}, {1000202, true}})
        EXPECT_EQ(TocaLectura(p.t), p.toca) << p.t;
}

TEST(VistaVentana, NoRasterAcceptsEveryPoint)
{
    PlanoFijo f;
    TFormVenEdicion v(nullptr, QRect(0, 0, 200, 100));
    EXPECT_EQ(v.CreaTrazador(), 2); // no element
    EXPECT_TRUE(v.ColorEnTrazador(-50, -50));

    f.Rectangulo(common::ElementoArea, 0, 0, 10, 10);
    f.Rectangulo(common::ElementoObstaculo, 2, 2, 4, 4);
    f.Rectangulo(common::ElementoPedestal, 20, 0, 25, 5);
    // A result of 0 means the raster exists. From then on the area and the pedestal accept points,
    // while the obstacle inside the area and the gap between the surfaces refuse them.
    ASSERT_EQ(v.CreaTrazador(), 0);
    EXPECT_TRUE(v.ColorEnTrazador(7, 7));
    EXPECT_TRUE(v.ColorEnTrazador(22, 2));
    EXPECT_FALSE(v.ColorEnTrazador(3, 3));
    EXPECT_FALSE(v.ColorEnTrazador(15, 8));
    v.BorraTrazador();
    EXPECT_TRUE(v.ColorEnTrazador(3, 3));
}

TEST(VistaVentana, ReadoutWritesThePointerInMetres)
{
    PlanoFijo f;
    AreaFalsa area;
    f.Mapeo(0, 100, 200, 0, 0.5);
    TFormVenEdicion v(nullptr, QRect(0, 0, 200, 100));
    // Sets the shared clock, so the move 50 ms later writes nothing and the one at 101 ms does.
    // There x = 30 x 0.5 = 15 and y = 100 - 40 x 0.5 = 80.
    TocaLectura(5000000);
    v.FormMouseMove(30, 40, 5000050);
    EXPECT_EQ(area.paneles[PanelX], "");
    v.FormMouseMove(30, 40, 5000101);
    EXPECT_EQ(area.paneles[PanelX], "x = 15.00");
    EXPECT_EQ(area.paneles[PanelY], "y = 80.00");
}

TEST(VistaVentana, PixelArraysConvertToDeviceAndBack)
{
    PlanoFijo f;
    auto* e = f.Rectangulo(common::ElementoArea, 0, 0, 20, 10);
    f.Mapeo(0, 100, 200, 0, 1.0);
    // Taken after Mapeo, which recalculates the pixels of the elements already in the plan.
    const auto antes = e->pixeles;
    QImage img(50, 50, QImage::Format_RGB32);
    plataforma::ContextoImagen dc(img);
    dc.PonOrigenVista(10, 20);
    TFormVenEdicion v(nullptr, QRect(0, 0, 200, 100));
    v.LogicoADispositivo(dc);
    EXPECT_EQ(e->pixeles[0], (common::PuntoPixel{antes[0].x + 10, antes[0].y + 20}));
    EXPECT_EQ(e->pixeles[4], antes[4]); // the closing copy is not one of the element's points
    v.DispositivoALogico(dc);
    EXPECT_EQ(e->pixeles, antes);
}

TEST(VistaVentana, ClippingToTheCalculationSurfaces)
{
    PlanoFijo f;
    TFormVenEdicion v(nullptr, QRect(0, 0, 200, 100));
    QImage img(200, 100, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        plataforma::ContextoImagen dc(img);
        EXPECT_EQ(v.RecortaAreasCalculo(dc), 3); // no surface: clipping left alone
        f.Rectangulo(common::ElementoObstaculo, 0, 90, 200, 100);
        f.Rectangulo(common::ElementoArea, 10, 90, 30, 80);
        f.Rectangulo(common::ElementoPedestal, 50, 90, 60, 80);
        f.Mapeo(0, 100, 200, 0, 1.0); // areas at pixels 10..30 and 50..60 x 10..20
        v.RecortaAreasCalculo(dc);
        dc.RellenaRectangulo(Rectangulo{0, 0, 200, 100}, plataforma::Brocha{plataforma::BS_SOLID, kNegro});
    }
    EXPECT_EQ(img.pixel(20, 15) & 0xffffff, 0u);
    EXPECT_EQ(img.pixel(55, 15) & 0xffffff, 0u);
    EXPECT_EQ(img.pixel(40, 15) & 0xffffff, 0xffffffu);
    // This pixel is inside the obstacle, which is not a calculation surface and so stays outside
    // the clipping.
    EXPECT_EQ(img.pixel(100, 5) & 0xffffff, 0xffffffu);
}
