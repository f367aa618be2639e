/*
 * Checks the calculation grid from the choice of its step to the figures drawn from its cells. The
 * usual order is EligePasoTrama, which sets the allowed range of step indices from the plan's
 * extent, AjustaPasoTrama, which picks one within it, and PreparaTrama, which sets the bounds and
 * allocates empty nodes. The later tests skip that path and fill a small grid by hand, so minimum,
 * areas, uniformity and point values can be worked out on paper. Nodes hold lux x 100 as integers,
 * and the valida flag tells whether the results may be used.
 */
#include "calculation/Trama.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace calculation;

namespace {

// Takes the lower-left and upper-right corners and reorders them: Extension holds left, top,
// right, bottom, so the larger y comes second.
Extension Rect(double x0, double y0, double x1, double y1)
{
    return {x0, y1, x1, y0};
}

} // namespace

TEST(Trama, CreatedGridIsEmptyAndCoarsest)
{
    auto t = CreaTrama();
    ASSERT_TRUE(t);
    EXPECT_EQ(t->indicePaso, 13);
    EXPECT_EQ(t->paso, 100.0);
    EXPECT_EQ(t->valida, 0u);
    // 40960 / 4 = 10240 cells exist before any step is chosen; PreparaTrama later resizes them to
    // fit the plan.
    EXPECT_EQ(t->celdas.size(), 40960u / 4);
    EXPECT_EQ(t->celdas[0], kSinValor);
}

TEST(Trama, AllowedRangeOfSteps)
{
    struct Caso {
        const char* nombre;
        Extension e;
        int fino, grueso;
    };
    // In the third row, 100 m steps over 9e6 by 5e6 would still need about 90,000 x 50,000 = 4.5e9
    // nodes, more than a 32-bit count can hold.
    const Caso casos[] = {
        {"10 x 8 m", Rect(0, 0, 10, 8), 2, 7},
        {"no element (extent of zeros)", Rect(0, 0, 0, 0), 0, 0},
        {"drawn in millimetres: even 100 m steps are too many", Rect(0, 0, 9e6, 5e6), -1, -1},
        {"absurd extent must not wrap into a small size", Rect(0, 0, 4.3e9, 4.3e9), -1, -1},
    };
    for (const auto& c : casos) {
        Trama t;
        const double s = EligePasoTrama(t, c.e);
        EXPECT_EQ(t.indicePasoMinimo, c.fino) << c.nombre;
        EXPECT_EQ(t.indicePasoMaximo, c.grueso) << c.nombre;
        // With no allowed step, the index, both limits and the returned step are all -1, and
        // preparing the grid fails with code 2 instead of attempting an allocation.
        if (c.fino == -1) {
            EXPECT_EQ(t.indicePaso, -1) << c.nombre;
            EXPECT_EQ(s, -1.0) << c.nombre;
            EXPECT_EQ(PreparaTrama(t, c.e), 2) << c.nombre;
        } else {
            EXPECT_EQ(t.indicePaso, c.grueso) << c.nombre;  // lowered from 13
        }
    }
}

TEST(Trama, RequestedStepTakesNearestAllowedAbove)
{
    // The allowed indices here are 2 to 7. A step between two entries goes to the coarser one, so
    // 0.6 takes 1 m at index 7 and not 0.5 m at index 6. Requests beyond either end are clamped:
    // 0.05 takes index 2, and 10 takes index 7.
    const struct {
        double pedido;
        int indice;
    } casos[] = {{0.33, 5}, {0.05, 2}, {10, 7}, {1.0 / 3.0, 5}, {0.6, 7}, {0.1, 2}};
    for (const auto& c : casos) {
        Trama t;
        EligePasoTrama(t, Rect(0, 0, 10, 8));
        AjustaPasoTrama(t, c.pedido);
        EXPECT_EQ(t.indicePaso, c.indice) << c.pedido;
        EXPECT_EQ(t.paso, PasosTrama[c.indice]) << c.pedido;
    }
    Trama sinPaso;
    EligePasoTrama(sinPaso, Rect(0, 0, 9e6, 5e6));
    // A request cannot bring back a step when none is allowed: the grid keeps -1.
    AjustaPasoTrama(sinPaso, 1);
    EXPECT_EQ(sinPaso.paso, -1.0);
}

// An edge on a node lies one step inside the bounds on every side; any other edge lies
// between the two nodes around it. Edges typed as round figures are on a node even when the
// division by the step rounds (8.1 / 0.1 = 80.99999999999999, 1 / 0.2 = 5.000000000000001).
TEST(Trama, BoundsAreStepMultiplesEnclosingTheExtent)
{
    // Treating 8.1 / 0.1 as lying off a node would put the upper bound at 81 x 0.1 = 8.1, right on
    // the edge, instead of 8.2. Rows such as 0.35 to 8.15 guard the opposite mistake, snapping an
    // edge that really lies between nodes.
    const struct {
        double paso, ex0, ex1, xmin, xmax;
    } casos[] = {
        {1, 2.0, 5.0, 1.0, 6.0},
        {1, -2.0, 5.0, -3.0, 6.0},
        {1, -5.0, -2.0, -6.0, -1.0},
        {1, -5, 2.0, -6.0, 3.0},
        {1, 0.5, 4.5, 0.0, 5.0},
        {1, -4.5, -0.5, -5.0, 0.0},
        {0.1, 0.0, 8.1, -0.1, 8.2},
        {0.1, 0.3, 10.0, 0.2, 10.1},
        {0.1, -12.3, -2.3, -12.4, -2.2},
        {0.1, -9.9, -1.8, -10.0, -1.7},
        {0.1, 4.7, 12.8, 4.6, 12.9},
        {0.1, 0.35, 8.15, 0.3, 8.2},
        {0.2, 1.0, 7.0, 0.8, 7.2},
        {0.2, -12.6, -6.4, -12.8, -6.2},
        {0.2, 4.8, 8.8, 4.6, 9.0},
        {0.2, 20.6, 26.6, 20.4, 26.8},
        {0.2, 0.3, 6.9, 0.2, 7.0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::Message() << "step " << c.paso << ", " << c.ex0 << " to " << c.ex1);
        Trama t;
        t.paso = c.paso;
        // The same pair serves for x and y, so each row checks both axes against one set of
        // expected bounds.
        LimitesTrama(t, Rect(c.ex0, c.ex0, c.ex1, c.ex1));
        EXPECT_NEAR(t.xmin, c.xmin, 1e-9);
        EXPECT_NEAR(t.xmax, c.xmax, 1e-9);
        EXPECT_NEAR(t.ymin, c.xmin, 1e-9);
        EXPECT_NEAR(t.ymax, c.xmax, 1e-9);
    }
}

TEST(Trama, PreparedNodesReadEmptyAndMapToPoints)
{
    Trama t;
    const Extension e = Rect(0.3, 0.2, 10, 8.5);
    EligePasoTrama(t, e);
    AjustaPasoTrama(t, 1);
    t.paso = 2.5;  // stale step: preparing reports the change
    bool cambiado = false;
    ASSERT_EQ(PreparaTrama(t, e, &cambiado), 0);
    EXPECT_TRUE(cambiado);
    EXPECT_EQ(t.paso, 1.0);
    EXPECT_EQ(t.xmin, 0.0);
    // The bounds are 0 to 11, since the edge at 10 lies on a node and is pushed out by one step.
    // That makes 12 nodes plus one spare column, 13; in y, 0 to 9 gives 10 + 1 = 11 rows.
    EXPECT_EQ(t.columnas, 13);
    EXPECT_EQ(t.filas, 11);
    ASSERT_EQ(t.celdas.size(), 13u * 11u);
    for (auto v : t.celdas)
        ASSERT_EQ(v, kSinValor);
    // Index 0 doubles as the answer for a point outside the grid, as the next check shows. That is
    // why node 0 never carries a value.
    EXPECT_EQ(CeldaEnPunto(t, t.xmin, t.ymin), 0);
    EXPECT_EQ(CeldaEnPunto(t, -0.1, 3), 0);
    // x = 3.4 rounds to column 3 and y = 2.5 to row 3, so the index is 3 x 13 + 3 = 42; the two
    // checks below turn it back into the point (3, 3).
    EXPECT_EQ(CeldaEnPunto(t, 3.4, 2.5), 3 * 13 + 3);  // halves round up
    EXPECT_EQ(XCelda(t, 3 * 13 + 3), 3.0);
    EXPECT_EQ(YCelda(t, 3 * 13 + 3), 3.0);
    EXPECT_EQ(LuxEnNodo(t, 50, 50), -1.0);
}

TEST(Trama, OversizedGridIsRefusedAndFreed)
{
    Trama t;
    t.celdas.assign(10, 0);
    // Set by hand to bypass EligePasoTrama. 100 m / 0.01 m is 10,000 nodes a side, 100 million in
    // all; the result is code 1, distinct from the 2 given when no step is allowed.
    t.indicePaso = 0;  // 1 cm over a 100 m plan: far beyond any allowed size
    EXPECT_EQ(PreparaTrama(t, Rect(0, 0, 100, 100)), 1);
    EXPECT_TRUE(t.celdas.empty());
}

TEST(Trama, ResolutionChangeInvalidatesUntilPrepared)
{
    Trama p1, p2;
    EligePasoTrama(p1, Rect(0, 0, 10, 8));
    AjustaPasoTrama(p1, 1);
    p1.valida = 1;
    EXPECT_TRUE(TramaValida(p1));
    // The last argument counts from the finest allowed index, here 2, so 1 means index 3. A
    // negative value, or one that leads to the current index, changes nothing and returns false.
    EXPECT_FALSE(CambiaResolucion(p1, p2, -1));
    EXPECT_FALSE(CambiaResolucion(p1, p2, 5));  // 2 + 5 = 7: already there
    EXPECT_TRUE(CambiaResolucion(p1, p2, 1));
    EXPECT_EQ(p1.indicePaso, 3);
    // Both planes move together, although only the first one had its range chosen.
    EXPECT_EQ(p2.indicePaso, 3);
    EXPECT_FALSE(TramaValida(p1));
    EXPECT_TRUE(CambiaResolucion(p1, p2, 40));
    EXPECT_EQ(p1.indicePaso, 7);  // clamped to the coarsest allowed
}

namespace {

// A 1 m grid over 0..3 x 0..3 with the given node values (row-major, lux x 100).
Trama Rejilla(std::initializer_list<int> valores)
{
    Trama t;
    t.indicePaso = 7;
    t.paso = 1;
    t.xmin = t.ymin = 0;
    t.xmax = t.ymax = 3;
    t.columnas = t.filas = 4;
    // The list alone sets the number of cells. The uniformity test passes an empty one, which is
    // enough there because only the stored statistics are read.
    t.celdas.assign(valores);
    t.valida = 1;
    return t;
}

} // namespace

TEST(Trama, MinimumAndCountsWalkCells)
{
    // Node 0 never holds a value; cells are means of their valid corners.
    Trama t = Rejilla({-100, -100, -100, -100,
                       -100, 200, 400, -100,
                       -100, 600, 800, -100,
                       -100, -100, -100, -100});
    // The cells counted are those whose upper-right node has a value: 2 alone, (2 + 4) / 2 = 3, (2
    // + 6) / 2 = 4 and (2 + 4 + 6 + 8) / 4 = 5. The lowest, 2, is returned and also stored in the
    // statistics.
    EXPECT_DOUBLE_EQ(MinimoTrama(t), 2.0);
    EXPECT_EQ(t.estadistica.luxMinPlano, 2.0);
    EXPECT_EQ(CuentaCeldasTrama(t, 4.0), 4.0);
    // Reaching the level exactly is enough: the cells at 4 and 5 lux are both covered at 4.0.
    EXPECT_EQ(t.celdasCubiertas, 2);  // the cells read 2, 3, 4 and 5 lux
    EXPECT_EQ(SuperficieTrama(t, 4.0, {}), 4.0);
    EXPECT_EQ(SuperficieCubiertaTrama(t, 4.0), 2.0);

    // The same nodes 0.5 m apart: four cells of 0.25 m2 make 1 m2, the two covered 0.5 m2.
    Trama medioMetro = t;
    medioMetro.indicePaso = 6;
    medioMetro.paso = 0.5;
    medioMetro.xmax = medioMetro.ymax = 1.5;
    EXPECT_EQ(SuperficieTrama(medioMetro, 4.0, {}), 1.0);
    EXPECT_EQ(SuperficieCubiertaTrama(medioMetro, 4.0), 0.5);

    // Every cell well above 1000 lx: the minimum is still the lowest cell, and the plane meets
    // its uniformity (2940 / 2400).
    Trama brillante = Rejilla({-100, -100, -100, -100, -100, 240000, 294000, -100,
                               -100, 260000, 280000, -100, -100, -100, -100, -100});
    // The maximum is filled in by hand as the brightest node, because MinimoTrama supplies only
    // the other half of the ratio. The cells read 2400, 2670, 2500 and 2685.
    brillante.estadistica.luxMax = 2940;
    EXPECT_DOUBLE_EQ(MinimoTrama(brillante), 2400.0);
    EXPECT_EQ(brillante.estadistica.luxMinPlano, 2400.0);
    CalculaUniformidadTrama(brillante, 1.0, 1, nullptr);
    EXPECT_NEAR(brillante.estadistica.uniformidadPlano, 1.225, 1e-9);

    Trama vacia = Rejilla({-100, -100, -100, -100, -100, -100, -100, -100,
                          -100, -100, -100, -100, -100, -100, -100, -100});
    EXPECT_EQ(MinimoTrama(vacia), 0.0);

    Trama invalida = t;
    invalida.valida = 0;
    // Without valid results the area comes from the extent passed in, 20 x 20 = 400, while the
    // covered area is 0.
    EXPECT_EQ(SuperficieTrama(invalida, 5.0, Extension{-1, 19, 19, -1}), 400.0);
    EXPECT_EQ(SuperficieCubiertaTrama(invalida, 5.0), 0.0);
}

TEST(Trama, Uniformity)
{
    // Uniformity is maximum over minimum, with the objective as a floor for the minimum: 8 / 1 = 8
    // in the third row, not 8 / 0.5 = 16. A zero divisor gives 1 when everything is dark and 999
    // when there is some light.
    const struct {
        const char* nombre;
        double luxMin, luxMax, objetivo, esperada;
    } casos[] = {
        {"all dark, objective 0", 0, 0, 0, 1.0},
        {"some light, minimum and objective 0", 0, 3, 0, 999.0},
        {"objective replaces a smaller minimum", 0.5, 8, 1, 8.0},
        {"minimum above the objective", 2, 8, 1, 4.0},
    };
    for (const auto& c : casos) {
        Trama t = Rejilla({});
        t.estadistica.luxMinPlano = c.luxMin;
        t.estadistica.luxMax = c.luxMax;
        EstadisticaTrama plan{};
        CalculaUniformidadTrama(t, c.objetivo, 1, &plan);
        EXPECT_EQ(t.estadistica.uniformidadPlano, c.esperada) << c.nombre;
        EXPECT_EQ(plan.uniformidadPlano, c.esperada) << c.nombre;
    }
    Trama sinCalcular = Rejilla({});
    sinCalcular.valida = 0;
    // An arbitrary marker: on a grid that is not valid the call must leave the earlier figure
    // untouched, and it must accept a null plan.
    sinCalcular.estadistica.uniformidadPlano = 7;
    CalculaUniformidadTrama(sinCalcular, 0, 1, nullptr);
    EXPECT_EQ(sinCalcular.estadistica.uniformidadPlano, 7);
}

TEST(Trama, ValueAtPointAveragesValidCorners)
{
    Trama t = Rejilla({-100, -100, -100, -100, -100, 200, 400, -100, -100, 600, -100, -100, -100, -100, -100, -100});
    InfoPuntoTrama info;
    EXPECT_DOUBLE_EQ(ValorTramaEnPunto(t, 1.5, 1.5, &info), 4.0);  // 2, 4, 6 and an empty corner
    EXPECT_EQ(info.x0, 1.0);
    EXPECT_EQ(info.x1, 2.0);
    EXPECT_EQ(ValorTramaEnPunto(t, -0.5, -0.5, &info), 0.0);
    // The cell limits are filled in even outside the grid, where the value is 0. They are rounded
    // down, so -0.5 falls in the cell from -1 to 0; cutting off the decimals would have given 0 to
    // 1.
    EXPECT_EQ(info.x0, -1.0);
    EXPECT_EQ(info.x1, 0.0);
}
