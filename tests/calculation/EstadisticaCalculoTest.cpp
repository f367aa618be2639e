#include "calculation/Calculo.h"
#include "calculation/Trama.h"
#include "common/Geometria.h"

#include "calculo/EscenaCalculo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace calculation;

namespace {

// 100 cd/klm x F lm from dz metres above the plane, seen d metres aside.
double Lux(double flujo, double d, double dz = 2.5)
{
    return 0.1 * flujo * dz / std::pow(dz * dz + d * d, 1.5);
}

// As a node keeps it: in hundredths of a lux, cut.
double Nodo(double lux)
{
    return std::trunc(100 * lux) / 100;
}

} // namespace

// A plan whose area holds two nodes only, (1, 1) and (2, 1), at the 1 m step, and the
// node (1.5, 1) between them at the 0.5 m step (a route far away widens the extent so that
// the steps are allowed); products whose emergency flux is not the flux the illuminance uses.
TEST(EstadisticaCalculo, FiguresOfATinyPlanAgainstHandValues)
{
    struct Colocada {
        const char* ref;
        double x;
    };
    const struct {
        const char* nombre;
        std::vector<Colocada> luminarias;
        double factor;
        double flujo, lux11, lux21;
        double paso = 1;
        std::vector<double> otrosNodos = {};  // at the finer step
        double lumenesM2 = 0;                 // 0: two cells of 1 m2, flujo / 2
    } casos[] = {
        {"one luminaire over (1, 1)", {{"A", 1}}, -1, 600, Lux(1000, 0), Lux(1000, 1)},
        {"two luminaires", {{"A", 1}, {"B", 2}}, -1, 600 + 150, Lux(1000, 0) + Lux(500, 1),
         Lux(1000, 1) + Lux(500, 0)},
        {"maintenance factor lowers the lux, not the flux", {{"A", 1}, {"B", 2}}, 0.8, 750,
         0.8 * (Lux(1000, 0) + Lux(500, 1)), 0.8 * (Lux(1000, 1) + Lux(500, 0))},
        // Three cells of 0.25 m2 (their upper right nodes (1, 1), (1.5, 1) and (2, 1)):
        // 600 lm / 0.75 m2 = 800 lm/m2.
        {"a 0.5 m step", {{"A", 1}}, -1, 600, Lux(1000, 0), Lux(1000, 1), 0.5, {Lux(1000, 0.5)}, 800},
    };
    for (const auto& c : casos) {
        EscenaCalculo e;
        e.Producto("A", 1000, "UNIF.FOT").Lumenemerg = 600;
        e.Producto("B", 500, "UNIF.FOT").Lumenemerg = 150;
        e.Rectangulo(kAreaCalculo, 0.75, 0.75, 2.25, 1.25);
        e.Elemento(kRecorrido, {{0, 0}, {10, 10}}, false);
        for (const auto& l : c.luminarias)
            e.Luminaria(l.ref, l.x, 1, 2.5);
        e.plano.objetivos->factorMantenimiento = c.factor;
        e.plano.objetivos->alturaPlano2 = -1.0;
        e.t1->altura = 0;

        ASSERT_EQ(e.Calcula(*e.t1, 1, c.paso), 0) << c.nombre;
        ASSERT_EQ(e.t1->paso, c.paso) << c.nombre;
        const EstadisticaTrama& s = e.t1->estadistica;
        std::vector<double> nodos = c.otrosNodos;
        nodos.push_back(c.lux11);
        nodos.push_back(c.lux21);
        double suma = 0;
        for (double v : nodos)
            suma += v;
        EXPECT_EQ(e.t1->celdasConValor, static_cast<int>(nodos.size())) << c.nombre;
        EXPECT_EQ(s.flujoTotal, c.flujo) << c.nombre;
        EXPECT_DOUBLE_EQ(s.lumenesM2, c.lumenesM2 > 0 ? c.lumenesM2 : c.flujo / 2) << c.nombre;
        EXPECT_NEAR(s.luxMedio, suma / static_cast<double>(nodos.size()), 1e-9) << c.nombre;
        EXPECT_NEAR(s.luxMax, *std::max_element(nodos.begin(), nodos.end()), 1e-9) << c.nombre;
        EXPECT_EQ(e.plano.estadistica, s) << c.nombre;  // one height: the plan's figures
    }
}

// The same tiny plan measured at two heights, with one luminaire 2.5 m above (1, 1). Nearer
// the luminaire both nodes are brighter, so the nearer plane holds the plan's maximum and the
// farther one its minimum: the lowest cell, whose corners hold both nodes, is their mean.
// The diagonal route meets only the node (1, 1), always read on plane 1.
TEST(EstadisticaCalculo, TwoHeightsTakeTheMaximumAndTheMinimumFromEitherPlane)
{
    const struct {
        double altura1, altura2;
        double objetivo = 1;
        // Hand values where the objective replaces a plane's lowest cell (0: max / min).
        double uniformidad1 = 0, uniformidad2 = 0, uniformidadPlan = 0;
    } casos[] = {
        {0, 1},
        {1, 0},
        // The objective of 20 lx lies between the lowest cells, 14.40 lx at h = 0 (nodes 16.00
        // and 12.80) and 35.02 lx at h = 1 (nodes 44.44 and 25.60). At h = 0 it replaces the
        // minimum: 16 / 20 = 0.8; h = 1 keeps its own: 44.444 / 35.02 = 1.2691; the plan's
        // minimum is the lower plane's, so 44.444 / 20 = 2.2222.
        {0, 1, 20, 0.8, 1.2691, 2.2222},
        {1, 0, 20, 1.2691, 0.8, 2.2222},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::Message() << c.altura1 << " " << c.objetivo);
        EscenaCalculo e;
        e.Rectangulo(kAreaCalculo, 0.5, 0.5, 2.5, 1.5);
        e.Elemento(kRecorrido, {{0, 0}, {10, 10}}, false);
        e.Luminaria("UNI", 1, 1, 2.5);
        e.plano.objetivos->luxPlano = c.objetivo;
        e.plano.objetivos->alturaPlano2 = c.altura2;
        e.t1->altura = c.altura1;
        e.t2->altura = c.altura2;
        ASSERT_EQ(e.Calcula(*e.t1, 1, 1.0), 0);
        ASSERT_EQ(e.Calcula(*e.t2, 2, 1.0), 0);
        ASSERT_EQ(e.t2->paso, 1.0);

        struct Figuras {
            double maximo, minimo, ruta;
        };
        auto figuras = [](double altura) {
            const double l11 = Lux(1000, 0, 2.5 - altura), l21 = Lux(1000, 1, 2.5 - altura);
            return Figuras{l11, (Nodo(l11) + Nodo(l21)) / 2, Nodo(l11)};
        };
        const Figuras f1 = figuras(c.altura1), f2 = figuras(c.altura2);
        const Figuras& alto = c.altura1 > c.altura2 ? f1 : f2;
        const Figuras& bajo = c.altura1 > c.altura2 ? f2 : f1;
        const EstadisticaTrama &e1 = e.t1->estadistica, &e2 = e.t2->estadistica, &p = e.plano.estadistica;
        EXPECT_NEAR(e1.luxMax, f1.maximo, 1e-9);
        EXPECT_NEAR(e2.luxMax, f2.maximo, 1e-9);
        EXPECT_NEAR(e1.luxMinPlano, f1.minimo, 1e-9);
        EXPECT_NEAR(e2.luxMinPlano, f2.minimo, 1e-9);
        // A hand value to its four decimals, else max / min exactly.
        auto uniformidad = [](double obtenida, double aMano, double sinObjetivo) {
            EXPECT_NEAR(obtenida, aMano > 0 ? aMano : sinObjetivo, aMano > 0 ? 1e-4 : 1e-9);
        };
        uniformidad(e1.uniformidadPlano, c.uniformidad1, f1.maximo / f1.minimo);
        uniformidad(e2.uniformidadPlano, c.uniformidad2, f2.maximo / f2.minimo);
        EXPECT_NEAR(p.luxMax, alto.maximo, 1e-9);
        EXPECT_NEAR(p.luxMinPlano, bajo.minimo, 1e-9);
        uniformidad(p.uniformidadPlano, c.uniformidadPlan, alto.maximo / bajo.minimo);
        EXPECT_EQ(p.luxMedio, e1.luxMedio);
        for (const EstadisticaTrama* s : {&e1, &e2, &p}) {
            EXPECT_NEAR(s->luxMinRecorridos, f1.ruta, 1e-9);
            EXPECT_EQ(s->uniformidadRecorridos, 1.0);
        }
    }
}

// A room whose walls fall on grid nodes covers the same cells wherever it is drawn: moved by
// whole steps with its luminaires, on either side of the axes, its area (every cell of it)
// and its lowest cell stay as at the origin.
TEST(EstadisticaCalculo, AreaAndMinimumDoNotDependOnWhereTheRoomIsDrawn)
{
    const struct {
        double ancho, alto, paso, area;
        std::vector<std::pair<double, double>> origenes;
    } casos[] = {
        {10.0, 8.1, 0.1, 81.0, {{0, 0}, {1, 1}, {-3.2, 4.7}, {-12.3, -9.9}, {20.5, -0.7}}},
        {6.0, 4.0, 0.2, 24.0, {{0, 0}, {1, 1}, {-3.2, 4.8}, {-12.4, -9.8}, {20.6, -0.6}}},
    };
    for (const auto& c : casos) {
        double minimoEnOrigen = -1;
        for (auto [x0, y0] : c.origenes) {
            SCOPED_TRACE(testing::Message() << c.ancho << " x " << c.alto << " m at (" << x0 << ", " << y0
                                            << "), step " << c.paso);
            EscenaCalculo e;
            e.Rectangulo(kAreaCalculo, x0, y0, x0 + c.ancho, y0 + c.alto);
            e.Luminaria("UNI", x0 + 1.5, y0 + 1.0, 2.5);
            e.Luminaria("UNI", x0 + c.ancho - 2.0, y0 + c.alto - 1.5, 2.5);
            e.plano.objetivos->alturaPlano2 = -1.0;
            e.t1->altura = 0;
            ASSERT_EQ(e.Calcula(*e.t1, 1, c.paso), 0);
            ASSERT_EQ(e.t1->paso, c.paso);
            EXPECT_NEAR(SuperficieTrama(*e.t1, 0, {}), c.area, 1e-9);
            const double minimo = e.t1->estadistica.luxMinPlano;
            if (minimoEnOrigen < 0)
                minimoEnOrigen = minimo;
            EXPECT_NEAR(minimo, minimoEnOrigen, 0.01);
        }
    }
}
