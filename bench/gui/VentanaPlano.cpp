// Painting speed of a plan window: a 1600 x 1000 window over a plan with a template of
// 50,000 DXF entities, every element kind and 500 safety items. (a) a full repaint: view
// refresh, cache rebuilt, image shown; (b) one step of a rubber rectangle on the overlay,
// which must fit in a 60 Hz frame whatever the plan. The same two on the geometry editor
// with the template and the grid shown, its rubber rectangle driven by a pointer move.
#include "common/Geometria.h"
#include "common/ProyectoActual.h"
#include "dxf/OndixDXF.h"
#include "planedit/TFormVenRecintos.h"
#include "planedit/base/AreaTrabajo.h"
#include "planedit/base/PuntosSeguridad.h"
#include "planedit/base/TFormVenEdicion.h"
#include "reports/texto/DibujoGDI.h"

#include "support/GeneradorPlantilla.h"
#include "support/Pintados.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMouseEvent>

#include <cstdio>
#include <filesystem>

namespace {

using namespace planedit;

// Draws the plan as the plan windows do.
class VentanaBanco : public TFormVenEdicion {
public:
    using TFormVenEdicion::TFormVenEdicion;
    void Dibuja(ContextoDibujo& dc, const Rectangulo&) override
    {
        DibujaElementosTipo(dc, common::ElementoFondoDXF, false, false, plataforma::ColorRGB(128, 128, 128));
        DibujaAreasCalculo(dc);
        DibujaElementosTipo(dc, common::ElementoObstaculo, false, true, kRojo);
        DibujaElementosTipo(dc, common::ElementoPedestal, false, false, plataforma::ColorRGB(0, 0, 255));
        DibujaElementosTipo(dc, common::ElementoRecorrido, false, false, plataforma::ColorRGB(0, 160, 0));
        DibujaElementosTipo(dc, common::ElementoMuro, false, false, plataforma::ColorRGB(0, 0, 128));
        for (const common::PuntoSeguridad& p : common::ObtenPlanoActual()->puntosSeguridad) {
            if (EstaSeleccionadoPto(&p, ListaPtosSeleccionados()))
                DibujaPtoSeguridadSel(dc, p);
            else
                DibujaPtoSeguridad(dc, p);
        }
        DibujaEjes(dc, false);
    }
};

void Elemento(int tipo, std::initializer_list<common::PuntoElemento> puntos, bool cerrado)
{
    auto e = std::make_unique<common::ElementoPlano>();
    e->tipo = static_cast<int16_t>(tipo);
    e->cerrado = cerrado;
    for (const common::PuntoElemento& p : puntos)
        e->puntos.InsertaFinalLista(std::make_unique<common::PuntoElemento>(p));
    e->numPuntos = static_cast<int16_t>(puntos.size());
    common::ObtenPlanoActual()->elementos.InsertaFinalLista(std::move(e));
}

// The current plan: the template over about 730 x 26 m, areas, obstacles, pedestals,
// routes and walls over it, and 500 safety items of every kind.
void PreparaPlano()
{
    static bool hecho = false;
    if (hecho)
        return;
    hecho = true;
    common::ReiniciaProyectoActual();
    common::ReiniciaPlanoActual();
    const auto ruta = std::filesystem::temp_directory_path() / "velmo_bench_plano.dxf";
    {
        const std::string bytes = bench::GeneraPlantillaEntidades(50000);
        std::FILE* f = std::fopen(ruta.c_str(), "wb");
        if (f) {
            std::fwrite(bytes.data(), 1, bytes.size(), f);
            std::fclose(f);
        }
    }
    common::Plano* plano = common::ObtenPlanoActual();
    dxf::ImportaPlantillaDXF(ruta, plano);
    std::filesystem::remove(ruta);
    for (int i = 0; i < 20; ++i) {
        const double x = i * 36.0;
        Elemento(common::ElementoArea, {{x, 0}, {x + 30, 0}, {x + 30, 25}, {x, 25}}, true);
        Elemento(common::ElementoObstaculo, {{x + 5, 5}, {x + 8, 5}, {x + 8, 8}, {x + 5, 8}}, true);
        Elemento(common::ElementoPedestal, {{x + 20, 15}, {x + 26, 15}, {x + 26, 20}, {x + 20, 20}}, true);
        Elemento(common::ElementoRecorrido, {{x + 2, 2}, {x + 28, 2}, {x + 28, 22}}, false);
        Elemento(common::ElementoMuro, {{x + 15, 0}, {x + 15, 12}}, false);
    }
    for (int i = 0; i < 500; ++i) {
        auto p = common::CreaPuntoSeguridad(static_cast<char>(i % 4), (i % 100) * 7.2 + 1, (i / 100) * 5.0 + 1, 1.2);
        p->lux = i % 7;
        plano->puntosSeguridad.InsertaFinalLista(std::move(p));
    }
    SeleccionaPtoSeguridad(plano->puntosSeguridad.PrimeroLista());
    plano->xMin = 0;
    plano->yMax = 30;
    plano->xMax = 740;
    plano->yMin = -5;
}

VentanaBanco& Ventana()
{
    static VentanaBanco* v = [] {
        PreparaPlano();
        auto* w = new VentanaBanco(nullptr, QRect(0, 0, 1600, 1000));
        bench::MuestraExpuesta(*w);
        w->ActualizaVista();
        w->repaint();
        return w;
    }();
    return *v;
}

void BM_RepintadoCompleto(benchmark::State& state)
{
    VentanaBanco& v = Ventana();
    const bench::CuentaPintados pintados(v);
    for (auto _ : state) {
        v.ActualizaVista();
        v.repaint();
    }
    bench::ExigePintados(state, pintados, state.iterations());
    state.counters["elementos"] = common::ObtenPlanoActual()->elementos.NumElementosLista();
}

void BM_PasoRectanguloGoma(benchmark::State& state)
{
    VentanaBanco& v = Ventana();
    v.ActualizaVista();
    v.repaint();
    const plataforma::Color gris = plataforma::ColorRGB(130, 130, 130);
    int x = 400, y = 300;
    reports::RectanguloROP(v.Superposicion(), 100, 100, x, y, gris, plataforma::R2_XORPEN);
    const bench::CuentaPintados pintados(v);
    for (auto _ : state) {
        // Erase the rectangle at the old corner, draw it at the new one, show the change.
        reports::RectanguloROP(v.Superposicion(), 100, 100, x, y, gris, plataforma::R2_XORPEN);
        x = x >= 1500 ? 400 : x + 3;
        y = y >= 900 ? 300 : y + 2;
        reports::RectanguloROP(v.Superposicion(), 100, 100, x, y, gris, plataforma::R2_XORPEN);
        v.repaint();
    }
    bench::ExigePintados(state, pintados, state.iterations());
}

// A work area showing the template and the grid, as the editor's worst case.
class AreaBanco : public AreaTrabajo {
public:
    QWidget* Ventana() override { return nullptr; }
    void PonTextoPanel(int, const std::string&) override {}
    std::string TextoPanel(int) const override { return {}; }
    void LimpiaBarraAyuda() override {}
    void PonTitulo(const std::string&) override {}
    uint32_t VerRejilla() const override { return 1; }
    void PonVerRejilla(bool) override {}
    uint32_t VerPlantillaDXF() const override { return 1; }
    void PonVerPlantillaDXF(bool) override {}
    uint8_t VistaActual() const override { return VistaRecintos; }
    TFormPaletaControl* PaletaActual() const override { return nullptr; }
    TFormVenEdicion* VentanaActual() const override { return nullptr; }
    void MuestraVenRecintos() override {}
    void MuestraVenProductos() override {}
    void MuestraVenResultados() override {}
};

// The geometry editor over the same plan.
TFormVenRecintos& Editor()
{
    static TFormVenRecintos* e = [] {
        static AreaBanco area;
        PonAreaTrabajo(&area);
        PreparaPlano();
        auto* w = new TFormVenRecintos(nullptr, QRect(0, 0, 1600, 1000));
        common::Plano* plano = common::ObtenPlanoActual();
        plano->xMin = 0;
        plano->yMax = 30;
        plano->xMax = 740;
        plano->yMin = -5;
        bench::MuestraExpuesta(*w);
        w->ActualizaVista();
        w->repaint();
        return w;
    }();
    return *e;
}

void Raton(QWidget& w, QEvent::Type tipo, QPoint p, Qt::MouseButton boton)
{
    QMouseEvent e(tipo, QPointF(p), QPointF(w.mapToGlobal(p)), boton,
                  tipo == QEvent::MouseButtonPress ? Qt::MouseButtons(boton) : Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&w, &e);
}

void BM_RepintadoEditor(benchmark::State& state)
{
    TFormVenRecintos& e = Editor();
    const bench::CuentaPintados pintados(e);
    for (auto _ : state) {
        e.ActualizaVista();
        e.repaint();
    }
    bench::ExigePintados(state, pintados, state.iterations());
}

// One pointer move while a rectangle is drawn: the editor erases and draws its rubber
// rectangle, and the window shows the change.
void BM_PasoGomaEditor(benchmark::State& state)
{
    TFormVenRecintos& e = Editor();
    e.IniciaCreacion(common::ElementoObstaculo, 0);
    Raton(e, QEvent::MouseButtonPress, QPoint(100, 100), Qt::LeftButton);
    Raton(e, QEvent::MouseButtonRelease, QPoint(100, 100), Qt::LeftButton);
    e.repaint();
    int x = 400, y = 300;
    const bench::CuentaPintados pintados(e);
    for (auto _ : state) {
        x = x >= 1500 ? 400 : x + 3;
        y = y >= 900 ? 300 : y + 2;
        Raton(e, QEvent::MouseMove, QPoint(x, y), Qt::NoButton);
        e.repaint();
    }
    bench::ExigePintados(state, pintados, state.iterations());
    e.SueltaBotonDerecho(x, y);
}

BENCHMARK(BM_RepintadoCompleto)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PasoRectanguloGoma)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RepintadoEditor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PasoGomaEditor)->Unit(benchmark::kMillisecond);

} // namespace
