/*
 * Holds the selection of elements of the current plan and the operations that depend on it:
 * selecting by element or rectangle, deleting, and removing points from finished elements or the
 * one under construction. The selection is a shared list of pointers that owns nothing, so an
 * element must be dropped from it whenever it leaves the plan. It is created on the first change
 * and null before that. Scaling, shifting and looking up placed products are here as well. When
 * another plan becomes current, OlvidaPlanoActual clears both selections and the element under
 * construction, then runs the functions that windows registered.
 */
#include "planedit/base/Seleccion.h"

#include "common/ExtensionPlano.h"
#include "common/Geometria.h"
#include "common/ProyectoActual.h"
#include "planedit/base/Miembros.h"
#include "planedit/base/PuntosSeguridad.h"
#include "plataforma/base/Texto1252.h"

#include <memory>
#include <span>
#include <vector>

namespace planedit {

using common::ElementoPlano;
using common::Plano;

namespace {

std::unique_ptr<SeleccionElementos> g_seleccion;

SeleccionElementos& Crea()
{
    // The finder is registered once, together with the list. It reads the shared selection at each
    // call, so it needs no update when the selection changes.
    if (!g_seleccion) {
        g_seleccion = std::make_unique<SeleccionElementos>();
        // The model's move and copy of the selected element find it here.
        common::PonBuscadorElementoSeleccionado([] { return ElementoSeleccionado(); });
    }
    return *g_seleccion;
}

std::vector<std::function<void()>>& Olvidos()
{
    // Built on first use, so a window may register at any moment, even during static
    // initialisation.
    static std::vector<std::function<void()>> olvidos;
    return olvidos;
}

} // namespace

SeleccionElementos* ListaSeleccion()
{
    return g_seleccion.get();
}

int NumSeleccionados()
{
    return g_seleccion ? g_seleccion->NumElementosLista() : 0;
}

namespace {

// Every point lies inside the rectangle (x min, y max, x max, y min), edges included.
template <class Puntos>
bool PuntosEnRectangulo(const double r[4], const Puntos& puntos)
{
    for (const common::PuntoElemento& p : puntos)
        if (!(r[0] <= p.x && p.x <= r[2] && r[3] <= p.y && p.y <= r[1]))
            return false;
    return true;
}

} // namespace

// An element counts only when all its points are inside; crossing the rectangle is not enough. One
// without points gives 1, because no point lies outside, and a missing argument gives -1.
int ElementoEnRectangulo(const double r[4], const ElementoPlano* e)
{
    if (!r || !e)
        return -1;
    return PuntosEnRectangulo(r, e->puntos) ? 1 : 0;
}

int EstaSeleccionado(const ElementoPlano* e, const SeleccionElementos* seleccion)
{
    return EsMiembro(e, seleccion);
}

int AgregaSeleccionRectangulo(const Plano* plano, const double r[4])
{
    SeleccionElementos& sel = Crea();
    if (!plano)
        return 0;
    int n = 0;
    for (const ElementoPlano& e : plano->elementos) {
        // Elements of a hidden layer cannot be picked; an element with no layer counts as visible.
        if (e.capa && !e.capa->visible)
            continue;
        if (EstaSeleccionado(&e, &sel) || ElementoEnRectangulo(r, &e) != 1)
            continue;
        sel.InsertaTrasActualLista(const_cast<ElementoPlano*>(&e));
        ++n;
    }
    // Template lines wholly inside become elements of their own, selected like the others.
    Plano* editable = const_cast<Plano*>(plano);
    // The test for points is needed because an empty line would otherwise pass as wholly inside.
    const auto dentro = [&](const common::LineaPlantilla& l) {
        return !(l.capa && !l.capa->visible) && l.numPuntos > 0
            && PuntosEnRectangulo(r, std::span(plano->plantilla.Puntos(l), l.numPuntos));
    };
    // This runs after the loop over the elements, so the new ones are not met there and are
    // inserted and counted once.
    for (ElementoPlano* e : common::ElementosDePlantilla(editable, dentro)) {
        sel.InsertaTrasActualLista(e);
        ++n;
    }
    return n;
}

int SeleccionaEnRectangulo(const Plano* plano, const double r[4])
{
    DeseleccionaTodo();
    return AgregaSeleccionRectangulo(plano, r);
}

int DeseleccionaTodo()
{
    const int n = NumSeleccionados();
    // The list object stays and only its contents go, so pointers from ListaSeleccion remain
    // usable.
    Crea() = SeleccionElementos();
    return n;
}

int BorraSeleccionados(Plano* plano)
{
    if (!plano)
        return 0;
    int borrado = 0;
    if (g_seleccion) {
        for (ElementoPlano& e : *g_seleccion) {
            // The type is read before the removal, since the element must not be touched once it
            // has left the list.
            const bool ruta = e.tipo == common::ElementoRecorrido;
            // An element that is not in this plan is skipped and changes neither the route count
            // nor the result.
            if (!plano->elementos.QuitaDeLista(&e))
                continue;
            if (ruta && plano->numRecorridos > 0)
                --plano->numRecorridos;
            borrado = 1;
        }
    }
    // Only now do the pointers to the removed elements disappear, so nothing may read the
    // selection between the loop and this line.
    Crea() = SeleccionElementos();
    return borrado;
}

ElementoPlano* ElementoSeleccionado()
{
    // Exactly one selected element is required; none or several give null. A count of 1 also
    // proves that the list exists.
    return NumSeleccionados() == 1 ? g_seleccion->PrimeroLista() : nullptr;
}

int CambiaSeleccionElemento(ElementoPlano* e)
{
    return AlternaMiembro(Crea(), e);
}

int SeleccionaElemento(ElementoPlano* e)
{
    // After clearing, the toggle can only add e, even if it was the selected one.
    DeseleccionaTodo();
    return CambiaSeleccionElemento(e);
}

int DeseleccionaElemento(ElementoPlano* e)
{
    return QuitaMiembro(g_seleccion.get(), e);
}

ElementoPlano* ObtenElementoEnConstruccion()
{
    return common::ElementoEnConstruccion().get();
}

int QuitaPuntoElemento(Plano* plano, ElementoPlano* e, const common::PuntoElemento* punto)
{
    if (!e || !punto || !e->puntos.QuitaDeLista(punto))
        return 0;
    --e->numPuntos;
    // Going from 3 points to 2 keeps the element and refreshes its pixels; going from 2 to 1
    // removes it. Both return 1, so a caller must not use e afterwards unless it had at least 3
    // points.
    if (e->numPuntos >= 2) {
        common::ActualizaPixelesElemento(plano, e);
        return 1;
    }
    // The element leaves the plan: nothing may point at it afterwards.
    DeseleccionaElemento(e);
    if (plano)
        plano->elementos.QuitaDeLista(e);
    return 1;
}

int QuitaUltimoPunto(double out[2], plataforma::Punto* pixel)
{
    // A reference to the shared pointer, so the reset below ends the construction for the whole
    // program.
    std::unique_ptr<ElementoPlano>& e = common::ElementoEnConstruccion();
    if (!e)
        return -1;
    e->puntos.QuitaUltimoLista();
    const int n = e->puntos.NumElementosLista();
    e->numPuntos = static_cast<int16_t>(n);
    // The pixel array may be shorter than the list of points; it is cut but never lengthened here.
    // In that case the pixel output stays as the caller left it.
    if (static_cast<int>(e->pixeles.size()) > n)
        e->pixeles.resize(n);
    if (n == 0) {
        e.reset();
        return 0;
    }
    const common::PuntoElemento* ultimo = e->puntos.UltimoLista();
    if (out) {
        out[0] = ultimo->x;
        out[1] = ultimo->y;
    }
    if (pixel && n <= static_cast<int>(e->pixeles.size()))
        *pixel = plataforma::Punto{e->pixeles[n - 1].x, e->pixeles[n - 1].y};
    return n;
}

void EsquinaMinimaPlano(const Plano* plano, double out[2])
{
    if (!plano || !out)
        return;
    bool hay = false;
    double x = 0.0, y = 0.0;
    // The lowest x and lowest y are sought separately, so the corner need not be a point of the
    // plan: (0, 5) and (3, 1) give (0, 1). The flag lets the first point set both, whatever its
    // sign.
    for (const ElementoPlano& e : plano->elementos) {
        if (e.tipo != common::ElementoArea)
            continue;
        for (const common::PuntoElemento& p : e.puntos) {
            if (!hay || p.x < x)
                x = p.x;
            if (!hay || p.y < y)
                y = p.y;
            hay = true;
        }
    }
    if (hay) {
        out[0] = x;
        out[1] = y;
    }
}

// Scales positions about the origin and, unlike the safety items, without rounding.
void EscalaColocados(double f)
{
    if (Plano* plano = common::ObtenPlanoActual())
        for (common::ProductoColocado& p : plano->productos) {
            p.x *= f;
            p.y *= f;
        }
}

// Subtracts the offset, so the position (dx, dy) becomes (0, 0).
void DesplazaColocados(double dx, double dy)
{
    if (Plano* plano = common::ObtenPlanoActual())
        for (common::ProductoColocado& p : plano->productos) {
            p.x -= dx;
            p.y -= dy;
        }
}

void LimitesColocados(double out[4])
{
    common::LimitesColocados(common::ObtenPlanoActual(), out);
}

common::ProductoColocado* BuscaColocadoPorId(std::string_view id, common::Lista<common::ProductoColocado>* lista)
{
    if (!lista)
        return nullptr;
    // The comparison ignores case, and the first match in list order wins.
    for (common::ProductoColocado& p : *lista)
        if (plataforma::IgualesSinMayusculas(p.id, id))
            return &p;
    return nullptr;
}

void OlvidaPlanoActual()
{
    DeseleccionaTodo();
    DeseleccionaPtosSeguridad();
    common::ElementoEnConstruccion().reset();
    // A registered function must not call AnadeOlvidoPlano, because growing the vector would break
    // this loop.
    for (const std::function<void()>& olvido : Olvidos())
        olvido();
}

// Registrations are not taken back, so whatever the function captures has to live as long as plans
// can change.
void AnadeOlvidoPlano(std::function<void()> olvido)
{
    Olvidos().push_back(std::move(olvido));
}

} // namespace planedit
