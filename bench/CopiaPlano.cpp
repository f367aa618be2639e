// The bytes of the temporary copy of a plan of 35,000 walls of ten points each (10 MB, as
// the walls of a whole building's drawing): what an edit makes on the interface's thread
// before the background writer takes the copy.
#include "common/FicheroBloques.h"
#include "common/FicherosProyecto.h"
#include "common/Plano.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

common::Plano PlanoDeMuros(int muros, int puntos)
{
    common::Plano plano;
    for (int i = 0; i < muros; ++i) {
        auto e = std::make_unique<common::ElementoPlano>();
        e->tipo = common::ElementoMuro;
        for (int k = 0; k < puntos; ++k)
            e->puntos.InsertaFinalLista(std::make_unique<common::PuntoElemento>(common::PuntoElemento{i * 0.1, k * 0.3}));
        e->numPuntos = static_cast<int16_t>(puntos);
        plano.elementos.InsertaFinalLista(std::move(e));
    }
    return plano;
}

// Built in a writer kept from one copy to the next, as an edit builds it, or in a new one
// whose memory is mapped afresh.
void BM_BytesCopiaPlano(benchmark::State& state, bool mismoEscritor)
{
    const common::Plano plano = PlanoDeMuros(35000, 10);
    common::FormEscritura guardado;
    size_t bytes = 0;
    for (auto _ : state) {
        common::FormEscritura nuevo;
        common::FormEscritura& f = mismoEscritor ? guardado : nuevo;
        if (!common::FormaFicheroPlano(f, plano))
            state.SkipWithError("the plan could not be formed");
        bytes = f.Bytes().size();
    }
    state.counters["MB"] = static_cast<double>(bytes) / 1e6;
}
BENCHMARK_CAPTURE(BM_BytesCopiaPlano, mismo_escritor, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BytesCopiaPlano, escritor_nuevo, false)->Unit(benchmark::kMillisecond);

} // namespace
BENCHMARK_MAIN();
