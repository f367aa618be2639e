// The project report of a 10-plan project (30 m x 20 m plans with 12 luminaires, 2 beacons, a
// strip, 3 routes and 6 safety points at a 0.5 m step; five plans at two measuring heights)
// printed to a PDF and written as an RTF document through the main window's actions,
// in-process and offscreen with scripted dialogs: every plan is opened, calculated and drawn
// into its sections. Each report's time and, as a counter, the share of it that opening and
// calculating the plans alone takes. Target: under 1 s each on a release build.
#include "mainwindow/TFormPrincipal.h"

#include "calculation/Trama.h"
#include "calculation/windows/TFormPaletaResultados.h"
#include "common/ProyectoActual.h"
#include "common/Textos.h"
#include "planedit/TFormTrabajo.h"
#include "planedit/base/Seleccion.h"
#include "plataforma/base/Numeros.h"
#include "proyecto/ObraInforme.h"
#include "reports/informe/OpcionesInforme.h"
#include "support/OpcionesInformeBench.h"
#include "support/Pintados.h"
#include "support/ProgramaBench.h"
#include "support/ServiciosCalculoBench.h"

#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>

#include <chrono>
#include <filesystem>
#include <memory>

namespace {

namespace fs = std::filesystem;
using P = reports::OpcionesInforme;
using Reloj = std::chrono::steady_clock;

std::string Fichero(int plano)
{
    return plataforma::FormatoC("PLN%06d", plano);
}

double Ms(Reloj::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

class Entorno {
public:
    Entorno()
    {
        common::RestableceTextos();

        std::vector<::prueba::PlanoObra> planos;
        for (int i = 1; i <= 10; ++i)
            planos.push_back({Fichero(i), plataforma::FormatoC("Planta %02d", i), 30.0, 20.0, 12, 2, 3, 6,
                              i % 2 ? 1.0 : -1.0, 0.5});
        ::prueba::EscribeObraInforme(common::ObtenDirProyectos(), "Diez", "Diez plantas", planos, raiz / "fot");
        projectdb::AbreProyecto("Diez");
        for (int i = 1; i <= 10; ++i)
            ::prueba::AnadeTramoObra(i, 30.0, 20.0);
        projectdb::CargaPlano(Fichero(1));
        ventana = std::make_unique<mainwindow::TFormPrincipal>();
        ventana->resize(1600, 1000);
        ventana->CargaPestanaProyecto();
        pintados = std::make_unique<bench::CuentaPintados>(*ventana);
        bench::MuestraExpuesta(*ventana);
        reports::OpcionesInforme o;
        for (size_t w : {P::Cabecera, P::NotaAdicional, P::ListadoPlanos, P::DisenoAlumbrado, P::SituacionProductos,
                         P::PresupuestoPlano, P::Antipanico, P::PlanoTramas, P::Isolux, P::ResultadoVolumetrico,
                         P::Evacuacion, P::Recorrido, P::PuntosSeguridad, P::PresupuestoProyecto})
            o.palabra[w] = 1;
        reports::OpcionesInforme::Graba(o);
        calculo = MideCalculo();
    }

    // Opening and calculating the ten plans as the report does, without drawing them.
    double MideCalculo()
    {
        auto* paleta = dynamic_cast<calculation::TFormPaletaResultados*>(ventana->Trabajo()->PaletaResultados());
        double mejor = 1e9;
        for (int vez = 0; vez < 3; ++vez) {
            const auto inicio = Reloj::now();
            for (int i = 1; i <= 10; ++i) {
                projectdb::CargaPlano(Fichero(i));
                ventana->Trabajo()->MuestraVenResultados();
                paleta->Calcula();
            }
            mejor = std::min(mejor, Ms(Reloj::now() - inicio));
        }
        projectdb::CargaPlano(Fichero(1));
        ventana->Trabajo()->MuestraVenRecintos();
        return mejor;
    }

    void Ejecuta(const char* accion, benchmark::State& state)
    {
        AceptaOpcionesInforme();
        // No working catalogue: the products count as another catalogue's; the report goes on.
        dialogos->Responde(plataforma::IDNO);
        const auto inicio = Reloj::now();
        ventana->findChild<QAction*>(accion)->trigger();
        informeMs += Ms(Reloj::now() - inicio);
        ++veces;
        state.counters["calculo_%"] = 100.0 * calculo * veces / informeMs;
    }

    ProgramaBench programa;
    const fs::path& raiz = programa.raiz.Ruta();
    DialogosGuion* dialogos = programa.dialogos;
    ServiciosCalculoBench servicios{raiz / "fot"};
    // The window goes before the services it uses.
    std::unique_ptr<mainwindow::TFormPrincipal> ventana;
    // The reports run under a main window on show, as in the program.
    std::unique_ptr<bench::CuentaPintados> pintados;
    double calculo = 0.0;
    double informeMs = 0.0;
    int veces = 0;
};

void BM_InformeImpreso10Planos(benchmark::State& state)
{
    Entorno e;
    for (auto _ : state) {
        plataforma::PreparacionImpresora pdf;
        pdf.fichero = e.raiz / "diez.pdf";
        e.dialogos->EligeImpresora(pdf);
        e.Ejecuta("ActImprProy", state);
        std::error_code ec;
        if (fs::file_size(e.raiz / "diez.pdf", ec) < 10000)
            state.SkipWithError("no report was printed");
    }
    bench::ExigePintados(state, *e.pintados, 1);
}
BENCHMARK(BM_InformeImpreso10Planos)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void BM_InformeRTF10Planos(benchmark::State& state)
{
    Entorno e;
    for (auto _ : state) {
        e.dialogos->EligeFichero(e.raiz / "diez.rtf");
        e.Ejecuta("ActExportInformeProyRTF", state);
        std::error_code ec;
        if (fs::file_size(e.raiz / "diez.rtf", ec) < 10000)
            state.SkipWithError("no document was written");
    }
    bench::ExigePintados(state, *e.pintados, 1);
}
BENCHMARK(BM_InformeRTF10Planos)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

} // namespace
