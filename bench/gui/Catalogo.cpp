// The catalogue program's costs Velmo waits on: from its start to its published window
// (Velmo gives up after 7 s and drops the catalogue from its list), a whole-table refresh of
// a 300-row exchange file on the demo catalogue (Velmo waits inside its send), and a sheet
// asked for from Velmo with the catalogue closed (started, waited for until it answers)
// beside the same with it open, and the same for a project report's start of the catalogue
// followed by its first request. Target: each closed figure within 0.5 s of the open one.
#include "GeneradorCatalogo.h"
#include "support/CatalogoAbierto.h"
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
#include "mainwindow/link/ArranqueCatalogo.h"
#include "mainwindow/link/Catalogos.h"
#include "mainwindow/link/EstadoCatalogo.h"
#include "planedit/ServiciosProductos.h"
#include "plataforma/base/Carpetas.h"
#include "plataforma/base/Ini.h"
#include "plataforma/bus/Bus.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <thread>

namespace fs = std::filesystem;

namespace {

// The catalogue program beside the benchmark, started in a private settings folder and bus.
struct CatalogoPrivado {
    CarpetaTemporalTest dir;
    prueba::BusPrivado bus;
    VariableEntorno windir{"windir", dir.Ruta().c_str()};
    VariableEntorno temp{"TEMP", dir.Ruta().c_str()};
    VariableEntorno ejecucion{"XDG_RUNTIME_DIR", dir.Ruta().c_str()};
    const std::string programa = (fs::path(VELMO_BIN_DIR) / "vuvoriru").string();
};

void ArranqueHastaVentana(benchmark::State& state)
{
    CatalogoPrivado entorno;
    const CarpetaTemporalTest& dir = entorno.dir;
    const std::string& programa = entorno.programa;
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

// The demo catalogue beside the programs as Velmo's working catalogue, in a private settings
// folder and bus; `paso` runs once per iteration on a product of it, with the catalogue
// closed before each one or kept open (the benchmark's argument).
void ConCatalogoDeVelmo(benchmark::State& state, const std::function<void(const std::string& referencia)>& paso)
{
    const bool abierto = state.range(0) != 0;
    CatalogoPrivado entorno;
    const CarpetaTemporalTest& dir = entorno.dir;
    const std::string& programa = entorno.programa;
    // Velmo's exchange file, with the article whose sheet is asked for (before the catalogue
    // program announces itself: the demo's own announcement names this process).
    std::string referencia;
    {
        CatalogoAbierto demo(dir.Ruta());
        if (!demo.error.empty() || EscribeRefLumDemo(CatalogoAbierto::Db(), dir / "REFLUM.DBF", 1) != 1) {
            state.SkipWithError("no exchange file");
            return;
        }
        referencia = CatalogoAbierto::Db().Consulta("SELECT Referencia FROM Productos WHERE CodSerie < 10 ORDER BY CodProducto")
                         .Campo(0)
                         .ComoTexto();
    }
    plataforma::EscribeCadenaIni(plataforma::FicheroWinIni(), "ONDIX", "FICHEROEXPORT", (dir / "REFLUM.DBF").string());
    {
        // Its first start announces it in the settings.
        prueba::Proceso catalogo(programa, {"ONDIX"});
        bool visto = false;
        for (int i = 0; i < 1000 && !(visto = plataforma::BuscaVentana(enlace::kClaseCatalogo).has_value()); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (!visto) {
            state.SkipWithError("the catalogue published no window");
            return;
        }
        catalogo.Mata();
    }
    auto lista = mainwindow::ListaCatalogos();
    if (lista.Vacia()) {
        state.SkipWithError("the catalogue did not announce itself");
        return;
    }
    const mainwindow::CatalogoInstalado c = *lista.PrimeroLista();
    mainwindow::PonCatalogoActual(c.id, c.moneda, static_cast<short>(c.decimales), c.precios, c.descripcion, c.programa,
                                  c.dirDistLum);
    const auto Cierra = [&] {
        if (const auto v = plataforma::BuscaVentana(enlace::kClaseCatalogo))
            plataforma::EnviaMensaje(*v, enlace::ObtenMensajesCatalogo().cierraCatalogo, {}, {2000, true});
        for (int i = 0; i < 500 && plataforma::BuscaVentana(enlace::kClaseCatalogo); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    };
    if (abierto)
        mainwindow::AseguraCatalogo();
    for (auto _ : state) {
        paso(referencia);
        state.PauseTiming();
        if (!abierto)
            Cierra();
        state.ResumeTiming();
    }
    Cierra();
    mainwindow::LimpiaCatalogoActual();
}

// The sheet asked for as the placed product dialog does.
void FichaDesdeVelmo(benchmark::State& state)
{
    ConCatalogoDeVelmo(state, [](const std::string& referencia) { planedit::PideFicha(referencia); });
}
BENCHMARK(FichaDesdeVelmo)->Arg(0)->Arg(1)->ArgName("abierto")->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

// The catalogue's part of a project report: the report's start-up of the catalogue (the
// prologue before its list, budget and sheets), then its first request, a sheet.
void InformeDesdeVelmo(benchmark::State& state)
{
    ConCatalogoDeVelmo(state, [&state](const std::string& referencia) {
        if (mainwindow::PrologoArranqueCatalogo() != 0) {
            state.SkipWithError("the report could not start the catalogue");
            return;
        }
        planedit::PideFicha(referencia);
    });
}
BENCHMARK(InformeDesdeVelmo)->Arg(0)->Arg(1)->ArgName("abierto")->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

} // namespace
