// The printed report commands of the work area.
#include "planedit/InformesTrabajo.h"
#include "planedit/TFormTrabajo.h"

#include "common/Plano.h"
#include "common/Proyecto.h"
#include "common/ProyectoActual.h"
#include "common/Textos.h"
#include "mainwindow/link/EstadoCatalogo.h"
#include "common/FicherosTrabajo.h"
#include "common/Geometria.h"
#include "planedit/base/PintadoAplazado.h"
#include "planedit/base/TFormVenEdicion.h"
#include "plataforma/base/Dialogos.h"
#include "plataforma/base/EscrituraAtomica.h"
#include "plataforma/bd/ErrorBD.h"
#include "plataforma/impresion/ContextoImpresora.h"
#include "plataforma/impresion/PartesPdf.h"
#include "reports/informe/Informe.h"
#include "reports/printer/ImpresoraGuardada.h"
#include "reports/printer/TrabajoFallido.h"

#include <QPrinter>

#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace planedit {

using reports::OpcionesInforme;
using P = OpcionesInforme;

namespace {

// The print dialog from the set-up kept in the settings; the chosen set-up is kept and put
// on the printer. A kept printer that is gone is forgotten (331). A print service that does
// not answer is said, and the dialog opens all the same: a PDF file needs no service.
// Nothing: nothing to print.
std::optional<reports::ImpresoraElegida> EligeImpresoraInforme(QPrinter& impresora)
{
    reports::ImpresoraElegida r = reports::EligeImpresoraGuardada(impresora, [] {
        plataforma::CajaMensaje(common::TextoPorId(1186), common::TextoPorId(21),
                                plataforma::MB_OK | plataforma::MB_ICONEXCLAMATION);
    });
    if (r.eleccion == reports::EleccionImpresora::Desaparecida)
        plataforma::CajaMensaje(common::TextoPorId(331), common::TextoPorId(21),
                                plataforma::MB_OK | plataforma::MB_ICONEXCLAMATION);
    if (r.eleccion != reports::EleccionImpresora::Elegida)
        return std::nullopt;
    return r;
}

// With why the print system did not take the job, when that is known.
void AvisaTrabajoFallido(const std::optional<plataforma::FalloImpresion>& fallo = {})
{
    plataforma::CajaMensaje(reports::TextoTrabajoFallido(fallo), common::TextoPorId(103),
                            plataforma::MB_OK | plataforma::MB_ICONEXCLAMATION);
}

bool IniciaTrabajo(plataforma::ContextoImpresora& dc, std::string_view nombre)
{
    if (dc.IniciaDocumento(NombreTrabajoImpresion(nombre)))
        return true;
    AvisaTrabajoFallido();
    return false;
}

// A job the print system refused, or a file not written, is reported; false then.
bool TerminaTrabajo(plataforma::ContextoImpresora& dc)
{
    if (dc.TerminaDocumento())
        return true;
    AvisaTrabajoFallido(dc.Fallo());
    return false;
}

// The current plan window shows the plan again after the report drew on it.
void CierreImpresion(TFormTrabajo& trabajo)
{
    if (TFormVenEdicion* v = trabajo.VentanaActual())
        v->ActualizaVista();
}

struct Preparados {
    OpcionesInforme opciones;
    reports::ImpresoraElegida impresora; // kept until the job ends
};

// The options and the printer steps; nothing when the command ends there.
std::optional<Preparados> PasosPrevios(TFormTrabajo& trabajo, bool plano, QPrinter& impresora)
{
    reports::PonInformeEnRTF(0);
    auto o = PasoOpcionesInforme(trabajo, plano);
    if (!o)
        return std::nullopt;
    auto elegida = EligeImpresoraInforme(impresora);
    if (!elegida) {
        CierreImpresion(trabajo);
        return std::nullopt;
    }
    return Preparados{*o, std::move(*elegida)};
}

class SeccionesImpresas : public SeccionesPlano {
public:
    explicit SeccionesImpresas(reports::Informe& informe) : informe_(informe) {}

    void SituacionProductos() override { informe_.ImprimeSituacionProductos(); }
    void Tramas(calculation::Trama* trama) override { informe_.ImprimeTramas(trama); }
    void Isolux(calculation::Trama* trama) override { informe_.ImprimeIsolux(trama); }
    void ResultadoVolumetrico() override { informe_.ImprimeResultadoVolumetrico(); }
    void Recorridos(calculation::Trama* trama) override { informe_.ImprimeRecorridos(trama); }
    void PuntosSeguridad() override { informe_.ImprimePuntosSeguridad(); }
    void ProductosPlano() override { informe_.ImprimeProductosPlano(); }

private:
    reports::Informe& informe_;
};

} // namespace

int TFormTrabajo::DibujaPaginasPlano(reports::Informe& informe, const common::EntradaPlano* entrada)
{
    const OpcionesInforme o = OpcionesInforme::Actual();
    const int r = PreparaPlanoInforme(*this, entrada, false);
    if (r != 0)
        return r == 1 ? 0 : -1;
    SeccionesImpresas secciones(informe);
    EscribeSeccionesPlano(*this, o, secciones);
    return 0;
}

void TFormTrabajo::ImprimePlano(common::Plano* plano)
{
    QPrinter impresora(QPrinter::HighResolution);
    const auto previos = PasosPrevios(*this, true, impresora);
    if (!previos)
        return;
    const OpcionesInforme* o = &previos->opciones;
    auto alguna = [&](std::initializer_list<P::Palabra> p) {
        for (P::Palabra w : p)
            if (o->Activa(w))
                return true;
        return false;
    };
    const bool paginas = alguna({P::Cabecera, P::NotaAdicional})
        || (o->Activa(P::DisenoAlumbrado)
            && alguna({P::PresupuestoPlano, P::SituacionProductos, P::CopiaSituacion1, P::CopiaSituacion2}))
        || (o->Activa(P::Antipanico) && alguna({P::PlanoTramas, P::Isolux, P::ResultadoVolumetrico}))
        || (o->Activa(P::Evacuacion) && alguna({P::Recorrido, P::PuntosSeguridad}));

    const PintadoAplazado sinPintar;
    const common::PuntosFijos puntosFijos;
    plataforma::ContextoImpresora dc(impresora, previos->impresora.destino);
    reports::Informe informe(dc);
    if (paginas && !IniciaTrabajo(dc, plano->nombre))
        return;
    bool fallo = false;
    try {
        if (o->Activa(P::Cabecera))
            informe.ImprimePortada();
        if (o->Activa(P::NotaAdicional))
            informe.ImprimeInformacionAdicional();
        // A plan outside the project's list is reported as it is.
        fallo = DibujaPaginasPlano(informe, EntradaDePlano(plano->fichero)) != 0;
    } catch (const plataforma::ErrorBD&) {
        if (paginas)
            dc.AbortaDocumento();
        CierreImpresion(*this);
        throw;
    }
    // A plan that could not be opened or calculated (a cancel) leaves a job without it:
    // nothing reaches the printer, and a file chosen keeps what it held.
    if (paginas && fallo)
        dc.AbortaDocumento();
    else if (paginas)
        TerminaTrabajo(dc);
    CierreImpresion(*this);
}

void TFormTrabajo::ImprimeProyecto()
{
    QPrinter impresora(QPrinter::HighResolution);
    const auto previos = PasosPrevios(*this, false, impresora);
    if (!previos)
        return;
    const OpcionesInforme* o = &previos->opciones;
    const plataforma::DestinoImpresion& destino = previos->impresora.destino;
    const PintadoAplazado sinPintar;
    const common::PuntosFijos puntosFijos;
    // The catalogue prints its pages into files of its own beside a PDF file chosen: they
    // join the report's pages, in the order printed, when the job ends. Until the whole
    // report is joined its pages stand under a temporary name: a cancel or a failure
    // leaves the chosen file as it was.
    std::optional<plataforma::PartesPdf> partes;
    std::optional<plataforma::EscrituraAtomica> salida;
    plataforma::DestinoImpresion destinoPaginas = destino;
    if (!destino.fichero.empty()) {
        partes.emplace(destino.fichero);
        salida.emplace(destino.fichero);
        destinoPaginas.fichero = salida->Ruta();
        if (destinoPaginas.fichero.empty())
            destinoPaginas.fichero = destino.fichero;
    }
    plataforma::ContextoImpresora dc(impresora, destinoPaginas);
    reports::Informe informe(dc);
    mainwindow::ActualizaDisponibilidadCatalogo();
    const bool principio = o->Activa(P::Cabecera) || o->Activa(P::NotaAdicional) || o->Activa(P::ListadoPlanos);
    const bool lista = o->Activa(P::PresupuestoProyecto);
    const bool catalogo = lista && CatalogoHaceListaInforme(*this, principio);
    const bool paginas = principio || (lista && !catalogo);
    EstadoTrabajoInforme estado = GuardaEstadoTrabajo(*this);
    if (!PreguntaReferenciasInforme(*this, *o)) {
        CierreImpresion(*this);
        return;
    }
    if (paginas && !IniciaTrabajo(dc, common::ObtenProyectoActual()->nombre))
        return;
    TraePestanaPlanos(estado);

    bool fallo = false;
    std::exception_ptr error;
    try {
        if (o->Activa(P::Cabecera))
            informe.ImprimePortada();
        if (o->Activa(P::NotaAdicional))
            informe.ImprimeInformacionAdicional();
        if (o->Activa(P::ListadoPlanos)) {
            informe.ImprimeListadoPlanos();
            for (const common::ResumenPlano& e : PlanosDelProyecto())
                if (DibujaPaginasPlano(informe, &e) != 0) {
                    fallo = true;
                    break;
                }
            RestableceEstadoTrabajo(*this, estado);
        }
        if (lista && !catalogo && !fallo)
            informe.ImprimeProductosProyecto();
    } catch (const plataforma::ErrorBD&) {
        // As a failed plan; the error is shown once the work area is back.
        fallo = true;
        error = std::current_exception();
        try {
            RestableceEstadoTrabajo(*this, estado);
        } catch (const plataforma::ErrorBD&) {
        }
    }
    DevuelvePestanaProyecto(estado);
    if (paginas) {
        if (fallo)
            dc.AbortaDocumento();
        // Once the print system refused the report, the catalogue's parts of the job would
        // go to the same refusal, each with a message of its own: none is sent.
        else if (!TerminaTrabajo(dc))
            fallo = true;
    }
    if (catalogo && !fallo && informe.ImprimePresupuestoCatalogo() == -1)
        plataforma::CajaMensaje(common::TextoConValor(387, mainwindow::ObtenDescripcionCatalogoActual()),
                                common::TextoPorId(110), plataforma::MB_OK | plataforma::MB_TOPMOST);
    if (!fallo && o->Activa(P::FichasTecnicas))
        informe.ImprimeFichasTecnicas();
    if (partes) {
        // The chosen file is replaced once, by the report with every part joined; a failed
        // report, a join that failed or nothing printed leave it as it was.
        const bool conPartes = !partes->Nuevas().empty();
        if (!partes->UneEn(destinoPaginas.fichero, !paginas))
            AvisaTrabajoFallido();
        else if (((paginas && !fallo) || conPartes) && !salida->Confirma())
            AvisaTrabajoFallido();
    }
    CierreImpresion(*this);
    if (error)
        std::rethrow_exception(error);
}

} // namespace planedit
