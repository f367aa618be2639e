#include "calculation/Trazador.h"

#include <gtest/gtest.h>

using namespace calculation;

namespace {

FiguraPlano Rectangulo(int tipo, double x0, double y0, double x1, double y1)
{
    return {tipo, {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}}};
}

int Cuenta(const Trazador& t, ClasePixel clase)
{
    int n = 0;
    for (int f = 0; f < Trazador::kAlto; ++f)
        for (int c = 0; c < Trazador::kAncho; ++c)
            n += t.Clase(c, f) == clase;
    return n;
}

// A 20 x 20 m area with an obstacle, a pedestal and a wall across its upper part.
Trazador Sala()
{
    Trazador t(Extension{0, 20, 20, 0});
    t.DibujaPlano({Rectangulo(kObstaculo, 2, 2, 4, 4), Rectangulo(kAreaCalculo, 0, 0, 20, 20),
                   Rectangulo(kPedestal, 10, 2, 14, 6), FiguraPlano{kPared, {{0, 15}, {20, 15.3}}},
                   FiguraPlano{kRecorrido, {{0, 1}, {20, 1}}}});
    return t;
}

} // namespace

TEST(Trazador, FitsTheExtentWithMargins)
{
    Trazador t(Extension{0, 20, 20, 0});
    EXPECT_DOUBLE_EQ(t.Escala(), 22.0 / 596);  // fitted by its width
    EXPECT_EQ(t.OrigenX(), 0);
    EXPECT_EQ(t.OrigenY(), 100);  // centred vertically
    EXPECT_EQ(t.PixelX(-1), 0);
    EXPECT_EQ(t.PixelY(21), 100);
    EXPECT_EQ(t.PixelX(21), 596);
    EXPECT_EQ(t.PixelY(-1), 696);
}

TEST(Trazador, ZonesFollowThePaintingOrder)
{
    const Trazador t = Sala();
    const struct {
        double x, y;
        ClasePixel clase;
        bool enZona;
    } casos[] = {
        {6, 8, ClasePixel::kArea, true},
        {3, 3, ClasePixel::kObstaculo, false},      // obstacle painted over the area
        {12, 4, ClasePixel::kPedestal, true},       // a pedestal inside an area counts
        {10, 15.15, ClasePixel::kObstaculo, false}, // on the wall
        {-0.5, 5, ClasePixel::kFuera, false},       // margin: background
        {80, 5, ClasePixel::kFuera, false},         // outside the raster
        {6, 1, ClasePixel::kArea, true},            // routes are not painted
    };
    for (const auto& c : casos) {
        EXPECT_EQ(t.ClaseEnPunto(c.x, c.y), c.clase) << c.x << "," << c.y;
        EXPECT_EQ(t.EnZonaCalculo(c.x, c.y), c.enZona) << c.x << "," << c.y;
    }
}

TEST(Trazador, EvenOddFillLeavesRightAndBottomEdgesOut)
{
    // Pixel corners at whole pixels: 1 m = 596/22 px is not whole, so use the raster's own scale.
    Trazador t(Extension{0, 22, 22, 0});
    const double s = t.Escala();
    auto x = [&](int px) { return (px - t.OrigenX()) * s + t.ExtensionRaster().xMin; };
    auto y = [&](int py) { return t.ExtensionRaster().yMax - (py - t.OrigenY()) * s; };
    // An outer square 100 x 100 px with an inner 40 x 40 px square reached by a zero-width cut:
    // even-odd leaves the inner square empty.
    t.DibujaPlano({FiguraPlano{kAreaCalculo,
                               {{x(100), y(200)}, {x(200), y(200)}, {x(200), y(300)}, {x(100), y(300)}, {x(100), y(200)},
                                {x(130), y(230)}, {x(130), y(270)}, {x(170), y(270)}, {x(170), y(230)}, {x(130), y(230)}}}});
    EXPECT_EQ(Cuenta(t, ClasePixel::kArea), 100 * 100 - 40 * 40);
    EXPECT_EQ(t.Clase(100, 200), ClasePixel::kArea);
    EXPECT_EQ(t.Clase(199, 299), ClasePixel::kArea);
    EXPECT_EQ(t.Clase(200, 250), ClasePixel::kFuera);
    EXPECT_EQ(t.Clase(150, 300), ClasePixel::kFuera);
    EXPECT_EQ(t.Clase(150, 250), ClasePixel::kFuera);
}

TEST(Trazador, OnePointWallPaintsNothing)
{
    // A wall is a polyline through its points, and a polyline of one point draws nothing.
    Trazador t(Extension{0, 20, 20, 0});
    t.DibujaPlano({Rectangulo(kAreaCalculo, 0, 0, 20, 20), FiguraPlano{kPared, {{10, 10}}}});
    EXPECT_EQ(Cuenta(t, ClasePixel::kObstaculo), 0);
    EXPECT_TRUE(t.EnZonaCalculo(10, 10));
}

TEST(Trazador, LineOfSight)
{
    const Trazador t = Sala();
    const struct {
        const char* nombre;
        double lx, ly, x, y;
        bool visible;
    } casos[] = {
        {"open floor", 6, 8, 18, 12, true},
        {"over a pedestal", 8, 4, 16, 4, true},
        {"through an obstacle", 1, 3, 6, 3, false},
        {"across the wall", 5, 12, 6, 18, false},
        {"steep, across the wall", 5, 12, 5.5, 18, false},
        {"out through the margin and back", 0.5, 8, 19.5, 8.2, true},
        {"point in the background", 6, 8, -0.5, 8, false},
        {"point on an obstacle's edge seen sideways: its own pixel is not tested", 6, 3.5, 3.95, 3, true},
        {"same column: both ends are tested", 3, 8, 3, 3, false},
        {"same column, clear", 6, 8, 6, 3, true},
    };
    ASSERT_EQ(t.ClaseEnPunto(3.95, 3), ClasePixel::kObstaculo);
    ASSERT_EQ(t.ClaseEnPunto(4.05, 3), ClasePixel::kArea);
    for (const auto& c : casos)
        EXPECT_EQ(t.HayVisibilidad(c.x, c.y, c.lx, c.ly), c.visible) << c.nombre;
}

TEST(Trazador, QuickSightAgreesWithTheWalk)
{
    const Trazador t = Sala();
    int bloqueados = 0;
    for (int k = 0; k < 4000; ++k) {
        // A fixed spread of segments over the raster and beyond its edges.
        const double lx = -2 + (k * 37 % 240) * 0.1, ly = -2 + (k * 53 % 240) * 0.1;
        const double x = -2 + (k * 71 % 240) * 0.1, y = -2 + (k * 97 % 240) * 0.1;
        const bool v = t.HayVisibilidad(x, y, lx, ly);
        ASSERT_EQ(t.HayVisibilidadRapida(x, y, lx, ly), v) << lx << "," << ly << " -> " << x << "," << y;
        bloqueados += !v;
    }
    EXPECT_GT(bloqueados, 100);
    EXPECT_LT(bloqueados, 3900);
}
