// A whole-building template, the 50 MB drawing of the import benchmark, in the plan of a
// one-plan project (30 m x 20 m, 12 luminaires): the import command (read, convert, layers,
// extent), the resident memory with the template loaded, the plan window's full repaint and
// a repaint after a zoom, and the plan report printed to a PDF and written as RTF with the
// template shown. Targets on a release build: import under 0.6 s, each paint under 0.3 s,
// memory under 150 MB, each report under 2 s. Run the memory benchmark alone
// (--benchmark_filter=Memoria) so that no earlier benchmark's heap counts.
#include "mainwindow/TFormPrincipal.h"

#include "common/Plano.h"
#include "common/ProyectoActual.h"
#include "common/Textos.h"
#include "planedit/TFormTrabajo.h"
#include "planedit/base/Seleccion.h"
#include "planedit/base/TFormVenEdicion.h"
#include "proyecto/ObraInforme.h"
#include "reports/informe/OpcionesInforme.h"
#include "support/GeneradorPlantilla.h"
#include "support/OpcionesInformeBench.h"
#include "support/Pintados.h"
#include "support/ProgramaBench.h"
#include "support/ServiciosCalculoBench.h"

#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <vector>
#include <string>

namespace {

namespace fs = std::filesystem;
using P = reports::OpcionesInforme;

// Resident and peak memory of the process, MB.
double MemoriaMB(const char* campo)
{
    std::ifstream f("/proc/self/status");
    std::string linea;
    while (std::getline(f, linea))
        if (linea.rfind(campo, 0) == 0)
            return std::stod(linea.substr(std::string(campo).size() + 1)) / 1024.0;
    return 0.0;
}

// The drawing, written once for the whole run (its text is not kept in memory), before
// any program folder changes the temporary folder.
const fs::path kDibujo = [] {
    const fs::path p = fs::temp_directory_path() / "velmo_bench_edificio.dxf";
    std::ofstream(p, std::ios::binary) << bench::GeneraPlantilla(50u * 1024 * 1024);
    return p;
}();

// The pictures the plan windows draw while it lives (a new cached image each), not the
// paints that show a picture already drawn.
class DibujosPlanos : public QObject {
public:
    explicit DibujosPlanos(QWidget& principal)
    {
        for (QWidget* w : principal.findChildren<QWidget*>())
            if (auto* v = dynamic_cast<planedit::TFormVenEdicion*>(w)) {
                ventanas_.push_back(v);
                v->installEventFilter(this);
                claves_.insert(v->ImagenCache().cacheKey());
            }
        antes_ = claves_.size();
    }
    size_t Dibujos() const
    {
        std::set<qint64> c = claves_;
        for (const planedit::TFormVenEdicion* v : ventanas_)
            c.insert(v->ImagenCache().cacheKey());
        return c.size() - antes_;
    }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if (evento->type() == QEvent::Paint)
            claves_.insert(static_cast<const planedit::TFormVenEdicion*>(objeto)->ImagenCache().cacheKey());
        return false;
    }

private:
    std::vector<planedit::TFormVenEdicion*> ventanas_;
    std::set<qint64> claves_;
    size_t antes_ = 0;
};

class Entorno {
public:
    Entorno()
    {
        common::RestableceTextos();
        ::prueba::EscribeObraInforme(common::ObtenDirProyectos(), "Edificio", "Edificio entero",
                                     {{"PLN1", "Planta baja", 30.0, 20.0, 12, 2, 3, 6, -1.0, 0.5}}, raiz / "fot");
        projectdb::AbreProyecto("Edificio");
        ::prueba::AnadeTramoObra(1, 30.0, 20.0);
        projectdb::CargaPlano("PLN1");
        ventana = std::make_unique<mainwindow::TFormPrincipal>();
        ventana->resize(1600, 1000);
        ventana->CargaPestanaProyecto();
        pintadosPrincipal = std::make_unique<bench::CuentaPintados>(*ventana);
        bench::MuestraExpuesta(*ventana);
        ventana->ActivaPestanaPlanos();
        ventana->Trabajo()->MuestraVenRecintos();
        reports::OpcionesInforme o;
        for (size_t w : {P::Cabecera, P::DisenoAlumbrado, P::SituacionProductos, P::PresupuestoPlano, P::Antipanico,
                         P::PlanoTramas, P::Isolux, P::Evacuacion, P::Recorrido, P::PuntosSeguridad})
            o.palabra[w] = 1;
        reports::OpcionesInforme::Graba(o);
        dxf = kDibujo;
    }

    // The import command as the palette's button runs it.
    void Importa()
    {
        antes = *common::ObtenPlanoActual();
        dialogos->EligeFichero(dxf);
        ventana->Trabajo()->ImportaDXF();
        dialogos->mensajes.clear();
    }
    // The plan as it was before the import (the drawing's walls gone too).
    void QuitaPlantilla() { *common::ObtenPlanoActual() = antes; }
    planedit::TFormVenEdicion* VentanaPlano() { return ventana->Trabajo()->VentanaActual(); }

    // The report command; the messages it showed, if any.
    std::string Informe(const char* accion)
    {
        AceptaOpcionesInforme();
        ventana->findChild<QAction*>(accion)->trigger();
        std::string mensajes;
        for (const auto& m : dialogos->mensajes)
            mensajes += m.texto + "; ";
        dialogos->mensajes.clear();
        return mensajes;
    }

    ProgramaBench programa;
    const fs::path& raiz = programa.raiz.Ruta();
    DialogosGuion* dialogos = programa.dialogos;
    ServiciosCalculoBench servicios{raiz / "fot"};
    // The window goes before the services it uses.
    std::unique_ptr<mainwindow::TFormPrincipal> ventana;
    // The reports run under a main window on show, as in the program.
    std::unique_ptr<bench::CuentaPintados> pintadosPrincipal;
    fs::path dxf;
    common::Plano antes;
};

// The program with the template imported once, for the paint and report benchmarks.
std::unique_ptr<Entorno> ConPlantilla()
{
    auto e = std::make_unique<Entorno>();
    e->Importa();
    return e;
}

void BM_MemoriaConPlantilla(benchmark::State& state)
{
    Entorno e;
    const double antes = MemoriaMB("VmRSS");
    for (auto _ : state)
        e.Importa();
    state.counters["rss_MB"] = MemoriaMB("VmRSS");
    state.counters["rss_antes_MB"] = antes;
    state.counters["pico_MB"] = MemoriaMB("VmHWM");
    state.counters["lineas"] = static_cast<double>(common::ObtenPlanoActual()->plantilla.lineas.size());
    e.QuitaPlantilla();
}
BENCHMARK(BM_MemoriaConPlantilla)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void BM_ImportaEnPlano(benchmark::State& state)
{
    Entorno e;
    for (auto _ : state) {
        e.Importa();
        state.PauseTiming();
        e.QuitaPlantilla();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ImportaEnPlano)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void BM_PintadoConPlantilla(benchmark::State& state)
{
    const auto e = ConPlantilla();
    planedit::TFormVenEdicion* v = e->VentanaPlano();
    v->VentanaAExtension();
    const bench::CuentaPintados pintados(*v);
    for (auto _ : state) {
        v->ActualizaVista();
        v->repaint();
    }
    bench::ExigePintados(state, pintados, state.iterations());
}
BENCHMARK(BM_PintadoConPlantilla)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

// A zoom into the middle and back out, each a repaint.
void BM_RepintadoTrasZoom(benchmark::State& state)
{
    const auto e = ConPlantilla();
    planedit::TFormVenEdicion* v = e->VentanaPlano();
    v->VentanaAExtension();
    common::Plano* plano = common::ObtenPlanoActual();
    const double todo[4] = {plano->xMin, plano->yMax, plano->xMax, plano->yMin};
    bool dentro = false;
    const bench::CuentaPintados pintados(*v);
    for (auto _ : state) {
        dentro = !dentro;
        const double f = dentro ? 0.25 : 0.5;
        const double cx = (todo[0] + todo[2]) / 2, cy = (todo[1] + todo[3]) / 2;
        plano->xMin = cx - (todo[2] - todo[0]) * f;
        plano->xMax = cx + (todo[2] - todo[0]) * f;
        plano->yMin = cy - (todo[1] - todo[3]) * f;
        plano->yMax = cy + (todo[1] - todo[3]) * f;
        v->ActualizaVista();
        v->repaint();
    }
    bench::ExigePintados(state, pintados, state.iterations());
    v->VentanaAExtension();
}
BENCHMARK(BM_RepintadoTrasZoom)->Unit(benchmark::kMillisecond)->Iterations(6)->UseRealTime();

void BM_InformePlanoPDF(benchmark::State& state)
{
    const auto c = ConPlantilla();
    Entorno& e = *c;
    const DibujosPlanos dibujos(*e.ventana);
    for (auto _ : state) {
        fs::remove(e.raiz / "planta.pdf");
        plataforma::PreparacionImpresora pdf;
        pdf.fichero = e.raiz / "planta.pdf";
        e.dialogos->EligeImpresora(pdf);
        const std::string mensajes = e.Informe("ActImprPlano");
        std::error_code ec;
        if (fs::file_size(e.raiz / "planta.pdf", ec) < 10000)
            state.SkipWithError(("no report was printed: " + mensajes).c_str());
    }
    state.counters["dibujos_en_pantalla"] = static_cast<double>(dibujos.Dibujos());
    bench::ExigePintados(state, *e.pintadosPrincipal, 1);
}
BENCHMARK(BM_InformePlanoPDF)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_InformePlanoRTF(benchmark::State& state)
{
    const auto c = ConPlantilla();
    Entorno& e = *c;
    const DibujosPlanos dibujos(*e.ventana);
    for (auto _ : state) {
        fs::remove(e.raiz / "planta.rtf");
        e.dialogos->EligeFichero(e.raiz / "planta.rtf");
        const std::string mensajes = e.Informe("ActExportInformePlanoRTF");
        std::error_code ec;
        if (fs::file_size(e.raiz / "planta.rtf", ec) < 10000)
            state.SkipWithError(("no document was written: " + mensajes).c_str());
        state.counters["MB"] = static_cast<double>(fs::file_size(e.raiz / "planta.rtf", ec)) / 1e6;
        state.counters["lineas"] = static_cast<double>(common::ObtenPlanoActual()->plantilla.lineas.size());
    }
    state.counters["dibujos_en_pantalla"] = static_cast<double>(dibujos.Dibujos());
    bench::ExigePintados(state, *e.pintadosPrincipal, 1);
}
BENCHMARK(BM_InformePlanoRTF)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace
