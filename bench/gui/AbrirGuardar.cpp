// Open and Save of a 20-plan project through the main window's commands, in-process and
// offscreen, with scripted dialogs: Open picks the project in the project list, Save
// writes the work folder and copies it back into the project's folder.
// Targets: Open under 1 s, Save under 0.5 s.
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

// A program folder, a temporary folder and a projects folder holding "Veinte": 20
// plans of 30 placed products each. The main window is up over a new project.
class Entorno {
public:
    Entorno()
    {
        projectdb::AbreProyecto(std::nullopt);
        std::vector<::prueba::PlanoEnDisco> planos;
        for (int i = 1; i <= 20; ++i) {
            const std::string n = (i < 10 ? "0" : "") + std::to_string(i);
            planos.push_back({"PLN0000" + n, "Planta " + n, 30});
        }
        ::prueba::EscribeCarpetaProyecto(common::ObtenDirProyectos(), "Veinte", planos);
        ventana = std::make_unique<mainwindow::TFormPrincipal>();
    }

    // Open through the project list, whose first line is "Veinte".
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
