/*
 * Takes the mouse, key and paint events of the plan window where products, tramos and safety items
 * are placed, moved, turned and deleted. The events go through one state machine: a press arms
 * modo_, MueveRaton follows the gesture, and SueltaBoton or CancelaPorModo ends it, while a zoom
 * in progress is served before the mode on moves and releases. Painting has layers: DibujaFondo
 * keeps grid and plan elements in a cached image, Dibuja puts the items on top and the figure of
 * the gesture comes last. Gesture figures are drawn in exclusive-or, so each change must first
 * repeat the old figure with the old pix1_ and then draw the new one. actual_ and the selections
 * refer to the current plan and are dropped by ReiniciaModo when that plan goes.
 */
#include "planedit/TFormVenProductos.h"

#include "common/Geometria.h"
#include "common/Objetivos.h"
#include "common/ProyectoActual.h"
#include "common/Textos.h"
#include "planedit/PaletaProductos.h"
#include "planedit/TFormVenRecintos.h"
#include "planedit/base/AreaTrabajo.h"
#include "planedit/base/EnganchesPrincipal.h"
#include "planedit/base/PuntosSeguridad.h"
#include "planedit/base/Seleccion.h"
#include "planedit/base/TFormPaletaControl.h"
#include "plataforma/base/Dialogos.h"
#include "plataforma/base/Numeros.h"
#include "plataforma/dibujo/ContextoPintor.h"
#include "projectdb/BaseProductos.h"
#include "projectdb/TramosProductos.h"
#include "reports/texto/DibujoGDI.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>

#include <algorithm>
#include <cmath>

namespace planedit {

using common::ObtenPlanoActual;
using common::Plano;
using common::ProductoColocado;

TFormVenProductos::TFormVenProductos(QWidget* padre, const QRect& rectangulo) : TFormVenEdicion(padre, rectangulo)
{
    setObjectName("FormVenProductos");
    PonVentanaMundo();
    DeseleccionaPtosSeguridad();
    projectdb::NuevaSeleccionTramos();
    CreaMenus();
    ActualizaTextos();
    // The work area clears its status bar itself once it has made it.
    // The selection points into the plan: another plan makes it void.
    QPointer<TFormVenProductos> yo(this);
    // The callback is handed over and may be called after this window is gone. The QPointer turns
    // null when the window is destroyed, so the call then does nothing.
    AnadeOlvidoPlano([yo] {
        if (yo)
            yo->ReiniciaModo();
    });
}

TFormVenProductos::~TFormVenProductos()
{
    OcultaPista();
    if (AreaTrabajo* area = ObtenAreaTrabajo())
        area->LimpiaBarraAyuda();
    // Pairs with the NuevaSeleccionTramos of the constructor; ReiniciaModo renews that selection
    // in between without releasing it here.
    projectdb::LiberaSeleccionTramos();
}

// ---------------------------------------------------------------- view

void TFormVenProductos::ActualizaVista()
{
    // The cached background depends on the world window, which DibujaFondo does not compare: it
    // looks only at this flag, the size and the template. Any change of scale, position or plan
    // elements therefore has to clear the flag before the redraw.
    fondoValido_ = false;
    TFormVenEdicion::ActualizaVista();
}

void TFormVenProductos::resizeEvent(QResizeEvent* e)
{
    fondoValido_ = false;
    TFormVenEdicion::resizeEvent(e);
}

// Stores the fitted box as the plan's world window. The box runs left, top, right, bottom with y
// growing upwards, so index 1 is yMax and index 3 is yMin; swapping them would turn the drawing
// upside down.
void TFormVenProductos::PonVentanaMundo()
{
    if (Plano* plano = ObtenPlanoActual()) {
        double caja[4];
        AjustaVentanaMundo(caja);
        plano->xMin = caja[0];
        plano->yMax = caja[1];
        plano->xMax = caja[2];
        plano->yMin = caja[3];
    }
}

void TFormVenProductos::ZoomTotal()
{
    PonVentanaMundo();
    ActualizaVista();
}

// Starts from the plan's own limits and widens them with products, tramos and safety items, so
// that items standing outside the drawn areas still fit in the view. Without a plan it returns
// with out untouched, so the caller must have checked for one, as PonVentanaMundo does.
void TFormVenProductos::AjustaVentanaMundo(double out[4]) const
{
    const Plano* plano = ObtenPlanoActual();
    if (!plano)
        return;
    common::LimitesPlano(plano, out);
    // Boxes are in the order left, top, right, bottom: the left and bottom edges take the minimum,
    // the top and right ones the maximum.
    auto amplia = [out](const double c[4]) {
        out[0] = std::min(out[0], c[0]);
        out[1] = std::max(out[1], c[1]);
        out[2] = std::max(out[2], c[2]);
        out[3] = std::min(out[3], c[3]);
    };
    if (!plano->productos.Vacia()) {
        double c[4];
        LimitesColocados(c);
        amplia(c);
    }
    // The data module is tested first, so no tramo is counted or measured while there is none.
    if (projectdb::ModuloDatos() && projectdb::NumTramosPlano(plano->id) > 0) {
        projectdb::Rectangulo r{};
        projectdb::RectanguloTramos(plano->id, r);
        amplia(r.data());
    }
    if (!plano->puntosSeguridad.Vacia()) {
        double c[4];
        LimitesPtosSeguridad(c);
        amplia(c);
    }
    // The margin is 5 % of the width and is used on all four sides. A box 20 wide and 10 high gets
    // 1 on each side and becomes 22 by 12.
    const double d = 0.05 * (out[2] - out[0]);
    out[0] -= d;
    out[1] += d;
    out[2] += d;
    out[3] -= d;
}

void TFormVenProductos::IniciaZoomVentana()
{
    IniciaZoom(false);
    PonAvisoId(1010);
}

// ---------------------------------------------------------------- painting

void TFormVenProductos::DibujaFondo()
{
    AreaTrabajo* area = ObtenAreaTrabajo();
    const uint32_t plantilla = area ? area->VerPlantillaDXF() : 0;
    // The image is reused while it is marked valid, has the window's size and was made with the
    // same template flag. The flag is compared here because the work area can switch the template
    // without telling this window.
    if (fondoValido_ && fondo_.size() == size() && plantilla == fondoPlantilla_)
        return;
    // At least one pixel each way, since a QImage of size zero is null and could not be painted
    // on.
    fondo_ = QImage(size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    // The areas are filled black: they must stand out from the form's silver.
    fondo_.fill(ColorForma());
    fondoPlantilla_ = plantilla;
    // Set before the plan is looked at, so the plain fill of a window without a plan is cached
    // too.
    fondoValido_ = true;
    plataforma::ContextoImagen dc(fondo_);
    const Plano* plano = ObtenPlanoActual();
    if (!plano)
        return;
    const plataforma::Pluma antes = dc.PonPluma({plataforma::PS_SOLID, 1, kGris});
    // Grid, whatever the work area's show-grid flag.
    const double g = PasoRejilla();
    if (g <= EspaciadoRejilla()) {
        const long paso = static_cast<long>(g);
        // The visible range in whole world units, with the ends of y put in ascending order
        // because the loop below counts upwards.
        long l = static_cast<long>(common::PixelAMundoX(plano, 0));
        const long r = static_cast<long>(common::PixelAMundoX(plano, width()));
        long b = static_cast<long>(common::PixelAMundoY(plano, height()));
        long t = static_cast<long>(common::PixelAMundoY(plano, 0));
        if (b > t)
            std::swap(b, t);
        // Moves the start to a multiple of the step. The remainder takes the sign of the left
        // side: with a step of 5, a left edge at 7 starts at 5, and one at -7 starts at -5, since
        // -10 would lie outside the view.
        l -= l % paso;
        b -= b % paso;
        for (double x = l; x <= r; x += g) {
            const int px = common::MundoAPixelX(plano, x);
            dc.MueveA(px, 0);
            dc.LineaA(px, height());
        }
        for (double y = b; y <= t; y += g) {
            const int py = common::MundoAPixelY(plano, y);
            dc.MueveA(0, py);
            dc.LineaA(width(), py);
        }
    }
    dc.PonPluma(antes);
    if (common::PlanoVacio(plano))
        return;
    // The areas go first because they are filled: drawn later they would hide the pedestals,
    // obstacles, walls and routes that lie on them.
    DibujaElementosTipo(dc, common::ElementoArea, false, true, kNegro);
    DibujaElementosTipo(dc, common::ElementoPedestal, false, true, kVerdePedestal);
    DibujaElementosTipo(dc, common::ElementoObstaculo, false, true, kNaranja);
    DibujaElementosTipo(dc, common::ElementoMuro, false, false, kNaranja);
    DibujaElementosTipo(dc, common::ElementoRecorrido, false, false, kAzulRuta);
    if (plantilla)
        DibujaElementosTipo(dc, common::ElementoFondoDXF, false, false, kGris);
}

void TFormVenProductos::Dibuja(ContextoDibujo& dc, const Rectangulo& rect)
{
    // The background is brought up to date and copied first, since it covers the whole window.
    // With an empty plan only the gesture's figure and the origin mark follow it.
    DibujaFondo();
    dc.EstiraImagen(fondo_, Rectangulo{0, 0, fondo_.width(), fondo_.height()});
    const Plano* plano = ObtenPlanoActual();
    if (!plano)
        return;
    (void)rect;
    if (!common::PlanoVacio(plano)) {
        const ColoresLux colores{kRojo, plataforma::ColorRGB(128, 255, 255), kNegro};
        const SeleccionPuntos* sel = ListaPtosSeleccionados();
        for (const common::PuntoSeguridad& p : plano->puntosSeguridad) {
            if (EstaSeleccionadoPto(&p, sel))
                DibujaPtoSeguridadLuxSel(dc, p, colores);
            else
                DibujaPtoSeguridadLux(dc, p, colores);
        }
        // The order of the types is the stacking order: where symbols overlap, a later type lies
        // over an earlier one.
        for (int tipo : {1, 0, 3, 4, 5})
            DibujaProductos(dc, tipo);
        DibujaDesconocidos(dc);
        DibujaTramos(dc, kMagentaTramo);
        // While placing, the zones go with the product in hand.
        if (const ProductoColocado* elegido = ProductoElegido(); modo_ == ModoColocando && ConCobertura(elegido))
            DibujaCoberturaDe(dc, *elegido);
    }
    // Must be here after a repaint, because the next mouse move begins by drawing the old figure
    // again to erase it. If it were missing, that stroke would leave a stray line instead.
    DibujaFiguraGesto(dc);
    // A white cross at the world origin, one world unit long each way, from -0.5 to 0.5, so it
    // grows and shrinks with the zoom.
    const plataforma::Pluma antes = dc.PonPluma({plataforma::PS_SOLID, 1, kBlanco});
    dc.MueveA(common::MundoAPixelX(plano, -0.5), common::MundoAPixelY(plano, 0));
    dc.LineaA(common::MundoAPixelX(plano, 0.5), common::MundoAPixelY(plano, 0));
    dc.MueveA(common::MundoAPixelX(plano, 0), common::MundoAPixelY(plano, -0.5));
    dc.LineaA(common::MundoAPixelX(plano, 0), common::MundoAPixelY(plano, 0.5));
    dc.PonPluma(antes);
}

// Runs from the fixed corner to esquinaZoomActual_. Call it before changing that corner, to erase,
// and again afterwards, to draw.
void TFormVenProductos::DibujaGomaZoom(ContextoDibujo& dc) const
{
    const Punto a = EsquinaZoom();
    reports::RectanguloROP(dc, a.x, a.y, esquinaZoomActual_.x, esquinaZoomActual_.y, kGris, plataforma::R2_XORPEN);
}

// The zones are shown for a product that lights the floor straight down while the palette
// asks for them.
bool TFormVenProductos::ConCobertura(const ProductoColocado* p) const
{
    return p && ObtenPaletaProductos().VerCobertura() && projectdb::EsColocadoCalculable(p) && p->alfa == 0 &&
           p->beta == 0;
}

// The zones of that product at its place in exclusive-or: drawn twice, they are gone.
void TFormVenProductos::DibujaCoberturaDe(ContextoDibujo& dc, const ProductoColocado& p) const
{
    const Plano* plano = ObtenPlanoActual();
    const common::Objetivos* objetivos = common::ObtenObjetivosPlano();
    if (!plano || !objetivos)
        return;
    // No labels while a product is being moved, placed or turned. The mode decides what is drawn,
    // so the stroke that draws the zones and the one that erases them must run under modes that
    // give the same answer here.
    const bool etiquetas = modo_ != ModoMoviendo && modo_ != ModoColocando && modo_ != ModoOrientando;
    DibujaCobertura(dc, plataforma::R2_XORPEN, common::MundoAPixelY(plano, p.y), common::MundoAPixelX(plano, p.x),
                    p.gamma, distancias_, *objetivos, {plano, DireccionY(), etiquetas});
}

// The zones, when shown, erased before the product changes and drawn again after it.
void TFormVenProductos::SigueCobertura(ContextoDibujo& dc, const ProductoColocado& p,
                                       const std::function<void()>& cambio) const
{
    // Asked once, before the change, so that the zones are drawn back exactly when they were
    // erased. p has to be the very object that cambio modifies: the second drawing reads its new
    // place and angle through the same reference.
    const bool zona = ConCobertura(&p);
    if (zona)
        DibujaCoberturaDe(dc, p);
    cambio();
    if (zona)
        DibujaCoberturaDe(dc, p);
}

// What a repaint wipes of a gesture in progress and draws again.
void TFormVenProductos::DibujaFiguraGesto(ContextoDibujo& dc) const
{
    if (EstadoZoom() == ZoomAcercarEsquina || EstadoZoom() == ZoomAlejarEsquina)
        DibujaGomaZoom(dc);
    switch (modo_) {
    case ModoColocando:
        // The line joins the selected product to the last cursor pixel, the same line MueveRaton
        // draws and erases.
        if (actual_)
            LineaGoma(dc, kAmarilloXor, plataforma::R2_XORPEN, common::MundoAPixelX(ObtenPlanoActual(), actual_->x),
                      common::MundoAPixelY(ObtenPlanoActual(), actual_->y), pix1_.x, pix1_.y);
        break;
    case ModoMoviendoPto:
        if (!contorno_.empty()) {
            std::vector<Punto> p = contorno_;
            for (Punto& q : p) {
                q.x += pix1_.x - pix0_.x;
                q.y += pix1_.y - pix0_.y;
            }
            reports::PolilineaROP(dc, p, kAmarilloXor, plataforma::R2_XORPEN);
        }
        break;
    case ModoGoma:
        reports::RectanguloROP(dc, pix0_.x, pix0_.y, pix1_.x, pix1_.y, kGris, plataforma::R2_XORPEN);
        break;
    case ModoTramoVertices:
        LineaGoma(dc, kGris, plataforma::R2_XORPEN, pix0_.x, pix0_.y, pix1_.x, pix1_.y);
        break;
    case ModoArrastrandoVertice:
        DibujaVerticeArrastrado(dc, projectdb::ObtenVerticeSeleccionado());
        break;
    default:
        break;
    }
}

void TFormVenProductos::paintEvent(QPaintEvent* e)
{
    TFormVenEdicion::paintEvent(e);
    PonTituloPlano();
    // The focus comes back to the plan unless the user is typing in a palette box.
    QWidget* foco = QApplication::focusWidget();
    const bool escribiendo = foco && foco != this &&
                             (qobject_cast<QLineEdit*>(foco) || qobject_cast<QAbstractSpinBox*>(foco));
    if (!escribiendo && isVisible() && !hasFocus())
        setFocus();
}

// ---------------------------------------------------------------- prompts and hint

void TFormVenProductos::PonAviso(const std::string& texto)
{
    ultimoTexto_ = texto;
    if (AreaTrabajo* area = ObtenAreaTrabajo())
        area->PonTextoPanel(PanelAviso, texto);
}

// Hands over a function that looks the message up by its number, not the finished text, so the
// work area can make the prompt again when the message table changes.
void TFormVenProductos::PonAvisoId(int id)
{
    PonAviso([id] { return common::TextoPorId(id); });
}

void TFormVenProductos::PonAvisoCuenta(int id, int n)
{
    PonAviso([id, n] { return plataforma::FormatoC(common::TextoPorId(id).c_str(), n); });
}

void TFormVenProductos::PonAviso(std::function<std::string()> texto)
{
    // Evaluated before the function is moved away; ultimoTexto_ keeps the finished text for
    // TextoModo.
    ultimoTexto_ = texto();
    if (AreaTrabajo* area = ObtenAreaTrabajo())
        area->PonAviso(std::move(texto));
}

void TFormVenProductos::Limpia()
{
    if (AreaTrabajo* area = ObtenAreaTrabajo())
        area->LimpiaBarraAyuda();
}

// Gives the prompt that belongs to the current mode and leaves it in ultimoTexto_. Modes without a
// case, such as those that draw or edit a tramo, return the last prompt that was set.
std::string TFormVenProductos::TextoModo()
{
    switch (modo_) {
    case ModoInactivo:
    case ModoBotonPulsado:
    case ModoMoviendoPto:
    case ModoGoma:
        ultimoTexto_.clear();
        break;
    case ModoMoviendo:
        ultimoTexto_ = common::TextoPorId(73);
        break;
    case ModoColocando:
        ultimoTexto_ = common::TextoPorId(69);
        break;
    case ModoOrientacion:
        ultimoTexto_ = common::TextoPorId(70);
        break;
    case ModoOrientando:
        ultimoTexto_ = common::TextoPorId(74);
        break;
    case ModoMultiple:
        ultimoTexto_ = plataforma::FormatoC(common::TextoPorId(258).c_str(), NumSeleccionMultiple());
        break;
    default:
        break;
    }
    return ultimoTexto_;
}

// Builds a new label each time after deleting the former one, so there is at most one. A
// Qt::ToolTip label is a window of its own, which is why it is placed in screen coordinates, 8
// pixels off the cursor.
void TFormVenProductos::MuestraPista(const std::string& texto)
{
    OcultaPista();
    pista_ = new QLabel(this, Qt::ToolTip);
    pista_->setObjectName("PistaDistancia");
    pista_->setWordWrap(true);
    pista_->setMaximumWidth(200);
    pista_->setText(QString::fromStdString(texto));
    pista_->adjustSize();
    pista_->move(QCursor::pos() + QPoint(8, 8));
    pista_->show();
}

void TFormVenProductos::OcultaPista()
{
    if (!pista_)
        return;
    pista_->hide();
    delete pista_;
    // Back to null so that a second call, or the one in the destructor, does not delete the label
    // again.
    pista_ = nullptr;
}

// ---------------------------------------------------------------- mode reset

void TFormVenProductos::ReiniciaModo()
{
    // Runs when the plan is being replaced: it only forgets the gesture and everything selected,
    // and repaints nothing.
    modo_ = ModoInactivo;
    actual_ = nullptr;
    seleccion_.VaciaLista();
    DeseleccionaPtosSeguridad();
    projectdb::NuevaSeleccionTramos();
}

// ---------------------------------------------------------------- Qt events

void TFormVenProductos::mousePressEvent(QMouseEvent* e)
{
    mods_ = e->modifiers();
    const QPoint p = e->position().toPoint();
    if (modo_ == ModoInactivo && EstadoZoom() == ZoomNinguno && PanelBusquedaAbierto()) {
        // The press is spent on the panel. modo_ stays ModoInactivo, so the release that follows
        // finds no gesture to finish.
        ReabrePanelBusqueda();
        return;
    }
    if (e->button() == Qt::LeftButton)
        PulsaBoton(p.x(), p.y());
    else if (e->button() == Qt::RightButton)
        PulsaBotonDerecho(p.x(), p.y());
}

void TFormVenProductos::mouseDoubleClickEvent(QMouseEvent* e)
{
    // The second press of a double click: the flag, then the press as usual.
    dobleClic_ = 1;
    // Qt sends press, release, double click, release: the first click has already been handled as
    // a single one, selection included, when the flag is set. SueltaBoton then turns the second
    // release into DobleClic.
    mousePressEvent(e);
}

void TFormVenProductos::mouseReleaseEvent(QMouseEvent* e)
{
    mods_ = e->modifiers();
    const QPoint p = e->position().toPoint();
    if (e->button() == Qt::LeftButton)
        SueltaBoton(p.x(), p.y());
    else if (e->button() == Qt::RightButton)
        SueltaBotonDerecho(p.x(), p.y());
}

void TFormVenProductos::mouseMoveEvent(QMouseEvent* e)
{
    mods_ = e->modifiers();
    const QPoint p = e->position().toPoint();
    MueveRaton(p.x(), p.y(), (e->buttons() & Qt::LeftButton) != 0);
}

void TFormVenProductos::keyReleaseEvent(QKeyEvent* e)
{
    // Commands run when the key is let go. A held key also sends repeated releases, which are
    // skipped so that it acts once.
    if (e->isAutoRepeat())
        return;
    mods_ = e->modifiers();
    int tecla = e->key();
    // The slash of the numeric keypad stands for O, the orientation command; the slash of the main
    // keyboard does not.
    if (tecla == Qt::Key_Slash && (e->modifiers() & Qt::KeypadModifier))
        tecla = Qt::Key_O;
    PulsaTecla(tecla);
}

// The safety-item dialog the editor shares, modal over this window: true on OK.
bool TFormVenProductos::EditaPtoSeguridad()
{
    // The dialog comes as a function that may not be installed; an empty one counts as not
    // accepted, like any result other than 1.
    const auto& dialogo = TFormVenRecintos::DialogoPtoSeguridad();
    return dialogo && dialogo(this) == 1;
}

// ---------------------------------------------------------------- keys

void TFormVenProductos::PulsaTecla(int tecla)
{
    switch (tecla) {
    case Qt::Key_Escape: {
        const QPoint p = mapFromGlobal(QCursor::pos());
        // Escape takes the path of the right button at the cursor's place, so both cancel a zoom
        // or back out of a mode in the same way.
        SueltaBotonDerecho(p.x(), p.y());
        break;
    }
    case Qt::Key_Insert:
        if (modo_ == ModoInactivo)
            ColocaProductoElegido();
        else if (modo_ == ModoEditandoTramo) {
            const QPoint p = mapFromGlobal(QCursor::pos());
            const Plano* plano = ObtenPlanoActual();
            const std::string tramo = TramoEnPixel(p.x(), p.y());
            // A vertex is added only with the cursor over the tramo being edited. The test for an
            // empty name keeps a cursor over nothing from matching when no tramo is being edited.
            if (plano && !tramo.empty() && tramo == projectdb::ObtenTramoEditado()) {
                projectdb::AnadeVerticeTramo(common::PixelAMundoX(plano, p.x()), common::PixelAMundoY(plano, p.y()));
                Repinta();
            }
        }
        break;
    case Qt::Key_Delete:
    case Qt::Key_D:
        // A selected vertex takes the key for itself: whatever the answer, the case ends here and
        // the selected products and safety items are left alone.
        if (modo_ == ModoEditandoTramo && projectdb::HayVerticeSeleccionado()) {
            if (plataforma::CajaMensaje(common::TextoPorId(1143), "VELMO",
                                        plataforma::MB_YESNOCANCEL | plataforma::MB_ICONQUESTION) == plataforma::IDYES) {
                projectdb::BorraVerticeSeleccionado();
                // Deleting the vertex can end the whole tramo. With none left in editing, the mode
                // is left through SeleccionaTramo, as the right button does.
                if (projectdb::ObtenTramoEditado().empty())
                    SeleccionaTramo();
                else
                    Repinta();
            }
            break;
        }
        BorraSeleccionados();
        if (NumPtosSeleccionados() > 0) {
            if (plataforma::CajaMensaje(common::TextoPorId(836), common::TextoPorId(307),
                                        plataforma::MB_YESNO | plataforma::MB_ICONEXCLAMATION) != plataforma::IDNO) {
                BorraPtosSeleccionados();
                if (Plano* plano = ObtenPlanoActual())
                    plano->modificado = 1;
                Repinta();
            }
        }
        break;
    case Qt::Key_O:
        IniciaOrientacion();
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------- press

void TFormVenProductos::PulsaBoton(int x, int y)
{
    const Plano* plano = ObtenPlanoActual();
    if (!plano)
        return;
    switch (modo_) {
    case ModoInactivo:
    case ModoMultiple:
        // The press decides nothing yet: a move to another pixel makes it a drag in InicioGesto, a
        // release without one makes it a click in Clic. pix1_ keeps the press point for that
        // comparison.
        modo_ = ModoBotonPulsado;
        pix1_ = {x, y};
        break;
    case ModoColocando:
        OcultaPista();
        ColocaEn(x, y);
        break;
    case ModoOrientacion:
        if (actual_) {
            PonAvisoId(74);
            // The mouse is grabbed so that moves and the release still arrive when the cursor
            // leaves the window while turning the product.
            grabMouse();
            modo_ = ModoOrientando;
            Repinta();
        }
        break;
    case ModoDuplicandoTramo:
        CreaDuplicado(x, y);
        break;
    case ModoEditandoTramo:
        if (projectdb::SeleccionaVertice({x, y}))
            modo_ = ModoArrastrandoVertice;
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------- release

void TFormVenProductos::SueltaBoton(int x, int y)
{
    if (dobleClic_) {
        DobleClic(x, y);
        return;
    }
    if (EstadoZoom() != ZoomNinguno) {
        const bool conGoma = EstadoZoom() == ZoomAcercarEsquina || EstadoZoom() == ZoomAlejarEsquina;
        // The rectangle on screen is erased before SueltaBotonZoom, which may change the zoom
        // state and the corner needed to repeat it.
        if (conGoma)
            DibujaGomaZoom(Superposicion());
        SueltaBotonZoom({x, y}, TextoModo());
        if (EstadoZoom() == ZoomAcercarEsquina || EstadoZoom() == ZoomAlejarEsquina) {
            // The zoom now waits for its second corner: the rectangle starts with no size at the
            // first one, which gives the next move something exact to erase.
            esquinaZoomActual_ = EsquinaZoom();
            DibujaGomaZoom(Superposicion());
        }
        // PulsaBoton does not look at the zoom, so the click that served the zoom also armed this
        // mode. Left armed, the next move would start a drag with no button held.
        if (modo_ == ModoBotonPulsado)
            modo_ = ModoInactivo;
        return;
    }
    const Plano* plano = ObtenPlanoActual();
    if (!plano)
        return;
    switch (modo_) {
    case ModoBotonPulsado:
        Clic(x, y);
        break;
    case ModoMultiple:
        ClicMultiple(x, y);
        break;
    case ModoMoviendo:
    case ModoMoviendoTramo:
        FinMovimiento(x, y);
        break;
    case ModoOrientando:
        FinOrientacion();
        break;
    case ModoMoviendoPto:
        FinMovimientoPto(x, y);
        break;
    case ModoGoma:
        Caja(x, y);
        break;
    case ModoTramoInicio:
        PrimerVertice(x, y);
        break;
    case ModoTramoVertices:
        SiguienteVertice(x, y);
        break;
    case ModoArrastrandoVertice:
        projectdb::MueveVerticeSeleccionado(common::PixelAMundoX(plano, x), common::PixelAMundoY(plano, y));
        modo_ = ModoEditandoTramo;
        Repinta();
        break;
    default:
        break;
    }
}

void TFormVenProductos::DobleClic(int x, int y)
{
    if (modo_ == ModoBotonPulsado) {
        // Relies on what the first click selected: a product comes first, then a single tramo, and
        // only without either the safety item under the cursor.
        if (actual_)
            ObtenPaletaProductos().EditarProductoUbicado();
        else if (projectdb::NumTramosSeleccionados() == 1)
            ObtenPaletaProductos().EditarTramoUbicado();
        else {
            common::PuntoSeguridad* p = PtoSeguridadEnPixel(x, y);
            DeseleccionaPtosSeguridad();
            if (p && SeleccionaPtoSeguridad(p)) {
                // Drawn at once, so the item shows as selected before the modal dialog opens.
                repaint();
                if (EditaPtoSeguridad()) {
                    PonAvisoId(p->tipo == 2 ? 1148 : p->tipo == 3 ? 1149 : 1147);
                    ObtenPlanoActual()->modificado = 1;
                }
                Repinta();
            }
        }
    } else if (modo_ == ModoTramoVertices) {
        TerminaTramo();
    }
    // Cleared in every case, or the next plain release would be taken for a double click too.
    dobleClic_ = 0;
    modo_ = ModoInactivo;
}

void TFormVenProductos::SueltaBotonDerecho(int x, int y)
{
    // A zoom is cancelled before any mode is: placing a product or drawing a tramo goes on
    // afterwards, and only a second cancel reaches CancelaPorModo.
    if (EstadoZoom() != ZoomNinguno) {
        if (EstadoZoom() == ZoomAcercarEsquina || EstadoZoom() == ZoomAlejarEsquina)
            DibujaGomaZoom(Superposicion());
        CancelaZoom();
        if (modo_ == ModoBotonPulsado)
            modo_ = ModoInactivo;
        Repinta();
        Limpia();
        if (modo_ == ModoMultiple)
            PonAvisoCuenta(258, NumSeleccionados());
        else if (modo_ == ModoInactivo && actual_)
            PonAvisoId(72);
        return;
    }
    CancelaPorModo(x, y);
}

void TFormVenProductos::SalidaMultiple()
{
    VaciaSeleccion();
    Repinta();
    const ProductoColocado* elegido = ProductoElegido();
    // The tramo option comes back only if the product chosen in the palette is of a type that
    // EsBaliza accepts; with nothing chosen it stays disabled.
    ObtenPaletaProductos().ActivaTramo(elegido && projectdb::EsBaliza(elegido->tipo));
    ObtenPaletaProductos().ActivaIndependiente(true);
    Limpia();
    modo_ = ModoInactivo;
}

// Backs out one step according to the mode: while vertices are being set only QuitaVertice is
// called, and editing a tramo returns to having it selected. Drags under way, such as moving,
// orienting or the selection box, have no case and are not interrupted.
void TFormVenProductos::CancelaPorModo(int x, int y)
{
    switch (modo_) {
    case ModoInactivo:
        if (NumSeleccionados() == 1 || NumPtosSeleccionados() > 0) {
            DeseleccionaPtosSeguridad();
            VaciaSeleccion();
            if (AreaTrabajo* area = ObtenAreaTrabajo(); area && area->PaletaActual())
                area->PaletaActual()->ActualizaPaleta();
            Limpia();
            Repinta();
        }
        if (actual_)
            DeseleccionaColocado();
        Repinta();
        break;
    case ModoColocando:
        modo_ = ModoInactivo;
        OcultaPista();
        if (actual_)
            DeseleccionaColocado();
        ObtenPaletaProductos().MarcaUbicacion(false, true);
        Repinta();
        Limpia();
        break;
    case ModoOrientacion:
        if (actual_)
            DeseleccionaColocado();
        modo_ = ModoInactivo;
        Repinta();
        break;
    case ModoMultiple:
        SalidaMultiple();
        break;
    case ModoTramoInicio:
        TerminaTramo();
        break;
    case ModoTramoVertices:
        QuitaVertice(x, y);
        break;
    case ModoEditandoTramo:
        SeleccionaTramo();
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------- move

void TFormVenProductos::MueveRaton(int x, int y, bool izquierdo)
{
    // A move event on the same pixel is ignored; right after a press it would otherwise turn a
    // click into a drag.
    if (x == pix1_.x && y == pix1_.y)
        return;
    Plano* plano = ObtenPlanoActual();
    if (!plano)
        return;
    if (AreaTrabajo* area = ObtenAreaTrabajo()) {
        area->PonTextoPanel(PanelX, plataforma::FormatoC("x = %3.2f", common::PixelAMundoX(plano, x)));
        area->PonTextoPanel(PanelY, plataforma::FormatoC("y = %3.2f", common::PixelAMundoY(plano, y)));
    }
    if (EstadoZoom() != ZoomNinguno) {
        // The zoom window's rubber rectangle follows; the modes wait.
        if (EstadoZoom() == ZoomAcercarEsquina || EstadoZoom() == ZoomAlejarEsquina) {
            DibujaGomaZoom(Superposicion());
            esquinaZoomActual_ = EsquinaZoomCorregida(EsquinaZoom(), Punto{x, y}, Ancho(), Alto());
            DibujaGomaZoom(Superposicion());
        }
        pix1_ = {x, y};
        return;
    }
    ContextoDibujo& dc = Superposicion();
    const double wx = common::PixelAMundoX(plano, x);
    const double wy = common::PixelAMundoY(plano, y);
    switch (modo_) {
    case ModoBotonPulsado:
        // Returns before the updates at the end, so whatever InicioGesto leaves in pix1_, x1_ and
        // y1_ stands.
        InicioGesto(x, y);
        return;
    case ModoMoviendo:
        if (!izquierdo) {
            // A release that never arrived: the backup holds what the row holds.
            RestauraCopia();
            releaseMouse();
            modo_ = ModoInactivo;
            Repinta();
            return;
        }
        if (actual_) {
            SigueCobertura(dc, *actual_, [&] { MueveSimbolo(dc, x, y); });
            ObtenPaletaProductos().MuestraProducto(*actual_);
            // While it is dragged the palette shows the product as independent, with the tramo
            // option off and disabled.
            ObtenPaletaProductos().MarcaTramo(false);
            ObtenPaletaProductos().ActivaTramo(false);
            ObtenPaletaProductos().MarcaIndependiente(true);
        }
        break;
    case ModoColocando:
        // The product in hand is moved along only while its zones are shown, since they are drawn
        // at its coordinates. ColocaEn receives the pixel of the click by itself.
        if (std::optional<ProductoColocado>& elegido = Eleccion().producto; elegido && ConCobertura(&*elegido))
            SigueCobertura(dc, *elegido, [&] {
                elegido->x = wx;
                elegido->y = wy;
            });
        if (actual_) {
            if (!repintadoColocando_) {
                repintadoColocando_ = true;
                Repinta();
            }
            const Punto p{common::MundoAPixelX(plano, actual_->x), common::MundoAPixelY(plano, actual_->y)};
            LineaGoma(dc, kAmarilloXor, plataforma::R2_XORPEN, p.x, p.y, pix1_.x, pix1_.y);
            // Updated here already, so that if the hint label below sets off a repaint,
            // DibujaFiguraGesto draws the line to its new end.
            pix1_ = {x, y};
            LineaGoma(dc, kAmarilloXor, plataforma::R2_XORPEN, p.x, p.y, x, y);
            OcultaPista();
            // Distance in world units from the selected product to the cursor: from (2, 3) to (5,
            // 7) it reads "5.00 m.".
            MuestraPista(plataforma::FormatoC("%.2lf m.", std::hypot(wx - actual_->x, wy - actual_->y)));
        }
        break;
    case ModoOrientando:
        // The button was let go without a release arriving: the product returns to its saved state
        // and, unlike after a broken move, is no longer the current one.
        if (!izquierdo) {
            RestauraCopia();
            modo_ = ModoInactivo;
            Limpia();
            actual_ = nullptr;
            Repinta();
            releaseMouse();
            return;
        }
        if (actual_) {
            SigueCobertura(dc, *actual_,
                           [&] { OrientaLuminaria(dc, *actual_, Modificadores(Qt::ControlModifier), x, y); });
            ObtenPaletaProductos().MuestraProducto(*actual_);
        }
        break;
    case ModoMoviendoPto:
        if (!contorno_.empty()) {
            // Both outlines are shifted from the one kept at the start, so no error adds up. With
            // pix0_ at (100, 80), the last pixel (110, 80) and the new one (113, 84), it is erased
            // at +10, 0 and drawn at +13, +4.
            std::vector<Punto> antes = contorno_, ahora = contorno_;
            for (Punto& q : antes) {
                q.x += pix1_.x - pix0_.x;
                q.y += pix1_.y - pix0_.y;
            }
            for (Punto& q : ahora) {
                q.x += x - pix0_.x;
                q.y += y - pix0_.y;
            }
            reports::PolilineaROP(dc, antes, kAmarilloXor, plataforma::R2_XORPEN);
            reports::PolilineaROP(dc, ahora, kAmarilloXor, plataforma::R2_XORPEN);
        }
        break;
    case ModoGoma:
        reports::RectanguloROP(dc, pix0_.x, pix0_.y, pix1_.x, pix1_.y, kGris, plataforma::R2_XORPEN);
        reports::RectanguloROP(dc, pix0_.x, pix0_.y, x, y, kGris, plataforma::R2_XORPEN);
        break;
    case ModoTramoVertices:
        LineaGoma(dc, kGris, plataforma::R2_XORPEN, pix0_.x, pix0_.y, pix1_.x, pix1_.y);
        LineaGoma(dc, kGris, plataforma::R2_XORPEN, pix0_.x, pix0_.y, x, y);
        break;
    case ModoMoviendoTramo:
    case ModoDuplicandoTramo:
        // The outline read when the gesture started, erased and drawn again shifted.
        DibujaTramo(dc, plataforma::R2_XORPEN, kAmarillo, {}, ContornoDesplazado(pix1_.x, pix1_.y), unidadesContorno_);
        DibujaTramo(dc, plataforma::R2_XORPEN, kAmarillo, {}, ContornoDesplazado(x, y), unidadesContorno_);
        if (modo_ == ModoMoviendoTramo) {
            ObtenPaletaProductos().PonCoordX(wx);
            ObtenPaletaProductos().PonCoordY(wy);
        }
        break;
    case ModoEditandoTramo:
    case ModoArrastrandoVertice: {
        bool cerca = false;
        // Near means less than 6 pixels on both axes, whatever the zoom. For a vertex at (200,
        // 100), the cursor at (205, 95) is near and at (206, 100) is not.
        for (const projectdb::VerticeTramo& v : projectdb::VerticesEditados())
            cerca |= std::abs(common::MundoAPixelX(plano, v.X) - x) < 6 && std::abs(common::MundoAPixelY(plano, v.Y) - y) < 6;
        setCursor(cerca ? Qt::PointingHandCursor : Qt::CrossCursor);
        if (modo_ == ModoArrastrandoVertice) {
            // Erased at the old place, moved in the data, drawn at the new one; moving it first
            // would leave the old figure on screen.
            DibujaVerticeArrastrado(dc, projectdb::ObtenVerticeSeleccionado());
            projectdb::MueveVerticeSeleccionado(wx, wy);
            DibujaVerticeArrastrado(dc, projectdb::ObtenVerticeSeleccionado());
        }
        break;
    }
    default:
        break;
    }
    // Last on purpose: the cases above erase with the previous pixel and need it until they are
    // done.
    pix1_ = {x, y};
    x1_ = wx;
    y1_ = wy;
}

} // namespace planedit
