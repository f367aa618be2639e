/*
 * Turns the mouse, key and menu input of a plan editing window into steps of a single mode held in
 * modo_. A press arms a gesture, a move decides or follows it and a release completes it. The
 * right button and Esc back out through the same function. A zoom under way is tested before the
 * mode, so it borrows the pointer while the interrupted mode waits unchanged. Start and current
 * points are kept both as pixels, for the figure drawn over the plan, and as world coordinates,
 * for measuring and for finding the start again after the view changes. Work that belongs
 * elsewhere is reached through function hooks in trabajo_ and paleta_, which are tested for being
 * set before use.
 */
#include "planedit/TFormVenRecintos.h"

#include "common/Geometria.h"
#include "common/ProyectoActual.h"
#include "common/Textos.h"
#include "planedit/base/AreaTrabajo.h"
#include "planedit/base/EnganchesPrincipal.h"
#include "planedit/base/PuntosSeguridad.h"
#include "planedit/base/Seleccion.h"
#include "planedit/base/TFormPaletaControl.h"
#include "plataforma/base/Dialogos.h"
#include "plataforma/base/Numeros.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QStyle>
#include <QTimer>

namespace planedit {

using common::ObtenPlanoActual;
using common::Plano;

// The actions are created with empty texts and filled by ActualizaTextos at the end, so each
// action has to exist before that call.
TFormVenRecintos::TFormVenRecintos(QWidget* padre, const QRect& rectangulo)
    : TFormVenEdicion(padre, rectangulo)
{
    setObjectName("FormVenRecintos");
    menuRec = new QMenu(this);
    menuRecEditar = menuRec->addAction(QString());
    menuRecMover = menuRec->addAction(QString());
    menuRecCopiar = menuRec->addAction(QString());
    menuRecBorrar = menuRec->addAction(QString());
    menuPtoSeg = new QMenu(this);
    menuPtoSegEditar = menuPtoSeg->addAction(QString());
    menuPtoSegBorrar = menuPtoSeg->addAction(QString());
    menuRecEdi = new QMenu(this);
    menuRecEdiBorraPunto = menuRecEdi->addAction(QString());
    menuRecEdiTerminar = menuRecEdi->addAction(QString());
    const QIcon borrar = style()->standardIcon(QStyle::SP_TrashIcon);
    for (QAction* a : { menuRecBorrar, menuPtoSegBorrar, menuRecEdiBorraPunto })
        a->setIcon(borrar);

    connect(
        menuRecEditar, &QAction::triggered, this, [this] { IniciaEdicionVertices(ElementoSeleccionado()); });
    connect(menuRecMover, &QAction::triggered, this, [this] { IniciaMover(); });
    connect(menuRecCopiar, &QAction::triggered, this, [this] { IniciaCopiar(); });
    // The menu entry takes the same path as the Delete key, so the deletion and the steps after it
    // are written once.
    connect(menuRecBorrar, &QAction::triggered, this, [this] { SueltaTecla(Qt::Key_Delete, false); });
    connect(menuPtoSegEditar, &QAction::triggered, this, [this] {
        // The hook is tested first because calling an empty std::function throws. Only a result of
        // 1 marks the plan as modified; the repaint follows in either case.
        if (DialogoPtoSeguridad() && DialogoPtoSeguridad()(this) == 1)
            common::MarcaPlanoModificado();
        Repinta();
    });
    connect(menuPtoSegBorrar, &QAction::triggered, this, [this] {
        if (trabajo_.borraSeleccionados)
            trabajo_.borraSeleccionados();
        CompruebaElementoEditado();
        LimpiaBarra();
    });
    connect(menuRecEdiBorraPunto, &QAction::triggered, this, [this] { BorraVerticeActual(); });
    connect(menuRecEdiTerminar, &QAction::triggered, this, [this] {
        DeseleccionaTodo();
        TerminaEdicion();
    });

    VentanaAExtension();
    DeseleccionaTodo();
    DeseleccionaPtosSeguridad();
    // The work area clears its status bar once it has made it, after its windows.

    // Another plan becoming current ends whatever was under way on this one.
    QPointer<TFormVenRecintos> yo(this);
    // The callback may outlive this window. The QPointer turns null when the window is destroyed,
    // and the callback then does nothing; a captured plain pointer would dangle.
    AnadeOlvidoPlano([yo] {
        if (yo)
            yo->Reinicia();
    });
    ActualizaTextos();
}

// It runs after the save question: finishing an edit here would change a plan nobody saves.
TFormVenRecintos::~TFormVenRecintos()
{
    LimpiaBarra();
    elementoEditado_ = nullptr;
    OlvidaVertice();
}

// One dialog hook shared by all windows of this class. It is returned by reference so that the
// caller can install it, and it stays empty until then.
std::function<int(QWidget*)>& TFormVenRecintos::DialogoPtoSeguridad()
{
    static std::function<int(QWidget*)> dialogo;
    return dialogo;
}

// Changes only the texts of existing actions, so it can run again at any time without touching the
// menus or their connections.
void TFormVenRecintos::ActualizaTextos()
{
    const auto t = [](int id) { return QString::fromStdString(common::TextoPorId(id)); };
    menuRecEditar->setText(t(1012));
    menuRecMover->setText(t(1013));
    menuRecCopiar->setText(t(1014));
    menuRecBorrar->setText(t(1015));
    menuRecEdiBorraPunto->setText(t(1016));
    menuRecEdiTerminar->setText(t(1017));
    menuPtoSegEditar->setText(t(1018));
    menuPtoSegBorrar->setText(t(1019));
}

void TFormVenRecintos::Reinicia()
{
    // A gesture cut short by a view switch leaves no capture and no figure behind.
    if (EstadoZoom() != ZoomNinguno)
        CancelaZoom();
    releaseMouse();
    midiendo_ = false;
    copiar_ = false;
    contornoArrastre_.clear();
    // Set before OlvidaEdicion, whose own fallback to rest then finds nothing to do. That function
    // leaves modes other than the two vertex modes alone, so it could not do this reset by itself.
    modo_ = ModoReposo;
    DeseleccionaTodo();
    DeseleccionaPtosSeguridad();
    OlvidaEdicion();
    Repinta();
}

// Drops the edited element without going through TerminaEdicion. A mode unrelated to vertices
// stays as it is.
void TFormVenRecintos::OlvidaEdicion()
{
    // Read before the pointer is cleared, since the repaint at the end depends on whether there
    // was an edit.
    const bool editando = elementoEditado_ != nullptr;
    elementoEditado_ = nullptr;
    OlvidaVertice();
    if (modo_ == ModoEdicionVertices || modo_ == ModoArrastreVertice)
        modo_ = ModoReposo;
    if (editando)
        Repinta();
}

// Gives the prompt for the current mode. It is also handed to SueltaBotonZoom, so the prompt of an
// interrupted mode is at hand during a zoom.
std::string TFormVenRecintos::TextoModo() const
{
    int id = 0;
    switch (modo_) {
    case ModoRectInicio:
        id = tipoElemento_ == 1 ? 1003 : tipoElemento_ == 2 ? 1006 : 1000;
        break;
    case ModoRectEsquina:
        id = 202;
        break;
    case ModoCirculoCentro:
        id = tipoElemento_ == 1 ? 1004 : tipoElemento_ == 2 ? 1007 : 1001;
        break;
    case ModoCirculoRadio:
        id = 203;
        break;
    case ModoPoligonoInicio:
    case ModoPoligono: {
        // Indexed by tipoElemento_: type 2 gives 1008 and type 4 gives 42. A type of 5 or more
        // gives 0, which ends as an empty prompt.
        static constexpr int kIds[] = { 1002, 1005, 1008, 1009, 42 };
        id = tipoElemento_ < 5 ? kIds[tipoElemento_] : 0;
        break;
    }
    case ModoEscalaInicio:
        id = 200;
        break;
    case ModoEscalaFin:
        id = 201;
        break;
    case ModoOrigen:
        id = 44;
        break;
    case ModoPtoSeguridad:
        id = tipoPuntoSeguridad_ == common::PuntoCuadroElectrico ? 398 : 394;
        break;
    default:
        break;
    }
    return id ? common::TextoPorId(id) : std::string();
}

void TFormVenRecintos::PreparaModo()
{
    // A visible finish button means a polygon is still open, so it is closed before the selection
    // is cleared. The result of TerminaPoligono is ignored here, while a double click reports a
    // failure in a message box.
    if (paleta_.botonFinVisible && paleta_.botonFinVisible())
        TerminaPoligono();
    DeseleccionaPtosSeguridad();
    DeseleccionaTodo();
    Repinta();
}

// ---------------------------------------------------------------- status bar and palette

void TFormVenRecintos::Aviso(int id)
{
    // Passes a function instead of a finished text, so the lookup by id happens when the work area
    // calls it. The overload below hands over fixed text.
    if (AreaTrabajo* area = ObtenAreaTrabajo())
        area->PonAviso([id] { return common::TextoPorId(id); });
}

void TFormVenRecintos::Aviso(const std::string& texto)
{
    if (AreaTrabajo* area = ObtenAreaTrabajo())
        area->PonTextoPanel(PanelAviso, texto);
}

void TFormVenRecintos::LimpiaBarra()
{
    if (AreaTrabajo* area = ObtenAreaTrabajo())
        area->LimpiaBarraAyuda();
}

// Writes the coordinates at once, without asking TocaLectura as MuevePuntero does. Without a work
// area or a current plan the panels keep what they show.
void TFormVenRecintos::PanelesXY(int x, int y)
{
    AreaTrabajo* area = ObtenAreaTrabajo();
    const Plano* plano = ObtenPlanoActual();
    if (!area || !plano)
        return;
    area->PonTextoPanel(PanelX, plataforma::FormatoC("x = %.2f", common::PixelAMundoX(plano, x)));
    area->PonTextoPanel(PanelY, plataforma::FormatoC("y = %.2f", common::PixelAMundoY(plano, y)));
}

void TFormVenRecintos::Enmarca(const char* control)
{
    if (paleta_.enmarca)
        paleta_.enmarca(control);
}

void TFormVenRecintos::QuitaMarco()
{
    if (AreaTrabajo* area = ObtenAreaTrabajo(); area && area->PaletaActual())
        area->PaletaActual()->QuitaBorde();
}

// Takes world x and y as a pair and gives a default Punto when there is no current plan.
Punto TFormVenRecintos::Pixel(const double p[2]) const
{
    const Plano* plano = ObtenPlanoActual();
    return plano ? Punto { common::MundoAPixelX(plano, p[0]), common::MundoAPixelY(plano, p[1]) } : Punto {};
}

void TFormVenRecintos::MuestraMenu(QMenu* menu, int x, int y)
{
    // Remembered even when null, so menuEmergente_ tells what the last call asked for. popup
    // returns without waiting for a choice, and it needs screen coordinates, hence the mapping.
    menuEmergente_ = menu;
    if (menu)
        menu->popup(mapToGlobal(QPoint(x, y)));
}

// ---------------------------------------------------------------- Qt events

void TFormVenRecintos::mousePressEvent(QMouseEvent* e)
{
    const QPoint p = e->position().toPoint();
    puntero_ = Punto { p.x(), p.y() };
    // With the search panel open, a press at rest only brings the panel back. The mode stays at
    // rest, so the left release that follows finds nothing to do.
    if (modo_ == ModoReposo && EstadoZoom() == ZoomNinguno && PanelBusquedaAbierto()) {
        ReabrePanelBusqueda();
        return;
    }
    if (e->button() == Qt::LeftButton)
        PulsaBoton(p.x(), p.y(), e->timestamp());
    else if (e->button() == Qt::RightButton)
        PulsaBotonDerecho(p.x(), p.y());
}

// Qt sends the double click in place of the second press.
void TFormVenRecintos::mouseDoubleClickEvent(QMouseEvent* e)
{
    // The press runs first, so that a double click at rest reaches ModoPulsado like a single one.
    // The flag set afterwards is read and cleared by SueltaBoton.
    mousePressEvent(e);
    if (e->button() == Qt::LeftButton)
        dobleClic_ = true;
}

void TFormVenRecintos::mouseMoveEvent(QMouseEvent* e)
{
    const QPoint p = e->position().toPoint();
    MuevePuntero(p.x(), p.y(), e->timestamp());
}

void TFormVenRecintos::mouseReleaseEvent(QMouseEvent* e)
{
    const QPoint p = e->position().toPoint();
    puntero_ = Punto { p.x(), p.y() };
    // Shift is read at the release, not at the press, so it counts if it is down when the button
    // comes up.
    if (e->button() == Qt::LeftButton)
        SueltaBoton(p.x(), p.y(), e->timestamp(), e->modifiers() & Qt::ShiftModifier);
    else if (e->button() == Qt::RightButton)
        SueltaBotonDerecho(p.x(), p.y());
}

namespace {

    // Names the keys whose press is kept from the base class. Other presses go on to it, yet their
    // releases still reach SueltaTecla.
    bool TeclaPropia(int tecla)
    {
        switch (tecla) {
        case Qt::Key_Escape:
        case Qt::Key_Left:
        case Qt::Key_Up:
        case Qt::Key_Right:
        case Qt::Key_Down:
            return true;
        default:
            return false;
        }
    }

} // namespace

// Esc and the arrows are the editor's while it has the focus; it acts on their release.
void TFormVenRecintos::keyPressEvent(QKeyEvent* e)
{
    if (TeclaPropia(e->key()))
        e->accept();
    else
        TFormVenEdicion::keyPressEvent(e);
}

void TFormVenRecintos::keyReleaseEvent(QKeyEvent* e)
{
    // A held key repeats; only its last release counts, as a single key-up did.
    if (e->isAutoRepeat())
        return;
    // Shift has to be still down when Z or F11 is let go, or the key starts the enlarging zoom
    // instead of the reducing one.
    SueltaTecla(e->key(), e->modifiers() & Qt::ShiftModifier);
}

void TFormVenRecintos::SueltaTecla(int tecla, bool shift)
{
    // Runs a work area command if it is set; a key whose hook is empty is quietly ignored.
    const auto orden = [](const std::function<void()>& f) {
        if (f)
            f();
    };
    switch (tecla) {
    case Qt::Key_Escape:
        // Esc acts as a right button release at the last known pointer position, which is why
        // presses, moves and releases all keep puntero_ up to date.
        SueltaBotonDerecho(puntero_.x, puntero_.y);
        break;
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down:
        Desplaza(tecla);
        break;
    case Qt::Key_Delete:
        orden(trabajo_.borraSeleccionados);
        // Comes after the deletion, because the deleted selection may include the element that
        // elementoEditado_ points to.
        CompruebaElementoEditado();
        LimpiaBarra();
        break;
    case Qt::Key_C:
        IniciaCopiar();
        break;
    case Qt::Key_D:
    case Qt::Key_M:
        IniciaMover();
        break;
    case Qt::Key_E:
        orden(trabajo_.colocaCuadroElectrico);
        break;
    case Qt::Key_P:
        IniciaObstaculoLineal();
        break;
    case Qt::Key_R:
        orden(trabajo_.iniciaRutaEvacuacion);
        break;
    case Qt::Key_S:
        orden(trabajo_.colocaPtoSeguridad);
        break;
    case Qt::Key_T:
        orden(trabajo_.colocaPtoTest);
        break;
    case Qt::Key_Z:
    case Qt::Key_F11:
        if (shift)
            IniciaZoomReduccion();
        else
            IniciaZoomVentana();
        break;
    default:
        // Shift, Return, space: the window is shown again from the picture it holds (it
        // draws anew only after a change), with what its paint sets besides the picture.
        update();
        if (isVisible())
            DespuesDePintar();
        break;
    }
}

// ---------------------------------------------------------------- mouse dispatch

void TFormVenRecintos::PulsaBoton(int x, int y, unsigned long tiempo)
{
    // Stored before the zoom test, so that SueltaBoton measures from the latest press even while a
    // zoom is under way.
    tiempoPulsacion_ = tiempo;
    if (EstadoZoom() != ZoomNinguno)
        return;
    switch (modo_) {
    case ModoReposo:
        // Still undecided: a release from here is a click, while a move turns it into a safety
        // item drag or a selection rectangle.
        modo_ = ModoPulsado;
        break;
    case ModoMoverArmado:
        EmpiezaArrastre(x, y);
        break;
    case ModoEdicionVertices:
        AgarraVertice(x, y);
        break;
    default:
        break;
    }
}

void TFormVenRecintos::MuevePuntero(int x, int y, unsigned long tiempo)
{
    // Recorded before the plan is tested, so Esc has a position to use even without a current
    // plan.
    puntero_ = Punto { x, y };
    AreaTrabajo* area = ObtenAreaTrabajo();
    const Plano* plano = ObtenPlanoActual();
    if (!plano)
        return;
    const double wx = common::PixelAMundoX(plano, x), wy = common::PixelAMundoY(plano, y);
    // TocaLectura only governs the text panels. The figure and the drags further down follow every
    // move, whatever it answers.
    if (area && TocaLectura(tiempo)) {
        area->PonTextoPanel(PanelX, plataforma::FormatoC("x = %.2f", wx));
        area->PonTextoPanel(PanelY, plataforma::FormatoC("y = %.2f", wy));
        if (midiendo_ && EstadoZoom() == ZoomNinguno) {
            // Measured in world units from the start of the gesture: from (1, 1) to (4, 5) the
            // panels show dx = 3.00, dy = 4.00 and d = 5.00.
            const double dx = wx - puntoInicio_[0], dy = wy - puntoInicio_[1];
            area->PonTextoPanel(PanelDx, plataforma::FormatoC("dx = %.2f", dx));
            area->PonTextoPanel(PanelDy, plataforma::FormatoC("dy = %.2f", dy));
            area->PonTextoPanel(PanelD, plataforma::FormatoC("d = %.2f", std::sqrt(dx * dx + dy * dy)));
        }
    }
    if (EstadoZoom() != ZoomNinguno) {
        MueveZoom(x, y);
        return;
    }
    ContextoDibujo& dc = Superposicion();
    // The first DibujaGoma works on the figure at its old end point and the second on the new one.
    // The current point must therefore change only between the two calls, in pixels and world
    // units together.
    const auto sigue = [&] {
        DibujaGoma(dc);
        pixelActual_ = Punto { x, y };
        puntoActual_[0] = wx;
        puntoActual_[1] = wy;
        DibujaGoma(dc);
    };
    switch (modo_) {
    case ModoReposo:
        // The two counts are added, so the distance is shown only for a single selected thing. If
        // it is not an element, it has to be the safety item used in the other branch.
        if (area && NumSeleccionados() + NumPtosSeleccionados() == 1) {
            const double p[2] = { wx, wy };
            std::string capa;
            double d = 0.0;
            if (common::ElementoPlano* e = ElementoSeleccionado()) {
                d = common::DistanciaPuntoElemento(p, e);
                if (e->capa)
                    capa = plataforma::FormatoC("(Capa : %s)", e->capa->nombre.c_str());
            } else {
                d = DistanciaPtoSeguridad(p, PtoSeguridadSeleccionado());
            }
            // Text 219 serves as the format string, so in each language it must take a number and
            // then a string, in that order. The layer part is empty for safety items and for
            // elements without a layer.
            area->PonTextoPanel(
                PanelAviso, plataforma::FormatoC(common::TextoPorId(219).c_str(), d, capa.c_str()));
        }
        break;
    case ModoPulsado:
        // Tested at the pixel of the first move, since PulsaBoton keeps the time of the press but
        // not its place.
        if (common::PuntoSeguridad* s = PtoSeguridadEnPixel(x, y)) {
            ArrastraPtoDesdeReposo(s, x, y);
        } else {
            // Start and current point begin equal, so the first figure has no extent and the next
            // move has a matching old figure to work on.
            pixelInicio_ = pixelActual_ = Punto { x, y };
            puntoInicio_[0] = puntoActual_[0] = wx;
            puntoInicio_[1] = puntoActual_[1] = wy;
            midiendo_ = true;
            modo_ = ModoSeleccionRect;
            DibujaGoma(dc);
        }
        break;
    case ModoSeleccionRect:
    case ModoRectEsquina:
    case ModoCirculoRadio:
    case ModoPoligono:
    case ModoEscalaFin:
        sigue();
        break;
    case ModoArrastre:
        MueveArrastre(x, y);
        break;
    case ModoEdicionVertices:
        if (elementoEditado_) {
            bool cerca = false;
            for (const common::PuntoElemento& v : elementoEditado_->puntos) {
                // Passes the address of x as a pair, so y has to stay directly after x in
                // PuntoElemento.
                const Punto q = Pixel(&v.x);
                // Near means less than 3 pixels off on both axes. For a vertex at (100, 50), the
                // pointer at (102, 48) shows the hand and at (103, 50) the cross.
                cerca = cerca || (std::abs(q.x - x) < 3 && std::abs(q.y - y) < 3);
            }
            setCursor(cerca ? Qt::PointingHandCursor : Qt::CrossCursor);
        }
        break;
    case ModoArrastreVertice:
        MueveVertice(x, y);
        break;
    default:
        break;
    }
}

void TFormVenRecintos::SueltaBoton(int x, int y, unsigned long tiempo, bool shift)
{
    // A press at 1000 ms released at 1200 ms is short; released at 1250 ms it is not. Only
    // SeleccionClic uses the answer.
    const bool corto = tiempo - tiempoPulsacion_ < 250;
    if (dobleClic_) {
        // Cleared before anything else, so that the next plain release is not taken for a double
        // click.
        dobleClic_ = false;
        if (modo_ == ModoPulsado) {
            // The old selection goes first, so the dialog can only concern the item under the
            // pointer. With none there, nothing is selected and no dialog opens.
            DeseleccionaPtosSeguridad();
            if (common::PuntoSeguridad* s = PtoSeguridadEnPixel(x, y))
                SeleccionaPtoSeguridad(s);
            if (PtoSeguridadSeleccionado()) {
                if (DialogoPtoSeguridad() && DialogoPtoSeguridad()(this) == 1)
                    common::MarcaPlanoModificado();
                Repinta();
            }
            modo_ = ModoReposo;
        } else if (modo_ == ModoPoligono) {
            // The first click of the pair has already had its own release, so the second closes
            // the polygon instead of adding another vertex at the same place. A result other than
            // 0 brings up the message.
            if (TerminaPoligono() != 0)
                plataforma::CajaMensaje(
                    common::TextoPorId(38), common::TextoPorId(26), plataforma::MB_ICONEXCLAMATION);
        }
        return;
    }
    if (EstadoZoom() != ZoomNinguno) {
        const Plano* plano = ObtenPlanoActual();
        // Kept because SueltaBotonZoom changes the state, and the tests after it need to know
        // whether this release was the one that moved it on.
        const uint8_t antes = EstadoZoom();
        if (antes == ZoomAcercarInicio || antes == ZoomAlejarInicio) {
            // The first release of a zoom window fixes its starting corner in both coordinate
            // systems before SueltaBotonZoom moves on to the opposite corner.
            zoomPixelInicio_ = zoomPixelActual_ = Punto { x, y };
            if (plano) {
                zoomInicio_[0] = zoomActual_[0] = common::PixelAMundoX(plano, x);
                zoomInicio_[1] = zoomActual_[1] = common::PixelAMundoY(plano, y);
            }
            midiendo_ = true;
        }
        SueltaBotonZoom(Punto { x, y }, TextoModo());
        // Draws the figure once on entering a corner state, so that later moves have one to
        // follow.
        if (EstadoZoom() != antes
            && (EstadoZoom() == ZoomAcercarEsquina || EstadoZoom() == ZoomAlejarEsquina))
            DibujaGoma(Superposicion());
        if (EstadoZoom() == ZoomNinguno) {
            // The view changed: a gesture in progress goes on from its start's new pixel.
            pixelInicio_ = Pixel(puntoInicio_);
            midiendo_ = false;
            Repinta();
        }
        return;
    }
    switch (modo_) {
    case ModoPulsado:
        SeleccionClic(x, y, corto, shift);
        break;
    case ModoSeleccionRect:
        SeleccionRectangulo(x, y, shift);
        break;
    // Rectangles and circles share a path of two clicks: PrimerPunto takes the first point and
    // CreaElemento builds the element from the second.
    case ModoRectInicio:
    case ModoCirculoCentro:
        PrimerPunto(x, y);
        break;
    case ModoRectEsquina:
    case ModoCirculoRadio:
        CreaElemento(x, y);
        break;
    case ModoPoligonoInicio:
        PrimerVertice(x, y);
        break;
    case ModoPoligono:
        SiguienteVertice(x, y);
        break;
    case ModoEscalaInicio:
    case ModoEscalaFin:
        PuntoEscala(x, y);
        break;
    case ModoOrigen:
        OrigenEn(x, y);
        break;
    case ModoArrastre:
        TerminaArrastre(x, y);
        break;
    case ModoArrastreVertice:
        SueltaVertice(x, y);
        break;
    case ModoPtoSeguridad:
        ColocaPtoSeguridad(x, y);
        break;
    default:
        break;
    }
}

void TFormVenRecintos::SueltaBotonDerecho(int x, int y)
{
    // The zoom is given up first and alone; the mode beneath it needs another right click to be
    // cancelled.
    if (EstadoZoom() != ZoomNinguno) {
        CancelaZoomVentana(x, y);
        return;
    }
    switch (modo_) {
    case ModoReposo:
    case ModoPulsado:
    case ModoSeleccionRect:
    case ModoArrastreVertice:
    case ModoPtoSeguridad: {
        DevuelveVertice();
        // Counted before the selections are cleared. A right click at rest with nothing selected
        // therefore causes no repaint.
        const bool habia = NumSeleccionados() + NumPtosSeleccionados() > 0;
        DeseleccionaTodo();
        DeseleccionaPtosSeguridad();
        if (habia || modo_ == ModoSeleccionRect || modo_ == ModoArrastreVertice)
            Repinta();
        // A placement given up leaves no button framed as if it still ran.
        if (modo_ == ModoPtoSeguridad)
            QuitaMarco();
        // Changed only after the tests above, which still need the mode that is being left.
        modo_ = ModoReposo;
        midiendo_ = false;
        LimpiaBarra();
        break;
    }
    case ModoRectInicio:
    case ModoRectEsquina:
    case ModoCirculoCentro:
    case ModoCirculoRadio:
    case ModoPoligonoInicio:
    case ModoEscalaInicio:
    case ModoOrigen:
        CancelaCreacion(x, y);
        break;
    case ModoPoligono:
        // Steps back through the vertices instead of dropping the polygon at once, unlike the
        // creation modes above.
        QuitaVertice(x, y);
        break;
    case ModoEscalaFin:
        midiendo_ = false;
        modo_ = ModoReposo;
        QuitaMarco();
        LimpiaBarra();
        Repinta();
        break;
    case ModoMoverArmado:
    case ModoArrastre:
        CancelaArrastre();
        break;
    case ModoEdicionVertices:
        // Leaves vertex editing through the same call as the menu's finishing entry, not through
        // OlvidaEdicion, which just forgets the element.
        TerminaEdicion();
        break;
    default:
        break;
    }
}

} // namespace planedit
