// Speed of the product placement window at 1600 x 1000 over a plan with 500 products of
// every kind at mixed angles, 50 beacon strips of 8 vertices, 20 safety items and a
// template of 10,000 lines, with its project database and exchange file on disk:
// (a) the symbol passes, (b) a full paint, (c) a placing and (d) the end of a move from
// the press to the repainted window, (e) one step of a product drag. The window is
// rendered with grab(), which paints it whole: an upper bound of what the screen shows.
#include "common/EspacioTrabajo.h"
#include "common/Geometria.h"
#include "common/ProyectoActual.h"
#include "dxf/OndixDXF.h"
#include "planedit/PaletaProductos.h"
#include "planedit/TFormVenProductos.h"
#include "planedit/base/PuntosSeguridad.h"
#include "plataforma/dbase/TablaDbf.h"
#include "plataforma/dibujo/ContextoPintor.h"
#include "projectdb/BaseProductos.h"
#include "projectdb/Esquema.h"
#include "projectdb/ListasDbf.h"
#include "projectdb/TramosProductos.h"

#include "support/GeneradorPlantilla.h"
#include "support/Pintados.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMouseEvent>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace {

using namespace planedit;
namespace fs = std::filesystem;

// The three arrays are read with one index: 3 gives "BAL", "B4" and type 4. The counts of 6 in
// PreparaProyecto depend on their length. Type 9 is the one BM_PasadasSimbolos does not ask
// DibujaProductos for.
const char* const kReferencias[] = {"LUM", "SOLO", "NOCALC", "BAL", "CENT", "RARO"};
const char* const kCodigos[] = {"L0", "S1", "N3", "B4", "C5", "R9"};
const int kTipos[] = {0, 1, 3, 4, 5, 9};

projectdb::TModuloDatos& Modulo()
{
    // Static because PonModuloDatos is handed its address, which has to stay valid for the rest of
    // the run.
    static projectdb::TModuloDatos m;
    return m;
}

void Elemento(int tipo, std::initializer_list<common::PuntoElemento> puntos)
{
    auto e = std::make_unique<common::ElementoPlano>();
    e->tipo = static_cast<int16_t>(tipo);
    // Closed outline: a rectangle is given as its four corners, without repeating the first.
    e->cerrado = 1;
    for (const common::PuntoElemento& p : puntos)
        e->puntos.InsertaFinalLista(std::make_unique<common::PuntoElemento>(p));
    e->numPuntos = static_cast<int16_t>(puntos.size());
    common::ObtenPlanoActual()->elementos.InsertaFinalLista(std::move(e));
}

// Fills the database, the exchange file and the current plan with the same products. Ventana calls
// it once, before the window is built.
void PreparaProyecto()
{
    const fs::path raiz = fs::temp_directory_path() / "velmo_bench_colocacion";
    // The folder's name is fixed, so what an earlier run left is removed first; otherwise its
    // tables and rows would mix with the new ones.
    fs::remove_all(raiz);
    fs::create_directories(raiz / "tmp");
    setenv("TEMP", (raiz / "tmp").c_str(), 1);
    common::InicializaDirectorios();
    projectdb::TModuloDatos& m = Modulo();
    m.CambiaDsn(projectdb::kDsnProyecto, (raiz / projectdb::kNombreMdbProyecto).string());
    m.AbreConexion();
    for (const auto& t : projectdb::EsquemaProyecto())
        m.CreaTabla(t.nombre, t.columnas);
    // CreaTramo, further down, is passed no module, so this one is made the program's current
    // module before the strips are created.
    projectdb::PonModuloDatos(&m);
    auto dbf = plataforma::TablaDbf::Crea(common::ObtenDirTemp() / projectdb::kFicheroReferencias,
                                          projectdb::CamposLumpres());
    for (int i = 0; i < 6; ++i) {
        m.Bd().Ejecuta("INSERT INTO PRODUCTOS (Referencia, Codigos, Utilizados, TipoDpVelmo) VALUES (?, ?, 0, ?)",
                       {std::string(kReferencias[i]), std::string(kCodigos[i]), kTipos[i]});
        const int r = dbf->AnadeEnBlanco();
        dbf->AsignaTexto(r, dbf->IndiceCampo("REFERENCIA"), kReferencias[i]);
        dbf->AsignaTexto(r, dbf->IndiceCampo("CODIGOS"), kCodigos[i]);
    }
    dbf->Guarda();
    m.CargaBaseProductos();

    common::ReiniciaProyectoActual();
    common::ReiniciaPlanoActual();
    common::Plano* plano = common::ObtenPlanoActual();
    // Set before the products and strips, whose inserts are given the plan or its id.
    plano->id = "BENCH-PLANO";
    const fs::path dxf = raiz / "plantilla.dxf";
    {
        const std::string bytes = bench::GeneraPlantillaEntidades(10000);
        if (std::FILE* f = std::fopen(dxf.c_str(), "wb")) {
            std::fwrite(bytes.data(), 1, bytes.size(), f);
            std::fclose(f);
        }
    }
    dxf::ImportaPlantillaDXF(dxf, plano);
    // Areas 9 wide every 10 units, with a pedestal above each: the last area spans x 90 to 99 and
    // y 0 to 40, its pedestal x 92 to 96 and y 42 to 46.
    for (int i = 0; i < 10; ++i) {
        const double x = i * 10.0;
        Elemento(common::ElementoArea, {{x, 0}, {x + 9, 0}, {x + 9, 40}, {x, 40}});
        Elemento(common::ElementoPedestal, {{x + 2, 42}, {x + 6, 42}, {x + 6, 46}, {x + 2, 46}});
    }
    // Rows of 25 products, 4 apart across and 2 apart up: product 0 is at (0.5, 0.5), product 499
    // at (96.5, 38.5). Turning by 37 degrees each time repeats an angle only after 360 products;
    // product 10 gets 370 % 360 = 10 degrees.
    for (int i = 0; i < 500; ++i) {
        auto p = common::CreaProductoColocado();
        const int k = i % 6;
        p->referencia = kReferencias[k];
        p->codigo = kCodigos[k];
        p->tipo = static_cast<uint16_t>(kTipos[k]);
        p->x = (i % 25) * 4.0 + 0.5;
        p->y = (i / 25) * 2.0 + 0.5;
        p->gamma = (i * 37 % 360) * common::kRadianesPorGrado;
        p->alfa = i % 3 == 0 ? common::AlfaPared : 0.0;
        p->rotulo = static_cast<int16_t>(i % 4 == 0);
        // Comes before the move into the list, which leaves p empty.
        m.InsertaColocado(p.get(), plano);
        plano->productos.InsertaFinalLista(std::move(p));
    }
    // Each strip zigzags half a unit: strip 0 runs (0, 30), (1, 30.5), (2, 30) up to (7, 30.5).
    // CreaTramo fills in the id that ties the eight vertices to their strip.
    for (int i = 0; i < 50; ++i) {
        std::string id;
        projectdb::CreaTramo(id, plano->id, std::string("B4"), std::string("BAL"), 4, 6, std::nullopt, 2.5);
        for (int v = 0; v < 8; ++v)
            m.InsertaVertice(id, -1, (i % 10) * 10.0 + v, 30.0 + (i / 10) * 2.0 + (v % 2) * 0.5);
    }
    for (int i = 0; i < 20; ++i)
        plano->puntosSeguridad.InsertaFinalLista(
            common::CreaPuntoSeguridad(static_cast<char>(i % 4), i * 5.0 + 1, 41.0, 1.2));
    // Leaves at least 2 units around the areas, pedestals, products and strips placed above, so
    // that the mouse positions worked out from them fall inside the view.
    plano->xMin = -2;
    plano->yMax = 48;
    plano->xMax = 102;
    plano->yMin = -2;
}

// One window serves all the benchmarks. They call this before their timed loop, so neither the
// project's preparation nor the first paint is measured. The window is never deleted, so no widget
// is destroyed after the QApplication has gone.
TFormVenProductos& Ventana()
{
    static TFormVenProductos* v = [] {
        PreparaProyecto();
        auto* w = new TFormVenProductos(nullptr, QRect(0, 0, 1600, 1000));
        bench::MuestraExpuesta(*w);
        w->ActualizaVista();
        w->CreaTrazador();
        w->repaint();
        return w;
    }();
    return *v;
}

// Qt reports no button for a move, only those held down, and a release no longer lists the
// released one among them. sendEvent returns once the window has handled the event, so its work
// falls within the caller's timing.
void Raton(QWidget& w, QEvent::Type tipo, QPoint p, Qt::MouseButtons botones)
{
    const Qt::MouseButton boton = tipo == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(tipo, QPointF(p), QPointF(w.mapToGlobal(p)), boton, botones, Qt::NoModifier);
    QApplication::sendEvent(&w, &e);
}

QPoint PixelDe(double x, double y)
{
    const common::Plano* plano = common::ObtenPlanoActual();
    return {common::MundoAPixelX(plano, x), common::MundoAPixelY(plano, y)};
}

// Draws straight into an image, so the time holds the symbols alone, without the plan's background
// or a window paint.
void BM_PasadasSimbolos(benchmark::State& state)
{
    TFormVenProductos& v = Ventana();
    QImage imagen(1600, 1000, QImage::Format_RGB32);
    plataforma::ContextoImagen dc(imagen);
    for (auto _ : state) {
        for (int tipo : {1, 0, 3, 4, 5})
            v.DibujaProductos(dc, tipo);
        v.DibujaDesconocidos(dc);
    }
}

void BM_PinturaCompleta(benchmark::State& state)
{
    TFormVenProductos& v = Ventana();
    const bench::CuentaPintados pintados(v);
    for (auto _ : state) {
        v.Repinta();
        // repaint paints before returning, whereas update would leave the paint to the event loop,
        // outside the iteration.
        v.repaint();
    }
    bench::ExigePintados(state, pintados, state.iterations());
}

void BM_ColocaProducto(benchmark::State& state)
{
    TFormVenProductos& v = Ventana();
    common::ProductoColocado elegido;
    elegido.referencia = "LUM";
    elegido.codigo = "L0";
    PonProductoElegido(elegido);
    int i = 0;
    const bench::CuentaPintados pintados(v);
    for (auto _ : state) {
        // Cycles through eight spots, x 0.5 to 7.5, one unit above the top row of products; the
        // ninth placing returns to the first.
        const QPoint p = PixelDe(0.5 + (i++ % 8), 39.5);
        v.IniciaColocacion();
        Raton(v, QEvent::MouseButtonPress, p, Qt::LeftButton);
        Raton(v, QEvent::MouseButtonRelease, p, Qt::NoButton);
        v.repaint();
        state.PauseTiming();
        v.ReiniciaModo();
        state.ResumeTiming();
    }
    bench::ExigePintados(state, pintados, state.iterations());
}

void BM_FinMovimiento(benchmark::State& state)
{
    TFormVenProductos& v = Ventana();
    common::ProductoColocado* p = common::ObtenPlanoActual()->productos.PrimeroLista();
    const bench::CuentaPintados pintados(v);
    for (auto _ : state) {
        state.PauseTiming();
        const QPoint desde = PixelDe(p->x, p->y);
        // The product's position is read again each time and the direction turns at pixel 200:
        // from 198 it goes to 203, then back to 198. It stays in view however many iterations run.
        const QPoint hasta = desde + QPoint(desde.x() < 200 ? 5 : -5, 0);
        Raton(v, QEvent::MouseButtonPress, desde, Qt::LeftButton);
        Raton(v, QEvent::MouseMove, desde + QPoint(0, 1), Qt::LeftButton);
        Raton(v, QEvent::MouseMove, hasta, Qt::LeftButton);
        v.repaint();
        // Only the release and the repaint after it are timed. The untimed drag paints once too,
        // hence two paints per iteration below.
        state.ResumeTiming();
        Raton(v, QEvent::MouseButtonRelease, hasta, Qt::NoButton);
        v.repaint();
    }
    bench::ExigePintados(state, pintados, 2 * state.iterations());
}

void BM_PasoArrastre(benchmark::State& state)
{
    TFormVenProductos& v = Ventana();
    common::ProductoColocado* p = common::ObtenPlanoActual()->productos.PrimeroLista();
    const QPoint desde = PixelDe(p->x, p->y);
    Raton(v, QEvent::MouseButtonPress, desde, Qt::LeftButton);
    Raton(v, QEvent::MouseMove, desde + QPoint(0, 1), Qt::LeftButton);
    v.repaint();
    int paso = 0;
    const bench::CuentaPintados pintados(v);
    for (auto _ : state) {
        // The button stays down for the whole loop, so an iteration is a single move. The offset
        // runs from 2 to 201 pixels and wraps, so two steps in a row never land on the same pixel.
        Raton(v, QEvent::MouseMove, desde + QPoint(2 + paso % 200, 2), Qt::LeftButton);
        ++paso;
        v.repaint();
    }
    bench::ExigePintados(state, pintados, state.iterations());
    // Released where it was pressed, so the drag ends at its starting point and does not run on
    // into another benchmark.
    Raton(v, QEvent::MouseButtonRelease, desde, Qt::NoButton);
}

// No iteration count is fixed, so the library chooses it; the loops above have to hold for any
// number of rounds.
BENCHMARK(BM_PasadasSimbolos)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PinturaCompleta)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ColocaProducto)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FinMovimiento)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PasoArrastre)->Unit(benchmark::kMillisecond);

} // namespace
