// Velmo's start-up, from the process start to the main window shown: the program runs
// offscreen in a prepared environment (projects folder set, one catalogue installed, so
// no box appears), each run in a temporary folder of its own; the clock stops when the
// hidden message window, made right after the main window is shown, appears on the bus.
// The process is then killed. Target: under 300 ms.
#include "core/CarpetaTemporalTest.h"
#include "core/ParBus.h"
#include "plataforma/base/Ini.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sys/stat.h>
#include <thread>

namespace {

namespace fs = std::filesystem;

// Points the environment of this process, and so of the program it starts, at `raiz`.
void PreparaEntorno(const CarpetaTemporalTest& raiz)
{
    for (const char* c : {"tmp", "win", "todos", "proys", "run", "bus", "catalogo"})
        fs::create_directories(raiz / c);
    fs::permissions(raiz / "run", fs::perms::owner_all, fs::perm_options::replace);
    setenv("TEMP", (raiz / "tmp").c_str(), 1);
    setenv("windir", (raiz / "win").c_str(), 1);
    setenv("ALLUSERSPROFILE", (raiz / "todos").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (raiz / "run").c_str(), 1);
    setenv("VELMO_BUS_DIR", (raiz / "bus").c_str(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);

    const fs::path programa = raiz / "catalogo/catalogo.sh";
    std::ofstream(programa) << "#!/bin/sh\nexit 0\n";
    chmod(programa.c_str(), 0755);
    const fs::path ini = raiz / "win/win.ini";
    plataforma::EscribeCadenaIni(ini, "ONDIX", "DIRPROYECTOS", (raiz / "proys").string());
    plataforma::EscribeCadenaIni(ini, "ONDIX", "CATALOGOS", "EUR_BENCH_070101");
    plataforma::EscribeCadenaIni(ini, "ONDIX_EUR_BENCH_070101", "PROGCATALOGO", programa.string());
    plataforma::EscribeCadenaIni(ini, "ONDIX_EUR_BENCH_070101", "DESCRIPCION", "Catálogo");
    plataforma::EscribeCadenaIni(ini, "ONDIX_EUR_BENCH_070101", "MONEDA", "EUR");
}

void BM_ArranqueHastaVentanaPrincipal(benchmark::State& state)
{
    const std::string velmo = (fs::path(VELMO_BIN_DIR) / "velmo").string();
    for (auto _ : state) {
        state.PauseTiming();
        // The previous run's TEMP is gone: the new folder is made in the system's.
        unsetenv("TEMP");
        auto raiz = std::make_unique<CarpetaTemporalTest>();
        PreparaEntorno(*raiz);
        state.ResumeTiming();

        ::prueba::Proceso proceso(velmo, {});
        const auto inicio = std::chrono::steady_clock::now();
        bool visto = false;
        while (!visto && std::chrono::steady_clock::now() - inicio < std::chrono::seconds(20)) {
            visto = plataforma::BuscaVentana("VentanaOndix", "VentanaMensajes").has_value();
            if (!visto)
                std::this_thread::sleep_for(std::chrono::microseconds(200));
        }

        state.PauseTiming();
        proceso.Mata();
        if (!visto)
            state.SkipWithError("Velmo did not reach its main window");
        raiz.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ArranqueHastaVentanaPrincipal)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace
