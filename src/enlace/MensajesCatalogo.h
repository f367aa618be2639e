#pragma once

namespace enlace {

// The messages between Velmo and the catalogue program, by their registered names
// (the same name gives the same id in both programs).
struct MensajesCatalogo {
    unsigned releeCatalogo = 0;
    unsigned verFichaCatalogo = 0;
    unsigned imprimeFichaCatalogo = 0;
    unsigned exportaFichaRTF = 0;
    unsigned cierraOndix = 0;
    unsigned cierraBaseExportacion = 0;
    unsigned imprimePresupuesto = 0;
    unsigned exportaPresupuesto = 0;
    unsigned presupuestoRTFOk = 0;
    unsigned presupuestoRTFError = 0;
    unsigned actualizaReferencia = 0;
    unsigned referenciaActualizada = 0;
    unsigned referenciaNoActualizada = 0;
    unsigned baseActualizada = 0;
    unsigned baseNoActualizada = 0;
    unsigned abreVentanaOndix = 0;
    unsigned cierraVentanaOndix = 0;
    unsigned cierraCatalogo = 0;
};

// Registers the 18 names; running it again gives the same ids.
void RegistraMensajesCatalogo();

// The ids (registered on first use when RegistraMensajesCatalogo has not run yet).
const MensajesCatalogo& ObtenMensajesCatalogo();

} // namespace enlace
