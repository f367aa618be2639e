#include "calculation/Calculo.h"
#include "calculation/Trama.h"
#include "common/Geometria.h"

#include "calculo/EscenaCalculo.h"

#include <gtest/gtest.h>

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

// A plan whose area holds two nodes only, (1, 1) and (2, 1), at the 1 m step (a route
// far away widens the extent so that the step is allowed); products whose emergency flux
// is not the flux the illuminance uses.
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
    } casos[] = {
        {"one luminaire over (1, 1)", {{"A", 1}}, -1, 600, Lux(1000, 0), Lux(1000, 1)},
        {"two luminaires", {{"A", 1}, {"B", 2}}, -1, 600 + 150, Lux(1000, 0) + Lux(500, 1),
         Lux(1000, 1) + Lux(500, 0)},
        {"maintenance factor lowers the lux, not the flux", {{"A", 1}, {"B", 2}}, 0.8, 750,
         0.8 * (Lux(1000, 0) + Lux(500, 1)), 0.8 * (Lux(1000, 1) + Lux(500, 0))},
    };
    for (const auto& c : casos) {
        EscenaCalculo e;
        e.Producto("A", 1000, "UNIF.FOT").Lumenemerg = 600;
        e.Producto("B", 500, "UNIF.FOT").Lumenemerg = 150;
        e.Rectangulo(kAreaCalculo, 0.5, 0.5, 2.5, 1.5);
        e.Elemento(kRecorrido, {{0, 0}, {10, 10}}, false);
        for (const auto& l : c.luminarias)
            e.Luminaria(l.ref, l.x, 1, 2.5);
        e.plano.objetivos->factorMantenimiento = c.factor;
        e.plano.objetivos->alturaPlano2 = -1.0;
        e.t1->altura = 0;

        ASSERT_EQ(e.Calcula(*e.t1, 1, 1.0), 0) << c.nombre;
        ASSERT_EQ(e.t1->paso, 1.0) << c.nombre;
        const EstadisticaTrama& s = e.t1->estadistica;
        EXPECT_EQ(e.t1->celdasConValor, 2) << c.nombre;
        EXPECT_EQ(s.flujoTotal, c.flujo) << c.nombre;
        EXPECT_DOUBLE_EQ(s.lumenesM2, c.flujo / 2) << c.nombre;  // two cells of 1 m2
        EXPECT_NEAR(s.luxMedio, (c.lux11 + c.lux21) / 2, 1e-9) << c.nombre;
        EXPECT_NEAR(s.luxMax, std::max(c.lux11, c.lux21), 1e-9) << c.nombre;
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
    } casos[] = {{0, 1}, {1, 0}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.altura1);
        EscenaCalculo e;
        e.Rectangulo(kAreaCalculo, 0.5, 0.5, 2.5, 1.5);
        e.Elemento(kRecorrido, {{0, 0}, {10, 10}}, false);
        e.Luminaria("UNI", 1, 1, 2.5);
        e.plano.objetivos->luxPlano = 1;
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
        EXPECT_NEAR(e1.uniformidadPlano, f1.maximo / f1.minimo, 1e-9);
        EXPECT_NEAR(e2.uniformidadPlano, f2.maximo / f2.minimo, 1e-9);
        EXPECT_NEAR(p.luxMax, alto.maximo, 1e-9);
        EXPECT_NEAR(p.luxMinPlano, bajo.minimo, 1e-9);
        EXPECT_NEAR(p.uniformidadPlano, alto.maximo / bajo.minimo, 1e-9);
        EXPECT_EQ(p.luxMedio, e1.luxMedio);
        for (const EstadisticaTrama* s : {&e1, &e2, &p}) {
            EXPECT_NEAR(s->luxMinRecorridos, f1.ruta, 1e-9);
            EXPECT_EQ(s->uniformidadRecorridos, 1.0);
        }
    }
}
