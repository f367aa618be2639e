// An edit of a plan full of walls: the whole-building drawing of the import benchmark
// (50 MB, its "VELMO" layer's 34,996 lines turned into walls) imported into a one-plan
// project, with its template in memory or with the walls alone. Timed from the release of
// the edit's last click to the new picture on screen with nothing more to draw: a
// rectangle obstacle drawn in the geometry editor, a luminaire placed in the product
// window; and, to hold them against, one drawing of the whole plan. The edits come at a
// user's pace, 0.4 s apart (not timed). Targets: under 100 ms with the walls alone, also
// with every disk flush made 30 ms slower (run with bench/support/fsync_lento preloaded:
// LD_PRELOAD=libfsync_lento.so VELMO_FSYNC_MS=30); with the template, one drawing + 50 ms.
#include "mainwindow/TFormPrincipal.h"

#include "common/EspacioTrabajo.h"
#include "common/Geometria.h"
#include "common/Plano.h"
#include "common/ProyectoActual.h"
#include "common/Textos.h"
#include "planedit/PaletaProductos.h"
#include "planedit/TFormPalEdicionPlano.h"
#include "planedit/TFormTrabajo.h"
#include "planedit/TFormVenProductos.h"
#include "planedit/base/TFormVenEdicion.h"
#include "proyecto/ObraInforme.h"
#include "projectdb/AperturaProyecto.h"
#include "support/GeneradorPlantilla.h"
#include "support/Pintados.h"
#include "support/ProgramaBench.h"
#include "support/ServiciosCalculoBench.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolButton>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

namespace {

namespace fs = std::filesystem;
using Reloj = std::chrono::steady_clock;

const fs::path kDibujo = [] {
    const fs::path p = fs::temp_directory_path() / "velmo_bench_edicion.dxf";
    std::ofstream(p, std::ios::binary) << bench::GeneraPlantilla(50u * 1024 * 1024);
    return p;
}();

// Runs the event loop until the window has painted since `antes` and three passes more
// bring no paint: the picture is on screen and the program waits for the next input.
void HastaPantalla(const bench::CuentaPintados& pintados, int64_t antes)
{
    const Reloj::time_point limite = Reloj::now() + std::chrono::seconds(10);
    for (int quietas = 0; quietas < 3 && Reloj::now() < limite;) {
        const int64_t n = pintados.Pintados();
        QCoreApplication::processEvents();
        quietas = pintados.Pintados() == n && n > antes ? quietas + 1 : 0;
    }
}

void Raton(QWidget& w, QEvent::Type tipo, QPoint p)
{
    const Qt::MouseButton boton = tipo == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons botones = tipo == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
    QMouseEvent e(tipo, QPointF(p), QPointF(w.mapToGlobal(p)), boton, botones, Qt::NoModifier);
    QApplication::sendEvent(&w, &e);
}

void Clic(QWidget& w, QPoint p)
{
    Raton(w, QEvent::MouseButtonPress, p);
    Raton(w, QEvent::MouseButtonRelease, p);
}

// The edit's last click, timed from its release (or from its press, where the press
// makes the edit) to the picture on screen; the timing was paused before.
// The time of this edit, in ms.
double ClicCronometrado(benchmark::State& state, QWidget& w, QPoint p, const bench::CuentaPintados& pintados,
                        bool desdePulsacion = false)
{
    if (!desdePulsacion) {
        Raton(w, QEvent::MouseButtonPress, p);
        HastaPantalla(pintados, 0);
    }
    const int64_t antes = pintados.Pintados();
    state.ResumeTiming();
    const Reloj::time_point t0 = Reloj::now();
    if (desdePulsacion)
        Raton(w, QEvent::MouseButtonPress, p);
    Raton(w, QEvent::MouseButtonRelease, p);
    HastaPantalla(pintados, antes);
    const double segundos = std::chrono::duration<double>(Reloj::now() - t0).count();
    state.SetIterationTime(segundos);
    return segundos * 1000.0;
}

QPoint PixelDe(double x, double y)
{
    const common::Plano* plano = common::ObtenPlanoActual();
    return {common::MundoAPixelX(plano, x), common::MundoAPixelY(plano, y)};
}

class Entorno {
public:
    explicit Entorno(bool conPlantilla)
    {
        common::RestableceTextos();
        ::prueba::EscribeObraInforme(common::ObtenDirProyectos(), "Edificio", "Edificio entero",
                                     {{"PLN1", "Planta baja", 30.0, 20.0, 12, 2, 3, 6, -1.0, 0.5}}, raiz / "fot");
        projectdb::AbreProyecto("Edificio");
        projectdb::CargaPlano("PLN1");
        ventana = std::make_unique<mainwindow::TFormPrincipal>();
        ventana->resize(1600, 1000);
        ventana->CargaPestanaProyecto();
        bench::MuestraExpuesta(*ventana);
        ventana->ActivaPestanaPlanos();
        ventana->Trabajo()->MuestraVenRecintos();
        programa.dialogos->EligeFichero(kDibujo);
        ventana->Trabajo()->PalEdicionPlano()->btImportarDXF->click();
        programa.dialogos->mensajes.clear();
        common::Plano* plano = common::ObtenPlanoActual();
        muros = plano->elementos.NumElementosLista();
        if (!conPlantilla)
            plano->plantilla.Libera();
        ventana->Trabajo()->VentanaActual()->VentanaAExtension();
        ventana->Trabajo()->VentanaActual()->ActualizaVista();
        QCoreApplication::processEvents();
    }

    planedit::TFormVenEdicion& Ventana() { return *ventana->Trabajo()->VentanaActual(); }
    // The user's pause before the next edit: the program is idle meanwhile.
    static void Pausa()
    {
        const Reloj::time_point fin = Reloj::now() + std::chrono::milliseconds(400);
        while (Reloj::now() < fin) {
            QCoreApplication::processEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    void Cifras(benchmark::State& state) const
    {
        std::error_code ec;
        state.counters["elementos"] = static_cast<double>(common::ObtenPlanoActual()->elementos.NumElementosLista());
        state.counters["muros_importados"] = static_cast<double>(muros);
        state.counters["lineas_plantilla"] = static_cast<double>(common::ObtenPlanoActual()->plantilla.lineas.size());
        state.counters["PLANO_TMP_MB"] =
            static_cast<double>(fs::file_size(common::ObtenDirTemp() / common::kPlanoTemporal, ec)) / 1e6;
    }

    ProgramaBench programa;
    const fs::path& raiz = programa.raiz.Ruta();
    ServiciosCalculoBench servicios{raiz / "fot"};
    std::unique_ptr<mainwindow::TFormPrincipal> ventana;
    int muros = 0;
};

// One drawing of the whole plan, from the view's refresh to the picture on screen.
void BM_DibujoPlano(benchmark::State& state, bool conPlantilla)
{
    Entorno e(conPlantilla);
    planedit::TFormVenEdicion& v = e.Ventana();
    const bench::CuentaPintados pintados(v);
    for (auto _ : state) {
        const int64_t antes = pintados.Pintados();
        const Reloj::time_point t0 = Reloj::now();
        v.ActualizaVista();
        HastaPantalla(pintados, antes);
        state.SetIterationTime(std::chrono::duration<double>(Reloj::now() - t0).count());
    }
    e.Cifras(state);
    bench::ExigePintados(state, pintados, state.iterations());
}

// A rectangle obstacle: the palette's button, a click at one corner, a click at the other.
void BM_ObstaculoRectangular(benchmark::State& state, bool conPlantilla)
{
    Entorno e(conPlantilla);
    planedit::TFormVenEdicion& v = e.Ventana();
    const bench::CuentaPintados pintados(v);
    const int antesElementos = common::ObtenPlanoActual()->elementos.NumElementosLista();
    int i = 0;
    double primera = -1;
    for (auto _ : state) {
        state.PauseTiming();
        Entorno::Pausa();
        e.ventana->Trabajo()->PalEdicionPlano()->bitbtObsRectangulo->click();
        const double x = 2.0 + (i++ % 10) * 2.5;
        const QPoint a = PixelDe(x, 2.0), b = PixelDe(x + 1.5, 4.0);
        Clic(v, a);
        Raton(v, QEvent::MouseMove, b);
        const double ms = ClicCronometrado(state, v, b, pintados);
        if (primera < 0)
            primera = ms;
    }
    // The first edit of the process stands apart: what it alone must prepare shows there.
    state.counters["primera_ms"] = primera;
    state.counters["obstaculos_nuevos"] =
        static_cast<double>(common::ObtenPlanoActual()->elementos.NumElementosLista() - antesElementos);
    Entorno::Pausa();
    e.Cifras(state);
    bench::ExigePintados(state, pintados, state.iterations());
}

// A luminaire like the plan's first, on the ceiling, placed where the user clicks in the
// product window: the press places it.
void BM_ColocaLuminaria(benchmark::State& state, bool conPlantilla)
{
    Entorno e(conPlantilla);
    e.ventana->Trabajo()->MuestraVenProductos();
    auto* v = dynamic_cast<planedit::TFormVenProductos*>(&e.Ventana());
    if (!v) {
        state.SkipWithError("the product window is not shown");
        return;
    }
    // Zoomed to the calculation area, as the user places luminaires.
    common::Plano* plano = common::ObtenPlanoActual();
    plano->xMin = -1.0;
    plano->xMax = 31.0;
    plano->yMin = -1.0;
    plano->yMax = 21.0;
    v->ActualizaVista();
    v->CreaTrazador();
    const bench::CuentaPintados pintados(*v);
    common::ProductoColocado elegido = *plano->productos.PrimeroLista();
    elegido.alfa = 0.0;
    planedit::PonProductoElegido(elegido);
    const int antesProductos = plano->productos.NumElementosLista();
    int i = 0;
    double primera = -1;
    for (auto _ : state) {
        state.PauseTiming();
        Entorno::Pausa();
        v->ReiniciaModo();
        v->IniciaColocacion();
        // The next point of a 2 m grid over the area on free floor (not on a wall).
        double x = 0, y = 0;
        do {
            x = 1.0 + (i % 14) * 2.0;
            y = 1.0 + (i / 14 % 9) * 2.0;
            ++i;
        } while (!v->ColorEnTrazador(x, y));
        const QPoint p = PixelDe(x, y);
        Raton(*v, QEvent::MouseMove, p);
        HastaPantalla(pintados, 0);
        const double ms = ClicCronometrado(state, *v, p, pintados, true);
        if (primera < 0)
            primera = ms;
    }
    state.counters["primera_ms"] = primera;
    state.counters["colocadas"] =
        static_cast<double>(common::ObtenPlanoActual()->productos.NumElementosLista() - antesProductos);
    Entorno::Pausa();
    e.Cifras(state);
    bench::ExigePintados(state, pintados, state.iterations());
}

BENCHMARK_CAPTURE(BM_DibujoPlano, muros, false)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();
BENCHMARK_CAPTURE(BM_ObstaculoRectangular, muros, false)->Unit(benchmark::kMillisecond)->Iterations(8)->UseManualTime();
BENCHMARK_CAPTURE(BM_ColocaLuminaria, muros, false)->Unit(benchmark::kMillisecond)->Iterations(8)->UseManualTime();
BENCHMARK_CAPTURE(BM_DibujoPlano, plantilla, true)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();
BENCHMARK_CAPTURE(BM_ObstaculoRectangular, plantilla, true)->Unit(benchmark::kMillisecond)->Iterations(8)->UseManualTime();
BENCHMARK_CAPTURE(BM_ColocaLuminaria, plantilla, true)->Unit(benchmark::kMillisecond)->Iterations(8)->UseManualTime();

} // namespace
