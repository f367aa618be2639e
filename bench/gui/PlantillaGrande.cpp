// A whole-building template, the 50 MB drawing of the import benchmark, in the plan of a
// one-plan project (30 m x 20 m, 12 luminaires): the import command (read, convert, layers,
// extent), the resident memory with the template loaded, what the user waits for the new
// picture on screen after closing the import's box (by Return or by a click) and after a
// zoom window, and the plan report printed to a PDF and written as RTF with the template
// shown. Targets on a release build: import under 0.6 s, each wait for a picture under
// 0.3 s, memory under 150 MB, each report under 2 s. Run the memory benchmark alone
// (--benchmark_filter=Memoria) so that no earlier benchmark's heap counts.
#include "mainwindow/TFormPrincipal.h"

#include "common/Plano.h"
#include "common/ProyectoActual.h"
#include "common/Textos.h"
#include "planedit/TFormPalEdicionPlano.h"
#include "planedit/TFormTrabajo.h"
#include "planedit/TFormVenRecintos.h"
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
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

#include <chrono>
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
using Reloj = std::chrono::steady_clock;

double Segundos(Reloj::duration d)
{
    return std::chrono::duration<double>(d).count();
}

// The box that says the import ended: the user's closing it starts the clock.
class DialogosCronometrados : public DialogosGuion {
public:
    int Mensaje(std::string_view texto, std::string_view titulo, unsigned estilo) override
    {
        const int respuesta = DialogosGuion::Mensaje(texto, titulo, estilo);
        cierre = Reloj::now();
        return respuesta;
    }
    Reloj::time_point cierre;
};

// The release of the Return key that closed the box: the finger comes up while the window
// paints, and the release goes to the widget that has the focus then.
class SueltaIntro : public QObject {
public:
    explicit SueltaIntro(QWidget& ventana) { ventana.installEventFilter(this); }
    void Arma() { armada_ = true; }
    // Once the first paint is over.
    void TrasPintar(QWidget& principal)
    {
        if (!armada_)
            return;
        armada_ = false;
        QWidget* foco = QApplication::focusWidget() ? QApplication::focusWidget() : principal.focusWidget();
        QKeyEvent suelta(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
        if (foco)
            QApplication::sendEvent(foco, &suelta);
    }
    // Releases the plan window received.
    int64_t Recibidas() const { return recibidas_; }

protected:
    bool eventFilter(QObject*, QEvent* evento) override
    {
        recibidas_ += evento->type() == QEvent::KeyRelease;
        return false;
    }

private:
    bool armada_ = false;
    int64_t recibidas_ = 0;
};

// Runs the event loop until the plan window has painted since `antes` and three passes more
// bring no paint: the picture is on screen and the program waits for the user's next input.
void HastaPantalla(QWidget& principal, const bench::CuentaPintados& pintados, int64_t antes,
                   SueltaIntro* intro = nullptr)
{
    const Reloj::time_point limite = Reloj::now() + std::chrono::seconds(10);
    for (int quietas = 0; quietas < 3 && Reloj::now() < limite;) {
        const int64_t n = pintados.Pintados();
        QCoreApplication::processEvents();
        if (intro && pintados.Pintados() > antes)
            intro->TrasPintar(principal);
        quietas = pintados.Pintados() == n && n > antes ? quietas + 1 : 0;
    }
}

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
        auto guion = std::make_unique<DialogosCronometrados>();
        cronometrados = guion.get();
        dialogos = programa.dialogos = guion.get();
        plataforma::InstalaDialogos(std::move(guion));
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

    // The import command from the palette's button.
    void Importa()
    {
        antes = *common::ObtenPlanoActual();
        dialogos->EligeFichero(dxf);
        ventana->Trabajo()->PalEdicionPlano()->btImportarDXF->click();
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
    DialogosGuion* dialogos = nullptr;
    DialogosCronometrados* cronometrados = nullptr;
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

// From the user's close of the box that says the import ended to the whole building on
// screen, the box closed by Return (its release reaches the plan window while it paints)
// or by a click (nothing more reaches the window). Counted: the pictures the plan windows
// drew meanwhile, and the releases of Return the plan window received.
void BM_PrimerPintadoTrasImportar(benchmark::State& state, bool intro)
{
    Entorno e;
    QWidget& principal = *e.ventana;
    planedit::TFormVenEdicion* v = e.VentanaPlano();
    const bench::CuentaPintados pintados(*v);
    SueltaIntro tecla(*v);
    double dibujos = 0;
    for (auto _ : state) {
        if (intro)
            tecla.Arma();
        const DibujosPlanos nuevos(principal);
        const int64_t antes = pintados.Pintados();
        e.Importa();
        HastaPantalla(principal, pintados, antes, &tecla);
        state.SetIterationTime(Segundos(Reloj::now() - e.cronometrados->cierre));
        dibujos += static_cast<double>(nuevos.Dibujos());

        e.QuitaPlantilla();
        v->VentanaAExtension();
        v->ActualizaVista();
        HastaPantalla(principal, pintados, pintados.Pintados());
    }
    state.counters["dibujos"] = benchmark::Counter(dibujos, benchmark::Counter::kAvgIterations);
    state.counters["intro_en_ventana"] = static_cast<double>(tecla.Recibidas());
    bench::ExigePintados(state, pintados, 2 * state.iterations());
}
BENCHMARK_CAPTURE(BM_PrimerPintadoTrasImportar, intro, true)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();
BENCHMARK_CAPTURE(BM_PrimerPintadoTrasImportar, clic, false)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();

// A zoom window over the middle quarter of the whole building (Z, a click at each corner),
// then one that zooms out as far again (Shift+Z): from the release of the second corner's
// click to the new picture on screen.
void BM_ZoomVentana(benchmark::State& state)
{
    const auto e = ConPlantilla();
    QWidget& principal = *e->ventana;
    auto* v = dynamic_cast<planedit::TFormVenRecintos*>(e->VentanaPlano());
    const bench::CuentaPintados pintados(*v);
    v->VentanaAExtension();
    v->ActualizaVista();
    HastaPantalla(principal, pintados, pintados.Pintados());
    const auto raton = [v](QEvent::Type tipo, QPoint p) {
        const Qt::MouseButtons botones = tipo == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent m(tipo, QPointF(p), QPointF(v->mapToGlobal(p)), Qt::LeftButton, botones, Qt::NoModifier);
        QApplication::sendEvent(v, &m);
    };
    const QPoint a(v->width() * 3 / 8, v->height() * 3 / 8), b(v->width() * 5 / 8, v->height() * 5 / 8);
    const double todo = common::ObtenPlanoActual()->xMax - common::ObtenPlanoActual()->xMin;
    bool dentro = false;
    double dibujos = 0, anchoDentro = 0;
    for (auto _ : state) {
        dentro = !dentro;
        QTest::keyClick(v, Qt::Key_Z, dentro ? Qt::NoModifier : Qt::ShiftModifier);
        raton(QEvent::MouseButtonPress, a);
        raton(QEvent::MouseButtonRelease, a);
        raton(QEvent::MouseMove, b);
        raton(QEvent::MouseButtonPress, b);
        HastaPantalla(principal, pintados, 0);
        const DibujosPlanos nuevos(principal);
        const int64_t antes = pintados.Pintados();
        const Reloj::time_point suelta = Reloj::now();
        raton(QEvent::MouseButtonRelease, b);
        HastaPantalla(principal, pintados, antes);
        state.SetIterationTime(Segundos(Reloj::now() - suelta));
        dibujos += static_cast<double>(nuevos.Dibujos());
        if (dentro)
            anchoDentro += (common::ObtenPlanoActual()->xMax - common::ObtenPlanoActual()->xMin) / todo;
    }
    // The width shown zoomed in, against the whole building's.
    state.counters["ancho_dentro"] = anchoDentro / static_cast<double>((state.iterations() + 1) / 2);
    state.counters["dibujos"] = benchmark::Counter(dibujos, benchmark::Counter::kAvgIterations);
    bench::ExigePintados(state, pintados, state.iterations());
    v->VentanaAExtension();
}
BENCHMARK(BM_ZoomVentana)->Unit(benchmark::kMillisecond)->Iterations(6)->UseManualTime();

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
