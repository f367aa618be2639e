#include "calculation/Calculo.h"
#include "calculation/Trama.h"
#include "common/Geometria.h"

#include "calculo/EscenaCalculo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace calculation;

namespace {

// 100 cd/klm x F lm from 2.5 m above the plane, seen d metres aside.
double Lux(double flujo, double d)
{
    return 0.1 * flujo * 2.5 / std::pow(6.25 + d * d, 1.5);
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
