#pragma once

#include "plataforma/base/Dialogos.h"
#include "plataforma/impresion/ContextoImpresora.h"

#include <filesystem>
#include <memory>
#include <vector>

class QPrinter;
class QTemporaryFile;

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
// file has yet, so that Velmo's report, earlier sheets and existing files stay. Within a
// batch, a temporary file of the batch's. False when the job has nowhere to go.
bool PreparaTrabajoImpresion();
// A job could not be printed (and said so): the batch under way leaves the chosen file as it was.
void TrabajoImpresionFallido();

// Several jobs printed on one choice of the print dialog (the sheets of the selected rows):
// when a PDF file was chosen, the pages of every job end in that file, in the order printed.
// Until every job is printed their pages stand beside the file under temporary names; the
// file is then replaced once, by all of them, and a job that failed leaves it as it was.
// Numbered files there before are left as they are.
class LoteImpresion
{
public:
    LoteImpresion();
    // Without Termina() (an error half way) the chosen file stays as it was.
    ~LoteImpresion();
    LoteImpresion(const LoteImpresion&) = delete;
    LoteImpresion& operator=(const LoteImpresion&) = delete;

    // A job failed: the batch can stop, the file will not be replaced.
    bool Fallido() const { return fallido_; }
    // Puts the jobs' pages in the chosen file unless a job failed; a failure to is reported.
    void Termina();

private:
    friend bool PreparaTrabajoImpresion();
    friend void TrabajoImpresionFallido();
    // Where the next job's pages wait; empty when no temporary file can be made.
    std::filesystem::path NuevaParte();
    void Falla();
    void Descarta();

    std::filesystem::path fichero_; // the file chosen; empty when no batch is under way
    std::vector<std::unique_ptr<QTemporaryFile>> partes_; // the jobs' files: they go with the batch
    std::vector<std::filesystem::path> rutas_;
    bool fallido_ = false;
};

} // namespace catalogue
