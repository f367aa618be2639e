/*
 * Forwards each drawing request of a report to the plan window that can carry it out. Fitting,
 * refreshing and axes go to whichever window is current, product pictures to the product window,
 * and calculation pictures to the results window. The window is looked up again on every call, and
 * a request whose window is absent does nothing, so a report can still be built with that picture
 * left blank.
 */
#include "planedit/VistasInformeTrabajo.h"

#include "calculation/windows/TFormVenResultados.h"
#include "common/ProyectoActual.h"
#include "planedit/SituacionProductos.h"
#include "planedit/TFormTrabajo.h"
#include "planedit/base/TFormVenEdicion.h"

namespace planedit {

namespace {
// The cast gives null both when there is no results window and when the window is of another type,
// so callers need a single test.
calculation::TFormVenResultados* Resultados(const TFormTrabajo& t)
{
    return dynamic_cast<calculation::TFormVenResultados*>(t.VenResultados());
}
} // namespace

void VistasInformeTrabajo::AjustaVistaRect(plataforma::Rectangulo& r)
{
    if (TFormVenEdicion* v = trabajo_.VentanaActual())
        v->AjustaVistaRect(r);
}

void VistasInformeTrabajo::ActualizaVista()
{
    if (TFormVenEdicion* v = trabajo_.VentanaActual())
        v->ActualizaVista();
}

void VistasInformeTrabajo::DibujaEjes(plataforma::ContextoDibujo& dc, bool grande)
{
    if (TFormVenEdicion* v = trabajo_.VentanaActual())
        v->DibujaEjes(dc, grande);
}

void VistasInformeTrabajo::DibujaSituacionProductos(plataforma::ContextoDibujo& dc, const plataforma::Rectangulo& r)
{
    // Uses the product window even when another view is current. The qualified name reaches the
    // free function; unqualified, it would find this method.
    if (TFormVenEdicion* v = trabajo_.VenProductos())
        planedit::DibujaSituacionProductos(*v, dc, r);
}

void VistasInformeTrabajo::DibujaTramosInforme(plataforma::ContextoDibujo& dc, const plataforma::Rectangulo& r)
{
    if (TFormVenEdicion* v = trabajo_.VenProductos())
        planedit::DibujaTramosInforme(*v, dc, common::ObtenPlanoActual(), r);
}

void VistasInformeTrabajo::DibujaTramasInforme(plataforma::ContextoDibujo& dc, const plataforma::Rectangulo& r,
                                               calculation::Trama* trama)
{
    if (auto* v = Resultados(trabajo_))
        v->DibujaTramasInforme(dc, r, trama);
}

void VistasInformeTrabajo::DibujaIsoluxInforme(plataforma::ContextoDibujo& dc, const plataforma::Rectangulo& r,
                                               calculation::Trama* trama)
{
    if (auto* v = Resultados(trabajo_))
        v->DibujaIsoluxInforme(dc, r, trama);
}

void VistasInformeTrabajo::DibujaRecorridosInforme(plataforma::ContextoDibujo& dc,
                                                   const plataforma::Rectangulo& r, int recorrido)
{
    if (auto* v = Resultados(trabajo_))
        v->DibujaRecorridosInforme(dc, r, recorrido);
}

void VistasInformeTrabajo::DibujaGraficoRecorrido(plataforma::ContextoDibujo& dc, const plataforma::Rectangulo& r,
                                                  calculation::Trama* trama, int recorrido)
{
    if (auto* v = Resultados(trabajo_))
        v->DibujaGraficoRecorrido(dc, r, trama, recorrido);
}

int VistasInformeTrabajo::DibujaPuntosSeguridadInforme(plataforma::ContextoDibujo& dc,
                                                       const plataforma::Rectangulo& r)
{
    // Without a results window the count returned is 0, the same as when nothing is drawn.
    auto* v = Resultados(trabajo_);
    return v ? v->DibujaPuntosSeguridadInforme(dc, r) : 0;
}

} // namespace planedit
