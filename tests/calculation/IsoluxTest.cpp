#include "calculation/Isolux.h"
#include "calculation/Trama.h"

#include "calculo/EscenaCalculo.h"

#include <gtest/gtest.h>

#include <algorithm>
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

// Straight curves from edge to edge of the grid, each found first by the scan on a different
// edge: every point on the level's line, the ends on the edges named, one point for each
// lattice edge crossed.
TEST(Isolux, StraightCurvesFromEdgeToEdge)
{
    const struct {
        const char* caso;
        double (*lux)(double x, double y);
        double nivel;
        PuntoXY extremo1, extremo2;
        std::size_t puntos;
    } casos[] = {
        {"bottom to top", [](double x, double) { return x; }, 4.35, {4.35, 0}, {4.35, 10}, 21},
        {"bottom to top, falling", [](double x, double) { return 10 - x; }, 4.35, {5.65, 0}, {5.65, 10}, 21},
        {"left to right", [](double, double y) { return y; }, 4.35, {0, 4.35}, {10, 4.35}, 21},
        {"along a lattice column", [](double x, double) { return x; }, 4.5, {4.5, 0}, {4.5, 10}, 21},
        {"left to bottom", [](double x, double y) { return x + y; }, 3.25, {0, 3.25}, {3.25, 0}, 14},
        {"top to right", [](double x, double y) { return x + y; }, 16.75, {6.75, 10}, {10, 6.75}, 14},
        {"bottom to right", [](double x, double y) { return 10 + x - y; }, 13.25, {3.25, 0}, {10, 6.75}, 28},
        {"left to top", [](double x, double y) { return 10 - x + y; }, 13.25, {0, 3.25}, {6.75, 10}, 28},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        Trama t = Calculada([&c](double x, double y) { return c.lux(x, y); });
        const auto curvas = Todas(t, c.nivel);
        ASSERT_EQ(curvas.size(), 1u);
        const auto& v = curvas[0];
        // A curve along nodes meets its end node from two edges: the point then comes twice.
        auto distintos = v;
        distintos.erase(std::unique(distintos.begin(), distintos.end(),
                                    [](PuntoXY p, PuntoXY q) { return p.x == q.x && p.y == q.y; }),
                        distintos.end());
        EXPECT_EQ(distintos.size(), c.puntos);
        for (const auto& p : v)
            EXPECT_NEAR(c.lux(p.x, p.y), c.nivel, 1e-9) << p.x << " " << p.y;
        auto es = [](PuntoXY p, PuntoXY q) { return std::hypot(p.x - q.x, p.y - q.y) < 1e-9; };
        EXPECT_TRUE((es(v.front(), c.extremo1) && es(v.back(), c.extremo2)) ||
                    (es(v.front(), c.extremo2) && es(v.back(), c.extremo1)))
            << v.front().x << " " << v.front().y << " / " << v.back().x << " " << v.back().y;
    }
    // Two curves of one level a cell apart: the nodes the first one passed do not hide the second.
    Trama v = Calculada([](double x, double) { return std::fabs(x - 5); });
    const auto curvas = Todas(v, 0.25);
    ASSERT_EQ(curvas.size(), 2u);
    for (const auto& c : curvas) {
        EXPECT_EQ(c.size(), 21u);
        EXPECT_NEAR(std::fabs(c.front().x - 5), 0.25, 1e-9);
    }
}

TEST(Isolux, ASaddleCellIsCrossedByBothCurves)
{
    // The saddle at (5.25, 5.25) lies inside a lattice cell, all four of whose edges the level
    // crosses; every point lies on (x - 5.25)(y - 5.25) = 1 / 32. Walking with the brighter side
    // on one hand, the curve from the left edge turns through that cell to the top edge, and
    // the one from the bottom edge to the right edge.
    Trama t = Calculada([](double x, double y) { return 400 + 16 * (x - 5.25) * (y - 5.25); });
    const auto curvas = Todas(t, 400.5);
    ASSERT_EQ(curvas.size(), 2u);
    for (const auto& c : curvas)
        for (const auto& p : c)
            EXPECT_NEAR((p.x - 5.25) * (p.y - 5.25), 1.0 / 32, 1e-9) << p.x << " " << p.y;
    const auto& izquierda = curvas[0].front().x == 0 ? curvas[0] : curvas[1];
    const auto& abajo = curvas[0].front().x == 0 ? curvas[1] : curvas[0];
    EXPECT_EQ(izquierda.front().x, 0.0);
    EXPECT_EQ(izquierda.back().y, 10.0);
    EXPECT_EQ(abajo.front().y, 0.0);
    EXPECT_EQ(abajo.back().x, 10.0);
}

TEST(Isolux, LevelsOutsideTheGridRangeYieldNothing)
{
    Trama t = Calculada([](double x, double) { return 0.1 + x; });
    EXPECT_EQ(TrazaIsolux(t, 0.05), nullptr);    // at the minimum
    EXPECT_EQ(TrazaIsolux(t, 10.1), nullptr);    // at the maximum
    EXPECT_EQ(TrazaIsolux(t, 0.01), nullptr);    // below it
    InvalidaTrama(t);
    EXPECT_EQ(TrazaIsolux(t, 4.35), nullptr);    // no longer prepared
    // Nodes from 0 lx: a level at the plane's minimum would cross between them, yet gives nothing.
    Trama desdeCero = Calculada([](double x, double) { return x; });
    EXPECT_EQ(TrazaIsolux(desdeCero, 0.05), nullptr);
    EXPECT_NE(TrazaIsolux(desdeCero, 0.1), nullptr);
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
