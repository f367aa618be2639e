/*
 * Receives the messages of the catalogue program through a bus endpoint and brings the open
 * project in line with them. CreaVentanaMensajes publishes the endpoint with ProcVentanaMensajes
 * as its handler; this passes each message to Atiende, which picks the reaction. The reactions
 * reload products, re-synchronise the project or report a failure, and reach the application's
 * windows through the installed services. Endpoint and services live in one shared state returned
 * by V(). The services should be installed before messages arrive, because a missing one is
 * skipped silently.
 */
#include "mainwindow/VentanaMensajes.h"

#include "calculation/Calculo.h"
#include "calculation/ContextoActual.h"
#include "common/EspacioTrabajo.h"
#include "common/FicherosTrabajo.h"
#include "common/ProyectoActual.h"
#include "common/Textos.h"
#include "mainwindow/Arranque.h"
#include "mainwindow/ErrorPrograma.h"
#include "mainwindow/link/Catalogos.h"
#include "mainwindow/link/EstadoCatalogo.h"
#include "mainwindow/link/MensajesCatalogo.h"
#include "mainwindow/link/PeticionesCatalogo.h"
#include "mainwindow/link/VentanasCatalogo.h"
#include "plataforma/base/Dialogos.h"
#include "plataforma/bus/Bus.h"
#include "projectdb/AperturaProyecto.h"
#include "projectdb/BaseProductos.h"
#include "projectdb/Contadores.h"
#include "projectdb/IntercambioProductos.h"
#include "projectdb/ListasDbf.h"
#include "projectdb/ModuloDatos.h"
#include "reports/rtf/AnadeFicheroRTF.h"

#include <QApplication>
#include <QWidget>

#include <memory>

namespace mainwindow {

namespace fs = std::filesystem;
using namespace plataforma;

namespace {

constexpr unsigned kAviso = MB_OK | MB_ICONEXCLAMATION | MB_TOPMOST;

// The one shared state; a null extremo means that no endpoint is published.
struct EstadoVentana {
    ServiciosVentanaMensajes servicios;
    std::unique_ptr<Extremo> extremo;
};

EstadoVentana& V()
{
    // Created at the first use, so it does not depend on the order in which other static objects
    // are built.
    static EstadoVentana v;
    return v;
}

void Llama(const std::function<void()>& f)
{
    // Calling an empty std::function would throw, so a service that was not installed is skipped.
    if (f)
        f();
}

void Caja(const std::string& texto, int titulo, unsigned estilo = kAviso)
{
    CajaMensaje(texto, common::TextoPorId(titulo), estilo);
}

int NumProductos()
{
    // With no list loaded the count is 0, which ReleeCatalogo can compare like any other.
    const projectdb::ListaProductosT* l = projectdb::ObtenListaProductos();
    return l ? l->NumElementosLista() : 0;
}

void CargaProductos()
{
    if (projectdb::TModuloDatos* m = projectdb::ModuloDatos())
        m->CargaBaseProductos();
}

void InvalidaTramas()
{
    // Each plan's frame may be missing, so they are tested one by one.
    if (calculation::Trama* t = calculation::TramaPlano1())
        calculation::InvalidaTrama(*t);
    if (calculation::Trama* t = calculation::TramaPlano2())
        calculation::InvalidaTrama(*t);
}

void CalculaPuntosSeguridad()
{
    calculation::ContextoCalculo ctx = calculation::ContextoPlanoActual();
    calculation::CalculaPuntosSeguridad(ctx);
}

// The window that has the focus, with everything inside it.
void Redibuja()
{
    // Falls back on the active window when no widget has the focus; with neither, there is nothing
    // to redraw.
    QWidget* w = QApplication::focusWidget() ? QApplication::focusWidget()->window() : QApplication::activeWindow();
    if (!w)
        return;
    w->update();
    for (QWidget* hijo : w->findChildren<QWidget*>())
        hijo->update();
}

void AvisoBaseNoModificada()
{
    Caja(TextoConValores(512, {common::ObtenDirTemp().string(), projectdb::kNombreMdbProyecto}), 21);
}

// The re-synchronisation after a refresh of the catalogue: the project's products,
// strips and placed products follow the exchange table. A failure drops the
// half-applied changes by reloading the plan and the live database from the work folder.
bool ReSincroniza(bool cambioCatalogo)
{
    projectdb::TModuloDatos* m = projectdb::ModuloDatos();
    // Each step runs only while bien holds, so the first failure skips all later ones, including
    // the saving of the project.
    bool bien = m != nullptr;
    // This failure shows no box here, unlike those of the later steps.
    if (bien && projectdb::CompactaReferencias() != 0)
        bien = false;
    if (bien && !projectdb::SincronizaDesdeCatalogo(*m)) {
        AvisoBaseNoModificada();
        bien = false;
    }
    if (bien) {
        // Products are loaded again after the synchronisation and before the lists that are
        // brought up to date against them.
        m->CargaBaseProductos();
        if (m->ActualizaListaNoUbicados(common::ObtenProyectoActual()) == -1) {
            Caja("Error actualizando las referencias de los productos no ubicados", 21);
            bien = false;
        }
    }
    if (bien && projectdb::ActualizaTiposTramos(*m) == -1) {
        Caja(cambioCatalogo ? std::string("Error actualizando las referencias de los productos ubicados en Tramos")
                            : common::TextoPorId(1172),
             21);
        bien = false;
    }
    if (bien && m->ActualizaDatosProducto(common::ObtenPlanoActual()) == -1) {
        AvisoBaseNoModificada();
        bien = false;
    }
    // Saved last, when every earlier step has worked.
    if (bien && projectdb::GrabaProyecto() != 0) {
        Caja(common::TextoPorId(79), 21);
        bien = false;
    }
    if (bien) {
        common::ObtenProyectoActual()->modificado = 1;
    } else if (m) {
        // The plan in memory is not the current one for the reload: it is read again.
        common::Plano* plano = common::ObtenPlanoActual();
        // A copy is taken because the name in the plan is cleared before the reload; a plan
        // without a file name is not read again.
        const std::string fichero = plano->fichero;
        if (!fichero.empty()) {
            plano->fichero.clear();
            projectdb::CargaPlano(fichero);
        }
    }
    // The refresh happens after success and failure alike, so the windows show whichever state
    // remained.
    CargaProductos();
    Llama(V().servicios.actualizaListas);
    CalculaPuntosSeguridad();
    Redibuja();
    return bien;
}

void ReleeCatalogo()
{
    projectdb::TModuloDatos* m = projectdb::ModuloDatos();
    if (!m)
        return;
    // Counted before the reload: if 40 products become 41, the plan is marked as modified.
    const int antes = NumProductos();
    projectdb::CompactaReferencias();
    // A failure is only reported; the product base is loaded again all the same.
    if (!projectdb::SincronizaDesdeCatalogo(*m))
        AvisoBaseNoModificada();
    m->CargaBaseProductos();
    if (NumProductos() != antes)
        common::MarcaPlanoModificado();
    // The dialog comes only when the project has no catalogue set, the user's setting does not
    // ignore such references and mixed prices were found.
    if (!common::ObtenProyectoActual()->catalogo && ObtenIgnorarRefDescatalogadas() == 0 &&
        projectdb::PreciosMezclados)
        Llama(V().servicios.refDescatalogadas);
    Llama(V().servicios.recargaProductosPresel);
}

// Gives null both when no catalogue answers and when the one that answers is not in the installed
// list.
std::unique_ptr<CatalogoInstalado> CatalogoQueResponde()
{
    const std::optional<std::string> id = IdCatalogoQueResponde();
    if (!id)
        return nullptr;
    ListaCatalogosInstalados lista = ListaCatalogos();
    const CatalogoInstalado* c = BuscaCatalogo(lista, *id);
    // Returns a copy, because c points into the local list, which ends with this function.
    return c ? std::make_unique<CatalogoInstalado>(*c) : nullptr;
}

void BaseActualizada()
{
    // Old calculation frames and display rows go first, before anything is redrawn or
    // synchronised.
    InvalidaTramas();
    Llama(V().servicios.vaciaTablaAuxiliar);
    Redibuja();
    const std::unique_ptr<CatalogoInstalado> c = CatalogoQueResponde();
    // Without a known catalogue the project cannot follow it: the references are loaded again, the
    // windows refreshed, and the project's catalogue stays as it was.
    if (!c) {
        Caja(common::TextoPorId(324), 76);
        if (projectdb::RecargaReferencias() != 0)
            Caja(TextoConValores(736, {(common::ObtenDirTrabajo() / projectdb::kFicheroLumpres).string(),
                                       projectdb::RutaReferencias().string()}),
                 22, MB_OK);
        CalculaPuntosSeguridad();
        Llama(V().servicios.actualizaListas);
        Redibuja();
        return;
    }
    // The failures of the later steps were already reported inside. The project changes its
    // catalogue only after its products have been synchronised.
    if (!ReSincroniza(true))
        return;
    if (CambiaCatalogoProyecto(c->id, c->descripcion, c->moneda, static_cast<short>(c->decimales), c->precios,
                               c->programa, c->dirDistLum) != 0) {
        Caja(common::TextoPorId(324), 76, MB_OK | MB_TOPMOST);
        return;
    }
    // The lists were refreshed before the change: they show the new working catalogue now.
    Llama(V().servicios.recargaProductosPresel);
}

void PresupuestoRTF()
{
    // Without this service the report's path is unknown, so the message has no effect.
    if (!V().servicios.rutaUltimoRTF)
        return;
    const fs::path documento = V().servicios.rutaUltimoRTF();
    const fs::path presupuesto = common::ObtenDirTrabajo() / "PRESUPUESTO.RTF";
    // 0 means the budget was appended to the report; its file is then deleted. After a failure it
    // stays in the work folder.
    if (reports::AnadeFicheroRTF(documento, presupuesto) == 0) {
        std::error_code ec;
        // With an error code, remove does not throw, so a file that cannot be deleted does not
        // hide the success message.
        fs::remove(presupuesto, ec);
        Caja(common::TextoConValor(436, documento.string()), 335, MB_OK | MB_TOPMOST);
    } else {
        Caja(common::TextoConValor(442, documento.string()), 21);
    }
}

void Atiende(unsigned mensaje, const std::string& texto)
{
    // While the setting is 0, every catalogue message is dropped without a reply.
    if (ObtenAtenderMensajesCatalogo() == 0)
        return;
    const MensajesCatalogo& mc = ObtenMensajesCatalogo();
    // The message numbers are known only at run time, so a chain of comparisons is used instead of
    // a switch; an unknown number does nothing.
    if (mensaje == mc.releeCatalogo) {
        ReleeCatalogo();
    } else if (mensaje == mc.referenciaActualizada) {
        InvalidaTramas();
        Llama(V().servicios.vaciaTablaAuxiliar);
        // The result is not needed: there is no further step that depends on it.
        ReSincroniza(false);
    } else if (mensaje == mc.referenciaNoActualizada) {
        Llama(V().servicios.actualizaListas);
        Caja(common::TextoConValor(323, texto), 76);
    } else if (mensaje == mc.baseActualizada) {
        BaseActualizada();
    } else if (mensaje == mc.baseNoActualizada) {
        const std::unique_ptr<CatalogoInstalado> c = CatalogoQueResponde();
        Llama(V().servicios.actualizaListas);
        // If the catalogue cannot be identified, the message appears with an empty description.
        Caja(common::TextoConValor(322, c ? c->descripcion : std::string()), 76);
    } else if (mensaje == mc.presupuestoRTFOk) {
        PresupuestoRTF();
    } else if (mensaje == mc.presupuestoRTFError) {
        Caja(common::TextoConValor(441, ObtenDescripcionCatalogoActual()), 21);
    }
}

} // namespace

void InstalaServiciosVentanaMensajes(ServiciosVentanaMensajes servicios)
{
    // Replaces the whole set, so a service left empty in the new set is no longer called.
    V().servicios = std::move(servicios);
}

void ProcVentanaMensajes(unsigned mensaje, const std::string& texto)
{
    // It runs outside the application's own handler: what escapes is shown here.
    try {
        Atiende(mensaje, texto);
    } catch (const std::exception& e) {
        MuestraErrorPrograma(e.what());
    } catch (...) {
        // Catches what is not a std::exception; there is no text to pass on.
        MuestraErrorPrograma("");
    }
}

bool CreaVentanaMensajes()
{
    // The previous endpoint goes first, because the new one is published under the same class and
    // title.
    DestruyeVentanaMensajes();
    auto extremo = std::make_unique<Extremo>(kClaseVentanaOndix, kTituloVentanaMensajes, ProcVentanaMensajes);
    // On failure the local endpoint ends here and the shared one stays null, so HayVentanaMensajes
    // answers false.
    if (!extremo->Publicado())
        return false;
    V().extremo = std::move(extremo);
    // Messages are registered only once the endpoint is published.
    RegistraMensajesCatalogo();
    return true;
}

void DestruyeVentanaMensajes()
{
    V().extremo.reset();
}

bool HayVentanaMensajes()
{
    return V().extremo != nullptr;
}

} // namespace mainwindow
