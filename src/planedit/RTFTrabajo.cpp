// The RTF report commands of the work area.
#include "planedit/InformesTrabajo.h"
#include "planedit/TFormTrabajo.h"

#include "common/DocumentoRTF.h"
#include "common/FicherosTrabajo.h"
#include "common/Geometria.h"
#include "common/Plano.h"
#include "common/Proyecto.h"
#include "common/ProyectoActual.h"
#include "common/Textos.h"
#include "mainwindow/link/EstadoCatalogo.h"
#include "mainwindow/link/IdCatalogo.h"
#include "mainwindow/link/PeticionesCatalogo.h"
#include "mainwindow/link/PeticionesPresupuesto.h"
#include "planedit/base/PintadoAplazado.h"
#include "plataforma/base/Dialogos.h"
#include "plataforma/bd/ErrorBD.h"
#include "reports/informe/InformeRTF.h"

#include <exception>
#include <memory>
#include <vector>

namespace planedit {

using reports::OpcionesInforme;
using P = OpcionesInforme;
using namespace plataforma;

namespace {

void MensajeDocumento(int texto, const std::filesystem::path& ruta, int titulo, unsigned icono)
{
    CajaMensaje(common::TextoConValor(texto, ruta.string()), common::TextoPorId(titulo), MB_OK | icono | MB_TOPMOST);
}

// The result of a closed document by its state.
void ResultadoDocumento(int estado, const std::filesystem::path& ruta)
{
    // State 0 is the only success and has its own title and no icon. States 5 and 6 have their own
    // texts, and any other state falls back to message 442.
    switch (estado) {
    case 0: MensajeDocumento(436, ruta, 335, 0); break;
    case 5: MensajeDocumento(437, ruta, 21, MB_ICONEXCLAMATION); break;
    case 6: MensajeDocumento(438, ruta, 21, MB_ICONEXCLAMATION); break;
    default: MensajeDocumento(442, ruta, 21, MB_ICONEXCLAMATION); break;
    }
}

// The document on the chosen path, ready for its sections; null after message 439.
std::unique_ptr<reports::InformeRTF> CreaDocumento(const std::filesystem::path& ruta)
{
    // The constructor reports failure through its state and not through an exception, so the state
    // has to be read before the document is handed out. On failure the object is destroyed here
    // and the caller gets null after the message.
    auto documento = std::make_unique<reports::InformeRTF>(ruta);
    if (documento->Estado() == 0)
        return documento;
    MensajeDocumento(439, ruta, 335, MB_ICONEXCLAMATION);
    return nullptr;
}

// Passes the plan sections on to the RTF document. EscribeSeccionesPlano works with the general
// interface, so what a plan contains is decided there and this class only says how each part is
// written. It keeps a reference, so the document must outlive it.
class SeccionesRTF : public SeccionesPlano {
public:
    explicit SeccionesRTF(reports::InformeRTF& documento) : documento_(documento) {}

    void SituacionProductos() override { documento_.EscribeSituacionProductos(); }
    void Tramas(calculation::Trama* trama) override { documento_.EscribeTramas(trama); }
    void Isolux(calculation::Trama* trama) override { documento_.EscribeIsolux(trama); }
    void ResultadoVolumetrico() override { documento_.EscribeResultadoVolumetrico(); }
    void Recorridos(calculation::Trama* trama) override { documento_.EscribeRecorridos(trama); }
    void PuntosSeguridad() override { documento_.EscribePuntosSeguridad(); }
    void ProductosPlano() override { documento_.EscribeProductosPlano(); }
    void SaltoPagina() override { documento_.SaltoPagina(); }

private:
    reports::InformeRTF& documento_;
};

// True when at least one of the three plan groups is on. Both exports use it to skip the
// preparation of plans that would add nothing.
bool AlgunPlanoEnRTF(const OpcionesInforme& o)
{
    return o.Activa(P::DisenoAlumbrado) || o.Activa(P::Antipanico) || o.Activa(P::Evacuacion);
}

} // namespace

// Adds one plan to a document already started. It returns 0 both when the plan was written and
// when it was left out for having nothing to show; any other value tells the caller to give up the
// report.
int TFormTrabajo::GeneraRTFPlano(reports::InformeRTF& documento, const common::EntradaPlano* entrada)
{
    const OpcionesInforme o = OpcionesInforme::Actual();
    // The result steers the rest: 0 goes on to write, 1 means the plan is skipped and becomes 0
    // for the caller, and other values go back unchanged. Only -2 is told to the user here.
    const int r = PreparaPlanoInforme(*this, entrada, true);
    if (r == -2)
        CajaMensaje(common::TextoPorId(444), common::TextoPorId(335), MB_OK | MB_ICONEXCLAMATION);
    if (r != 0)
        return r == 1 ? 0 : r;
    // Options that give the plan no page (a group chosen without any of its pages) leave it
    // out like a plan without content: its section alone was an empty page.
    if (!PlanoConPaginas(o))
        return 0;
    // The break goes before the header, because in RTF a header belongs to its section: the plan's
    // name then appears from this section on and the earlier pages keep theirs.
    documento.SaltoSeccion();
    documento.EscribeCabecera(common::ObtenProyectoActual()->nombre, common::ObtenPlanoActual()->nombre);
    SeccionesRTF secciones(documento);
    EscribeSeccionesPlano(*this, o, secciones);
    return 0;
}

// Exports one plan: options, file, opening pages, then the plan itself. Each early return before
// TerminaDocumento leaves the document unended, which is how a cancelled or failed report is kept
// out of the chosen file.
void TFormTrabajo::ExportaPlanoRTF(common::Plano* plano)
{
    reports::PonInformeEnRTF(1);
    const auto o = PasoOpcionesInforme(*this, true);
    if (!o)
        return;
    const auto ruta = common::EligeDocumentoRTF(plano->nombre);
    if (!ruta)
        return;
    const PintadoAplazado sinPintar;
    const common::PuntosFijos puntosFijos;
    std::unique_ptr<reports::InformeRTF> documento = CreaDocumento(*ruta);
    if (!documento)
        return;
    documento->IniciaDocumento();
    documento->EscribeCabecera(common::ObtenProyectoActual()->nombre, std::nullopt);
    // A database error leaves the report unended, as a failed plan: the file chosen keeps
    // what it held.
    int r = 0;
    // The page break is added only when more opening text follows. With the cover alone, the
    // plan's own section break already starts what comes next, and a second break would be
    // superfluous.
    if (o->Activa(P::Cabecera)) {
        documento->EscribePortada();
        if (o->Activa(P::NotaAdicional))
            documento->SaltoPagina();
    }
    if (o->Activa(P::NotaAdicional))
        documento->EscribeInformacionAdicional();
    // Without a plan group r stays 0, and the report ends with just its opening pages.
    if (AlgunPlanoEnRTF(*o))
        r = GeneraRTFPlano(*documento, EntradaDePlano(plano->fichero));
    // A failed or cancelled plan told its own message, and its report without it is not
    // put in the file chosen.
    if (r != 0)
        return;
    documento->TerminaDocumento();
    ResultadoDocumento(documento->Estado(), *ruta);
}

// Exports the whole project: opening pages, each plan, and the budget or product list, then the
// data sheets as a separate request. The work area's state is saved first, because writing the
// plans changes it, and it is given back on success and on a database error alike.
void TFormTrabajo::ExportaProyectoRTF()
{
    reports::PonInformeEnRTF(1);
    const auto o = PasoOpcionesInforme(*this, false);
    if (!o)
        return;
    EstadoTrabajoInforme estado = GuardaEstadoTrabajo(*this);
    if (!PreguntaReferenciasInforme(*this, *o))
        return;
    const PintadoAplazado sinPintar;
    const common::PuntosFijos puntosFijos;
    bool catalogo = false;
    if (o->Activa(P::PresupuestoProyecto)) {
        mainwindow::ActualizaDisponibilidadCatalogo();
        // True only when the catalogue is ready for the list and its version is high enough. The
        // version is not asked when the first test fails. If either fails, the document writes the
        // product list itself further down.
        catalogo = CatalogoHaceListaInforme(*this, true)
            && mainwindow::VersionCatalogoMayorIgual(mainwindow::ObtenCatalogoActual(),
                                                     mainwindow::kEdicionPresupuestoEnInforme);
    }
    // Whether anything comes before the budget. It decides if a document is needed at all and,
    // later, if the budget needs a section break to separate it from earlier pages.
    const bool principio = o->Activa(P::Cabecera) || o->Activa(P::NotaAdicional) || o->Activa(P::ListadoPlanos);
    bool fallo = false;
    // With only the data sheets chosen there is no document to write, so no file is asked for and
    // control goes straight to the last step.
    if (principio || o->Activa(P::PresupuestoProyecto)) {
        const auto ruta = common::EligeDocumentoRTF(common::ObtenProyectoActual()->nombre);
        if (!ruta)
            return;
        std::unique_ptr<reports::InformeRTF> documento = CreaDocumento(*ruta);
        if (documento) {
            documento->IniciaDocumento();
            documento->EscribeCabecera(common::ObtenProyectoActual()->nombre, std::nullopt);
            // A database error is kept here so that the tab can be given back and the document
            // released before it goes on to the caller.
            std::exception_ptr error;
            try {
                if (o->Activa(P::Cabecera)) {
                    documento->EscribePortada();
                    if (o->Activa(P::NotaAdicional) || o->Activa(P::ListadoPlanos))
                        documento->SaltoPagina();
                }
                if (o->Activa(P::NotaAdicional)) {
                    documento->EscribeInformacionAdicional();
                    if (o->Activa(P::ListadoPlanos))
                        documento->SaltoPagina();
                }
                // Comes before the list and the plans, and is undone by DevuelvePestanaProyecto
                // after the try block, whichever way the block ends.
                TraePestanaPlanos(estado);
                if (o->Activa(P::ListadoPlanos))
                    documento->EscribeListadoPlanos();
                // The plans are written only along with their list: a plan group chosen without
                // the list adds no plan pages here.
                if (o->Activa(P::ListadoPlanos) && AlgunPlanoEnRTF(*o)) {
                    // The first plan that fails or is cancelled stops the loop, and the state is
                    // still restored below.
                    for (const common::ResumenPlano& e : PlanosDelProyecto())
                        if (GeneraRTFPlano(*documento, &e) != 0) {
                            fallo = true;
                            break;
                        }
                    RestableceEstadoTrabajo(*this, estado);
                }
            } catch (const ErrorBD&) {
                fallo = true;
                error = std::current_exception();
                // Restoring may meet the same database trouble. A second error is dropped here so
                // that the first one is the one reported.
                try {
                    RestableceEstadoTrabajo(*this, estado);
                } catch (const ErrorBD&) {
                }
            }
            DevuelvePestanaProyecto(estado);
            // A failed or cancelled plan leaves the report unended: the file chosen keeps
            // what it held.
            if (!fallo && !o->Activa(P::PresupuestoProyecto)) {
                documento->TerminaDocumento();
            } else if (!fallo) {
                if (principio)
                    documento->SaltoSeccion();
                // The catalogue takes over after the document is finished, so the document is
                // ended and released before the request. Its state is copied first because it
                // cannot be read after the reset. The budget is requested only if that state is 0.
                if (catalogo) {
                    documento->TerminaDocumento();
                    const int estadoDocumento = documento->Estado();
                    documento.reset();
                    if (estadoDocumento != 0) {
                        ResultadoDocumento(estadoDocumento, *ruta);
                    } else if (mainwindow::PideExportacionPresupuesto(2, true) != 0) {
                        CajaMensaje(common::TextoConValor(440, mainwindow::ObtenDescripcionCatalogoActual()),
                                    common::TextoPorId(21), MB_OK | MB_ICONEXCLAMATION | MB_TOPMOST);
                    }
                } else {
                    documento->EscribeCabecera(common::ObtenProyectoActual()->nombre, std::nullopt);
                    documento->EscribeProductosProyecto();
                    documento->TerminaDocumento();
                }
            }
            // The catalogue path has already released the document and told its own errors, so the
            // pointer is null there and no second result is shown.
            if (documento && !fallo)
                ResultadoDocumento(documento->Estado(), *ruta);
            documento.reset();
            if (error)
                std::rethrow_exception(error);
        }
    }
    // A failed or cancelled plan also holds back the data sheets, so the user does not get half of
    // what was asked for.
    if (o->Activa(P::FichasTecnicas) && !fallo)
        mainwindow::PideExportacionFichasRTF();
}

} // namespace planedit
