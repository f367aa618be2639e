/*
 * Keeps one table of message ids for the process, filled by registering each name through the
 * platform's message layer. The getter fills it on first use, so callers need no earlier call;
 * registering explicitly beforehand only does that work sooner.
 */
#include "enlace/MensajesCatalogo.h"

#include "plataforma/bus/MensajesRegistrados.h"

namespace enlace {

namespace {

MensajesCatalogo mensajes;
bool registrados = false;

} // namespace

void RegistraMensajesCatalogo()
{
    using plataforma::RegistraMensaje;
    // The strings are the contract with the catalogue program: some carry the Velmo_ prefix and
    // some do not, and a spelling changed on one side alone would no longer name the same message.
    mensajes.releeCatalogo = RegistraMensaje("ReleeCatalogo");
    mensajes.verFichaCatalogo = RegistraMensaje("VerFichaCatalogo");
    mensajes.imprimeFichaCatalogo = RegistraMensaje("ImprimeFichaCatalogo");
    mensajes.exportaFichaRTF = RegistraMensaje("Velmo_ExportaFichaRTF");
    mensajes.cierraOndix = RegistraMensaje("CierraOndix");
    mensajes.cierraBaseExportacion = RegistraMensaje("CierraBaseExportacion");
    mensajes.imprimePresupuesto = RegistraMensaje("Velmo_ImprimePresupuesto");
    mensajes.exportaPresupuesto = RegistraMensaje("Velmo_ExportaPresupuesto");
    mensajes.presupuestoRTFOk = RegistraMensaje("Velmo_PresupuestoRTF_OK");
    mensajes.presupuestoRTFError = RegistraMensaje("Velmo_PresupuestoRTF_ERROR");
    mensajes.actualizaReferencia = RegistraMensaje("Velmo_ActualizaReferencia");
    mensajes.referenciaActualizada = RegistraMensaje("Velmo_ReferenciaActualizada");
    mensajes.referenciaNoActualizada = RegistraMensaje("Velmo_ReferenciaNoActualizada");
    mensajes.baseActualizada = RegistraMensaje("Velmo_BaseActualizada");
    mensajes.baseNoActualizada = RegistraMensaje("Velmo_BaseNoActualizada");
    mensajes.abreVentanaOndix = RegistraMensaje("Velmo_AbreVentanaOndix");
    mensajes.cierraVentanaOndix = RegistraMensaje("Velmo_CierraVentanaOndix");
    mensajes.cierraCatalogo = RegistraMensaje("Velmo_CierraCatalogo");
    // Set last, so that a registration cut short by an exception is run again on the next read.
    registrados = true;
}

const MensajesCatalogo& ObtenMensajesCatalogo()
{
    if (!registrados)
        RegistraMensajesCatalogo();
    return mensajes;
}

} // namespace enlace
