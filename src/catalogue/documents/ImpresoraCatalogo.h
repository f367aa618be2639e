#pragma once

#include "plataforma/base/Dialogos.h"
#include "plataforma/impresion/ContextoImpresora.h"
#include "plataforma/impresion/PartesPdf.h"

#include <filesystem>
#include <optional>

class QPrinter;

namespace reports {
class ConfImpresora;
}

namespace catalogue {

// The program's current printer, set by the print dialogs or by the set-up stored for
// Velmo's requests; each set-up starts on a printer of its own, so that nothing a job
// before left (a PDF file) carries over.
QPrinter& ImpresoraCatalogo();
// Where the next job goes.
const plataforma::DestinoImpresion& DestinoCatalogo();

// Velmo's stored set-up, or the print system's default printer for none; where there is
// no printer either, the print dialog (false when it is cancelled).
bool PonImpresoraCatalogo(const reports::ConfImpresora* conf);

// The print dialog through the seam, starting from the current set-up (from the printer
// kept outside Velmo's job while Velmo prints to a PDF file); false when cancelled (the
// set-up is then unchanged).
bool EligeImpresoraCatalogo();
// The print dialog starting from the set-up given, or the default printer for none: a
// print of the catalogue's own; false when cancelled (the set-up is then unchanged).
bool EligeImpresoraCatalogoDesde(const reports::ConfImpresora* conf);

// Before each print job. On a PDF set-up every job gets a file of its own: the first
// job after a dialog the chosen name, every other job a numbered name beside it that no
// file has yet, so that Velmo's report, earlier sheets and existing files stay.
void PreparaTrabajoImpresion();

// Several jobs printed on one choice of the print dialog (the sheets of the selected rows):
// when a PDF file was chosen, the pages of every job end in that file, in the order printed,
// and no numbered file stays beside it (the ones there before are left as they are).
class LoteImpresion
{
public:
    LoteImpresion();
    // Joins what has not been joined.
    ~LoteImpresion();
    LoteImpresion(const LoteImpresion&) = delete;
    LoteImpresion& operator=(const LoteImpresion&) = delete;

    // Joins the jobs' files into the chosen one; a failure to is reported (the files stay).
    void Termina();

private:
    std::optional<plataforma::PartesPdf> partes_;
};

} // namespace catalogue
