// The budget of a 300-row exchange file exported as FIEBDC-3 by light points on the demo
// catalogue: the rows read and decoded, every element's lines from the product database,
// the file written and the scheme and photo of every article copied beside it.
#include "catalogue/documents/ExportacionProyecto.h"
#include "plataforma/base/Ini.h"
#include "support/CatalogoAbierto.h"
#include "support/RefLumDemo.h"

#include <benchmark/benchmark.h>

namespace {

void ExportacionPuntosLuz(benchmark::State& state)
{
    CarpetaTemporalTest dir;
    CatalogoAbierto catalogo(dir.Ruta());
    if (!catalogo.error.empty()) {
        state.SkipWithError(catalogo.error.c_str());
        return;
    }
    const int filas = EscribeRefLumDemo(CatalogoAbierto::Db(), dir / "REFLUM.DBF", 300);
    plataforma::EscribeCadenaIni(plataforma::FicheroWinIni(), "ONDIX", "FICHEROEXPORT", (dir / "REFLUM.DBF").string());
    const auto fichero = dir / "obra" / "Obra.bc3";
    for (auto _ : state) {
        // Each run writes and copies anew, as a first export does.
        state.PauseTiming();
        std::filesystem::remove_all(dir / "obra");
        std::filesystem::create_directories(dir / "obra");
        state.ResumeTiming();
        catalogue::ExportaPorPuntosLuz("PP=0FE=0NR=3PL=12.50PR=Obra", fichero.string());
    }
    state.counters["filas"] = filas;
    state.counters["ficheros"] = static_cast<double>(std::distance(
        std::filesystem::directory_iterator(dir / "obra"), std::filesystem::directory_iterator()));
    if (filas != 300 || !std::filesystem::exists(fichero))
        state.SkipWithError("the exchange file or the export was not written");
}
BENCHMARK(ExportacionPuntosLuz)->Unit(benchmark::kMillisecond);

} // namespace
