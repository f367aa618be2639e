#pragma once

class QPrinter;

namespace reports {

enum class EleccionImpresora {
    Elegida,      // the printer holds the chosen set-up, now kept
    Cancelada,    // the dialog was cancelled
    Desaparecida, // the kept set-up's printer is gone: forgotten, no dialog shown
};

// The print dialog of the dialog seam, started from the set-up kept under [ONDIX] IMPRESORA
// (else from the printer's own); the chosen set-up is put on the printer and kept there.
// A kept printer that is gone is found before any dialog opens and the key is emptied, so
// the next dialog starts from the default printer.
EleccionImpresora EligeImpresoraGuardada(QPrinter& impresora);

} // namespace reports
