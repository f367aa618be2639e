#pragma once

#include "plataforma/impresion/ContextoImpresora.h"

#include <functional>
#include <memory>
#include <string>

class QPrinter;

namespace reports {

enum class EleccionImpresora {
    Elegida,      // the printer holds the chosen set-up, now kept
    Cancelada,    // the dialog was cancelled
    Desaparecida, // the kept set-up's printer is gone: forgotten, no dialog shown
};

// Puts a kept line back under [ONDIX] IMPRESORA when it goes.
class LineaRepuesta {
public:
    explicit LineaRepuesta(std::string linea) : linea_(std::move(linea)) {}
    ~LineaRepuesta();
    LineaRepuesta(const LineaRepuesta&) = delete;
    LineaRepuesta& operator=(const LineaRepuesta&) = delete;

private:
    std::string linea_;
};

struct ImpresoraElegida {
    EleccionImpresora eleccion = EleccionImpresora::Cancelada;
    plataforma::DestinoImpresion destino; // where the jobs go, when chosen
    // A PDF file chosen while the print service does not answer is under the key for the
    // job only (the catalogue prints its parts there): the kept printer comes back when
    // this goes, at the job's end.
    std::unique_ptr<LineaRepuesta> repone;
};

// The print dialog of the dialog seam, started from the set-up kept under [ONDIX] IMPRESORA
// (else from the printer's own); the chosen set-up is put on the printer and kept there.
// A kept printer that the print service says is gone is found before any dialog opens and
// the key is emptied, so the next dialog starts from the default printer. A service that
// does not answer says nothing of the printer: `sinServicio` tells the user, the dialog
// opens all the same (a PDF file needs no service) and the kept printer stays kept.
ImpresoraElegida EligeImpresoraGuardada(QPrinter& impresora, const std::function<void()>& sinServicio);

} // namespace reports
