// Open and Save of a 20-plan project through the main window's commands, in-process and
// offscreen, with scripted dialogs: Open picks the project in the project list, Save
// writes the work folder and copies it back into the project's folder. The first open of
// a 200-plan project (no database in its folder yet, so every placed product is written)
// is timed on its own.
// Targets: Open under 1 s, Save under 0.5 s, first open of 200 plans under 0.5 s.
#include "mainwindow/TFormLstProys.h"
#include "mainwindow/TFormPrincipal.h"

#include "common/EspacioTrabajo.h"
#include "common/ProyectoActual.h"
#include "core/CarpetaTemporalTest.h"
#include "core/DialogosGuion.h"
#include "plataforma/base/Carpetas.h"
#include "projectdb/AperturaProyecto.h"
#include "projectdb/ListasDbf.h"
#include "projectdb/ModuloDatos.h"
#include "proyecto/CarpetasProyecto.h"
#include "support/ProgramaBench.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

namespace fs = std::filesystem;

// A program folder, a temporary folder and a projects folder holding one project of
// `numPlanos` plans of 30 placed products each. The main window is up over a new project.
class Entorno {
public:
    explicit Entorno(int numPlanos = 20)
    {
        projectdb::AbreProyecto(std::nullopt);
        std::vector<::prueba::PlanoEnDisco> planos;
        for (int i = 1; i <= numPlanos; ++i) {
            std::string n = std::to_string(i);
            n.insert(0, 3 - n.size(), '0');
            planos.push_back({"PLN0000" + n, "Planta " + n, 30});
        }
        carpeta = ::prueba::EscribeCarpetaProyecto(common::ObtenDirProyectos(), "Proyecto", planos);
        ventana = std::make_unique<mainwindow::TFormPrincipal>();
    }

    // Open through the project list, whose only line is the project.
    void Abre()
    {
        AceptaLista();
        ventana->AbrirProClick();
    }
    // Accepts the project list as soon as it runs.
    static void AceptaLista()
    {
        QTimer::singleShot(0, [] {
            if (auto* d = dynamic_cast<mainwindow::TFormLstProys*>(QApplication::activeModalWidget()))
                d->bitbtAceptar->click();
            else
                AceptaLista();
        });
    }

    ProgramaBench programa;
    std::filesystem::path carpeta;
    std::unique_ptr<mainwindow::TFormPrincipal> ventana;
};

void BM_AbrirProyecto20Planos(benchmark::State& state)
{
    Entorno e;
    for (auto _ : state) {
        e.Abre();
        if (common::ObtenProyectoActual()->numPlanos != 20)
            state.SkipWithError("the project did not open");
    }
}
BENCHMARK(BM_AbrirProyecto20Planos)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_PrimeraAperturaProyecto200Planos(benchmark::State& state)
{
    Entorno e(200);
    for (auto _ : state) {
        state.PauseTiming();
        std::error_code ec;
        fs::remove(e.carpeta / projectdb::kNombreMdbProyecto, ec);
        state.ResumeTiming();
        e.Abre();
        if (common::ObtenProyectoActual()->numPlanos != 200
            || projectdb::ModuloDatos()->Bd().Escalar("SELECT count(*) FROM PRODUCTOSUTILIZADOS").ComoEntero() != 6000) {
            state.SkipWithError("the project did not open with its placed products");
            break;
        }
    }
}
BENCHMARK(BM_PrimeraAperturaProyecto200Planos)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_GuardarProyecto20Planos(benchmark::State& state)
{
    Entorno e;
    e.Abre();
    for (auto _ : state) {
        common::ObtenProyectoActual()->modificado = 1;
        common::ObtenPlanoActual()->modificado = 1;
        e.ventana->GuardarProClick();
        if (common::ObtenProyectoActual()->modificado != 0)
            state.SkipWithError("the project was not saved");
    }
}
BENCHMARK(BM_GuardarProyecto20Planos)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace
