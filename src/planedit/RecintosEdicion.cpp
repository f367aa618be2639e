// Geometry editor: moving and copying the selected element or safety item, and editing
// the vertices of one element.
#include "calculation/Trazador.h"
#include "common/Geometria.h"
#include "common/ProyectoActual.h"
#include "common/Textos.h"
#include "planedit/CalculoPlano.h"
#include "planedit/TFormVenRecintos.h"
#include "planedit/base/PuntosSeguridad.h"
#include "planedit/base/Seleccion.h"
#include "plataforma/base/Dialogos.h"
#include "reports/texto/DibujoGDI.h"

#include <cstdlib>

namespace planedit {

using common::ObtenPlanoActual;
using common::Plano;

void TFormVenRecintos::IniciaMover()
{
    Arma(false);
}

void TFormVenRecintos::IniciaCopiar()
{
    Arma(true);
}

// One element or one safety item, not both: the object the drag acts on.
void TFormVenRecintos::Arma(bool copia)
{
    // Equal flags mean that nothing is selected or that both kinds are, and the drag needs exactly
    // one object. In either case the current mode stays as it was.
    const bool elemento = ElementoSeleccionado() != nullptr;
    const bool punto = PtoSeguridadSeleccionado() != nullptr;
    if (elemento == punto)
        return;
    copiar_ = copia;
    // Nothing moves yet: EmpiezaArrastre starts the drag from this armed state.
    modo_ = ModoMoverArmado;
    Aviso(copia ? 329 : 328);
}

// Outline of the selected object, shifted by the drag so far. It starts from the stored pixels
// each time and not from the previous outline, so errors do not add up. It is empty when nothing
// suitable is selected.
std::vector<Punto> TFormVenRecintos::ContornoDe() const
{
    std::vector<Punto> v;
    // A drag from (100, 100) to (130, 90) shifts every point by (30, -10).
    const Punto d { pixelActual_.x - pixelInicio_.x, pixelActual_.y - pixelInicio_.y };
    if (contornoEsPunto_) {
        if (const common::PuntoSeguridad* p = PtoSeguridadSeleccionado())
            for (const Punto& q : MarcaPtoSeguridad(8, *p))
                v.push_back(Punto { q.x + d.x, q.y + d.y });
        return v;
    }
    const common::ElementoPlano* e = ElementoSeleccionado();
    if (!e || e->numPuntos <= 0)
        return v;
    // Closed kinds go round; routes and walls stop at their last point.
    const size_t n
        = std::min(e->pixeles.size(), static_cast<size_t>(e->numPuntos) + (contornoAbierto_ ? 0 : 1));
    // A closed element with 4 points takes 5 pixels, the extra one closing the figure, while a
    // route with 4 takes 4. The count is limited to the pixels stored, so a shorter list is not
    // overrun.
    for (size_t i = 0; i < n; ++i)
        v.push_back(Punto { e->pixeles[i].x + d.x, e->pixeles[i].y + d.y });
    return v;
}

// Drawn in XOR mode, so a second call with the same outline erases it. Callers must therefore not
// change contornoArrastre_ while it is on the overlay.
void TFormVenRecintos::DibujaContorno(ContextoDibujo& dc) const
{
    if (contornoArrastre_.size() > 1)
        reports::PolilineaROP(dc, contornoArrastre_, kAmarillo, plataforma::R2_XORPEN);
}

// Starts the drag of the object chosen in Arma. Equal start and current pixels give the first
// outline no shift, and both outline flags must be set before ContornoDe reads them.
void TFormVenRecintos::EmpiezaArrastre(int x, int y)
{
    const Plano* plano = ObtenPlanoActual();
    pixelInicio_ = pixelActual_ = Punto { x, y };
    puntoInicio_[0] = puntoActual_[0] = common::PixelAMundoX(plano, x);
    puntoInicio_[1] = puntoActual_[1] = common::PixelAMundoY(plano, y);
    const common::ElementoPlano* e = ElementoSeleccionado();
    contornoEsPunto_ = e == nullptr;
    contornoAbierto_ = e && (e->tipo == common::ElementoRecorrido || e->tipo == common::ElementoMuro);
    contornoArrastre_ = ContornoDe();
    grabMouse();
    modo_ = ModoArrastre;
    DibujaContorno(Superposicion());
}

void TFormVenRecintos::MueveArrastre(int x, int y)
{
    const Plano* plano = ObtenPlanoActual();
    ContextoDibujo& dc = Superposicion();
    // Erases the old outline from the stored points. Only then may the outline be computed anew,
    // or the old one would stay on the overlay.
    DibujaContorno(dc);
    pixelActual_ = Punto { x, y };
    puntoActual_[0] = common::PixelAMundoX(plano, x);
    puntoActual_[1] = common::PixelAMundoY(plano, y);
    contornoArrastre_ = ContornoDe();
    DibujaContorno(dc);
}

// Drops the object: moves it or inserts a copy, then brings grids, origin and safety items up to
// date. The plan is touched only here; until now the drag has changed just the overlay.
void TFormVenRecintos::TerminaArrastre(int x, int y)
{
    Plano* plano = ObtenPlanoActual();
    if (!plano)
        return;
    pixelActual_ = Punto { x, y };
    puntoActual_[0] = common::PixelAMundoX(plano, x);
    puntoActual_[1] = common::PixelAMundoY(plano, y);
    // World and pixel shifts are both taken from the start of the drag, because an element holds
    // its points in both forms.
    const double dx = puntoActual_[0] - puntoInicio_[0], dy = puntoActual_[1] - puntoInicio_[1];
    const int32_t dpx = pixelActual_.x - pixelInicio_.x, dpy = pixelActual_.y - pixelInicio_.y;
    // Made only when the plan has safety items. The flag records that it exists, so the zone test
    // below uses it and the end of the method deletes it just in that case.
    const bool trazador = !plano->puntosSeguridad.Vacia() && CreaTrazador() == 0;

    // At most one of these is set, and only after a move or a successful insertion. If both stay
    // null, the plan is not marked as modified.
    common::ElementoPlano* elemento = nullptr;
    common::PuntoSeguridad* punto = nullptr;
    if (common::ElementoPlano* e = ElementoSeleccionado()) {
        if (!copiar_) {
            // Works on the selection, so the deselection has to come after it.
            common::MueveElementoSeleccionado(dx, dy, dpx, dpy);
            elemento = e;
            DeseleccionaTodo();
            common::ActualizaPixelesPlano(plano);
        } else if (auto copia = common::CopiaElementoSeleccionado(dx, dy, dpx, dpy)) {
            // Taken before ownership passes to the insertion. If that does not return 0, the
            // pointer is not used and the original stays selected.
            common::ElementoPlano* nueva = copia.get();
            if (common::InsertaElementoPlano(std::move(copia)) == 0) {
                elemento = nueva;
                DeseleccionaTodo();
                common::ActualizaPixelesPlano(plano);
            }
        }
    } else if (common::PuntoSeguridad* p = PtoSeguridadSeleccionado()) {
        // The item is moved all the same; the user is told where it went.
        if (trazador && !Trazador()->EnZonaCalculo(puntoActual_[0], puntoActual_[1]))
            plataforma::CajaMensaje(common::TextoPorId(p->tipo == common::PuntoCuadroElectrico ? 476
                                            : p->tipo == common::PuntoPrueba                   ? 475
                                                                                               : 392),
                common::TextoPorId(26), plataforma::MB_ICONEXCLAMATION);
        if (!copiar_) {
            MuevePtoSeleccionado(dx, dy);
            punto = p;
            DeseleccionaPtosSeguridad();
            common::ActualizaPixelesPlano(plano);
        } else if (auto copia = CopiaPtoSeleccionado(dx, dy)) {
            common::PuntoSeguridad* nueva = copia.get();
            if (common::InsertaPuntoSeguridadPlano(std::move(copia)) == 0) {
                punto = nueva;
                DeseleccionaPtosSeguridad();
                common::ActualizaPixelesPlano(plano);
            }
        }
    }

    // A moved object ends up unselected. A copy is selected in place of its original, except for a
    // route, which skips that step along with the recalculation.
    if (elemento) {
        // A route moves the plan as well; its grids stay valid.
        common::MarcaPlanoModificado();
        if (elemento->tipo != common::ElementoRecorrido) {
            InvalidaTramasPlano();
            RecalculaPtosSeguridad();
            if (copiar_)
                SeleccionaElemento(elemento);
        }
        if (elemento->tipo == common::ElementoArea)
            ReglaOrigen();
    }
    // A safety item affects no grid, so only this one is calculated again and the rest keep their
    // results.
    if (punto) {
        common::MarcaPlanoModificado();
        calculation::ContextoCalculo ctx = calculation::ContextoPlanoActual();
        calculation::CalculaPuntoSeguridad(ctx, punto);
        if (copiar_)
            SeleccionaPtoSeguridad(punto);
    }

    if (trazador)
        BorraTrazador();
    contornoArrastre_.clear();
    // Cleared only now, because the steps above still read it to decide on the selection.
    copiar_ = false;
    LimpiaBarra();
    Repinta();
    modo_ = ModoReposo;
    releaseMouse();
}

// Nothing has to be put back, since the drag moved only an outline. The selection is dropped
// together with the command.
void TFormVenRecintos::CancelaArrastre()
{
    modo_ = ModoReposo;
    LimpiaBarra();
    DeseleccionaElemento(ElementoSeleccionado());
    DeseleccionaPto(PtoSeguridadSeleccionado());
    copiar_ = false;
    contornoArrastre_.clear();
    releaseMouse();
    Repinta();
}

// ---------------------------------------------------------------- vertex editing

void TFormVenRecintos::IniciaEdicionVertices(common::ElementoPlano* e)
{
    // Null clears the edited element without entering the vertex mode. The vertices are forgotten
    // in both cases, since they may belong to the element edited before.
    elementoEditado_ = e;
    OlvidaVertice();
    if (e) {
        modo_ = ModoEdicionVertices;
        Repinta();
    }
}

// The three pointers lead into the points of the edited element, so they must be cleared whenever
// that element changes or loses a point.
void TFormVenRecintos::OlvidaVertice()
{
    verticeActual_ = verticeSiguiente_ = verticeAnterior_ = nullptr;
}

// Finds the vertex under the pointer and its neighbours, and returns null with all three cleared
// when there is none. When vertices overlap, the first in the element's order wins.
common::PuntoElemento* TFormVenRecintos::BuscaVertice(Punto p)
{
    OlvidaVertice();
    if (!elementoEditado_)
        return nullptr;
    std::vector<common::PuntoElemento*> v;
    for (common::PuntoElemento& q : elementoEditado_->puntos)
        v.push_back(&q);
    for (size_t i = 0; i < v.size(); ++i) {
        // The tolerance is 2 pixels on each axis: a vertex at (100, 100) is hit from (102, 98) but
        // not from (103, 100).
        const Punto q = Pixel(&v[i]->x);
        if (std::abs(q.x - p.x) > 2 || std::abs(q.y - p.y) > 2)
            continue;
        verticeActual_ = v[i];
        verticeAnterior_ = i > 0 ? v[i - 1] : nullptr;
        verticeSiguiente_ = i + 1 < v.size() ? v[i + 1] : nullptr;
        // A closed element wraps round. In a triangle, the first vertex has the third as previous
        // and the second as next. In an open one, an end vertex has only one neighbour.
        if (elementoEditado_->cerrado) {
            if (!verticeSiguiente_)
                verticeSiguiente_ = v.front();
            if (!verticeAnterior_)
                verticeAnterior_ = v.back();
        }
        return verticeActual_;
    }
    return nullptr;
}

void TFormVenRecintos::AgarraVertice(int x, int y)
{
    if (!BuscaVertice(Punto { x, y }))
        return;
    modo_ = ModoArrastreVertice;
    // The drag changes the vertex itself, so its position is kept for DevuelveVertice to restore.
    verticeAgarrado_[0] = verticeActual_->x;
    verticeAgarrado_[1] = verticeActual_->y;
    DibujaVerticeArrastre(Superposicion());
}

// Moves the real vertex along with the pointer. The XOR figure is erased at the old position
// before the coordinates change, and drawn again after.
void TFormVenRecintos::MueveVertice(int x, int y)
{
    const Plano* plano = ObtenPlanoActual();
    if (!verticeActual_ || !plano)
        return;
    ContextoDibujo& dc = Superposicion();
    DibujaVerticeArrastre(dc);
    verticeActual_->x = common::PixelAMundoX(plano, x);
    verticeActual_->y = common::PixelAMundoY(plano, y);
    DibujaVerticeArrastre(dc);
}

// Makes the dragged position final. The element's pixels are renewed and the grids invalidated
// only here, not at each mouse move. The safety items wait for TerminaEdicion, so several vertices
// can be moved before that calculation.
void TFormVenRecintos::SueltaVertice(int x, int y)
{
    const Plano* plano = ObtenPlanoActual();
    if (verticeActual_ && plano) {
        verticeActual_->x = common::PixelAMundoX(plano, x);
        verticeActual_->y = common::PixelAMundoY(plano, y);
        common::ActualizaPixelesElemento(plano, elementoEditado_);
        InvalidaTramasPlano();
        // Every vertex dropped is an edit of the plan, saved and recovered with it.
        common::MarcaPlanoModificado();
    }
    Repinta();
    modo_ = ModoEdicionVertices;
}

// Must be called before the mode changes: outside ModoArrastreVertice it does nothing, so a vertex
// already dropped keeps its new place.
void TFormVenRecintos::DevuelveVertice()
{
    // The vertex follows the pointer while dragged: a cancelled drag puts it back.
    if (modo_ == ModoArrastreVertice && verticeActual_) {
        verticeActual_->x = verticeAgarrado_[0];
        verticeActual_->y = verticeAgarrado_[1];
    }
}

bool TFormVenRecintos::BorraVerticeActual()
{
    Plano* plano = ObtenPlanoActual();
    if (!elementoEditado_ || !verticeActual_)
        return false;
    // With fewer than 2 points the element leaves the plan (and first the selection).
    const bool sale = elementoEditado_->numPuntos <= 2;
    // Whether the element leaves was worked out beforehand, because it may no longer exist after
    // this call. With 2 points it goes; with 3 it stays with 2. A refusal changes nothing.
    if (!QuitaPuntoElemento(plano, elementoEditado_, verticeActual_))
        return false;
    OlvidaVertice();
    if (sale) {
        // The element is no longer in the plan, so the pointer is dropped before the repaint could
        // use it.
        elementoEditado_ = nullptr;
        modo_ = ModoReposo;
        LimpiaBarra();
    }
    Repinta();
    InvalidaTramasPlano();
    RecalculaPtosSeguridad();
    common::MarcaPlanoModificado();
    return true;
}

// Drops the edited element if the plan no longer has it, for instance after a deletion elsewhere.
// It compares addresses and does not look inside the element, so it works even when the element
// has been destroyed.
void TFormVenRecintos::CompruebaElementoEditado()
{
    if (!elementoEditado_)
        return;
    const Plano* plano = ObtenPlanoActual();
    if (plano)
        for (const common::ElementoPlano& e : plano->elementos)
            if (&e == elementoEditado_)
                return;
    elementoEditado_ = nullptr;
    OlvidaVertice();
    // Only the vertex modes depend on the element; another command in progress keeps its mode.
    if (modo_ == ModoEdicionVertices || modo_ == ModoArrastreVertice)
        modo_ = ModoReposo;
    Repinta();
}

// Ends vertex editing. The origin rule needs the element's kind, so it runs before the pointer is
// cleared. The safety items are recalculated here for all the vertices dropped since the edit
// began.
void TFormVenRecintos::TerminaEdicion()
{
    // Whatever command came last, an area that was edited takes the origin with it.
    if (elementoEditado_ && elementoEditado_->tipo == common::ElementoArea)
        ReglaOrigen();
    elementoEditado_ = nullptr;
    OlvidaVertice();
    RecalculaPtosSeguridad();
    LimpiaBarra();
    setCursor(Qt::CrossCursor);
    modo_ = ModoReposo;
    Repinta();
}

void TFormVenRecintos::DibujaVertice(ContextoDibujo& dc, const common::PuntoElemento* v) const
{
    const Punto p = Pixel(&v->x);
    // The current vertex is a filled square and the others are outlines, so the user can see which
    // one BorraVerticeActual would remove.
    if (v == verticeActual_)
        reports::RectanguloRellenoROP(
            dc, p.x - 2, p.y - 2, p.x + 3, p.y + 3, kBlanco, plataforma::R2_COPYPEN);
    else
        reports::RectanguloROP(dc, p.x - 2, p.y - 2, p.x + 2, p.y + 2, kBlanco, plataforma::R2_COPYPEN);
}

// Needs an element under edit, as the pointer is used without a test. The vertices go on top of
// the outline so that it does not cover them.
void TFormVenRecintos::DibujaElementoEditado(ContextoDibujo& dc) const
{
    DibujaElemento(dc, elementoEditado_, 1, plataforma::R2_COPYPEN, false, kAmarillo);
    for (const common::PuntoElemento& v : elementoEditado_->puntos)
        DibujaVertice(dc, &v);
}

// Draws the dragged vertex with the sides to its neighbours in XOR mode. Calls come in pairs
// around a change of position: the first erases and the second draws. An end vertex of an open
// element has just one side.
void TFormVenRecintos::DibujaVerticeArrastre(ContextoDibujo& dc) const
{
    if (!verticeActual_)
        return;
    const Punto p = Pixel(&verticeActual_->x);
    for (const common::PuntoElemento* otro : { verticeAnterior_, verticeSiguiente_ })
        if (otro) {
            const Punto q = Pixel(&otro->x);
            reports::LineaROP(dc, p.x, p.y, q.x, q.y, kAmarillo, plataforma::R2_XORPEN);
        }
    reports::RectanguloROP(dc, p.x - 2, p.y - 2, p.x + 2, p.y + 2, kAmarillo, plataforma::R2_XORPEN);
}

} // namespace planedit
