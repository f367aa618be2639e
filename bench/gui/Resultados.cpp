// The results view of the 100 m x 50 m hall (60 luminaires, two heights, 1 m step), in-process
// and offscreen: from a click on Calcular to the results window painted in isolux mode, every
// default and objective level traced; a repaint with the curves already traced; a grid-mode
// paint. Targets: under 0.5 s to the painted isolux view, under 0.1 s per repaint.
#include "calculation/Calculo.h"
#include "calculation/ContextoActual.h"
#include "calculation/Visualizacion.h"
#include "calculation/windows/TFormPaletaResultados.h"
#include "calculation/windows/TFormVenResultados.h"
#include "common/ProyectoActual.h"
#include "common/Textos.h"
#include "planedit/TFormTrabajo.h"
#include "support/NaveCalculo.h"
#include "support/Pintados.h"

#include <benchmark/benchmark.h>

#include <QPushButton>
#include <QWidget>

#include <memory>

namespace {

using namespace calculation;

struct Resultados {
    NaveCalculo nave;
    std::unique_ptr<QWidget> panel;
    planedit::TFormTrabajo* trabajo = nullptr;
    TFormVenResultados* ventana = nullptr;
    TFormPaletaResultados* paleta = nullptr;

    Resultados()
    {
        common::RestableceTextos();
        common::ReiniciaPlanoActual();
        common::Plano* plano = common::ObtenPlanoActual();
        NaveCalculo::Llena(*plano);
        plano->registrado = 1;
        const std::string carpeta = nave.dir.string();
        InstalaCarpetaCatalogo([carpeta] { return carpeta; });
        CreaTramasPrograma();
        ContextoCalculo ctx = ContextoPlanoActual();
        PreparaCalculoPlano(ctx);
        panel = std::make_unique<QWidget>();
        panel->resize(1600, 1000);
        trabajo = new planedit::TFormTrabajo(panel.get());
        bench::MuestraExpuesta(*panel);
        trabajo->MuestraVenResultados();
        ventana = dynamic_cast<TFormVenResultados*>(trabajo->VenResultados());
        paleta = dynamic_cast<TFormPaletaResultados*>(trabajo->PaletaResultados());
        for (Trama* t : {TramaPlano1(), TramaPlano2()})
            AjustaPasoTrama(*t, 1.0);
    }
    void Pinta()
    {
        ventana->Repinta();
        ventana->grab();
    }
};

Resultados& Estado()
{
    // Never destroyed: its windows, exposed, cannot outlive the application that ends first.
    static Resultados* r = new Resultados;
    return *r;
}

void CalculoHastaIsoluxPintado(benchmark::State& state)
{
    Resultados& r = Estado();
    PonModoVisualizacion(ModoIsolux);
    const bench::CuentaPintados pintados(*r.ventana);
    for (auto _ : state) {
        state.PauseTiming();
        InvalidaTrama(*TramaPlano1());
        InvalidaTrama(*TramaPlano2());
        state.ResumeTiming();
        r.paleta->bitbtCalcular->click();
        r.Pinta();
    }
    bench::ExigePintados(state, pintados, state.iterations());
    if (!TramaValida(*TramaPlano1()))
        state.SkipWithError("the calculation did not end valid");
}

void RepintadoIsolux(benchmark::State& state)
{
    Resultados& r = Estado();
    PonModoVisualizacion(ModoIsolux);
    r.paleta->bitbtCalcular->click();
    r.Pinta();
    const bench::CuentaPintados pintados(*r.ventana);
    for (auto _ : state)
        r.Pinta();
    bench::ExigePintados(state, pintados, state.iterations());
}

void PintadoTramas(benchmark::State& state)
{
    Resultados& r = Estado();
    PonModoVisualizacion(ModoTramas);
    r.paleta->bitbtCalcular->click();
    const bench::CuentaPintados pintados(*r.ventana);
    for (auto _ : state)
        r.Pinta();
    bench::ExigePintados(state, pintados, state.iterations());
}

} // namespace

BENCHMARK(CalculoHastaIsoluxPintado)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(RepintadoIsolux)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(PintadoTramas)->Unit(benchmark::kMillisecond)->UseRealTime();
