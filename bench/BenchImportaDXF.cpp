// Reading speed of plan templates: a generated 50 MB drawing (lines, arcs, circles and
// polylines on several layers) read by the bare reader and imported into a plan.
// Run with --benchmark_counters_tabular=true; the bytes_per_second column is the speed.
#include "common/Plano.h"
#include "dxf/OndixDXF.h"
#include "dxf/ParserDXF.h"

#include "support/GeneradorPlantilla.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

// The 50 MB template, written once for every benchmark of the run.
const std::filesystem::path& Plantilla()
{
    static const std::filesystem::path ruta = [] {
        auto p = std::filesystem::temp_directory_path() / "velmo_bench_plantilla.dxf";
        const std::string bytes = bench::GeneraPlantilla(50u * 1024 * 1024);
        std::FILE* f = std::fopen(p.c_str(), "wb");
        if (f) {
            std::fwrite(bytes.data(), 1, bytes.size(), f);
            std::fclose(f);
        }
        return p;
    }();
    return ruta;
}

class LectorMudo : public dxf::ParserDXF {
public:
    using ParserDXF::ParserDXF;
    long items = 0;
    int InicioHeader() override { return 0; }
    int FinHeader() override { return 0; }
    int InicioTables() override { return 0; }
    int FinTables() override { return 0; }
    int InicioTablaLayer(int) override { return 0; }
    int FinTablaLayer(int) override { return 0; }
    int Capa(const dxf::RegistroCapa&) override { return ++items, 0; }
    int InicioBlocks() override { return 0; }
    int FinBlocks() override { return 0; }
    int InicioEntities() override { return 0; }
    int FinEntities() override { return 0; }
    int Arco(const dxf::RegistroArco&) override { return ++items, 0; }
    int Circulo(const dxf::RegistroCirculo&) override { return ++items, 0; }
    int Linea(const dxf::RegistroLinea&) override { return ++items, 0; }
    int InicioLwPolyline() override { return 0; }
    int PuntoLwPolyline(const dxf::RegistroLwPolyline&) override { return ++items, 0; }
    int FinLwPolyline(const dxf::RegistroLwPolyline&, int) override { return ++items, 0; }
    int InicioPolilinea() override { return 0; }
    int Vertice(const dxf::RegistroVertice&) override { return ++items, 0; }
    int FinPolilinea(const dxf::RegistroPolilinea&, int) override { return ++items, 0; }
};

void BM_LeePlantilla(benchmark::State& state)
{
    const auto& ruta = Plantilla();
    const auto tam = static_cast<int64_t>(std::filesystem::file_size(ruta));
    for (auto _ : state) {
        LectorMudo lector(ruta);
        lector.Analiza();
        benchmark::DoNotOptimize(lector.items);
        if (lector.Estado() != 0)
            state.SkipWithError("the template did not read cleanly");
    }
    state.SetBytesProcessed(state.iterations() * tam);
}

void BM_ImportaPlantilla(benchmark::State& state)
{
    const auto& ruta = Plantilla();
    const auto tam = static_cast<int64_t>(std::filesystem::file_size(ruta));
    for (auto _ : state) {
        common::Plano plano;
        if (dxf::ImportaPlantillaDXF(ruta, &plano) != 0)
            state.SkipWithError("the template did not import cleanly");
        benchmark::DoNotOptimize(plano.elementos.PrimeroLista());
        state.PauseTiming();  // releasing the plan is not part of the import
        { common::Plano descartado = std::move(plano); }
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * tam);
}

} // namespace

BENCHMARK(BM_LeePlantilla)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ImportaPlantilla)->Unit(benchmark::kMillisecond)->MinTime(2.0);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove(Plantilla());
    return 0;
}
