/*
 * Chooses, fits and refreshes the view of the current plan in the work area. After a load, the
 * view shown before is kept only if the plan has what it needs, otherwise a simpler one is opened.
 * Each entry point returns quietly while there is no work area.
 */
#include "mainwindow/VistaPlano.h"

#include "common/ProyectoActual.h"
#include "planedit/base/AreaTrabajo.h"
#include "planedit/base/TFormPaletaControl.h"
#include "planedit/base/TFormVenEdicion.h"

namespace mainwindow {

namespace {

bool TieneZonaCalculo(const common::Plano& p)
{
    // One area or pedestal element is enough.
    for (const common::ElementoPlano& e : p.elementos)
        if (e.tipo == common::ElementoArea || e.tipo == common::ElementoPedestal)
            return true;
    return false;
}

} // namespace

void MuestraVistaPlanoCargado()
{
    planedit::AreaTrabajo* area = planedit::ObtenAreaTrabajo();
    if (!area)
        return;
    const common::Plano& p = *common::ObtenPlanoActual();
    const bool zona = TieneZonaCalculo(p);
    switch (area->VistaActual()) {
    case planedit::VistaProductos:
        zona ? area->MuestraVenProductos() : area->MuestraVenRecintos();
        break;
    case planedit::VistaResultados:
        // Results need a calculation zone and products: without a zone the view falls back to
        // VenRecintos, with a zone but no products to VenProductos.
        if (!zona)
            area->MuestraVenRecintos();
        else if (!p.productos.Vacia())
            area->MuestraVenResultados();
        else
            area->MuestraVenProductos();
        break;
    default: area->MuestraVenRecintos(); break;
    }
    area->LimpiaBarraAyuda();
}

void AjustaVistaPlano()
{
    planedit::AreaTrabajo* area = planedit::ObtenAreaTrabajo();
    planedit::TFormVenEdicion* v = area ? area->VentanaActual() : nullptr;
    if (!v)
        return;
    // Fitted first, so the refresh already draws the new extent.
    v->VentanaAExtension();
    v->ActualizaVista();
}

void RefrescaVistaPlano()
{
    planedit::AreaTrabajo* area = planedit::ObtenAreaTrabajo();
    if (!area)
        return;
    if (planedit::TFormVenEdicion* v = area->VentanaActual())
        v->ActualizaVista();
    // The palette is tested apart from the window, since either can be missing.
    if (planedit::TFormPaletaControl* p = area->PaletaActual())
        p->ActualizaPaleta();
}

} // namespace mainwindow
