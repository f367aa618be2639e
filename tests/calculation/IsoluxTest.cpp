#include "calculation/Isolux.h"
#include "calculation/Trama.h"

#include "calculo/EscenaCalculo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace calculation;

namespace {

// A computed 0.5 m grid over 0..10 x 0..10 whose nodes take lux(x, y); node 0 stays empty.
Trama Calculada(const std::function<double(double, double)>& lux)
{
    Trama t;
    t.indicePaso = 6;
    t.paso = 0.5;
    t.xmin = t.ymin = 0;
    t.xmax = t.ymax = 10;
    t.columnas = t.filas = 22;
    t.celdas.assign(22 * 22, kSinValor);
    double mx = 0;
    for (int i = 1; i < 22 * 22; ++i) {
        const double x = XCelda(t, i), y = YCelda(t, i);
        if (x > t.xmax || y > t.ymax)
            continue;
        t.celdas[static_cast<std::size_t>(i)] = static_cast<int>(100 * lux(x, y));
        mx = std::max(mx, lux(x, y));
    }
    t.valida = 1;
    t.estadistica.luxMax = mx;
    t.estadistica.luxMinPlano = 0.05;
    PreparaIsolux(t);
    return t;
}

std::vector<std::vector<PuntoXY>> Todas(Trama& t, double nivel)
{
    std::vector<std::vector<PuntoXY>> r;
    while (const auto* p = TrazaIsolux(t, nivel))
        r.push_back(*p);
    return r;
}

} // namespace

TEST(Isolux, RoundPoolGivesOneClosedCurve)
{
    Trama t = Calculada([](double x, double y) { return 20 / (1 + (x - 5) * (x - 5) + (y - 5) * (y - 5)); });
    const auto curvas = Todas(t, 2.5);
    ASSERT_EQ(curvas.size(), 1u);
    const auto& c = curvas[0];
    ASSERT_GT(c.size(), 8u);
    EXPECT_EQ(c.front().x, c.back().x);
    EXPECT_EQ(c.front().y, c.back().y);
    for (const auto& p : c)  // 20 / (1 + r^2) = 2.5 at r = sqrt(7)
        EXPECT_NEAR(std::hypot(p.x - 5, p.y - 5), std::sqrt(7.0), 0.15);
    // Drained, the level is handed out again from the cache, in the same order.
    const std::size_t entradas = t.isolux.tabla.size();
    const auto otra = Todas(t, 2.5);
    ASSERT_EQ(otra.size(), 1u);
    EXPECT_EQ(otra[0].size(), c.size());
    EXPECT_EQ(t.isolux.tabla.size(), entradas);
}

TEST(Isolux, SlopeGivesOneBorderToBorderCurve)
{
    Trama t = Calculada([](double x, double) { return x; });
    const auto curvas = Todas(t, 4.35);
    ASSERT_EQ(curvas.size(), 1u);
    const auto& c = curvas[0];
    const double y0 = std::min(c.front().y, c.back().y), y1 = std::max(c.front().y, c.back().y);
    EXPECT_EQ(y0, 0.0);
    EXPECT_EQ(y1, 10.0);
    EXPECT_EQ(c.size(), 21u);  // one crossing per lattice row
    for (const auto& p : c)
        EXPECT_NEAR(p.x, 4.35, 1e-9);
}

TEST(Isolux, LevelsOutsideTheGridRangeYieldNothing)
{
    Trama t = Calculada([](double x, double) { return 0.1 + x; });
    EXPECT_EQ(TrazaIsolux(t, 0.05), nullptr);    // at the minimum
    EXPECT_EQ(TrazaIsolux(t, 10.1), nullptr);    // at the maximum
    EXPECT_EQ(TrazaIsolux(t, 0.01), nullptr);    // below it
    InvalidaTrama(t);
    EXPECT_EQ(TrazaIsolux(t, 4.35), nullptr);    // no longer prepared
}

TEST(Isolux, LevelLists)
{
    LiberaValoresIsolux();
    EXPECT_EQ(ValoresIsoluxPlano(nullptr), &ValoresIsoluxDefecto());
    EXPECT_EQ(ValoresIsoluxDefecto().size(), 14u);
    EXPECT_EQ(ValoresIsoluxPlano("0.5"), nullptr);  // custom list not built
    EXPECT_EQ(LeeValoresIsolux(nullptr), -1);

    const struct {
        const char* texto;
        std::vector<double> niveles;
    } casos[] = {
        {"0.0", {}},
        {"0.5,1.0,0.00", {0.5, 1.0}},
        {" 2.5,x,7", {2.5}},  // a field that is not a number ends the list
        {"", {}},
    };
    for (const auto& c : casos) {
        ASSERT_EQ(LeeValoresIsolux(c.texto), 0);
        const auto* v = ValoresIsoluxPlano(c.texto);
        ASSERT_NE(v, nullptr);
        std::vector<double> leidos;
        for (std::size_t i = 0; (*v)[i] != 0.0; ++i)
            leidos.push_back((*v)[i]);
        EXPECT_EQ(leidos, c.niveles) << c.texto;
    }
    LiberaValoresIsolux();

    const struct {
        double lux;
        int indice;
    } indices[] = {{0.05, 0}, {1, 4}, {1.2, 5}, {25, 13}, {20, 12}};
    for (const auto& c : indices)
        EXPECT_EQ(IndiceValorIsolux(c.lux), c.indice) << c.lux;
}

TEST(Isolux, EmptyNodesStopCurvesUnlessTheLevelSitsBesideThem)
{
    // Lux = x, with the column x = 5 empty (an obstacle across the plane).
    Trama t = Calculada([](double x, double) { return x; });
    for (int i = 1; i < 22 * 22; ++i)
        if (XCelda(t, i) == 5.0)
            t.celdas[static_cast<std::size_t>(i)] = kSinValor;
    PreparaIsolux(t);
    // 5.2 lies between the empty column and 5.5: no edge crosses it.
    EXPECT_TRUE(Todas(t, 5.2).empty());
    // 5.5 sits on a lattice column beside the empty one: its nodes are the curve.
    const auto curvas = Todas(t, 5.5);
    ASSERT_EQ(curvas.size(), 1u);
    for (const auto& p : curvas[0])
        EXPECT_EQ(p.x, 5.5);
}

TEST(Isolux, PoolCutByTheAreaBorderIsOneCurveFromBorderToBorder)
{
    // A pool of light cut by the area's left or right border, at the default step of 1/3 m,
    // which no binary fraction holds. On the left the scan meets the curve at one end; on the
    // right, at its middle, so that the two walks from there make one curve.
    // The raster leaves an area's right edge out: there the last column of nodes lies one
    // step inside.
    const struct {
        double x, columnaBorde;
        std::size_t puntos;
    } casos[] = {{3.4762, 3, 21}, {17.5238, 18 - 1.0 / 3.0, 19}};
    for (const auto& caso : casos) {
        EscenaCalculo e;
        e.Rectangulo(kAreaCalculo, 3, 1, 18, 7);
        e.Luminaria("UNI", caso.x, 2.8991, 2.5);
        e.plano.objetivos->factorMantenimiento = -1.0;
        e.t1->altura = 0;
        ASSERT_EQ(e.Calcula(*e.t1, 1, 1.0 / 3.0), 0);
        Trama& t = *e.t1;
        ASSERT_EQ(t.paso, 1.0 / 3.0);
        const auto curvas = Todas(t, 10);
        ASSERT_EQ(curvas.size(), 1u) << caso.x;
        const auto& c = curvas[0];
        EXPECT_EQ(c.size(), caso.puntos) << caso.x;
        // Both ends on the column of nodes along the border; each step to a neighbouring cell.
        EXPECT_EQ(c.front().x, c.back().x) << caso.x;
        EXPECT_NEAR(c.front().x, caso.columnaBorde, 1e-9) << caso.x;
        for (std::size_t k = 1; k < c.size(); ++k)
            EXPECT_LE(std::hypot(c[k].x - c[k - 1].x, c[k].y - c[k - 1].y), t.paso * std::sqrt(2.0) + 1e-9)
                << caso.x << " " << k;
        // 10 lx lies 1.52 m from the luminaire: 16 lx x (6.25 / (6.25 + d^2))^1.5 = 10.
        for (const auto& p : c)
            EXPECT_NEAR(std::hypot(p.x - caso.x, p.y - 2.8991), 1.516, 0.1) << caso.x;
    }
}
