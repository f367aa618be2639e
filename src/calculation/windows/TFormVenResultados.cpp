/*
 * Draws the calculation results of the current plan, both in a window and for the report: grey
 * raster, isolux curves, two cuts through a movable point, and the lux graph along a route. Dibuja
 * chooses the view from the display mode, and each view first fits the plan to its rectangle,
 * because window and report share the scale kept in the plan and the conversions between metres
 * and pixels depend on it. The rectangles left by the last cuts or routes painting are what the
 * mouse handlers test against and redraw into. The cut point and the current route live outside
 * the window object.
 */
#include "calculation/windows/TFormVenResultados.h"

#include "calculation/Calculo.h"
#include "calculation/Isolux.h"
#include "calculation/Recorridos.h"
#include "calculation/Trama.h"
#include "calculation/Visualizacion.h"
#include "common/ExtensionPlano.h"
#include "common/Geometria.h"
#include "common/ProyectoActual.h"
#include "common/Textos.h"
#include "planedit/base/AreaTrabajo.h"
#include "planedit/base/EnganchesPrincipal.h"
#include "planedit/base/PuntosSeguridad.h"
#include "planedit/base/Seleccion.h"
#include "plataforma/base/Numeros.h"
#include "plataforma/dibujo/Region.h"
#include "projectdb/BaseProductos.h"
#include "reports/texto/DibujoGDI.h"
#include "reports/texto/SalidaTexto.h"
#include "reports/texto/TipoFuente.h"

#include <QMouseEvent>
#include <QPointer>

#include <algorithm>
#include <cmath>
#include <limits>

namespace calculation {

using common::ObtenPlanoActual;
using common::Plano;
using plataforma::Brocha;
using plataforma::Color;
using plataforma::ColorRGB;
using plataforma::ContextoDibujo;
using plataforma::Pluma;
using plataforma::Rectangulo;

namespace {

constexpr Color kBlanco = ColorRGB(255, 255, 255);
constexpr Color kNegro = ColorRGB(0, 0, 0);
constexpr Color kGris = ColorRGB(130, 130, 130);
constexpr Color kAmarillo = ColorRGB(255, 255, 34);
constexpr Color kAzul = ColorRGB(0, 0, 255);
constexpr Color kAzulOscuro = ColorRGB(0, 0, 160);
constexpr Color kAzulObjetivo = ColorRGB(0, 128, 255);
constexpr Color kVerde = ColorRGB(0, 128, 0);
constexpr Color kNaranja = ColorRGB(252, 125, 0);
constexpr Color kGranate = ColorRGB(128, 0, 0);
constexpr Color kGrisMarco = ColorRGB(192, 192, 192);

// Element types as compared with ElementoPlano::tipo and passed to the searches by type.
constexpr int kTipoArea = 0;
constexpr int kTipoObstaculo = 1;
constexpr int kTipoPedestal = 2;
constexpr int kTipoRecorrido = 3;
constexpr int kTipoPared = 4;

// A QPointer goes back to null by itself when the window is destroyed, so ObtenVenResultados gives
// no dangling pointer. It holds the window constructed last.
QPointer<TFormVenResultados> venResultados;

int Trunca(double v) { return static_cast<int>(std::trunc(v)); }

// A plan without targets gives -1.0; the code that draws target curves tests for values above
// zero.
double ObjetivoPlano(const Plano& plano) { return plano.objetivos ? plano.objetivos->luxPlano : -1.0; }
double ObjetivoRecorridos(const Plano& plano) { return plano.objetivos ? plano.objetivos->luxRecorridos : -1.0; }

void Linea(ContextoDibujo& dc, int x1, int y1, int x2, int y2)
{
    dc.MueveA(x1, y1);
    dc.LineaA(x2, y2);
}

// Grid step of a grid, as the neighbourhood record of the origin gives it.
double PasoDeTrama(const Trama& t)
{
    InfoPuntoTrama info;
    ValorTramaEnPunto(t, 0.0, 0.0, &info);
    return info.paso;
}

} // namespace

// One point in metres for the whole program, kept in a function static, so the cut stays where it
// was when the window is closed and opened again.
PuntoCorteXY& PuntoCorte()
{
    static PuntoCorteXY punto;
    return punto;
}

TFormVenResultados* ObtenVenResultados() { return venResultados.data(); }

// Any height other than 1 or 2 gives null, so callers test the pointer before they ask whether the
// grid is valid.
Trama* TramaVisualizada()
{
    switch (ObtenAlturaVisualizada()) {
    case 1:
        return TramaPlano1();
    case 2:
        return TramaPlano2();
    default:
        return nullptr;
    }
}

// ---------------------------------------------------------------- window

TFormVenResultados::TFormVenResultados(QWidget* padre, const QRect& rectangulo)
    : TFormVenEdicion(padre, rectangulo)
{
    setObjectName("FormVenResultados");
    venResultados = this;
    VistaCompleta();
    CuentaRecorridos();
    // The starting ranges, 0 to 10 m and 0 to 3 lx, are the ones PreparaGraficoRecorrido uses when
    // there is nothing to plot.
    grafico_ = std::make_unique<GrafXY>(0.0, 0.0, 10.0, 3.0, nullptr, false);
    if (planedit::AreaTrabajo* area = planedit::ObtenAreaTrabajo())
        area->LimpiaBarraAyuda();
}

TFormVenResultados::~TFormVenResultados()
{
    if (planedit::AreaTrabajo* area = planedit::ObtenAreaTrabajo())
        area->LimpiaBarraAyuda();
}

// Also repairs the current route, which can be stale after routes are deleted: with three routes a
// current number of 5 becomes 3 and 0 becomes 1, and without routes it is 0. It runs again on each
// painting of the routes view, so FormMouseDown relies on the count of the last painting.
int TFormVenResultados::CuentaRecorridos()
{
    Plano* plano = ObtenPlanoActual();
    numRecorridos_ = plano ? common::NumElementosTipo(&plano->elementos, kTipoRecorrido) : 0;
    const int actual = ObtenRecorridoActual();
    if (numRecorridos_ == 0)
        PonRecorridoActual(0);
    else
        PonRecorridoActual(std::clamp(actual, 1, numRecorridos_));
    return numRecorridos_;
}

// The results window has no zoom of its own: the whole plan every time.
void TFormVenResultados::VistaCompleta()
{
    VentanaAExtension();
}

void TFormVenResultados::ActualizaVista()
{
    VistaCompleta();
    TFormVenEdicion::ActualizaVista();
}

// The Y direction is taken from the plan after the fit, and the pixel update comes last so that it
// works with the new scale. Anything that converts between metres and pixels must come after this
// call.
void TFormVenResultados::AjustaPlano(const Rectangulo& r)
{
    Plano* plano = ObtenPlanoActual();
    common::AjustaVentanaPlano(plano, r.izquierda, r.arriba, r.derecha, r.abajo);
    PonDireccionY(plano->signoY);
    common::ActualizaPixelesPlano(plano);
}

// The plan fitted into the view, which narrows until the axes' texts (the values left of the
// plan and below it, the axis names) stand inside `limite`: fitted to the view alone, a wide
// plan put its y values past the window's left edge.
void TFormVenResultados::AjustaPlanoConEjes(ContextoDibujo& dc, Rectangulo& vista, const Rectangulo& limite)
{
    Plano* plano = ObtenPlanoActual();
    common::AjustaVentanaPlano(plano, vista.izquierda, vista.arriba, vista.derecha, vista.abajo);
    PonDireccionY(plano->signoY);
    // A plan centred in the view moves by half of what the view loses on one side: a few rounds.
    for (int vuelta = 0; vuelta < 8; ++vuelta) {
        const Rectangulo caja = CajaEjes(dc, false);
        // A box whose left side is past its right side means there are no axes to make room for.
        if (caja.izquierda > caja.derecha)
            break;
        // Each side moves in by just what the axes stick out there. With a limit at 2 and the box
        // starting at -10, the left edge moves 12 pixels to the right; a side that already fits
        // adds 0.
        const Rectangulo menor{vista.izquierda + std::max(0, limite.izquierda - caja.izquierda),
                               vista.arriba + std::max(0, limite.arriba - caja.arriba),
                               vista.derecha - std::max(0, caja.derecha - limite.derecha),
                               vista.abajo - std::max(0, caja.abajo - limite.abajo)};
        // Inside already, or a window too small to give more room.
        if (menor == vista || menor.derecha - menor.izquierda < 8 || menor.abajo - menor.arriba < 8)
            break;
        vista = menor;
        common::AjustaVentanaPlano(plano, vista.izquierda, vista.arriba, vista.derecha, vista.abajo);
    }
    // Done once for the final fit, as the rounds above only need the scale to measure the axes.
    common::ActualizaPixelesPlano(plano);
}

void TFormVenResultados::paintEvent(QPaintEvent* e)
{
    TFormVenEdicion::paintEvent(e);
    PonTituloPlano();
}

void TFormVenResultados::Dibuja(ContextoDibujo& dc, const Rectangulo& rect)
{
    Plano* plano = ObtenPlanoActual();
    if (!plano)
        return;
    Trama* trama = TramaVisualizada();
    // The saved state is restored at the end, so pens, fonts and clipping changed by a view do not
    // leak into whatever is drawn next on the same context.
    dc.Guarda();
    dc.PonPluma(Pluma{plataforma::PS_SOLID, 1, kGris});
    switch (ObtenModoVisualizacion()) {
    case ModoTramas:
    case ModoIsolux:
        DibujaTramasIsolux(dc, rect, trama);
        break;
    case ModoCortes:
        DibujaCortes(dc, rect, trama);
        break;
    case ModoRecorridos:
        DibujaRecorridos(dc, rect, trama);
        break;
    default:
        break;
    }
    dc.Restaura();
}

// Painted from back to front: grid, origin cross and surfaces, then the results, then luminaires,
// obstacles and safety points, so the raster does not hide the last ones. Without a valid grid the
// plan is still drawn, but without results and luminaires.
void TFormVenResultados::DibujaTramasIsolux(ContextoDibujo& dc, const Rectangulo& r, Trama* trama)
{
    Plano* plano = ObtenPlanoActual();
    if (common::PlanoVacio(plano))
        return;
    AjustaPlano(r);
    DibujaRejilla(dc, r);
    DibujaCruzOrigen(dc);
    DibujaSuperficies(dc);
    if (trama && TramaValida(*trama)) {
        if (ObtenModoVisualizacion() == ModoTramas) {
            RecortaAreasCalculo(dc);
            DibujaTramaGris(dc, trama);
            // The clipping serves the raster alone; left in place, it would cut off luminaires and
            // obstacles outside the calculation areas.
            dc.SeleccionaRecorte(nullptr);
        } else {
            DibujaIsolux(dc, kBlanco, trama, false, kNegro);
        }
        DibujaLuminarias(dc);
    }
    DibujaObstaculos(dc);
    if (ObtenVerPuntosSeguridad() && !plano->puntosSeguridad.Vacia())
        for (const common::PuntoSeguridad& p : plano->puntosSeguridad)
            DibujaPtoSeguridadLux(dc, p, planedit::ColoresLux{});
}

void TFormVenResultados::DibujaRejilla(ContextoDibujo& dc, const Rectangulo& r) const
{
    const Plano* plano = ObtenPlanoActual();
    const double s = PasoRejilla();
    if (s > EspaciadoRejilla())
        return;
    const double entero = std::trunc(s);
    // A step below one metre draws no grid. This also keeps zero out of the fmod calls and out of
    // the loops' increment, where it would never end.
    if (entero < 1.0)
        return;
    // Whole metres first, so the lines fall on multiples of the spacing in every plan window.
    const double xl = std::trunc(common::PixelAMundoX(plano, r.izquierda));
    const double yb = std::trunc(common::PixelAMundoY(plano, r.abajo));
    // With a step of 5 and a left edge at 12.7 m, xl is 12 and x0 is 10, so lines fall on 10, 15,
    // 20 and not on 12, 17, 22.
    const double x0 = xl - std::fmod(xl, entero);
    const double y0 = yb - std::fmod(yb, entero);
    const double xr = common::PixelAMundoX(plano, r.derecha);
    const double yt = common::PixelAMundoY(plano, r.arriba);
    const Pluma anterior = dc.PonPluma(Pluma{plataforma::PS_SOLID, 1, kGris});
    const int alto = r.abajo - r.arriba;
    const int ancho = r.derecha - r.izquierda;
    for (double x = x0; x <= xr; x += s) {
        const int px = common::MundoAPixelX(plano, x);
        Linea(dc, px, 0, px, alto);
    }
    for (double y = y0; y <= yt; y += s) {
        const int py = common::MundoAPixelY(plano, y);
        Linea(dc, 0, py, ancho, py);
    }
    dc.PonPluma(anterior);
}

// The plan of the cuts and routes views: surfaces, grey raster and obstacles inside the
// calculation surfaces.
void TFormVenResultados::DibujaPlanoRecortado(ContextoDibujo& dc, Trama* trama) const
{
    RecortaAreasCalculo(dc);
    DibujaSuperficies(dc);
    if (trama && TramaValida(*trama))
        DibujaTramaGris(dc, trama);
    DibujaObstaculos(dc);
    dc.SeleccionaRecorte(nullptr);
}

// The arms reach 0.5 m to each side of the origin, so the cross is one metre wide and grows or
// shrinks with the plan's scale.
void TFormVenResultados::DibujaCruzOrigen(ContextoDibujo& dc) const
{
    const Plano* plano = ObtenPlanoActual();
    const Pluma anterior = dc.PonPluma(Pluma{plataforma::PS_SOLID, 1, kBlanco});
    auto px = [plano](double v) { return common::MundoAPixelX(plano, v); };
    auto py = [plano](double v) { return common::MundoAPixelY(plano, v); };
    Linea(dc, px(-0.5), py(0.0), px(0.5), py(0.0));
    Linea(dc, px(0.0), py(-0.5), px(0.0), py(0.5));
    dc.PonPluma(anterior);
}

// Pedestals come second so that their outline lies over that of the areas.
void TFormVenResultados::DibujaSuperficies(ContextoDibujo& dc) const
{
    DibujaElementosTipo(dc, kTipoArea, false, true, kNegro);
    DibujaElementosTipo(dc, kTipoPedestal, false, true, kVerde);
}

void TFormVenResultados::DibujaObstaculos(ContextoDibujo& dc) const
{
    DibujaElementosTipo(dc, kTipoObstaculo, false, true, kNaranja);
    DibujaElementosTipo(dc, kTipoPared, false, false, kNaranja);
}

// Paints the grid cell by cell, not pixel by pixel. Each probe at (x, y) returns the cell around
// it in c, the cell is filled with a grey taken from the probed value and the plane's target, and
// the next probe jumps past that cell.
void TFormVenResultados::DibujaTramaGris(ContextoDibujo& dc, Trama* trama) const
{
    const Plano* plano = ObtenPlanoActual();
    // A step of zero or less would leave the loops below without progress.
    if (!trama || trama->paso <= 0.0)
        return;
    const Trama& t = *trama;
    const double m = ObjetivoPlano(*plano);
    const double paso = t.paso;
    for (double y = t.ymin - paso; y <= t.ymax + paso;) {
        double siguienteY = y + paso;
        bool primera = true;
        for (double x = t.xmin - paso; x <= t.xmax + paso;) {
            InfoPuntoTrama c;
            const double v = ValorTramaEnPunto(t, x, y, &c);
            // The first cell of a row sets the height of the next row, as the cells of one row
            // share their upper edge.
            if (primera)
                siguienteY = std::max(c.y1 + paso / 2, y + paso / 2);
            primera = false;
            // A cell is skipped only when its four corners all hold the -1 of an empty node; one
            // corner with a value is enough to paint it.
            const bool vacia = LuxEnNodo(t, c.x0, c.y0) == -1 && LuxEnNodo(t, c.x0, c.y1) == -1 &&
                               LuxEnNodo(t, c.x1, c.y1) == -1 && LuxEnNodo(t, c.x1, c.y0) == -1;
            if (!vacia) {
                // Level 0 paints nothing and lets what lies beneath show through.
                const int g = NivelGrisLux(m, 20.0, v);
                if (g != 0)
                    DibujaRectanguloGris(dc, g, common::MundoAPixelX(plano, c.x0), common::MundoAPixelY(plano, c.y0),
                                         common::MundoAPixelX(plano, c.x1), common::MundoAPixelY(plano, c.y1));
            }
            // Aims at the middle of the next cell, away from the shared edge: with a step of 1 and
            // a cell from 0 to 1, the next probe is at 1.5. The second term guarantees an advance
            // of at least half a step when the returned cell ends behind the probe, as can happen
            // outside the grid.
            x = std::max(c.x1 + paso / 2, x + paso / 2);
        }
        y = siguienteY;
    }
}

void TFormVenResultados::DibujaLuminarias(ContextoDibujo& dc) const
{
    const Plano* plano = ObtenPlanoActual();
    // Only the products that EsColocadoCalculable accepts are marked, with a dot whose size is
    // fixed in pixels and does not follow the plan's scale.
    for (const common::ProductoColocado& p : plano->productos)
        if (projectdb::EsColocadoCalculable(&p)) {
            const int x = common::MundoAPixelX(plano, p.x);
            const int y = common::MundoAPixelY(plano, p.y);
            dc.RellenaRectangulo(Rectangulo{x, y, x + 1, y + 1}, Brocha{plataforma::BS_SOLID, kGranate});
        }
}

void TFormVenResultados::DibujaIsolux(ContextoDibujo& dc, Color color, Trama* trama, bool informe, Color fondo) const
{
    Plano* plano = ObtenPlanoActual();
    // The negated comparison also stops a NaN maximum; a grid with no light has no curves to draw.
    if (!trama || !(trama->estadistica.luxMax > 0.0))
        return;
    const std::string* texto = common::ObtenValoresIsolux(plano);
    const std::vector<double>* niveles = ValoresIsoluxPlano(texto ? texto->c_str() : nullptr);
    if (!niveles)
        return;
    for (double nivel : *niveles) {
        // The first level that is not above zero is the end mark of the list.
        if (!(nivel > 0.0))
            break;
        DibujaCurvaIsolux(dc, color, trama, informe, fondo, nivel);
    }
    // Target curves come after the ordinary ones, so when a target equals a listed level, say 5.0,
    // the blue curve lies over the other. Missing targets are -1.0 and draw nothing.
    if (ObjetivoPlano(*plano) > 0.0)
        DibujaCurvaIsolux(dc, kAzulObjetivo, trama, informe, fondo, ObjetivoPlano(*plano));
    if (ObjetivoRecorridos(*plano) > 0.0)
        DibujaCurvaIsolux(dc, kAzulObjetivo, trama, informe, fondo, ObjetivoRecorridos(*plano));
}

void TFormVenResultados::DibujaCurvaIsolux(ContextoDibujo& dc, Color color, Trama* trama, bool informe, Color fondo,
                                           double nivel) const
{
    const Plano* plano = ObtenPlanoActual();
    dc.Guarda();
    reports::TipoFuente fuente("Arial", informe ? 24 : 12, 0);
    fuente.Selecciona(dc);
    // On screen the label gets an opaque background that interrupts the curve behind the number.
    // In the report the background is transparent and the text colour stays as the context has it.
    if (!informe) {
        dc.PonColorTexto(color);
        dc.PonColorFondo(fondo);
        dc.PonModoFondo(plataforma::OPAQUE);
    } else {
        dc.PonModoFondo(plataforma::TRANSPARENT);
    }
    dc.PonAlineacionTexto(plataforma::TA_CENTER | plataforma::TA_BOTTOM);
    const std::string rotulo = plataforma::FormatoC(" %3.1f ", nivel);
    // TrazaIsolux hands over the curves of the level one at a time and null after the last. A
    // curve with fewer than two points is skipped and not taken for the end.
    while (const std::vector<PuntoXY>* curva = TrazaIsolux(*trama, nivel)) {
        const size_t n = curva->size();
        if (n < 2)
            continue;
        std::vector<plataforma::Punto> puntos;
        puntos.reserve(n);
        for (const PuntoXY& p : *curva)
            puntos.push_back({common::MundoAPixelX(plano, p.x), common::MundoAPixelY(plano, p.y)});
        reports::PolilineaROP(dc, puntos, color, plataforma::R2_COPYPEN);
        // Short curves stay without a number. The others carry it at their middle point, for
        // example index 4 of 9 points.
        if (n > 4) {
            const plataforma::Punto& m = puntos[n / 2];
            // The text hangs from its bottom edge, so half the font height centres it on the
            // curve: 6 for the 12 font on screen, 12 for the 24 font of the report, where the sign
            // follows the Y direction in use.
            dc.EscribeTexto(m.x, informe ? m.y - 12 * DireccionY() : m.y + 6, rotulo);
        }
    }
    fuente.Libera();
    dc.Restaura();
}

// ---------------------------------------------------------------- cuts

bool TFormVenResultados::CorteEnVista(int px, int py) const
{
    return px > rectPlano_.izquierda && px < rectPlano_.derecha && py > rectPlano_.arriba && py < rectPlano_.abajo;
}

// Drawn in XOR, so a second call with the same point and rectangle restores the pixels and erases
// the cross. Neither may change between the two calls. A point out of view draws nothing, neither
// when painting nor when erasing.
void TFormVenResultados::DibujaCruzCorte(ContextoDibujo& dc) const
{
    const Plano* plano = ObtenPlanoActual();
    const int px = common::MundoAPixelX(plano, PuntoCorte().x);
    const int py = common::MundoAPixelY(plano, PuntoCorte().y);
    if (!CorteEnVista(px, py))
        return;
    reports::LineaROP(dc, rectPlano_.izquierda, py, rectPlano_.derecha, py, kBlanco, plataforma::R2_XORPEN);
    reports::LineaROP(dc, px, rectPlano_.arriba, px, rectPlano_.abajo, kBlanco, plataforma::R2_XORPEN);
}

void TFormVenResultados::DibujaCortes(ContextoDibujo& dc, const Rectangulo& r, Trama* trama)
{
    const Plano* plano = ObtenPlanoActual();
    dc.Guarda();
    reports::TipoFuente fuente("Verdana", 14, 0);
    fuente.Selecciona(dc);
    dc.PonColorTexto(kNegro);
    dc.PonModoFondo(plataforma::TRANSPARENT);
    dc.PonAlineacionTexto(plataforma::TA_BOTTOM | plataforma::TA_CENTER);

    // For a height of 600 from 0, the plan takes 20 to 180, the first graph 220 to 380 and the
    // second 420 to 580. The last one ends at r.abajo, so it absorbs the pixels lost by the
    // integer division.
    const int tercio = (r.abajo - r.arriba) / 3;
    rectPlano_ = {r.izquierda + 20, r.arriba + 20, r.derecha - 20, r.arriba + tercio - 20};
    rectGrafico1_ = {r.izquierda + 20, r.arriba + tercio + 20, r.derecha - 20, r.arriba + 2 * tercio - 20};
    rectGrafico2_ = {r.izquierda + 20, r.arriba + 2 * tercio + 20, r.derecha - 20, r.abajo - 20};
    AjustaPlano(rectPlano_);
    for (const Rectangulo& g : {rectGrafico1_, rectGrafico2_})
        reports::Marco3D(dc, g.izquierda, g.arriba, g.derecha, g.abajo, kGrisMarco, false);

    DibujaPlanoRecortado(dc, trama);
    DibujaEjes(dc, false);

    const int px = common::MundoAPixelX(plano, PuntoCorte().x);
    const int py = common::MundoAPixelY(plano, PuntoCorte().y);
    // With the cut point outside the plan's rectangle the two frames stay empty, without graphs or
    // titles.
    if (CorteEnVista(px, py)) {
        DibujaCruzCorte(dc);
        DibujaCorteX(dc, true, trama, rectGrafico1_);
        DibujaCorteY(dc, true, trama, rectGrafico2_);
        dc.PonAlineacionTexto(plataforma::TA_BOTTOM | plataforma::TA_LEFT);
        fuente.PonPeso(700);
        dc.EscribeTexto(rectGrafico1_.izquierda, rectGrafico1_.arriba, common::TextoPorId(59));
        dc.EscribeTexto(rectGrafico2_.izquierda, rectGrafico2_.arriba, common::TextoPorId(60));
    }
    fuente.Libera();
    dc.Restaura();
}

void TFormVenResultados::DibujaCorteX(ContextoDibujo& dc, bool etiquetas, Trama* trama, const Rectangulo& r) const
{
    DibujaCorte(dc, etiquetas, trama, r, true);
}

void TFormVenResultados::DibujaCorteY(ContextoDibujo& dc, bool etiquetas, Trama* trama, const Rectangulo& r) const
{
    DibujaCorte(dc, etiquetas, trama, r, false);
}

// Plots the lux along one axis of the plan while the other coordinate stays at the cut point. ejeX
// runs from left to right with y fixed; otherwise the graph runs from bottom to top with x fixed.
// `etiquetas` adds ticks and numbers, which depend on the plan's limits and the grid's maximum but
// not on the cut point.
void TFormVenResultados::DibujaCorte(ContextoDibujo& dc, bool etiquetas, Trama* trama, const Rectangulo& r,
                                     bool ejeX) const
{
    const Plano* plano = ObtenPlanoActual();
    // The inner frame leaves room on the left for the lux values and below for the metres.
    const Rectangulo a{r.izquierda + 46, r.arriba + 8, r.derecha - 8, r.abajo - (ejeX ? 35 : 30)};
    dc.Guarda();
    if (!trama || !TramaValida(*trama)) {
        reports::TipoFuente fuente("Verdana");
        fuente.Selecciona(dc);
        dc.PonColorTexto(kBlanco);
        dc.PonColorFondo(kGrisMarco);
        dc.PonAlineacionTexto(plataforma::TA_CENTER | plataforma::TA_TOP);
        dc.EscribeTexto((r.izquierda + r.derecha) / 2, (r.arriba + r.abajo) / 2, common::TextoPorId(61));
        fuente.Libera();
        dc.Restaura();
        return;
    }
    double l[4];
    common::LimitesPlano(plano, l);
    // LimitesPlano fills the array as left, top, right, bottom, so the upper y comes before the
    // lower one.
    const double xmin = l[0], ymax = l[1], xmax = l[2], ymin = l[3];
    const double inicio = ejeX ? xmin : ymin;
    const double fin = ejeX ? xmax : ymax;
    const double paso = trama->paso;
    const double maximo = trama->estadistica.luxMax;
    const int alto = a.abajo - a.arriba;
    const int ancho = a.derecha - a.izquierda;
    // The grid's maximum reaches the full height: with a maximum of 4 lx and 100 pixels, 1 lx
    // stands 25 pixels above the base. A dark grid gives 0 and avoids dividing by zero, and
    // columna does the same for a plan with no extent.
    auto altura = [&](double v) { return maximo > 0.0 ? Trunca(alto * v / maximo) : 0; };
    auto columna = [&](double t) { return fin > inicio ? a.izquierda + Trunca((t - inicio) * ancho / (fin - inicio)) : a.izquierda; };

    reports::Marco3D(dc, a.izquierda, a.arriba, a.derecha, a.abajo, kGrisMarco, false);
    dc.PonPluma(Pluma{plataforma::PS_SOLID, 1, kAmarillo});
    // The row (or column) of the cross's pixel, back in metres.
    const double fijo = ejeX ? common::PixelAMundoY(plano, common::MundoAPixelY(plano, PuntoCorte().y))
                             : common::PixelAMundoX(plano, common::MundoAPixelX(plano, PuntoCorte().x));
    // Without a positive step the loop would not advance.
    if (paso > 0.0) {
        bool primero = true;
        for (double t = inicio; t <= fin; t += paso) {
            InfoPuntoTrama c;
            const double v = ejeX ? ValorTramaEnPunto(*trama, t, fijo, &c) : ValorTramaEnPunto(*trama, fijo, t, &c);
            // A point whose cell has no value (outside the areas, on an area's edge) is a
            // gap, not 0 lx.
            if (c.nodosConValor == 0) {
                // Makes the next valid point start a new stroke, so the curve does not bridge the
                // gap with a straight line.
                primero = true;
                continue;
            }
            const int x = columna(t), y = a.abajo - altura(v);
            if (primero)
                dc.MueveA(x, y);
            else
                dc.LineaA(x, y);
            primero = false;
        }
    }

    if (etiquetas) {
        reports::TipoFuente numeros("Verdana", 12, 0);
        numeros.Selecciona(dc);
        dc.PonColorTexto(kNegro);
        dc.PonColorFondo(kGrisMarco);
        dc.PonModoFondo(plataforma::TRANSPARENT);
        dc.PonPluma(Pluma{plataforma::PS_SOLID, 1, kNegro});
        const double extension = fin - inicio;
        // Ticks stand at a twentieth of the extent, rounded to the two decimals the labels show:
        // 23.47 m gives 1.1735 and so 1.17.
        double d = std::stod(plataforma::FormatoC("%.2f", 0.05 * extension));
        // A plan narrower than 0.1 m rounds the spacing to nothing.
        if (d <= 0.0)
            d = 0.05 * extension;
        // A value centred on its tick, but never past the graph's right edge: the last one
        // stood half outside the frame.
        dc.PonAlineacionTexto(plataforma::TA_LEFT | plataforma::TA_TOP);
        // A plan with no extent still has a spacing of zero here, and the loop would not end.
        if (d > 0.0)
            for (double t = inicio; t <= fin; t += d) {
                const int x = columna(t);
                Linea(dc, x, a.abajo - 4, x, a.abajo + 4);
                const std::string valor = plataforma::FormatoC("%.2f", t);
                const int ancho = dc.MideTexto(valor).ancho;
                dc.EscribeTexto(std::min(x - ancho / 2, r.derecha - 2 - ancho), a.abajo + 8, valor);
            }
        const int altoTexto = reports::AltoTexto(dc);
        // The axis's title on the values' row, left of the first value: at the right end,
        // under the last value, it covered it.
        const int primero = dc.MideTexto(plataforma::FormatoC("%.2f", inicio)).ancho;
        dc.PonAlineacionTexto(plataforma::TA_RIGHT | plataforma::TA_TOP);
        dc.EscribeTexto(a.izquierda - primero / 2 - 4, a.abajo + 8, "(m.)");
        int ultimo = a.abajo;
        dc.PonAlineacionTexto(plataforma::TA_RIGHT | plataforma::TA_TOP);
        // One tick for each whole lux up to the maximum. `ultimo` keeps the row of the highest
        // one, where the unit is then written to the left of its number.
        for (double v = 0.0; v <= maximo; v += 1.0) {
            const int y = a.abajo - altura(v);
            Linea(dc, a.izquierda - 4, y, a.izquierda + 4, y);
            dc.EscribeTexto(a.izquierda - 4, y - altoTexto / 2, plataforma::FormatoC("%.0f", v));
            ultimo = y;
        }
        const int anchoTitulo = dc.MideTexto("(lx.)").ancho;
        dc.EscribeTexto(a.izquierda - 4 - anchoTitulo, ultimo - altoTexto / 2, "(lx.)");
        numeros.Libera();
    }
    dc.Restaura();
}

// ---------------------------------------------------------------- routes

void TFormVenResultados::PreparaGraficoRecorrido(GrafXY& g, Trama* trama, int recorrido) const
{
    Plano* plano = ObtenPlanoActual();
    // The routes' own target wins; if it is missing or zero, the plane's target serves as the
    // reference line.
    const double objetivo = ObjetivoRecorridos(*plano) > 0.0 ? ObjetivoRecorridos(*plano) : ObjetivoPlano(*plano);
    common::ElementoPlano* ruta = recorrido > 0 ? common::ElementoTipo(&plano->elementos, kTipoRecorrido, recorrido) : nullptr;
    if (!trama || !TramaValida(*trama) || !ruta) {
        g.PonRangos(0.0, 10.0, 0.0, 3.0);
        // Text 64 stands for a valid grid without a route to plot, text 62 for the lack of a valid
        // grid.
        g.PonTitulos(common::TextoPorId(trama && TramaValida(*trama) ? 64 : 62), "(m)", "(lx)");
        g.PonReferencia(0.0);
        g.PonFuncion(nullptr);
        return;
    }
    // A maximum below 0.1 lx would flatten the axis to almost nothing, so the range falls back to
    // 0 to 3.
    const double maximo = trama->estadistica.luxMax < 0.1 ? 3.0 : trama->estadistica.luxMax;
    // An empty node (a wall, outside the areas) is a gap in the curve, as the figures skip it.
    g.PonFuncion([plano](double d) {
        const double lux = LuxEnRecorrido(*plano, *TramaPlano1(), d);
        return lux < 0.0 ? std::numeric_limits<double>::quiet_NaN() : lux;
    });
    g.PonRangos(0.0, common::LongitudElemento(ruta), 0.0, maximo);
    g.PonTitulos(plataforma::FormatoC(common::TextoPorId(63).c_str(), recorrido), "(m)", "(lx)");
    g.PonReferencia(objetivo);
    g.PonPaso(PasoDeTrama(*trama));
}

void TFormVenResultados::DibujaNumeroRecorrido(ContextoDibujo& dc, const common::ElementoPlano& e, int numero,
                                               int desplazamiento) const
{
    if (e.pixeles.empty() || e.numPuntos < 1)
        return;
    const size_t n = static_cast<size_t>(e.numPuntos);
    // The number goes at the first point of a route with one or two points, otherwise at the
    // middle one: 5 points give index 2. The limit by the size of `pixeles` covers a pixel list
    // shorter than the point count.
    const size_t i = n < 3 ? 0 : std::min(n / 2, e.pixeles.size() - 1);
    dc.EscribeTexto(e.pixeles[i].x, e.pixeles[i].y + desplazamiento, plataforma::FormatoC(" %d ", numero));
}

void TFormVenResultados::DibujaRecorridos(ContextoDibujo& dc, const Rectangulo& r, Trama* trama)
{
    Plano* plano = ObtenPlanoActual();
    dc.Guarda();
    reports::TipoFuente fuente("Verdana", 16, 0);
    fuente.Selecciona(dc);
    dc.PonColorFondo(kNegro);
    dc.PonAlineacionTexto(plataforma::TA_BOTTOM | plataforma::TA_CENTER);
    // For a height of 600 from 0, the plan takes 20 to 280 and the graph 320 to 580. The graph's
    // rectangle has to be known before the fit, because its upper edge limits how far down the
    // axis texts may reach.
    const int mitad = (r.abajo - r.arriba) / 2;
    rectPlano_ = {r.izquierda + 20, r.arriba + 20, r.derecha - 20, r.arriba + mitad - 20};
    rectGrafico1_ = {r.izquierda + 20, r.arriba + mitad + 20, r.derecha - 20, r.arriba + 2 * mitad - 20};
    rectGrafico2_ = {};
    AjustaPlanoConEjes(dc, rectPlano_,
                       {r.izquierda + 2, r.arriba + 2, r.derecha - 2, rectGrafico1_.arriba - 2});
    DibujaEjes(dc, false);
    DibujaPlanoRecortado(dc, trama);

    // Must run before the current route is read, as it brings that number back into range.
    if (CuentaRecorridos() > 0) {
        const int actual = ObtenRecorridoActual();
        int i = 0;
        for (const common::ElementoPlano& e : plano->elementos) {
            if (e.tipo != kTipoRecorrido)
                continue;
            // Counts only the routes, from 1, so i matches the numbering of ObtenRecorridoActual;
            // other element types in the list do not shift it.
            ++i;
            const Color c = i == actual ? kAmarillo : kAzul;
            dc.PonColorTexto(c);
            DibujaElemento(dc, &e, 2, plataforma::R2_COPYPEN, false, c);
            DibujaNumeroRecorrido(dc, e, i, 8);
        }
    }
    PreparaGraficoRecorrido(*grafico_, trama, numRecorridos_ > 0 ? ObtenRecorridoActual() : 0);
    grafico_->Dibuja(dc, rectGrafico1_.izquierda, rectGrafico1_.arriba, rectGrafico1_.derecha, rectGrafico1_.abajo,
                     false);
    fuente.Libera();
    dc.Restaura();
}

// ---------------------------------------------------------------- mouse

void TFormVenResultados::FormMouseMove(int x, int y, unsigned long tiempo, bool)
{
    Plano* plano = ObtenPlanoActual();
    if (!plano)
        return;
    planedit::AreaTrabajo* area = planedit::ObtenAreaTrabajo();
    // TocaLectura decides by the event's time whether the status panels are refreshed. The
    // dragging further down does not depend on it.
    if (area && planedit::TocaLectura(tiempo)) {
        const double wx = common::PixelAMundoX(plano, x);
        const double wy = common::PixelAMundoY(plano, y);
        area->PonTextoPanel(planedit::PanelX, plataforma::FormatoC("x = %3.2f", wx));
        area->PonTextoPanel(planedit::PanelY, plataforma::FormatoC("y = %3.2f", wy));
        Trama* t = TramaVisualizada();
        if (t && TramaValida(*t)) {
            std::string texto;
            if (ObtenModoVisualizacion() == ModoIsolux) {
                const double v = LuxEnNodo(*t, wx, wy);
                // An empty node writes blanks, which replace the reading left by the previous
                // position.
                if (v == -1) {
                    texto = std::string(16, ' ');
                } else {
                    const std::vector<double>& defecto = ValoresIsoluxDefecto();
                    const int i = IndiceValorIsolux(v);
                    // The value is shown between its neighbouring default levels. For levels 5 and
                    // 10 at indices 1 and 2, i = 2 gives "5.00 < 7.00 < 10.00"; below the first
                    // level the lower bound is 0, and an upper bound of 0.0 is the end mark, so it
                    // is left out.
                    const double a = i < 1 ? 0.0 : defecto[static_cast<size_t>(i - 1)];
                    const double b = defecto[static_cast<size_t>(i)];
                    texto = b != 0.0 ? plataforma::FormatoC("Luxes = %3.2f < %3.2f < %3.2f", a, v, b)
                                     : plataforma::FormatoC("Luxes = %3.2f < %3.2f", a, v);
                }
            } else {
                texto = plataforma::FormatoC("Luxes = %3.2f", ValorTramaEnPunto(*t, wx, wy, nullptr));
            }
            area->PonTextoPanel(planedit::PanelAviso, texto);
        }
    }
    if (!arrastrando_)
        return;
    // The cross of the cache (or of the last move) is erased by drawing it again on the overlay.
    ContextoDibujo& ov = Superposicion();
    // Has to come before PuntoCorte changes, since the XOR erases only at the old position.
    DibujaCruzCorte(ov);
    PuntoCorte() = {common::PixelAMundoX(plano, x), common::PixelAMundoY(plano, y)};
    // Outside the plan's rectangle no new cross is drawn and the graphs keep their last curves.
    // The next move then has nothing to erase, and DibujaCruzCorte skips it by the same test.
    if (CorteEnVista(x, y)) {
        DibujaCruzCorte(ov);
        Trama* t = TramaVisualizada();
        // Runs from the top left corner of the first graph to the bottom right of the second, the
        // only part of the cache that changes while dragging. The labels do not depend on the cut
        // point, so they are not drawn again.
        const QRect caja = QRect(QPoint(rectGrafico1_.izquierda, rectGrafico1_.arriba),
                                 QPoint(rectGrafico2_.derecha, rectGrafico2_.abajo));
        DibujaEnCache([&](ContextoDibujo& dc) {
            DibujaCorteX(dc, false, t, rectGrafico1_);
            DibujaCorteY(dc, false, t, rectGrafico2_);
        }, caja);
    }
}

void TFormVenResultados::FormMouseDown(int x, int y, Qt::MouseButton boton)
{
    if (EstadoZoom() == planedit::ZoomNinguno)
        planedit::ReabrePanelBusqueda();
    if (boton != Qt::LeftButton || arrastrando_)
        return;
    Plano* plano = ObtenPlanoActual();
    if (!plano)
        return;
    // Pressing anywhere in the window starts the drag, but the cross moves only with the next
    // mouse move.
    if (ObtenModoVisualizacion() == ModoCortes) {
        arrastrando_ = true;
        return;
    }
    // Outside the routes view, or when the last painting found no routes, a click selects nothing.
    if (ObtenModoVisualizacion() != ModoRecorridos || numRecorridos_ < 1)
        return;
    const double p[2] = {common::PixelAMundoX(plano, x), common::PixelAMundoY(plano, y)};
    common::ElementoPlano* e = common::ElementoEnPunto(plano, p);
    if (!e || e->tipo != kTipoRecorrido)
        return;
    planedit::SeleccionaElemento(e);
    const int indice = common::IndiceElementoTipo(&plano->elementos, e);
    // The graph and the colours depend on the current route, so a click on the route already shown
    // skips the repaint.
    if (indice != ObtenRecorridoActual()) {
        PonRecorridoActual(std::clamp(indice, 1, numRecorridos_));
        Repinta();
    }
}

// Nothing is repainted here: the cut point and the graphs already match the last move.
void TFormVenResultados::FormMouseUp(Qt::MouseButton boton)
{
    if (boton == Qt::LeftButton)
        arrastrando_ = false;
}

void TFormVenResultados::mouseMoveEvent(QMouseEvent* e)
{
    const QPoint p = e->position().toPoint();
    // The button state is passed but not used by FormMouseMove, which relies on arrastrando_ as
    // set by press and release.
    FormMouseMove(p.x(), p.y(), e->timestamp(), e->buttons() & Qt::LeftButton);
}

void TFormVenResultados::mousePressEvent(QMouseEvent* e)
{
    setFocus();
    const QPoint p = e->position().toPoint();
    FormMouseDown(p.x(), p.y(), e->button());
}

void TFormVenResultados::mouseReleaseEvent(QMouseEvent* e) { FormMouseUp(e->button()); }

// ---------------------------------------------------------------- report pictures

// The report's calculation surface: the plan fitted, the surfaces framed in black.
void TFormVenResultados::SuperficieInforme(ContextoDibujo& dc, const Rectangulo& r)
{
    AjustaPlano(r);
    // Clears any clipping the report left on the context, which could cut the frame. When the
    // areas give no region, their outline is drawn instead.
    dc.SeleccionaRecorte(nullptr);
    if (std::optional<plataforma::Region> region = RegionAreasCalculo())
        dc.EnmarcaRegion(*region, Brocha{plataforma::BS_SOLID, kNegro}, 2, 2);
    else
        ContornoAreasCalculo(dc);
}

// Same raster as on screen, clipped to the areas, but without grid, origin cross or safety points.
void TFormVenResultados::DibujaTramasInforme(ContextoDibujo& dc, const Rectangulo& r, Trama* trama)
{
    SuperficieInforme(dc, r);
    RecortaAreasCalculo(dc);
    DibujaTramaGris(dc, trama);
    dc.SeleccionaRecorte(nullptr);
    DibujaObstaculos(dc);
    DibujaLuminarias(dc);
}

void TFormVenResultados::DibujaIsoluxInforme(ContextoDibujo& dc, const Rectangulo& r, Trama* trama)
{
    SuperficieInforme(dc, r);
    // The report flag selects the larger font and transparent labels, so the white background
    // passed here is not painted behind them.
    DibujaIsolux(dc, kAzulOscuro, trama, true, kBlanco);
    DibujaObstaculos(dc);
    DibujaLuminarias(dc);
}

void TFormVenResultados::DibujaRecorridosInforme(ContextoDibujo& dc, const Rectangulo& r, int recorrido)
{
    Plano* plano = ObtenPlanoActual();
    dc.Guarda();
    AjustaPlano(r);
    DibujaEjes(dc, true);
    DibujaAreasCalculo(dc);
    DibujaElementosTipo(dc, kTipoPedestal, false, false, kNegro);
    DibujaObstaculos(dc);
    // A route number that does not exist leaves the plan drawn without a route.
    if (const common::ElementoPlano* ruta = common::ElementoTipo(&plano->elementos, kTipoRecorrido, recorrido)) {
        reports::TipoFuente fuente("Arial", 26, 0);
        fuente.Selecciona(dc);
        dc.PonPluma(Pluma{plataforma::PS_SOLID, 1, kAzulOscuro});
        dc.PonModoFondo(plataforma::TRANSPARENT);
        dc.PonColorFondo(kBlanco);
        dc.PonAlineacionTexto(plataforma::TA_BOTTOM | plataforma::TA_CENTER);
        dc.PonColorTexto(kAzulOscuro);
        DibujaElemento(dc, ruta, 1, plataforma::R2_COPYPEN, false, kAzulOscuro);
        // Half the font height of 26, that is 13 units, signed by the Y direction of the report's
        // context.
        DibujaNumeroRecorrido(dc, *ruta, recorrido, (DireccionY() * 26) / 2);
        fuente.Libera();
    }
    dc.Restaura();
}

void TFormVenResultados::DibujaGraficoRecorrido(ContextoDibujo& dc, const Rectangulo& r, Trama* trama, int recorrido)
{
    // Needed before the drawing, because the graph's function reads the current route. The choice
    // remains in force after the call.
    PonRecorridoActual(recorrido);
    // A graph of its own keeps the report's settings apart from the one the window holds.
    GrafXY g(0.0, 0.0, 10.0, 3.0, nullptr, true);
    PreparaGraficoRecorrido(g, trama, recorrido);
    g.Dibuja(dc, r.izquierda, r.arriba, r.derecha, r.abajo, false);
}

// Returns 0 without drawing or refitting the plan when no safety point can be calculated;
// otherwise it returns the result of DibujaPtosSeguridadInforme.
int TFormVenResultados::DibujaPuntosSeguridadInforme(ContextoDibujo& dc, const Rectangulo& r)
{
    if (!planedit::HayPtoSeguridadCalculable())
        return 0;
    AjustaPlano(r);
    DibujaEjes(dc, true);
    DibujaAreasCalculo(dc);
    DibujaElementosTipo(dc, kTipoPedestal, false, false, kNegro);
    DibujaObstaculos(dc);
    return DibujaPtosSeguridadInforme(dc, planedit::ColoresLux{ColorRGB(255, 0, 0), kAzulOscuro, kBlanco});
}

} // namespace calculation
