// A saved project whose plan holds the walls of a whole building's drawing (the 50 MB
// drawing of the import benchmark, its "VELMO" layer imported once: 34,996 walls; or five
// times, as repeated imports add up) opened again through the main window: from Aceptar in
// the project list to the project on screen, then from the click on the plans tab to the
// plan's picture on screen. Both waits are timed as the user has them, offscreen, with the
// event loop run until nothing more is painted.
// Targets on a release build: the one-import plan under 0.5 s from Aceptar to the plan's
// picture, the five-import plan under 2 s.
#include "mainwindow/TFormLstProys.h"
#include "mainwindow/TFormPrincipal.h"

#include "common/Geometria.h"
#include "common/Plano.h"
#include "common/ProyectoActual.h"
#include "planedit/base/TFormVenEdicion.h"
#include "projectdb/AperturaProyecto.h"
#include "support/GeneradorPlantilla.h"
#include "support/Pintados.h"
#include "support/ProgramaBench.h"
#include "support/ProyectoMuros.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>

namespace {

namespace fs = std::filesystem;
using Reloj = std::chrono::steady_clock;

double Segundos(Reloj::duration d)
{
    return std::chrono::duration<double>(d).count();
}

// The drawing, written once for the whole run.
const fs::path kDibujo = [] {
    const fs::path p = fs::temp_directory_path() / "velmo_bench_muros.dxf";
    std::ofstream(p, std::ios::binary) << bench::GeneraPlantilla(50u * 1024 * 1024);
    return p;
}();

// Paints of every plan window, whichever is shown.
class PintadosPlanos : public QObject {
public:
    PintadosPlanos() { qApp->installEventFilter(this); }
    ~PintadosPlanos() override { qApp->removeEventFilter(this); }
    int64_t Pintados() const { return pintados_; }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if (evento->type() == QEvent::Paint && dynamic_cast<planedit::TFormVenEdicion*>(objeto))
            ++pintados_;
        return false;
    }

private:
    int64_t pintados_ = 0;
};

// Runs the event loop until three passes bring no paint of the main window or a plan window
// (and, with `antes`, a plan window has painted since then).
void HastaQuieto(const bench::CuentaPintados& principal, const PintadosPlanos& planos, int64_t antes = -1)
{
    const Reloj::time_point limite = Reloj::now() + std::chrono::seconds(30);
    for (int quietas = 0; quietas < 3 && Reloj::now() < limite;) {
        const int64_t n = principal.Pintados() + planos.Pintados();
        QCoreApplication::processEvents();
        const bool pintado = antes < 0 || planos.Pintados() > antes;
        quietas = principal.Pintados() + planos.Pintados() == n && pintado ? quietas + 1 : 0;
    }
}

class Entorno {
public:
    explicit Entorno(int importaciones)
    {
        projectdb::AbreProyecto(std::nullopt);
        const bench::ProyectoMuros p =
            bench::EscribeProyectoMuros(common::ObtenDirProyectos() / "Edificio", kDibujo, importaciones);
        carpeta = p.carpeta;
        muros = p.muros;
        bytes = static_cast<double>(p.bytes);

        ventana = std::make_unique<mainwindow::TFormPrincipal>();
        ventana->resize(1280, 1000);
        pintados = std::make_unique<bench::CuentaPintados>(*ventana);
        bench::MuestraExpuesta(*ventana);
        // The first open builds the project database; the save leaves it in the folder,
        // as the user's project has it.
        Abre();
        MuestraPlano();
        common::ObtenProyectoActual()->modificado = 1;
        ventana->GuardarProClick();
        ventana->MuestraPestanaProyecto();
        HastaQuieto(*pintados, planos);
    }

    // Open through the project list, whose only line is the project; the moment Aceptar is
    // pressed.
    Reloj::time_point Abre()
    {
        Reloj::time_point aceptar;
        AceptaLista(aceptar);
        ventana->AbrirProClick();
        return aceptar;
    }
    void MuestraPlano() { ventana->ActivaPestanaPlanos(); }
    // Nothing to save: the next open asks nothing.
    void Olvida()
    {
        common::ObtenProyectoActual()->modificado = 0;
        common::ObtenPlanoActual()->modificado = 0;
    }

    ProgramaBench programa;
    fs::path carpeta;
    int muros = 0;
    double bytes = 0;
    std::unique_ptr<mainwindow::TFormPrincipal> ventana;
    std::unique_ptr<bench::CuentaPintados> pintados;
    PintadosPlanos planos;

private:
    static void AceptaLista(Reloj::time_point& aceptar)
    {
        QTimer::singleShot(0, [&aceptar] {
            if (auto* d = dynamic_cast<mainwindow::TFormLstProys*>(QApplication::activeModalWidget())) {
                aceptar = Reloj::now();
                d->bitbtAceptar->click();
            } else {
                AceptaLista(aceptar);
            }
        });
    }
};

void BM_AbrePlanoMuros(benchmark::State& state)
{
    Entorno e(static_cast<int>(state.range(0)));
    double proyecto = 0, plano = 0;
    for (auto _ : state) {
        e.Olvida();
        const Reloj::time_point aceptar = e.Abre();
        HastaQuieto(*e.pintados, e.planos);
        const Reloj::time_point abierto = Reloj::now();
        const int64_t antes = e.planos.Pintados();
        e.MuestraPlano();
        HastaQuieto(*e.pintados, e.planos, antes);
        const Reloj::time_point visto = Reloj::now();
        proyecto += Segundos(abierto - aceptar);
        plano += Segundos(visto - abierto);
        state.SetIterationTime(Segundos(abierto - aceptar) + Segundos(visto - abierto));
        if (common::NumElementosTipo(&common::ObtenPlanoActual()->elementos, common::ElementoMuro) != e.muros
            || e.planos.Pintados() == antes) {
            state.SkipWithError("the plan did not come back with its walls on screen");
            break;
        }
        e.ventana->MuestraPestanaProyecto();
        HastaQuieto(*e.pintados, e.planos);
    }
    const double n = static_cast<double>(std::max<int64_t>(state.iterations(), 1));
    state.counters["proyecto_s"] = proyecto / n;
    state.counters["pestana_plano_s"] = plano / n;
    state.counters["muros"] = e.muros;
    state.counters["MB"] = e.bytes / 1e6;
    bench::ExigePintados(state, *e.pintados, 1);
}
BENCHMARK(BM_AbrePlanoMuros)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();

} // namespace
