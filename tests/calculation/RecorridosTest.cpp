#include "calculation/Recorridos.h"

#include "calculo/EscenaCalculo.h"

#include <gtest/gtest.h>

using namespace calculation;

namespace {

// A computed 1 m grid over 0..12 x 0..2 whose nodes read lux(x), or x lux; empty where
// `vacio` says.
Trama Rejilla(bool (*vacio)(double x) = nullptr, double (*lux)(double x) = nullptr)
{
    Trama t;
    t.indicePaso = 7;
    t.paso = 1;
    t.xmin = t.ymin = 0;
    t.xmax = 12;
    t.ymax = 2;
    t.columnas = 14;
    t.filas = 4;
    t.celdas.assign(14 * 4, kSinValor);
    for (int i = 1; i < 14 * 4; ++i) {
        const double x = XCelda(t, i);
        if (x <= 12 && !(vacio && vacio(x)))
            t.celdas[static_cast<std::size_t>(i)] = static_cast<int>(100 * (lux ? lux(x) : x));
    }
    t.valida = 1;
    return t;
}

} // namespace

TEST(Recorridos, SamplesEveryStepBeforeTheEnd)
{
    EscenaCalculo e;
    e.Elemento(kRecorrido, {{0, 1}, {10.5, 1}}, false);
    const Trama t = Rejilla();
    e.plano.objetivos->luxRecorridos = 5;
    // 0, 1, ..., 10 m: 11 samples; the end at 10.5 m would read 11 lux.
    EXPECT_EQ(LuxMaxRecorrido(t, t, e.plano, 1), 10.0);
    EXPECT_EQ(LuxMinRecorrido(t, t, e.plano, 1), 0.0);
    EXPECT_DOUBLE_EQ(CubiertoRecorrido(t, t, e.plano, 1), 100.0 * 6 / 11);
    EXPECT_EQ(UniformidadRecorrido(t, t, e.plano, 1), 999.0);
    e.plano.objetivos->luxRecorridos = -1;
    EXPECT_EQ(CubiertoRecorrido(t, t, e.plano, 1), 100.0);

    PonRecorridoActual(1);
    EXPECT_EQ(LuxEnRecorrido(e.plano, t, 3.2), 3.0);
    EXPECT_EQ(LuxEnRecorrido(e.plano, t, 10.5), -1.0);  // past the end: no point to read
    EXPECT_EQ(LuxEnRecorrido(e.plano, t, 40), -1.0);
    EXPECT_EQ(ObtenRecorridoActual(), 1);
    PonRecorridoActual(0);
}

TEST(Recorridos, EmptyNodesAndUnavailableResults)
{
    EscenaCalculo e;
    e.Elemento(kRecorrido, {{2, 1}, {6, 1}}, false);     // crosses an empty stretch
    e.Elemento(kRecorrido, {{20, 1}, {25, 1}}, false);   // wholly outside the grid
    e.Elemento(kRecorrido, {{0.2, 2}, {0.4, 2}}, false); // only a 0 lx sample
    const Trama t = Rejilla([](double x) { return x >= 3 && x <= 4; });
    EXPECT_EQ(LuxMinRecorrido(t, t, e.plano, 1), 2.0);
    EXPECT_EQ(UniformidadRecorrido(t, t, e.plano, 1), 5.0 / 2.0);
    // No sample with a value: not calculated rather than the running start values.
    EXPECT_EQ(LuxMinRecorrido(t, t, e.plano, 2), -1.0);
    EXPECT_EQ(LuxMaxRecorrido(t, t, e.plano, 2), -1.0);
    EXPECT_EQ(UniformidadRecorrido(t, t, e.plano, 2), -1.0);
    EXPECT_EQ(CubiertoRecorrido(t, t, e.plano, 2), 0.0);
    EXPECT_EQ(UniformidadRecorrido(t, t, e.plano, 3), 1.0);  // every sample 0 lx
    EXPECT_EQ(LuxMinRecorridos(t, t, e.plano), 0.0);
    EXPECT_EQ(UniformidadRecorridos(t, t, e.plano), 2.5);
    EXPECT_EQ(LuxMinRecorrido(t, t, e.plano, 4), -1.0);  // no such route

    Trama invalida = t;
    invalida.valida = 0;
    EXPECT_EQ(LuxMinRecorrido(invalida, t, e.plano, 1), -1.0);
    EXPECT_EQ(LuxMinRecorridos(invalida, t, e.plano), -1.0);
    EXPECT_EQ(CubiertoRecorridos(invalida, t, e.plano), -1.0);

    EscenaCalculo sinRutas;
    EXPECT_EQ(UniformidadRecorridos(t, t, sinRutas.plano), -1.0);
    sinRutas.Elemento(kRecorrido, {{20, 1}, {25, 1}}, false);
    EXPECT_EQ(LuxMinRecorridos(t, t, sinRutas.plano), -1.0);
    EXPECT_EQ(UniformidadRecorridos(t, t, sinRutas.plano), -1.0);
}

// Every node well above 1000 lx: the figures are the samples' own, and the worst route is
// neither the first nor the last.
TEST(Recorridos, BrightRoutesReportTheirOwnSamples)
{
    EscenaCalculo e;
    e.Elemento(kRecorrido, {{0, 1}, {4, 1}}, false);     // 4000, 3900, 3800, 3700
    e.Elemento(kRecorrido, {{12, 0}, {12, 2}}, false);   // 2800, 2800: the lowest
    e.Elemento(kRecorrido, {{6, 1}, {10.5, 1}}, false);  // 3400 ... 3000: the least uniform
    e.Elemento(kRecorrido, {{1, 0}, {1, 2}}, false);     // 3900, 3900
    const Trama t = Rejilla(nullptr, [](double x) { return 4000 - 100 * x; });
    e.plano.objetivos->luxRecorridos = 3700;  // met by the first route's lowest sample
    const struct {
        double minimo, maximo, uniformidad, cubierto;
    } rutas[] = {
        {3700, 4000, 4000.0 / 3700, 100},
        {2800, 2800, 1.0, 0},
        {3000, 3400, 3400.0 / 3000, 0},
        {3900, 3900, 1.0, 100},
    };
    for (int n = 1; n <= 4; ++n) {
        const auto& r = rutas[n - 1];
        EXPECT_DOUBLE_EQ(LuxMinRecorrido(t, t, e.plano, n), r.minimo) << n;
        EXPECT_DOUBLE_EQ(LuxMaxRecorrido(t, t, e.plano, n), r.maximo) << n;
        EXPECT_DOUBLE_EQ(UniformidadRecorrido(t, t, e.plano, n), r.uniformidad) << n;
        EXPECT_DOUBLE_EQ(CubiertoRecorrido(t, t, e.plano, n), r.cubierto) << n;
    }
    EXPECT_DOUBLE_EQ(LuxMinRecorridos(t, t, e.plano), 2800);
    EXPECT_DOUBLE_EQ(UniformidadRecorridos(t, t, e.plano), 3400.0 / 3000);
    EXPECT_DOUBLE_EQ(CubiertoRecorridos(t, t, e.plano), 100.0 * (4 + 2) / (4 + 2 + 5 + 2));
}
