// The catalogue program's two costs Velmo waits on: from its start to its published window
// (Velmo gives up after 7 s and drops the catalogue from its list), and a whole-table
// refresh of a 300-row exchange file on the demo catalogue (Velmo waits inside its send).
#include "GeneradorCatalogo.h"
#include "support/RefLumDemo.h"
#include "catalogue/core/ConfiguracionCatalogo.h"
#include "catalogue/core/Pais.h"
#include "catalogue/core/ProductosMDB.h"
#include "catalogue/core/Programa.h"
#include "catalogue/core/Refresco.h"
#include "core/CarpetaTemporalTest.h"
#include "core/ParBus.h"
#include "enlace/MensajesCatalogo.h"
#include "enlace/VentanasCatalogo.h"
#include "plataforma/base/Carpetas.h"
#include "plataforma/base/Ini.h"
#include "plataforma/bus/Bus.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

namespace fs = std::filesystem;

namespace {

void ArranqueHastaVentana(benchmark::State& state)
{
    CarpetaTemporalTest dir;
    prueba::BusPrivado bus;
    VariableEntorno windir("windir", dir.Ruta().c_str());
    VariableEntorno temp("TEMP", dir.Ruta().c_str());
    VariableEntorno ejecucion("XDG_RUNTIME_DIR", dir.Ruta().c_str());
    const std::string programa = (fs::path(VELMO_BIN_DIR) / "vuvoriru").string();
    for (auto _ : state) {
        const auto inicio = std::chrono::steady_clock::now();
        prueba::Proceso catalogo(programa, {"ONDIX"});
        std::optional<plataforma::VentanaBus> v;
        while (!(v = plataforma::BuscaVentana(enlace::kClaseCatalogo)) &&
               std::chrono::steady_clock::now() - inicio < std::chrono::seconds(10))
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count());
        if (!v) {
            state.SkipWithError("the catalogue published no window");
            break;
        }
        plataforma::EnviaMensaje(*v, enlace::ObtenMensajesCatalogo().cierraCatalogo);
        catalogo.Mata();
    }
}
BENCHMARK(ArranqueHastaVentana)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void RefrescoTablaEntera(benchmark::State& state)
{
    CarpetaTemporalTest dir;
    prueba::BusPrivado bus;
    VariableEntorno windir("windir", dir.Ruta().c_str());
    if (!catalogo::GeneraCatalogo(dir / "prog", catalogo::MercadoPorDefecto())) {
        state.SkipWithError("no demo catalogue");
        return;
    }
    plataforma::FijaCarpetaPrograma(dir / "prog");
    catalogue::FijaFuentePais([] { return std::optional<std::string>("34"); });
    auto& modulo = catalogue::ProductosMDB();
    if (!modulo.DataModuleCreate()) {
        state.SkipWithError("the data module did not start");
        return;
    }
    // 300 rows of articles, every third with a sign accessory.
    const int filas = EscribeRefLumDemo(modulo.dbProductos(), dir / "REFLUM.DBF", 300);
    if (filas == 0) {
        state.SkipWithError("no exchange file");
        return;
    }
    plataforma::EscribeCadenaIni(plataforma::FicheroWinIni(), "ONDIX", "FICHEROEXPORT", (dir / "REFLUM.DBF").string());
    state.counters["filas"] = filas;
    for (auto _ : state)
        catalogue::ActualizaRefLum(std::nullopt);
    modulo.DataModuleDestroy();
    catalogue::FijaFuentePais({});
    plataforma::FijaCarpetaPrograma({});
}
BENCHMARK(RefrescoTablaEntera)->Unit(benchmark::kMillisecond);

} // namespace
