// Cost of the illuminance calculation: the whole 100 m x 50 m hall with 60 luminaires on two
// heights (1 m step) by the fast way, and one luminaire-node evaluation by the plain way and
// by the fast way on a sample of its nodes. Prints the ratio of the two evaluation costs.
#include "calculation/Calculo.h"
#include "calculation/Evaluador.h"
#include "common/Plano.h"
#include "plataforma/base/Dialogos.h"
#include "projectdb/BaseProductos.h"

#include "GeneradorFotometria.h"
#include "support/NaveCalculo.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <random>

using namespace calculation;

namespace {

struct Sala {
    NaveCalculo nave;
    common::Plano plano;
    std::unique_ptr<Trama> t1 = CreaTrama(), t2 = CreaTrama();
    ContextoCalculo ctx;
    std::unique_ptr<Trazador> traz;

    Sala()
    {
        NaveCalculo::Llena(plano);
        t1->altura = 0;
        t2->altura = 1.0;
        ctx.plano = &plano;
        ctx.plano1 = t1.get();
        ctx.plano2 = t2.get();
        ctx.carpetas.datosFoto = nave.dir;
        traz = CreaTrazadorPlano(plano);
    }
    void Prepara(Trama& t)
    {
        InvalidaTrama(t);
        EligePasoTrama(t, ExtensionCalculo(plano));
        AjustaPasoTrama(t, 1.0);
        PreparaTramaPlano(ctx, t);
    }
};

Sala& LaSala()
{
    static Sala s;
    return s;
}

constexpr double kLuminarias = 60;

void PlanoCompletoRapido(benchmark::State& state)
{
    Sala& s = LaSala();
    s.ctx.rapido = true;
    s.ctx.hilos = static_cast<int>(state.range(0));  // 0: one per core
    double evaluaciones = 0;
    for (auto _ : state) {
        s.Prepara(*s.t1);
        s.Prepara(*s.t2);
        CalculaTramas(s.ctx, *s.t1, 1);
        CalculaTramas(s.ctx, *s.t2, 2);
        evaluaciones += 2.0 * s.t1->celdasConValor * kLuminarias;
    }
    state.counters["nodos"] = s.t1->columnas * s.t1->filas;
    // Seconds per luminaire-node evaluation over the whole plan, all cores.
    state.counters["s_por_evaluacion"] =
        benchmark::Counter(evaluaciones, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// One luminaire-node evaluation on sampled nodes, one thread.
void Evaluacion(benchmark::State& state, bool rapido)
{
    Sala& s = LaSala();
    const Evaluador ev(s.plano, *s.traz, s.ctx.carpetas, rapido);
    std::mt19937 azar(7);
    std::uniform_real_distribution<double> x(0.5, 99.5), y(0.5, 49.5);
    std::vector<std::pair<double, double>> muestra;
    for (int k = 0; k < 32; ++k)
        muestra.emplace_back(x(azar), y(azar));
    std::size_t k = 0;
    for (auto _ : state) {
        const auto& [px, py] = muestra[k++ % muestra.size()];
        benchmark::DoNotOptimize(ev.Suma(px, py, 0.0, nullptr));
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kLuminarias));
}

// Keeps the per-item times to print the ratio at the end.
class Informe : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            const auto it = r.counters.find("items_per_second");
            if (it != r.counters.end() && it->second.value > 0)
                nsPorElemento[r.benchmark_name()] = 1e9 / it->second.value;
        }
    }
    std::map<std::string, double> nsPorElemento;
};

} // namespace

BENCHMARK(PlanoCompletoRapido)->Arg(0)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Evaluacion, llana, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Evaluacion, rapida, true)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    Informe informe;
    benchmark::RunSpecifiedBenchmarks(&informe);
    const auto llana = informe.nsPorElemento.find("Evaluacion/llana");
    const auto rapida = informe.nsPorElemento.find("Evaluacion/rapida");
    if (llana != informe.nsPorElemento.end() && rapida != informe.nsPorElemento.end()) {
        std::printf("luminaire-node evaluation: plain %.1f ns, fast %.1f ns, ratio %.0f\n", llana->second,
                    rapida->second, llana->second / rapida->second);
    }
    benchmark::Shutdown();
    return 0;
}
