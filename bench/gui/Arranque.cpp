// Velmo's start-up, from the process start to its main window's picture on screen: the
// program runs on the X display of the run (Xvfb) in a prepared environment (projects
// folder set, one catalogue installed, so no box appears), each run in a temporary folder
// of its own; the clock stops when the screen, read about every millisecond, first shows
// something new, the main window's first paint. Counted beside it: when the screen last
// changed before staying still for 300 ms, and how often it changed. The process is then
// killed. Target: under 300 ms.
#include "core/CarpetaTemporalTest.h"
#include "core/ParBus.h"
#include "plataforma/base/Ini.h"
#include "support/PantallaX.h"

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
    setenv("QT_QPA_PLATFORM", "xcb", 1);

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
    using Reloj = std::chrono::steady_clock;
    const auto ms = [](Reloj::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
    Display* x = XOpenDisplay(nullptr);
    if (!x || !XShmQueryExtension(x)) {
        state.SkipWithError("no X display with shared memory: run it under Xvfb");
        return;
    }
    const std::string velmo = (fs::path(VELMO_BIN_DIR) / "velmo").string();
    double ultimo = 0, cambios = 0;
    for (auto _ : state) {
        // The previous run's TEMP is gone: the new folder is made in the system's.
        unsetenv("TEMP");
        auto raiz = std::make_unique<CarpetaTemporalTest>();
        PreparaEntorno(*raiz);
        bench::PantallaX pantalla(x);
        pantalla.Cambia();

        const Reloj::time_point inicio = Reloj::now();
        ::prueba::Proceso proceso(velmo, {});
        Reloj::time_point primero{}, ultimoCambio{};
        int vistos = 0;
        for (Reloj::time_point ahora = inicio; ms(ahora - inicio) < 20000; ahora = Reloj::now()) {
            if (pantalla.Cambia()) {
                if (vistos++ == 0)
                    primero = ahora;
                ultimoCambio = ahora;
            } else if (vistos > 0 && ms(ahora - ultimoCambio) > 300) {
                break;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        proceso.Mata();
        if (vistos == 0) {
            state.SkipWithError("Velmo showed nothing on screen");
            break;
        }
        state.SetIterationTime(ms(primero - inicio) / 1000.0);
        ultimo += ms(ultimoCambio - inicio);
        cambios += vistos;
        raiz.reset();
        // The screen as it was before the next start.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    XCloseDisplay(x);
    state.counters["quieto_ms"] = benchmark::Counter(ultimo, benchmark::Counter::kAvgIterations);
    state.counters["cambios"] = benchmark::Counter(cambios, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ArranqueHastaVentanaPrincipal)->Unit(benchmark::kMillisecond)->Iterations(10)->UseManualTime();

} // namespace
