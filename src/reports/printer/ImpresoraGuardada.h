#pragma once

#include "plataforma/impresion/ContextoImpresora.h"

class QPrinter;

namespace reports {

enum class EleccionImpresora {
    Elegida,      // the printer holds the chosen set-up, now kept
    Cancelada,    // the dialog was cancelled
    Desaparecida, // the kept set-up's printer is gone: forgotten, no dialog shown
    SinServicio,  // the print service does not answer: the kept set-up stays, no dialog shown
};

struct ImpresoraElegida {
    EleccionImpresora eleccion = EleccionImpresora::Cancelada;
    plataforma::DestinoImpresion destino; // where the jobs go, when chosen
};

// The print dialog of the dialog seam, started from the set-up kept under [ONDIX] IMPRESORA
// (else from the printer's own); the chosen set-up is put on the printer and kept there.
// A kept printer that the print service says is gone is found before any dialog opens and
// the key is emptied, so the next dialog starts from the default printer; a service that
// does not answer says nothing of the printer, so the set-up is kept.
ImpresoraElegida EligeImpresoraGuardada(QPrinter& impresora);

} // namespace reports
