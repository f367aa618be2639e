/*
 * Takes a report from its options dialog to the sections of one plan after another, and puts the
 * work area back afterwards. Most of the data travels through shared state: the current plan, the
 * two tramas and the displayed mode and height, which change as plans are loaded and windows
 * switched. GuardaEstadoTrabajo therefore has to run before the first plan is opened, and
 * RestableceEstadoTrabajo after the last. PreparaPlanoInforme makes a plan current and calculated;
 * EscribeSeccionesPlano then reads that plan and its tramas, so it has to run before another plan
 * is loaded. The same page predicates serve PlanoConPaginas and the page breaks, which keeps the
 * two in agreement.
 */
#include "planedit/InformesTrabajo.h"

#include "calculation/Calculo.h"
#include "calculation/Trama.h"
#include "calculation/Visualizacion.h"
#include "calculation/windows/TFormPaletaResultados.h"
#include "common/Cadenas.h"
#include "common/Geometria.h"
#include "common/Plano.h"
#include "common/Proyecto.h"
#include "common/ProyectoActual.h"
#include "common/Textos.h"
#include "mainwindow/link/ArranqueCatalogo.h"
#include "mainwindow/link/EstadoCatalogo.h"
#include "mainwindow/link/IdCatalogo.h"
#include "mainwindow/link/RefOtrosCatalogos.h"
#include "mainwindow/link/VentanasCatalogo.h"
#include "planedit/TFormHerramientas.h"
#include "planedit/TFormTrabajo.h"
#include "planedit/base/EnganchesPrincipal.h"
#include "planedit/base/TFormVenEdicion.h"
#include "plataforma/base/Dialogos.h"
#include "plataforma/base/Texto1252.h"
#include "projectdb/AperturaProyecto.h"
#include "projectdb/ModuloDatos.h"
#include "reports/formas/TFormConfInforme.h"

#include <QWidget>

namespace planedit {

using reports::OpcionesInforme;
using namespace plataforma;

namespace {

// The cast gives null when the palette is absent or of another type. The callers here use the
// result directly, so the results palette must already exist when they run.
calculation::TFormPaletaResultados* Paleta(TFormTrabajo& trabajo)
{
    return dynamic_cast<calculation::TFormPaletaResultados*>(trabajo.PaletaResultados());
}

bool CalculoValidoActual()
{
    const common::Plano* plano = common::ObtenPlanoActual();
    // Without a plan, or without its objectives, -1.0 is passed as the height of the second plane.
    const int alturas = calculation::NumeroAlturas(plano && plano->objetivos ? plano->objetivos->alturaPlano2 : -1.0);
    // Both tramas are tested first because CalculoValido takes them by reference; a missing one
    // counts as an invalid calculation.
    return calculation::TramaPlano1() && calculation::TramaPlano2()
        && calculation::CalculoValido(*calculation::TramaPlano1(), *calculation::TramaPlano2(), alturas);
}

void Exclamacion(int texto, int titulo)
{
    CajaMensaje(common::TextoPorId(texto), common::TextoPorId(titulo), MB_OK | MB_ICONEXCLAMATION);
}

} // namespace

std::optional<OpcionesInforme> PasoOpcionesInforme(TFormTrabajo& trabajo, bool plano)
{
    if (!plano) {
        // GrabaProyecto gives 0 on success. Any other value ends the command before the dialog
        // opens.
        if (projectdb::GrabaProyecto() != 0) {
            Exclamacion(79, 8);
            return std::nullopt;
        }
        // The flags change as soon as the save succeeds, so they stay changed even when the user
        // then cancels the dialog.
        common::ObtenPlanoActual()->modificado = 0;
        common::ObtenProyectoActual()->modificado = 1;
    }
    {
        reports::TFormConfInforme dialogo(&trabajo);
        dialogo.PonInformePlano(plano);
        if (dialogo.exec() != 1)
            return std::nullopt;
    }
    // The choice just accepted, also when INFORME.CFG could not be written.
    OpcionesInforme o = OpcionesInforme::Actual();
    // The word is set in the local copy, so the stored options keep the user's choice.
    // PreguntaReferenciasInforme requires this word before it considers the product list of a
    // plan.
    if (plano)
        o.palabra[OpcionesInforme::ListadoPlanos] = 1;
    return o;
}

EstadoTrabajoInforme GuardaEstadoTrabajo(const TFormTrabajo& trabajo)
{
    EstadoTrabajoInforme e;
    // An empty name means the current plan has no file. RestableceEstadoTrabajo and
    // DevuelvePestanaProyecto both decide by it.
    e.fichero = common::ObtenPlanoActual()->fichero;
    e.vista = trabajo.VistaActual();
    // The calculation fields are read only with the results window in view and a first trama
    // present. Otherwise they keep their defaults, such as altura 1 and calculoValido false.
    if (e.vista == VistaResultados && calculation::TramaPlano1()) {
        e.calculoValido = CalculoValidoActual();
        e.modo = calculation::ObtenModoVisualizacion();
        e.altura = calculation::ObtenAlturaVisualizada();
        e.indicePaso = calculation::TramaPlano1()->indicePaso;
        e.paso = calculation::TramaPlano1()->paso;
    }
    return e;
}

void RestableceEstadoTrabajo(TFormTrabajo& trabajo, const EstadoTrabajoInforme& e)
{
    // The empty name is tested first, so no load is tried without a file. Here too 0 means the
    // plan was opened.
    if (e.fichero.empty() || projectdb::CargaPlano(e.fichero) != 0) {
        projectdb::CargaPlano(std::nullopt);
        trabajo.MuestraVenRecintos();
        return;
    }
    switch (e.vista) {
    case VistaProductos: trabajo.MuestraVenProductos(); break;
    case VistaResultados: {
        trabajo.MuestraVenResultados();
        // The height and the step go back before Calcula and the mode calls below, so these
        // already run with the noted values. The step was read from the first trama alone and is
        // written to both.
        calculation::PonAlturaVisualizada(e.altura);
        for (calculation::Trama* t : {calculation::TramaPlano1(), calculation::TramaPlano2()}) {
            t->indicePaso = e.indicePaso;
            t->paso = e.paso;
        }
        calculation::TFormPaletaResultados* paleta = Paleta(trabajo);
        // The state holds only whether the calculation was valid, not its results, so they have to
        // be calculated again. A plan that had no valid calculation is left without one.
        if (e.calculoValido)
            paleta->Calcula();
        switch (e.modo) {
        case calculation::ModoIsolux: paleta->MuestraIsolux(); break;
        case calculation::ModoCortes: paleta->MuestraCortes(); break;
        case calculation::ModoRecorridos: paleta->MuestraRecorridos(); break;
        // Tramas is also the fallback for a mode not listed above.
        default: paleta->MuestraTramas(); break;
        }
        paleta->ActualizaPaleta();
        break;
    }
    default: trabajo.MuestraVenRecintos(); break;
    }
    // The switch leaves a window already shown as it was: it shows the plan opened again.
    if (TFormVenEdicion* v = trabajo.VentanaActual())
        v->ActualizaVista();
}

void TraePestanaPlanos(EstadoTrabajoInforme& e)
{
    e.pestanaPlanosTraida = MuestraPestanaPlanos();
}

void DevuelvePestanaProyecto(const EstadoTrabajoInforme& e)
{
    // A state with a file name leaves the plans tab in front, since a plan was open when the
    // report began.
    if (e.fichero.empty() && e.pestanaPlanosTraida)
        MuestraPestanaProyecto();
}

bool PreguntaReferenciasInforme(TFormTrabajo&, const OpcionesInforme& o)
{
    using P = OpcionesInforme;
    // The question is skipped unless a product list will be written: the project's, or the plans'
    // own, which takes three words together. With ListadoPlanos and PresupuestoPlano set but
    // DisenoAlumbrado clear, the result is true without asking.
    if (!o.Activa(P::PresupuestoProyecto)
        && !(o.Activa(P::ListadoPlanos) && o.Activa(P::DisenoAlumbrado) && o.Activa(P::PresupuestoPlano)))
        return true;
    return mainwindow::ConfirmaRefOtrosCatalogos(22);
}

bool CatalogoHaceListaInforme(TFormTrabajo& trabajo, bool alFrente)
{
    const std::string id = mainwindow::ObtenCatalogoActual();
    // Leaves before anything is started or closed when the catalogue cannot make the list.
    if (!mainwindow::EsCatalogoNuevo(id) || !mainwindow::ObtenCatalogoDisponible())
        return false;
    if (mainwindow::HayVentanaCatalogo(id))
        return true;
    // Others closed, started, waited for; a failed start drops it from the installed list,
    // and a program that came up late is closed after the wait.
    if (mainwindow::PrologoArranqueCatalogo() != 0) {
        mainwindow::EsperaCatalogo(mainwindow::ObtenEsperasCatalogo().prologoMs);
        mainwindow::CierraOtrosCatalogos();
        return false;
    }
    // Reached only after a start made here. A catalogue that already had its window returned
    // above, and the main window is then not raised.
    if (alFrente) {
        trabajo.window()->raise();
        trabajo.window()->activateWindow();
    }
    return true;
}

std::vector<common::ResumenPlano> PlanosDelProyecto()
{
    // The entries are copied so that a caller can go through them without holding references into
    // the project's list while plans are loaded.
    std::vector<common::ResumenPlano> planos;
    for (const common::EntradaPlano& e : common::ObtenProyectoActual()->planos) {
        common::ResumenPlano r;
        r.nombre = e.nombre;
        r.fichero = e.fichero;
        r.id = e.id;
        planos.push_back(r);
    }
    return planos;
}

const common::EntradaPlano* EntradaDePlano(std::string_view fichero)
{
    // The first match wins. The pointer leads into the project's own list, so it must not be kept
    // once that list changes.
    for (const common::EntradaPlano& e : common::ObtenProyectoActual()->planos)
        if (IgualesSinMayusculas(e.fichero, fichero))
            return &e;
    return nullptr;
}

namespace {

// The current window fits the plan and recomputes its pixels; its picture is rebuilt
// when `pinta`.
void AjustaVentanaInforme(TFormTrabajo& trabajo, bool pinta)
{
    TFormVenEdicion* v = trabajo.VentanaActual();
    if (!v)
        return;
    // The fit comes first because the pixels of the plan are worked out from the view it leaves.
    v->AjustaVistaVentana();
    common::ActualizaPixelesPlano(common::ObtenPlanoActual());
    if (pinta) {
        v->Repinta();
        // Unlike update(), which queues the painting, repaint() paints at once, so the new picture
        // is on screen before the steps that follow.
        v->repaint();
    }
}

bool PlanoConContenido()
{
    // A plan without elements has nothing to report, whatever products it holds.
    if (common::NumElementosPlanoActual() == 0)
        return false;
    const common::Plano* plano = common::ObtenPlanoActual();
    // A registered plan is judged by its products in the database. Without the data module, or for
    // an unregistered plan, the list in memory decides.
    if (projectdb::TModuloDatos* m = projectdb::ModuloDatos(); m && plano->registrado)
        return m->NumProductosPlano(plano->id) > 0;
    return !plano->productos.Vacia();
}

} // namespace

int PreparaPlanoInforme(TFormTrabajo& trabajo, const common::EntradaPlano* entrada, bool pinta)
{
    // The plan is loaded only when its file differs from the current one, so a plan already open
    // is not read again and keeps its state in memory.
    if (entrada && !IgualesSinMayusculas(entrada->fichero, common::ObtenPlanoActual()->fichero)
        && projectdb::CargaPlano(entrada->fichero) != 0) {
        Exclamacion(86, 21);
        return -1;
    }
    trabajo.Herramientas()->ActivaModoPlano();
    // Done before the content check, so a plan that returns 1 still has its window fitted.
    AjustaVentanaInforme(trabajo, pinta);
    if (!PlanoConContenido())
        return 1;
    calculation::TFormPaletaResultados* paleta = Paleta(trabajo);
    trabajo.MuestraVenResultados();
    paleta->MuestraTramas();
    // Fitted again because MuestraVenResultados may have changed which window is current, and the
    // first fit applied to the one before it.
    AjustaVentanaInforme(trabajo, pinta);
    paleta->Calcula();
    // Success is read from the tramas after Calcula. Unlike the failed load above, this exit shows
    // no message here.
    if (!CalculoValidoActual())
        return -2;
    AjustaVentanaInforme(trabajo, false);
    return 0;
}

namespace {

// The current plan has a second measuring plane.
bool DosPlanos()
{
    // Needs a current plan; only its objectives may be missing, and then -1.0 stands in for the
    // second height.
    const common::Plano* plano = common::ObtenPlanoActual();
    return calculation::NumeroAlturas(plano->objetivos ? plano->objetivos->alturaPlano2 : -1.0) == 2;
}

// Some page of the emergency-lighting group follows for the current plan.
bool PaginasAntipanico(const OpcionesInforme& o, bool dos)
{
    using P = OpcionesInforme;
    // The volumetric result counts only with two planes. If it is the one page chosen and the plan
    // has a single plane, the group has no pages.
    return o.Activa(P::Antipanico)
        && (o.Activa(P::PlanoTramas) || o.Activa(P::Isolux) || (o.Activa(P::ResultadoVolumetrico) && dos));
}

// Some page of the evacuation group follows.
bool PaginasEvacuacion(const OpcionesInforme& o)
{
    using P = OpcionesInforme;
    return o.Activa(P::Evacuacion) && (o.Activa(P::Recorrido) || o.Activa(P::PuntosSeguridad));
}

} // namespace

bool PlanoConPaginas(const OpcionesInforme& o)
{
    using P = OpcionesInforme;
    // These are the conditions under which EscribeSeccionesPlano writes a section, so a new
    // section there needs its condition here too. The answer depends on the current plan through
    // DosPlanos: the same options can give pages for one plan and none for another.
    return (o.Activa(P::DisenoAlumbrado) && (o.Activa(P::SituacionProductos) || o.Activa(P::PresupuestoPlano)))
        || PaginasAntipanico(o, DosPlanos()) || PaginasEvacuacion(o);
}

// A section is followed by a page break only if a later one will be written, so the plan does not
// end in an empty page. With Antipanico, PlanoTramas and Isolux set and two planes, the order is
// tramas 1, break, tramas 2, break, isolux 1, break, isolux 2. A section added or moved here
// changes the conditions of those before it.
void EscribeSeccionesPlano(TFormTrabajo& trabajo, const OpcionesInforme& o, SeccionesPlano& s)
{
    using P = OpcionesInforme;
    calculation::TFormPaletaResultados* paleta = Paleta(trabajo);
    const bool dos = DosPlanos();
    const bool listaPlano = o.Activa(P::DisenoAlumbrado) && o.Activa(P::PresupuestoPlano);
    const bool antipanico = PaginasAntipanico(o, dos);
    const bool evacuacion = PaginasEvacuacion(o);
    // Shows the results window before setting its mode, which arrives as a pointer to a palette
    // method.
    auto resultados = [&](void (calculation::TFormPaletaResultados::*modo)()) {
        trabajo.MuestraVenResultados();
        (paleta->*modo)();
    };
    // Writes the section once per measuring plane, with a break between the two; the break after
    // the pair is left to the caller.
    auto dosPlanos = [&](auto seccion) {
        seccion(calculation::TramaPlano1());
        if (dos) {
            s.SaltoPagina();
            seccion(calculation::TramaPlano2());
        }
    };

    if (o.Activa(P::DisenoAlumbrado) && o.Activa(P::SituacionProductos)) {
        trabajo.MuestraVenProductos();
        s.SituacionProductos();
        // Only when a page follows: the emergency-lighting or evacuation choice without any
        // of its pages left an empty page before the next plan.
        if (antipanico || evacuacion || listaPlano)
            s.SaltoPagina();
    }
    if (o.Activa(P::Antipanico) && o.Activa(P::PlanoTramas)) {
        resultados(&calculation::TFormPaletaResultados::MuestraTramas);
        dosPlanos([&](calculation::Trama* t) { s.Tramas(t); });
        // Antipanico is known to be set here, so only its remaining pages are tested, then the
        // later groups.
        if (o.Activa(P::Isolux) || (o.Activa(P::ResultadoVolumetrico) && dos) || evacuacion || listaPlano)
            s.SaltoPagina();
    }
    if (o.Activa(P::Antipanico) && o.Activa(P::Isolux)) {
        resultados(&calculation::TFormPaletaResultados::MuestraIsolux);
        dosPlanos([&](calculation::Trama* t) { s.Isolux(t); });
        if ((o.Activa(P::ResultadoVolumetrico) && dos) || evacuacion || listaPlano)
            s.SaltoPagina();
    }
    // No window or mode is switched for this section; the work area stays as the previous one left
    // it.
    if (o.Activa(P::Antipanico) && o.Activa(P::ResultadoVolumetrico) && dos) {
        s.ResultadoVolumetrico();
        if (evacuacion || listaPlano)
            s.SaltoPagina();
    }
    if (o.Activa(P::Evacuacion) && o.Activa(P::Recorrido)) {
        resultados(&calculation::TFormPaletaResultados::MuestraRecorridos);
        // Routes are written for the first plane only, even when the plan has two.
        s.Recorridos(calculation::TramaPlano1());
        if (o.Activa(P::PuntosSeguridad) || listaPlano)
            s.SaltoPagina();
    }
    if (o.Activa(P::Evacuacion) && o.Activa(P::PuntosSeguridad)) {
        // Goes back to tramas mode, since the section before may have left the routes on display.
        resultados(&calculation::TFormPaletaResultados::MuestraTramas);
        s.PuntosSeguridad();
        if (listaPlano)
            s.SaltoPagina();
    }
    // Closes the plan, so it has no break after it.
    if (listaPlano)
        s.ProductosPlano();
}

// The cut applies to the joined text, so text 91 uses up part of the 31: if it has 12 characters,
// 19 are left for the name.
std::string NombreTrabajoImpresion(std::string_view nombre)
{
    // 31 characters and the terminator filled the job's name.
    return plataforma::CortaCaracteres(common::TextoPorId(91) + std::string(nombre), 31);
}

} // namespace planedit
