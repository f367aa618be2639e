/*
 * Base of the windows that show the current plan: it fits the plan to the window, keeps the drawn
 * picture in an image and lays temporary figures over it by exclusive-or. Repinta marks the
 * picture as out of date, and the next paintEvent calls Dibuja to draw it again and clears the
 * overlay. Changes to the view go through ActualizaVista or FormResize, which first fit the world
 * window, then recompute the pixel arrays, then repaint. The zoom gesture ends in that same path.
 * Also here are the coordinate readout, the raster of the calculation areas, and clipping to those
 * areas.
 */
#include "planedit/base/TFormVenEdicion.h"

#include "calculation/Calculo.h"
#include "calculation/Trazador.h"
#include "common/ExtensionPlano.h"
#include "common/Geometria.h"
#include "common/Proyecto.h"
#include "common/ProyectoActual.h"
#include "common/Textos.h"
#include "planedit/base/AreaTrabajo.h"
#include "planedit/base/ContextoSuperpuesto.h"
#include "planedit/base/PintadoAplazado.h"
#include "planedit/base/TFormPaletaControl.h"
#include "plataforma/base/Numeros.h"
#include "plataforma/dibujo/ContextoPintor.h"
#include "projectdb/ModuloDatos.h"
#include "reports/texto/DibujoGDI.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <cmath>
#include <cstdlib>

namespace planedit {

using common::ObtenPlanoActual;
using common::Plano;

TFormVenEdicion::TFormVenEdicion(QWidget* padre, const QRect& rectangulo) : QWidget(padre)
{
    if (rectangulo.isValid())
        setGeometry(rectangulo);
    // Mouse tracking delivers moves with no button held, which the coordinate readout needs. The
    // opaque attribute stops Qt from erasing the background, so paintEvent has to cover the whole
    // exposed area itself.
    setCursor(Qt::CrossCursor);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    ancho_ = width();
    alto_ = height();
}

TFormVenEdicion::~TFormVenEdicion() = default;

// ---------------------------------------------------------------- cache and overlay

void TFormVenEdicion::Repinta()
{
    // Only marks the picture; Qt merges pending updates, so several calls before the next paint
    // event cost one drawing.
    cacheValida_ = false;
    update();
}

void TFormVenEdicion::PreparaSuperposicion()
{
    // The context draws into superpuesta_, so it goes before that image may be replaced.
    dcSuperpuesto_.reset();
    // The overlay of the same size serves again: fresh memory costs more to touch than to clear.
    const QSize tamano = size().expandedTo(QSize(1, 1));
    if (superpuesta_.size() != tamano)
        superpuesta_ = QImage(tamano, QImage::Format_RGB32);
    superpuesta_.fill(0);
    // Each drawing on the overlay reports the box it touched, and only that part of the window is
    // painted again.
    dcSuperpuesto_ = std::make_unique<ContextoSuperpuesto>(superpuesta_, [this](const QRect& caja) {
        hayFiguras_ = true;
        update(caja);
    });
    hayFiguras_ = false;
}

// Adds a drawing to the stored picture without redrawing the rest. If the picture is out of date
// the drawing is not run and a full repaint is requested, so Dibuja must be able to produce the
// same content.
void TFormVenEdicion::DibujaEnCache(const std::function<void(ContextoDibujo&)>& dibujo, const QRect& caja)
{
    if (!cacheValida_ || cache_.size() != size()) {
        update();
        return;
    }
    {
        plataforma::ContextoImagen dc(cache_);
        dibujo(dc);
    }
    update(caja);
}

ContextoDibujo& TFormVenEdicion::Superposicion()
{
    // After a change of size the overlay starts empty, and figures drawn before are gone. The
    // minimum of 1 by 1 matches PreparaSuperposicion; without it a window of no size would prepare
    // the overlay at every call.
    if (!dcSuperpuesto_ || superpuesta_.size() != size().expandedTo(QSize(1, 1)))
        PreparaSuperposicion();
    return *dcSuperpuesto_;
}

// Draws nothing by default, so a window that does not override it shows only the form colour.
void TFormVenEdicion::Dibuja(ContextoDibujo&, const Rectangulo&)
{
}

void TFormVenEdicion::paintEvent(QPaintEvent* evento)
{
    const bool aRedibujar = !cacheValida_ || cache_.size() != size();
    // While painting is deferred Dibuja is not called. The cache stays marked as out of date, so
    // the window is drawn properly when its noted repaint arrives.
    if (aRedibujar && PintadoAplazado::Activo()) {
        // The picture as it was, until painting goes on again.
        QPainter pintor(this);
        if (cache_.size() == size())
            pintor.drawImage(evento->rect().topLeft(), cache_, evento->rect());
        else
            pintor.fillRect(evento->rect(), ColorForma());
        PintadoAplazado::Anota(*this);
        return;
    }
    if (aRedibujar) {
        // The last picture's image of the same size is drawn over: a fresh one costs more
        // to touch the first times than the drawing itself.
        const QSize tamano = size().expandedTo(QSize(1, 1));
        if (cache_.size() != tamano)
            cache_ = QImage(tamano, QImage::Format_RGB32);
        cache_.fill(ColorForma());
        {
            // The inner block ends the context before the image is read for the screen.
            plataforma::ContextoImagen dc(cache_);
            Dibuja(dc, Rectangulo{0, 0, width(), height()});
        }
        cacheValida_ = true;
        // A repaint wipes the exclusive-or figures; the window's Dibuja drew again
        // whatever a gesture in progress shows.
        PreparaSuperposicion();
    }
    const QRect zona = evento->rect().intersected(cache_.rect());
    QPainter pintor(this);
    // With no figures on the overlay the picture is copied directly, without the cost of mixing.
    if (!hayFiguras_ || zona.isEmpty()) {
        pintor.drawImage(zona.topLeft(), cache_, zona);
        return;
    }
    // The mixing works on a copy, so the stored picture stays free of figures and erasing one
    // needs no redrawing of the plan.
    QImage mezcla = cache_.copy(zona);
    for (int y = 0; y < zona.height(); ++y) {
        auto* destino = reinterpret_cast<uint32_t*>(mezcla.scanLine(y));
        // The copy starts at the corner of the zone while the overlay covers the whole window,
        // hence the offsets. Black overlay pixels change nothing, and the mask keeps the unused
        // top byte of the picture.
        const auto* figura = reinterpret_cast<const uint32_t*>(superpuesta_.constScanLine(zona.y() + y)) + zona.x();
        for (int x = 0; x < zona.width(); ++x)
            destino[x] ^= figura[x] & 0x00ffffffu;
    }
    pintor.drawImage(zona.topLeft(), mezcla);
}

// ---------------------------------------------------------------- view fitting

void TFormVenEdicion::ActualizaVista()
{
    rectCliente_ = Rectangulo{0, 0, width(), height()};
    if (Plano* plano = ObtenPlanoActual()) {
        // The fit has to come first: the y sign and the pixel arrays read below depend on the
        // window it sets.
        common::AjustaVentanaPlano(plano, rectCliente_.izquierda, rectCliente_.arriba, rectCliente_.derecha,
                                   rectCliente_.abajo);
        direccionY_ = plano->signoY;
        common::ActualizaPixelesPlano(plano);
    }
    Repinta();
}

void TFormVenEdicion::FormResize()
{
    ancho_ = width();
    alto_ = height();
    if (Plano* plano = ObtenPlanoActual()) {
        common::AjustaVentanaPlano(plano, 0, 0, width(), height());
        direccionY_ = plano->signoY;
        common::ActualizaPixelesPlano(plano);
    }
    Repinta();
}

void TFormVenEdicion::resizeEvent(QResizeEvent*)
{
    // The size is recorded even for a hidden window, because the zoom takes its proportions from
    // it.
    ancho_ = width();
    alto_ = height();
    // Only the window on show follows the plan; the others fit on their next refresh.
    if (isVisible())
        FormResize();
}

void TFormVenEdicion::AjustaVistaVentana()
{
    Rectangulo r{0, 0, width(), height()};
    AjustaVistaRect(r);
}

// Fits the plan to r and then shrinks r by 2 pixels on each side for the caller. A rectangle whose
// bottom is less than its top has y running the other way, and the inset follows it: top 600 and
// bottom 0 become 598 and 2.
void TFormVenEdicion::AjustaVistaRect(Rectangulo& r)
{
    const int direccion = r.abajo - r.arriba < 0 ? -1 : 1;
    direccionY_ = direccion;
    if (Plano* plano = ObtenPlanoActual()) {
        // The same fit as the window's, but the plan keeps its own y sign.
        const int32_t signo = plano->signoY;
        common::AjustaVentanaPlano(plano, r.izquierda, r.arriba, r.derecha, r.abajo);
        plano->signoY = signo;
    }
    r.izquierda += 2;
    r.derecha -= 2;
    r.arriba += 2 * direccion;
    r.abajo -= 2 * direccion;
}

// Picks the first step that spans at least 11 pixels. At 20 pixels per metre that is 1; at 2 per
// metre, 10 m span 20 pixels and the step is 10. At half a pixel per metre only the 25 m test
// passes, giving pasoRejilla_. Below that, and without a plan, 10000 is added to it.
double TFormVenEdicion::PasoRejilla() const
{
    const Plano* plano = ObtenPlanoActual();
    if (!plano)
        return pasoRejilla_ + 10000.0;
    const int32_t cero = common::MundoAPixelX(plano, 0.0);
    if (std::abs(cero - common::MundoAPixelX(plano, 1.0)) >= 11)
        return 1.0;
    if (std::abs(cero - common::MundoAPixelX(plano, 10.0)) >= 11)
        return 10.0;
    if (std::abs(cero - common::MundoAPixelX(plano, 25.0)) >= 11)
        return pasoRejilla_;
    return pasoRejilla_ + 10000.0;
}

void TFormVenEdicion::ExtensionPlano(double out[4]) const
{
    common::ExtensionPlano(ObtenPlanoActual(), out);
}

// Changes only the world window, in the order x min, y max, x max, y min. The pixel arrays still
// belong to the old window until ActualizaVista runs.
void TFormVenEdicion::VentanaAExtension()
{
    Plano* plano = ObtenPlanoActual();
    if (!plano)
        return;
    double e[4];
    ExtensionPlano(e);
    plano->xMin = e[0];
    plano->yMax = e[1];
    plano->xMax = e[2];
    plano->yMin = e[3];
}

void TFormVenEdicion::ExtensionTotal(double out[4]) const
{
    common::ExtensionTotal(ObtenPlanoActual(), out);
}

// ---------------------------------------------------------------- readout

bool TocaLectura(unsigned long tiempo)
{
    // One time for all windows together. After a readout at 1000, a move at 1100 is dropped and
    // one at 1101 is shown. The unsigned difference stays right when the clock wraps round.
    static unsigned long ultima = 0;
    if (tiempo - ultima <= 100)
        return false;
    ultima = tiempo;
    return true;
}

void TFormVenEdicion::FormMouseMove(int x, int y, unsigned long tiempo)
{
    AreaTrabajo* area = ObtenAreaTrabajo();
    const Plano* plano = ObtenPlanoActual();
    // TocaLectura comes last because it records the time; a move without a work area or a plan
    // must not use up the interval.
    if (!area || !plano || !TocaLectura(tiempo))
        return;
    area->PonTextoPanel(PanelX, plataforma::FormatoC("x = %3.2f", common::PixelAMundoX(plano, x)));
    area->PonTextoPanel(PanelY, plataforma::FormatoC("y = %3.2f", common::PixelAMundoY(plano, y)));
}

void TFormVenEdicion::mouseMoveEvent(QMouseEvent* e)
{
    const QPoint p = e->position().toPoint();
    FormMouseMove(p.x(), p.y(), e->timestamp());
}

// ---------------------------------------------------------------- raster

int TFormVenEdicion::CreaTrazador()
{
    const Plano* plano = ObtenPlanoActual();
    // An empty plan gives 2 and leaves an earlier raster in place. Otherwise the raster is
    // replaced, and the result is 0 on success or 1 if none could be made.
    if (common::PlanoVacio(plano))
        return 2;
    trazador_ = calculation::CreaTrazadorPlano(*plano);
    return trazador_ ? 0 : 1;
}

int TFormVenEdicion::BorraTrazador()
{
    trazador_.reset();
    return 0;
}

bool TFormVenEdicion::ColorEnTrazador(double x, double y) const
{
    // Without a raster no point is refused.
    if (!trazador_)
        return true;
    const calculation::ClasePixel c = trazador_->ClaseEnPunto(x, y);
    return c == calculation::ClasePixel::kArea || c == calculation::ClasePixel::kPedestal;
}

// ---------------------------------------------------------------- pixel arrays, regions

namespace {

// Maps the pixel arrays of the current plan's elements one by one; the arrays are then no
// longer those of a view of the plan.
template <class Mapeo>
void MapeaPixelesPlano(Mapeo mapeo)
{
    if (Plano* plano = ObtenPlanoActual())
        for (common::ElementoPlano& e : plano->elementos) {
            e.vistaPixeles.reset();
            // Stops at the shorter of the pixel array and the point count. The lower bound of 0
            // matters because a negative count turned into size_t would be huge.
            for (size_t i = 0; i < e.pixeles.size() && i < static_cast<size_t>(std::max<int16_t>(e.numPuntos, 0)); ++i) {
                const Punto q = mapeo(Punto{e.pixeles[i].x, e.pixeles[i].y});
                e.pixeles[i] = {q.x, q.y};
            }
        }
}

} // namespace

// The arrays are overwritten, so a second call would map pixels that are already mapped.
void TFormVenEdicion::LogicoADispositivo(const ContextoDibujo& dc)
{
    MapeaPixelesPlano([&dc](Punto p) { return dc.LogicoADispositivo(p); });
}

void TFormVenEdicion::DispositivoALogico(const ContextoDibujo& dc)
{
    MapeaPixelesPlano([&dc](Punto p) { return dc.DispositivoALogico(p); });
}

namespace {

bool EsSuperficie(const common::ElementoPlano& e)
{
    return e.tipo == common::ElementoArea || e.tipo == common::ElementoPedestal;
}

std::vector<Punto> PixelesElemento(const common::ElementoPlano& e, int n)
{
    std::vector<Punto> v;
    // A negative n gives a negative total and so an empty vector, which is why the reserve is
    // bounded by 0.
    const int total = std::min<int>(n, static_cast<int>(e.pixeles.size()));
    v.reserve(std::max(total, 0));
    for (int i = 0; i < total; ++i)
        v.push_back(Punto{e.pixeles[i].x, e.pixeles[i].y});
    return v;
}

} // namespace

// Joins areas and pedestals into one region from their current pixel arrays, so these must match
// the view. No value means that there is no plan or no such element, which differs from a region
// that is empty.
std::optional<plataforma::Region> TFormVenEdicion::RegionAreasCalculo() const
{
    const Plano* plano = ObtenPlanoActual();
    if (!plano)
        return std::nullopt;
    std::optional<plataforma::Region> region;
    for (const common::ElementoPlano& e : plano->elementos) {
        if (!EsSuperficie(e))
            continue;
        // The first surface starts the region even if it has no points; later ones without points
        // are skipped.
        if (!region) {
            region = plataforma::Region::Poligono(PixelesElemento(e, e.numPuntos), plataforma::ALTERNATE);
            continue;
        }
        if (e.numPuntos < 1)
            continue;
        region = plataforma::Region::Union(*region, plataforma::Region::Poligono(PixelesElemento(e, e.numPuntos)));
    }
    return region;
}

// Without any surface the clipping stays as it was and the result is 3, the same as for a region
// that is not empty. Only an empty region gives 1.
int TFormVenEdicion::RecortaAreasCalculo(ContextoDibujo& dc) const
{
    const std::optional<plataforma::Region> region = RegionAreasCalculo();
    if (!region)
        return 3;
    dc.SeleccionaRecorte(&*region);
    // NULLREGION or COMPLEXREGION, as the clipping call reports them.
    return region->Vacia() ? 1 : 3;
}

void TFormVenEdicion::LineaGoma(ContextoDibujo& dc, Color color, int rop, int x1, int y1, int x2, int y2) const
{
    // The line is drawn from the second point to the first. Erasing it by exclusive-or takes a
    // call with the same arguments.
    reports::LineaROP(dc, x2, y2, x1, y1, color, rop);
}

// Returns the number of vertices, converted to pixels of the current view. On -1 the caller's
// vector is left as it was, because it is cleared only after the read has succeeded.
int TFormVenEdicion::LeePolilineaTramo(const std::string& tramo, std::vector<Punto>& out) const
{
    projectdb::TModuloDatos* modulo = projectdb::ModuloDatos();
    const Plano* plano = ObtenPlanoActual();
    if (!modulo || !plano)
        return -1;
    std::vector<projectdb::VerticeTramo> vertices;
    if (modulo->Polilinea(tramo, vertices) < 0)
        return -1;
    out.clear();
    for (const projectdb::VerticeTramo& v : vertices)
        out.push_back(Punto{common::MundoAPixelX(plano, v.X), common::MundoAPixelY(plano, v.Y)});
    return static_cast<int>(out.size());
}

// ---------------------------------------------------------------- title

void TFormVenEdicion::PonTituloPlano() const
{
    AreaTrabajo* area = ObtenAreaTrabajo();
    const common::Proyecto* proyecto = common::ObtenProyectoActual();
    const Plano* plano = ObtenPlanoActual();
    if (!area || !proyecto || !plano)
        return;
    // A plan that is not registered contributes no name, so the title ends after the colon.
    area->PonTitulo(plano->registrado ? proyecto->nombre + " : " + plano->nombre : proyecto->nombre + " : ");
}

// ---------------------------------------------------------------- zoom window

Punto EsquinaZoomCorregida(Punto primera, Punto puntero, int ancho, int alto)
{
    const double dx = std::abs(static_cast<double>(puntero.x - primera.x));
    // The height follows from the width so that the rectangle has the window's proportions; the
    // pointer's y only decides between up and down. In an 800 by 600 window, from (100, 100) to
    // (300, 120), dx is 200, the height 150 and the corner (300, 250).
    const double alto_ = ancho > 0 ? dx * alto / ancho : 0.0;
    const int signo = puntero.y < primera.y ? -1 : 1;
    return Punto{puntero.x, primera.y + signo * static_cast<int32_t>(alto_)};
}

std::optional<std::array<double, 4>> VentanaZoom(const Plano& plano, Punto primera, Punto puntero, int ancho,
                                                 int alto, const Rectangulo& c, bool alejar)
{
    const Punto segunda = EsquinaZoomCorregida(primera, puntero, ancho, alto);
    const Rectangulo r{std::min(primera.x, segunda.x), std::min(primera.y, segunda.y),
                       std::max(primera.x, segunda.x), std::max(primera.y, segunda.y)};
    // A rectangle without width or height would make the world window infinite.
    if (r.derecha == r.izquierda || r.abajo == r.arriba)
        return std::nullopt;
    std::array<double, 4> v{plano.xMin, plano.yMax, plano.xMax, plano.yMin};
    if (!alejar) {
        v[0] = common::PixelAMundoX(&plano, r.izquierda);
        v[2] = common::PixelAMundoX(&plano, r.derecha);
        v[1] = common::PixelAMundoY(&plano, r.arriba);
        v[3] = common::PixelAMundoY(&plano, r.abajo);
        return v;
    }
    // Zooming out makes what the window shows now fit into the rectangle. With x from 0 to 100, a
    // client 800 wide and a rectangle from 200 to 600, each side grows by 200 / 400 * 100 = 50,
    // giving -50 to 150.
    const double w = plano.xMax - plano.xMin, h = plano.yMax - plano.yMin;
    const double rw = r.derecha - r.izquierda, rh = r.abajo - r.arriba;
    v[0] -= (r.izquierda - c.izquierda) / rw * w;
    v[2] += (c.derecha - r.derecha) / rw * w;
    v[1] += (r.arriba - c.arriba) / rh * h;
    v[3] -= (c.abajo - r.abajo) / rh * h;
    return v;
}

void TFormVenEdicion::IniciaZoom(bool alejar)
{
    estadoZoom_ = alejar ? ZoomAlejarInicio : ZoomAcercarInicio;
    if (AreaTrabajo* area = ObtenAreaTrabajo())
        area->PonAviso([alejar] { return common::TextoPorId(alejar ? 45 : 1010); });
}

// Takes one button release of the gesture: the first sets a corner, the second applies the zoom.
// It returns false only when no zoom is in progress, so the caller can handle the release itself.
bool TFormVenEdicion::SueltaBotonZoom(Punto p, const std::string& avisoModo)
{
    AreaTrabajo* area = ObtenAreaTrabajo();
    switch (estadoZoom_) {
    case ZoomAcercarInicio:
    case ZoomAlejarInicio:
        esquinaZoom_ = p;
        // The grab keeps the mouse events coming here until the second corner; the end of the zoom
        // and CancelaZoom release it.
        grabMouse();
        // Relies on each corner state following directly after its start state in the enumeration.
        ++estadoZoom_;
        if (area)
            area->PonAviso([] { return common::TextoPorId(1011); });
        return true;
    case ZoomAcercarEsquina:
    case ZoomAlejarEsquina: {
        Plano* plano = ObtenPlanoActual();
        // A release level with the first corner in x or y is used up without effect: the state and
        // the grab remain, and the user can choose another corner.
        if (!plano || p.x == esquinaZoom_.x || p.y == esquinaZoom_.y)
            return true;
        const auto v = VentanaZoom(*plano, esquinaZoom_, p, ancho_, alto_, rectCliente_,
                                   estadoZoom_ == ZoomAlejarEsquina);
        if (!v)
            return true;
        plano->xMin = (*v)[0];
        plano->yMax = (*v)[1];
        plano->xMax = (*v)[2];
        plano->yMin = (*v)[3];
        // This goes before the readout below, which converts the same pixel with the new window
        // and so shows its new coordinates.
        ActualizaVista();
        releaseMouse();
        if (area) {
            area->LimpiaBarraAyuda();
            area->PonTextoPanel(PanelX, plataforma::FormatoC("x = %3.2f", common::PixelAMundoX(plano, p.x)));
            area->PonTextoPanel(PanelY, plataforma::FormatoC("y = %3.2f", common::PixelAMundoY(plano, p.y)));
            area->PonTextoPanel(PanelAviso, avisoModo);
        }
        estadoZoom_ = ZoomNinguno;
        if (area && area->PaletaActual())
            area->PaletaActual()->QuitaBorde();
        return true;
    }
    default:
        return false;
    }
}

// Ends the gesture from any state and leaves the world window alone, since the plan is changed
// only by the second release.
void TFormVenEdicion::CancelaZoom()
{
    releaseMouse();
    if (AreaTrabajo* area = ObtenAreaTrabajo(); area && area->PaletaActual())
        area->PaletaActual()->QuitaBorde();
    estadoZoom_ = ZoomNinguno;
}

} // namespace planedit
