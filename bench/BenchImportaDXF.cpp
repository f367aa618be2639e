// Reading speed of plan templates: a generated 50 MB drawing (lines, arcs, circles and
// polylines on several layers) read by the bare reader and imported into a plan, and a
// drawing of 100,000 layers and 200,000 lines imported. When dxflib is installed, it reads
// the same 50 MB drawing in the same run, as the yardstick the import is held to (target:
// the import at least ten times its speed).
// Run with --benchmark_counters_tabular=true; the bytes_per_second column is the speed.
#include "common/Plano.h"
#include "dxf/OndixDXF.h"
#include "dxf/ParserDXF.h"

#include "support/GeneradorPlantilla.h"

#include <benchmark/benchmark.h>

#ifdef VELMO_BENCH_DXFLIB
#include <dl_creationadapter.h>
#include <dl_dxf.h>
#endif

#include <cstdio>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace {

constexpr const char* kPlantilla = "velmo_bench_plantilla.dxf";
constexpr const char* kMuchasCapas = "velmo_bench_muchas_capas.dxf";

// Named after the run, so that runs side by side do not remove each other's drawings.
std::filesystem::path Ruta(const char* nombre)
{
    return std::filesystem::temp_directory_path() / (std::to_string(getpid()) + "_" + nombre);
}

std::filesystem::path Escribe(const char* nombre, const std::string& bytes)
{
    auto p = Ruta(nombre);
    std::FILE* f = std::fopen(p.c_str(), "wb");
    if (f) {
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    return p;
}

// The drawings, written once for every benchmark of the run.
const std::filesystem::path& Plantilla()
{
    static const std::filesystem::path ruta = Escribe(kPlantilla, bench::GeneraPlantilla(50u * 1024 * 1024));
    return ruta;
}

const std::filesystem::path& PlantillaMuchasCapas()
{
    static const std::filesystem::path ruta =
        Escribe(kMuchasCapas, bench::GeneraPlantillaMuchasCapas(100000, 200000));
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

void Importa(benchmark::State& state, const std::filesystem::path& ruta)
{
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

void BM_ImportaPlantilla(benchmark::State& state)
{
    Importa(state, Plantilla());
}

void BM_ImportaMuchasCapas(benchmark::State& state)
{
    Importa(state, PlantillaMuchasCapas());
}

#ifdef VELMO_BENCH_DXFLIB
// dxflib reading the drawing into an adapter that only counts what it is given.
class CuentaDxflib : public DL_CreationAdapter {
public:
    long items = 0;
    void addLayer(const DL_LayerData&) override { ++items; }
    void addLine(const DL_LineData&) override { ++items; }
    void addArc(const DL_ArcData&) override { ++items; }
    void addCircle(const DL_CircleData&) override { ++items; }
    void addPolyline(const DL_PolylineData&) override { ++items; }
    void addVertex(const DL_VertexData&) override { ++items; }
};

void BM_LeePlantillaDxflib(benchmark::State& state)
{
    const auto& ruta = Plantilla();
    const auto tam = static_cast<int64_t>(std::filesystem::file_size(ruta));
    for (auto _ : state) {
        CuentaDxflib cuenta;
        DL_Dxf dxf;
        if (!dxf.in(ruta.string(), &cuenta) || cuenta.items == 0)
            state.SkipWithError("dxflib did not read the template");
        benchmark::DoNotOptimize(cuenta.items);
    }
    state.SetBytesProcessed(state.iterations() * tam);
}
BENCHMARK(BM_LeePlantillaDxflib)->Unit(benchmark::kMillisecond)->MinTime(2.0);
#endif

} // namespace

BENCHMARK(BM_LeePlantilla)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ImportaPlantilla)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ImportaMuchasCapas)->Unit(benchmark::kMillisecond)->MinTime(2.0);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Only the drawings this run wrote are there.
    for (const char* nombre : {kPlantilla, kMuchasCapas})
        std::filesystem::remove(Ruta(nombre));
    return 0;
}
