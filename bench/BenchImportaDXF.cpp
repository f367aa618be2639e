// Reading speed of plan templates: a generated 50 MB drawing (lines, arcs, circles and
// polylines on several layers) read by the bare reader and imported into a plan.
// Run with --benchmark_counters_tabular=true; the bytes_per_second column is the speed.
#include "common/Plano.h"
#include "dxf/OndixDXF.h"
#include "dxf/ParserDXF.h"

#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

class Generador {
public:
    void Par(int codigo, std::string_view valor)
    {
        char b[16];
        auto r = std::to_chars(b, b + sizeof b, codigo);
        s_.append(b, r.ptr);
        s_ += "\r\n";
        s_ += valor;
        s_ += "\r\n";
    }
    void Real(int codigo, double v)
    {
        char b[64];
        auto r = std::to_chars(b, b + sizeof b, v, std::chars_format::fixed, 6);
        Par(codigo, std::string_view(b, static_cast<size_t>(r.ptr - b)));
    }
    std::string& Texto() { return s_; }

private:
    std::string s_;
};

const char* const kCapas[] = {"MUROS", "PUERTAS", "VENTANAS", "MOBILIARIO", "COTAS", "VELMO", "PILARES", "OCULTA"};

std::string GeneraPlantilla(size_t bytes)
{
    Generador g;
    g.Texto().reserve(bytes + 4096);
    g.Par(0, "SECTION");
    g.Par(2, "TABLES");
    g.Par(0, "TABLE");
    g.Par(2, "LAYER");
    g.Par(70, "8");
    int color = 1;
    for (const char* c : kCapas) {
        g.Par(0, "LAYER");
        g.Par(2, c);
        g.Par(70, "0");
        g.Par(62, std::to_string(c[0] == 'O' ? -color : color));
        g.Par(6, "CONTINUOUS");
        ++color;
    }
    g.Par(0, "ENDTAB");
    g.Par(0, "ENDSEC");
    g.Par(0, "SECTION");
    g.Par(2, "ENTITIES");
    for (unsigned i = 0; g.Texto().size() < bytes; ++i) {
        const char* capa = kCapas[i % 8];
        const double x = (i % 1000) * 0.731, y = (i / 1000) * 0.517;
        switch (i % 4) {
        case 0:
            g.Par(0, "LINE");
            g.Par(8, capa);
            g.Real(10, x);
            g.Real(20, y);
            g.Real(30, 0);
            g.Real(11, x + 1.25);
            g.Real(21, y + 0.5);
            g.Real(31, 0);
            break;
        case 1:
            g.Par(0, "ARC");
            g.Par(8, capa);
            g.Real(10, x);
            g.Real(20, y);
            g.Real(30, 0);
            g.Real(40, 0.9);
            g.Real(50, 0);
            g.Real(51, 90);
            break;
        case 2:
            g.Par(0, "LWPOLYLINE");
            g.Par(8, capa);
            g.Par(90, "5");
            g.Par(70, "1");
            for (int k = 0; k < 5; ++k) {
                g.Real(10, x + k * 0.3);
                g.Real(20, y + (k % 2) * 0.2);
            }
            break;
        default:
            g.Par(0, "POLYLINE");
            g.Par(8, capa);
            g.Par(66, "1");
            g.Par(70, "0");
            for (int k = 0; k < 4; ++k) {
                g.Par(0, "VERTEX");
                g.Par(8, capa);
                g.Real(10, x + k * 0.4);
                g.Real(20, y - k * 0.1);
                g.Real(30, 0);
            }
            g.Par(0, "SEQEND");
            if (i % 40 == 3) {
                g.Par(0, "CIRCLE");
                g.Par(8, capa);
                g.Real(10, x);
                g.Real(20, y);
                g.Real(30, 0);
                g.Real(40, 0.15);
            }
            break;
        }
    }
    g.Par(0, "ENDSEC");
    g.Par(0, "EOF");
    return std::move(g.Texto());
}

// The 50 MB template, written once for every benchmark of the run.
const std::filesystem::path& Plantilla()
{
    static const std::filesystem::path ruta = [] {
        auto p = std::filesystem::temp_directory_path() / "velmo_bench_plantilla.dxf";
        const std::string bytes = GeneraPlantilla(50u * 1024 * 1024);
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
