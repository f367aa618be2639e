/*
 * Keeps the selection of safety items of the current plan and carries out the operations on those
 * items: creating, finding by pixel, moving, copying, scaling, deleting and checking against their
 * lux objectives. The selection is one shared list of pointers into the plan's own list, built the
 * first time something changes it and null until then. An item that leaves the plan must therefore
 * leave the selection too, as BorraPtosSeleccionados does. Selecting afresh is clearing followed
 * by a toggle or a rectangle search. The lux queries pass over items of type PuntoPrueba.
 */
#include "planedit/base/PuntosSeguridad.h"

#include "common/ExtensionPlano.h"
#include "common/Geometria.h"
#include "common/ProyectoActual.h"
#include "planedit/base/Miembros.h"
#include "planedit/base/TFormVenEdicion.h"

#include <cmath>
#include <optional>

namespace planedit {

using common::Plano;
using common::PuntoSeguridad;

namespace {

std::unique_ptr<SeleccionPuntos> g_seleccion;

SeleccionPuntos& Crea()
{
    if (!g_seleccion)
        g_seleccion = std::make_unique<SeleccionPuntos>();
    return *g_seleccion;
}

// Every coordinate written here goes through this rounding, so 1.234 is stored as 1.23.
double Cm(double v)
{
    return common::RedondeaAMultiplo(v, 0.01);
}

bool Calculable(const PuntoSeguridad& p)
{
    return p.tipo != common::PuntoPrueba;
}

} // namespace

SeleccionPuntos* ListaPtosSeleccionados()
{
    return g_seleccion.get();
}

// The new item is only handed to the caller: it is neither in the plan's list nor selected.
// Without a current plan the result is null.
std::unique_ptr<PuntoSeguridad> NuevoPtoSeguridad(char tipo, double x, double y)
{
    const Plano* plano = common::ObtenPlanoActual();
    if (!plano)
        return nullptr;
    double h = plano->alturaPuntosSeguridad;
    // A PuntoPrueba takes its height from the plan's objectives, or 0 when the plan has none; the
    // other types use the plan's height for safety items.
    if (tipo == common::PuntoPrueba)
        h = plano->objetivos ? plano->objetivos->alturaPlano1 : 0.0;
    return common::CreaPuntoSeguridad(tipo, Cm(x), Cm(y), h);
}

// Returns 1 if at least one item left the plan, not how many did. The loop reads the selection
// while the plan's list shrinks, so the selection is emptied only after it.
int BorraPtosSeleccionados()
{
    Plano* plano = common::ObtenPlanoActual();
    int borrado = 0;
    if (g_seleccion && plano)
        for (PuntoSeguridad& p : *g_seleccion)
            if (plano->puntosSeguridad.QuitaDeLista(&p))
                borrado = 1;
    Crea() = SeleccionPuntos();
    return borrado;
}

std::array<plataforma::Punto, 5> MarcaPtoSeguridad(const Plano* plano, int s, const PuntoSeguridad& p)
{
    const int32_t cx = common::MundoAPixelX(plano, p.x), cy = common::MundoAPixelY(plano, p.y);
    constexpr int L = 1; // characters of the label, one for every kind
    // Integer halving: for s = 14 and an item at pixel (100, 50), h is 7 and the square runs from
    // (93, 43) to (107, 57). An odd s reaches one pixel further to the right and below.
    const int h = s / 2;
    const plataforma::Punto a{cx - h * L, cy - h};
    return {a, plataforma::Punto{a.x + s * L, a.y}, plataforma::Punto{a.x + s * L, a.y + s},
            plataforma::Punto{a.x, a.y + s}, a};
}

// Returns the first hit in list order, so with overlapping marks the earlier item wins.
PuntoSeguridad* PtoSeguridadEnPixel(int px, int py)
{
    Plano* plano = common::ObtenPlanoActual();
    if (!plano)
        return nullptr;
    // The same square of 14 for every kind, whatever size its mark is drawn.
    for (PuntoSeguridad& p : plano->puntosSeguridad) {
        // Corners 0 and 2 are the top left and bottom right of the mark. Both edges count, so a
        // hit may be up to 7 pixels from the item in x and in y.
        const auto m = MarcaPtoSeguridad(plano, 14, p);
        if (m[0].x <= px && px <= m[2].x && m[0].y <= py && py <= m[2].y)
            return &p;
    }
    return nullptr;
}

double DistanciaPtoSeguridad(const double p[2], const PuntoSeguridad* s)
{
    if (!s || !p)
        return -1.0;
    return std::sqrt((p[0] - s->x) * (p[0] - s->x) + (p[1] - s->y) * (p[1] - s->y));
}

// Null for an empty selection and also for two or more items, so moving and copying act only on a
// single selected item.
PuntoSeguridad* PtoSeguridadSeleccionado()
{
    return NumPtosSeleccionados() == 1 ? g_seleccion->PrimeroLista() : nullptr;
}

int EstaSeleccionadoPto(const PuntoSeguridad* p, const SeleccionPuntos* seleccion)
{
    return EsMiembro(p, seleccion);
}

int CambiaSeleccionPtoSeguridad(PuntoSeguridad* p)
{
    return AlternaMiembro(Crea(), p);
}

// Clearing first means the toggle finds p absent and adds it, even if it was selected before.
int SeleccionaPtoSeguridad(PuntoSeguridad* p)
{
    DeseleccionaPtosSeguridad();
    return CambiaSeleccionPtoSeguridad(p);
}

int DeseleccionaPtosSeguridad()
{
    const int n = NumPtosSeleccionados();
    // Assigning an empty list keeps the list object itself, so a pointer obtained from
    // ListaPtosSeleccionados stays usable.
    Crea() = SeleccionPuntos();
    return n;
}

int NumPtosSeleccionados()
{
    return g_seleccion ? g_seleccion->NumElementosLista() : 0;
}

int DeseleccionaPto(PuntoSeguridad* p)
{
    return QuitaMiembro(g_seleccion.get(), p);
}

void MuevePtoSeleccionado(double dx, double dy)
{
    if (PuntoSeguridad* p = PtoSeguridadSeleccionado()) {
        // Each step is rounded on its own, so steps too small to change the second decimal do not
        // add up: 1.00 + 0.004 is 1.00 again, however often it is repeated.
        p->x = Cm(p->x + dx);
        p->y = Cm(p->y + dy);
    }
}

std::unique_ptr<PuntoSeguridad> CopiaPtoSeleccionado(double dx, double dy)
{
    const PuntoSeguridad* p = PtoSeguridadSeleccionado();
    if (!p)
        return nullptr;
    std::unique_ptr<PuntoSeguridad> copia = common::CopiaPuntoSeguridad(p);
    if (!copia)
        return nullptr;
    copia->x = Cm(p->x + dx);
    copia->y = Cm(p->y + dy);
    // The lux value belongs to the old position, so the copy starts as not calculated.
    copia->lux = -1.0;
    return copia;
}

// The offset is subtracted, as when the origin moves to (dx, dy): an item at x = 5 with dx = 2
// ends at 3.
void DesplazaPtosSeguridad(double dx, double dy)
{
    if (Plano* plano = common::ObtenPlanoActual())
        for (PuntoSeguridad& p : plano->puntosSeguridad) {
            p.x = Cm(p.x - dx);
            p.y = Cm(p.y - dy);
        }
}

// Scales about the origin (0, 0). Rounding makes this irreversible: 1.23 times 0.1 is stored as
// 0.12, and times 10 gives 1.20.
void EscalaPtosSeguridad(double f)
{
    if (Plano* plano = common::ObtenPlanoActual())
        for (PuntoSeguridad& p : plano->puntosSeguridad) {
            p.x = Cm(p.x * f);
            p.y = Cm(p.y * f);
        }
}

// The rectangle is {x min, y max, x max, y min}, edges included: with {0, 10, 20, 0} the point
// (20, 10) gives 1 and (21, 5) gives 0. A missing argument gives -1, which is why callers compare
// with 1.
int PtoEnRectangulo(const double r[4], const PuntoSeguridad* p)
{
    if (!r || !p)
        return -1;
    return r[0] <= p->x && p->x <= r[2] && r[3] <= p->y && p->y <= r[1] ? 1 : 0;
}

int AgregaPtosRectangulo(const double r[4])
{
    SeleccionPuntos& sel = Crea();
    Plano* plano = common::ObtenPlanoActual();
    if (!plano)
        return 0;
    int n = 0;
    // Items already selected are passed over, so none enters the list twice and n counts just the
    // additions.
    for (PuntoSeguridad& p : plano->puntosSeguridad)
        if (!EstaSeleccionadoPto(&p, &sel) && PtoEnRectangulo(r, &p) == 1) {
            sel.InsertaTrasActualLista(&p);
            ++n;
        }
    return n;
}

int SeleccionaPtosRectangulo(const double r[4])
{
    DeseleccionaPtosSeguridad();
    return AgregaPtosRectangulo(r);
}

bool HayPtoSeguridadTipo(char tipo)
{
    if (const Plano* plano = common::ObtenPlanoActual())
        for (const PuntoSeguridad& p : plano->puntosSeguridad)
            if (p.tipo == tipo)
                return true;
    return false;
}

bool HayPtoSeguridadCalculable()
{
    return HayPtoSeguridadTipo(common::PuntoBIE) || HayPtoSeguridadTipo(common::PuntoExtintor)
           || HayPtoSeguridadTipo(common::PuntoCuadroElectrico);
}

// The result -1 means that nothing can be calculated or that some item is still waiting for its
// value. Items with 5 and 3 lux give 3; adding one not yet calculated gives -1.
double LuxMinPtosSeguridad()
{
    const Plano* plano = common::ObtenPlanoActual();
    if (!plano || !HayPtoSeguridadCalculable())
        return -1.0;
    // The lowest point's own value, however bright; one not calculated yet (-1) is the lowest.
    std::optional<double> minimo;
    for (const PuntoSeguridad& p : plano->puntosSeguridad)
        if (Calculable(p) && (!minimo || p.lux < *minimo))
            minimo = p.lux;
    return minimo.value_or(-1.0);
}

bool PtoSeguridadCumple(const PuntoSeguridad& p, const Plano* plano)
{
    // An objective of 0 or more counts as set and hides the plan's, even a stricter one: own 3,
    // plan 5 and 4 lux passes. Equality passes, while an uncalculated -1 fails against an
    // objective of 0.
    if (p.objetivo >= 0.0)
        return !(p.lux < p.objetivo);
    const double delPlano = plano && plano->objetivos ? plano->objetivos->luxPuntosSeguridad : -1.0;
    if (delPlano >= 0.0)
        return !(p.lux < delPlano);
    return true;
}

bool PtosSeguridadCumplen()
{
    const Plano* plano = common::ObtenPlanoActual();
    // With nothing to calculate there is nothing that could fail, so the plan passes.
    if (!plano || !HayPtoSeguridadCalculable())
        return true;
    for (const PuntoSeguridad& p : plano->puntosSeguridad)
        if (Calculable(p) && !PtoSeguridadCumple(p, plano))
            return false;
    return true;
}

plataforma::Color ColorValorLux(const PuntoSeguridad& p, const ColoresLux& colores)
{
    // A PuntoPrueba has no objective to miss here, so it gets the passing colour whatever its lux.
    if (p.tipo == common::PuntoPrueba)
        return colores.cumple;
    return PtoSeguridadCumple(p, common::ObtenPlanoActual()) ? colores.cumple : colores.noCumple;
}

void LimitesPtosSeguridad(double out[4])
{
    common::LimitesPtosSeguridad(common::ObtenPlanoActual(), out);
}

} // namespace planedit
