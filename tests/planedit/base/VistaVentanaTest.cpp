#include "planedit/base/TFormVenEdicion.h"

#include "PlanoFijo.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace planedit;

TEST(VistaVentana, GridStepFollowsThePixelsOfOneAndTenMetres)
{
    PlanoFijo f;
    TFormVenEdicion v(nullptr, QRect(0, 0, 200, 100));
    struct Caso {
        double escala, paso;
    };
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
    f.Rectangulo(common::ElementoArea, 0, 0, 20, 10);
    TFormVenEdicion v(nullptr, QRect(0, 0, 200, 100));
    v.show();
    v.ActualizaVista();
    const double antes[4] = {f.plano->xMin, f.plano->yMax, f.plano->xMax, f.plano->yMin};

    v.IniciaZoom(true);
    EXPECT_EQ(v.EstadoZoom(), ZoomAlejarInicio);
    EXPECT_TRUE(v.SueltaBotonZoom({10, 10}, ""));
    EXPECT_EQ(v.EstadoZoom(), ZoomAlejarEsquina);
    for (Punto p : {Punto{10, 50}, Punto{60, 10}, Punto{11, 50}}) {
        EXPECT_TRUE(v.SueltaBotonZoom(p, ""));
        EXPECT_EQ(v.EstadoZoom(), ZoomAlejarEsquina);
    }
    EXPECT_EQ(f.plano->xMin, antes[0]);
    EXPECT_EQ(f.plano->yMin, antes[3]);

    EXPECT_TRUE(v.SueltaBotonZoom({110, 60}, ""));
    EXPECT_EQ(v.EstadoZoom(), ZoomNinguno);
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
    ASSERT_EQ(v.CreaTrazador(), 0);
    EXPECT_TRUE(v.ColorEnTrazador(7, 7));
    EXPECT_TRUE(v.ColorEnTrazador(22, 2));
    EXPECT_FALSE(v.ColorEnTrazador(3, 3));
    EXPECT_FALSE(v.ColorEnTrazador(15, 8));
    v.BorraTrazador();
    EXPECT_TRUE(v.ColorEnTrazador(3, 3));
}
