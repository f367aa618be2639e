// Geometry editor: the plan's picture, the view fit and the rubber figures.
#include "common/Geometria.h"
#include "common/ProyectoActual.h"
#include "common/Textos.h"
#include "planedit/TFormVenRecintos.h"
#include "planedit/base/AreaTrabajo.h"
#include "planedit/base/EnganchesPrincipal.h"
#include "planedit/base/PuntosSeguridad.h"
#include "planedit/base/Seleccion.h"
#include "plataforma/base/Numeros.h"
#include "reports/texto/DibujoGDI.h"

#include <QApplication>
#include <QTimer>
#include <algorithm>
#include <cmath>

namespace planedit {

using common::ObtenPlanoActual;
using common::Plano;

namespace {

    // Paints the plan editor's picture and keeps the exclusive-or figures of a gesture in step
    // with it. Dibuja lays down elements, safety marks, grid, origin cross and selection in that
    // order; during a screen paint it goes on to redraw the figure of the current mode, mostly
    // through DibujaGoma. paintEvent raises pintandoPantalla_ around the base class's paint and
    // afterwards reads pintado_, which Dibuja sets, to decide whether DespuesDePintar runs.
    // Gesture start points are held in plan coordinates and turned into pixels again on a repaint,
    // so the figures survive a change of view.
    constexpr Color kGrisGoma = plataforma::ColorRGB(130, 130, 130);
    constexpr Color kVerde = plataforma::ColorRGB(0, 128, 0);
    constexpr Color kAzul = plataforma::ColorRGB(0, 0, 255);

} // namespace

void TFormVenRecintos::ActualizaVista()
{
    TFormVenEdicion::ActualizaVista();
    // The figure still being built gets its pixels recomputed after the base step, because they
    // depend on the plan's current view. With nothing under construction there is nothing more to
    // do.
    if (common::ElementoPlano* e = common::ElementoEnConstruccion().get())
        common::ActualizaPixelesElemento(ObtenPlanoActual(), e);
}

// Draws in exclusive-or, so a second call with the same stored pixels erases the first. Callers
// that move a figure must therefore call it before and after changing those pixels. Passing
// figuraModo as true skips the zoom rectangle and draws the figure of modo_ even while a zoom
// corner is being dragged.
void TFormVenRecintos::DibujaGoma(ContextoDibujo& dc, bool figuraModo) const
{
    const int xor_ = plataforma::R2_XORPEN;
    const uint8_t zoom = EstadoZoom();
    if (!figuraModo && (zoom == ZoomAcercarEsquina || zoom == ZoomAlejarEsquina)) {
        reports::RectanguloROP(dc, zoomPixelInicio_.x, zoomPixelInicio_.y, zoomPixelActual_.x,
            zoomPixelActual_.y, kGrisGoma, xor_);
        return;
    }
    switch (modo_) {
    case ModoSeleccionRect:
    case ModoRectEsquina:
        reports::RectanguloROP(
            dc, pixelInicio_.x, pixelInicio_.y, pixelActual_.x, pixelActual_.y, kGrisGoma, xor_);
        break;
    case ModoCirculoRadio:
        reports::CirculoROP(
            dc, pixelInicio_.x, pixelInicio_.y, pixelActual_.x, pixelActual_.y, kGrisGoma, xor_);
        break;
    case ModoPoligono:
        reports::LineaROP(
            dc, pixelInicio_.x, pixelInicio_.y, pixelActual_.x, pixelActual_.y, kGrisGoma, xor_);
        break;
    case ModoEscalaFin:
        reports::SegmentoMedidaROP(dc, pixelInicio_, pixelActual_, kAmarillo, xor_);
        break;
    default:
        break;
    }
}

void TFormVenRecintos::Dibuja(ContextoDibujo& dc, const Rectangulo& rect)
{
    Plano* plano = ObtenPlanoActual();
    // Without a plan nothing is drawn and pintado_ stays false, so the work after the paint is
    // skipped too.
    if (!plano)
        return;
    AreaTrabajo* area = ObtenAreaTrabajo();

    if (!common::PlanoVacio(plano)) {
        DibujaElementosTipo(dc, common::ElementoArea, false, true, kNegro);
        DibujaElementosTipo(dc, common::ElementoPedestal, false, true, kVerde);
        DibujaElementosTipo(dc, common::ElementoObstaculo, false, true, kNaranja);
        DibujaElementosTipo(dc, common::ElementoMuro, false, false, kNaranja);
        DibujaElementosTipo(dc, common::ElementoRecorrido, false, false, kAzul);
        if (area && area->VerPlantillaDXF())
            DibujaElementosTipo(dc, common::ElementoFondoDXF, false, false, kGrisGoma);
    }

    for (const common::PuntoSeguridad& p : plano->puntosSeguridad) {
        if (EstaSeleccionadoPto(&p, ListaPtosSeleccionados()))
            DibujaPtoSeguridadSel(dc, p);
        else
            DibujaPtoSeguridad(dc, p);
    }

    if (area && area->VerRejilla()) {
        const double s = PasoRejilla();
        if (s <= EspaciadoRejilla()) {
            // Template coordinates may pass 32 bits.
            const int64_t paso = std::max<int64_t>(1, static_cast<int64_t>(s));
            // The first line snaps to a multiple of paso, towards zero: with a step of 100, a left
            // edge at 1237 starts at 1200 and one at -1237 starts at -1200, since the remainder
            // keeps the sign of x0. paso is at least 1, so the remainder never divides by zero.
            int64_t x0 = static_cast<int64_t>(common::PixelAMundoX(plano, rect.izquierda));
            x0 -= x0 % paso;
            const int64_t x1 = static_cast<int64_t>(common::PixelAMundoX(plano, rect.derecha));
            for (double x = static_cast<double>(x0); x <= static_cast<double>(x1); x += s) {
                const int32_t px = common::MundoAPixelX(plano, x);
                reports::LineaROP(dc, px, 0, px, Alto(), kGrisGoma, plataforma::R2_COPYPEN);
            }
            // The loop climbs from the bottom edge to the top one, because plan y grows upwards
            // while pixel y grows downwards.
            int64_t y0 = static_cast<int64_t>(common::PixelAMundoY(plano, rect.abajo));
            y0 -= y0 % paso;
            const int64_t y1 = static_cast<int64_t>(common::PixelAMundoY(plano, rect.arriba));
            for (double y = static_cast<double>(y0); y <= static_cast<double>(y1); y += s) {
                const int32_t py = common::MundoAPixelY(plano, y);
                reports::LineaROP(dc, 0, py, Ancho(), py, kGrisGoma, plataforma::R2_COPYPEN);
            }
        }
    }

    // The origin cross spans one plan unit on each axis, from -0.5 to 0.5, so its size on screen
    // follows the zoom. It comes after the grid, which would otherwise cover it.
    const int32_t ox0 = common::MundoAPixelX(plano, -0.5), ox1 = common::MundoAPixelX(plano, 0.5);
    const int32_t oy0 = common::MundoAPixelY(plano, -0.5), oy1 = common::MundoAPixelY(plano, 0.5);
    const int32_t cx = common::MundoAPixelX(plano, 0.0), cy = common::MundoAPixelY(plano, 0.0);
    reports::LineaROP(dc, ox0, cy, ox1, cy, kBlanco, plataforma::R2_COPYPEN);
    reports::LineaROP(dc, cx, oy0, cx, oy1, kBlanco, plataforma::R2_COPYPEN);

    if (SeleccionElementos* seleccion = ListaSeleccion())
        for (const common::ElementoPlano& e : *seleccion)
            DibujaElemento(dc, &e, 1, plataforma::R2_COPYPEN, false, kAmarillo);

    if (modo_ == ModoEdicionVertices && elementoEditado_)
        DibujaElementoEditado(dc);

    // Any drawing that is not a screen paint ends here: it gets the plan but no gesture figures,
    // and pintado_ is left alone.
    if (!pintandoPantalla_)
        return;
    pintado_ = true;
    // A repaint wiped the figure of the gesture: it is drawn again where the pointer is.
    const int xor_ = plataforma::R2_XORPEN;
    switch (modo_) {
    case ModoSeleccionRect:
    case ModoRectEsquina:
    case ModoCirculoRadio:
    case ModoPoligono:
        // The start is recomputed from its plan point because the view may have changed since the
        // gesture began. The other end stays under the pointer, so there the plan point is derived
        // from the pixel instead.
        pixelInicio_ = Pixel(puntoInicio_);
        pixelActual_ = puntero_;
        puntoActual_[0] = common::PixelAMundoX(plano, puntero_.x);
        puntoActual_[1] = common::PixelAMundoY(plano, puntero_.y);
        if (modo_ == ModoPoligono) {
            common::ElementoPlano* e = common::ElementoEnConstruccion().get();
            if (!e)
                break;
            common::ActualizaPixelesElemento(plano, e);
            DibujaElemento(dc, e, 1, xor_, false, kGrisVentana);
        }
        DibujaGoma(dc, true);
        break;
    case ModoEscalaFin:
        // Both ends come from plan points here, so the measured segment stays where it was last
        // drawn and does not jump to the pointer.
        pixelInicio_ = Pixel(puntoInicio_);
        pixelActual_ = Pixel(puntoActual_);
        DibujaGoma(dc, true);
        break;
    case ModoArrastre:
        DibujaContorno(dc);
        break;
    case ModoArrastreVertice:
        DibujaVerticeArrastre(dc);
        break;
    default:
        break;
    }
    // The mode's figure was drawn with figuraModo true, so the zoom rectangle needs its own call;
    // both can be on screen at once.
    if (EstadoZoom() == ZoomAcercarEsquina || EstadoZoom() == ZoomAlejarEsquina)
        DibujaGoma(dc);
}

void TFormVenRecintos::paintEvent(QPaintEvent* e)
{
    pintandoPantalla_ = true;
    pintado_ = false;
    TFormVenEdicion::paintEvent(e);
    pintandoPantalla_ = false;
    if (pintado_)
        DespuesDePintar();
}

// What the paint of the plan changes besides the picture: the selection count, the
// title and the focus.
void TFormVenRecintos::DespuesDePintar()
{
    const int n = NumSeleccionados() + NumPtosSeleccionados();
    // The notice is written only for a non-empty selection, so a repaint with nothing selected
    // does not overwrite the text of a tool in progress.
    if (n != 0 && modo_ != ModoMoverArmado)
        Aviso(plataforma::FormatoC(common::TextoPorId(393).c_str(), static_cast<long>(n)));
    PonTituloPlano();
    // The focus change waits for the event loop, outside the paint event. Passing this as context
    // makes Qt drop the call if the window is destroyed first.
    QTimer::singleShot(0, this, [this] {
        // The plan search panel's grid keeps it, and so does a palette edit being typed in.
        QWidget* foco = window()->focusWidget();
        if (!isVisible() || PanelBusquedaAbierto() || QApplication::activeModalWidget()
            || (foco && foco != this && foco->testAttribute(Qt::WA_InputMethodEnabled)))
            return;
        setFocus();
    });
}

} // namespace planedit
