#pragma once

#include "plataforma/base/InstanciaUnica.h"
#include "plataforma/impresion/ContextoImpresora.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class QPrinter;

namespace reports {

class ConfImpresora;

enum class EleccionImpresora {
    Elegida,      // the printer holds the chosen set-up, now kept
    Cancelada,    // the dialog was cancelled
    Desaparecida, // the kept set-up's printer is gone: forgotten, no dialog shown
};

// A job of this program with its PDF file under [ONDIX] IMPRESORA, for as long as this
// lives: the job's lock, and a record of the job in the settings naming this process, for a
// settings folder that gives no locks (the other program tells a running job by either).
class TrabajoConFicheroEnCurso {
public:
    TrabajoConFicheroEnCurso();
    ~TrabajoConFicheroEnCurso();
    TrabajoConFicheroEnCurso(TrabajoConFicheroEnCurso&& otro) noexcept;
    TrabajoConFicheroEnCurso& operator=(TrabajoConFicheroEnCurso&&) = delete;

private:
    plataforma::InstanciaUnica bloqueo_;
    std::string registro_; // what this job wrote as its record; empty when it wrote none
};

// A PDF file under [ONDIX] IMPRESORA for one job, so that the catalogue prints its parts
// beside it. The kept line is noted first (under [ONDIX] IMPRESORAPREVIA) and put back when
// this goes; a job that never gets there (its program killed) leaves the note, which the
// next start of either program finds (ReponImpresoraGuardada). Made before the file is
// written under the key.
class LineaRepuesta {
public:
    LineaRepuesta();
    ~LineaRepuesta();
    LineaRepuesta(const LineaRepuesta&) = delete;
    LineaRepuesta& operator=(const LineaRepuesta&) = delete;

private:
    TrabajoConFicheroEnCurso trabajo_;
    std::string linea_;
};

// Puts back the printer line noted by a job whose program ended in the middle of it; the
// file of a job still running stays under the key. At the start of both programs and
// before the kept printer is read.
void ReponImpresoraGuardada();

struct ImpresoraElegida {
    EleccionImpresora eleccion = EleccionImpresora::Cancelada;
    plataforma::DestinoImpresion destino; // where the jobs go, when chosen
    // A PDF file chosen while the print service does not answer is under the key for the
    // job only (the catalogue prints its parts there): the kept printer comes back when
    // this goes, at the job's end.
    std::unique_ptr<LineaRepuesta> repone;
    // Any other PDF file chosen: the job, marked while it runs (TrabajoConFichero).
    std::optional<TrabajoConFicheroEnCurso> trabajo;
};

// A job of the other program prints to the PDF file under [ONDIX] IMPRESORA and joins to it
// the files printed beside it: a print the user starts meanwhile is no part of that job.
bool TrabajoConFichero();
// The printer kept outside such a job, for a print of the user's own: the line kept before
// the job when it noted one, else the key's, its PDF file left out (the default printer in
// its place). 0 when read, as ConfImpresora::Lee.
int LeeImpresoraFueraDelTrabajo(ConfImpresora& conf);
// That printer when it is there to print on; nothing otherwise.
std::optional<ConfImpresora> ImpresoraFueraDelTrabajo();

// The print dialog of the dialog seam, started from the set-up kept under [ONDIX] IMPRESORA
// (else from the printer's own); the chosen set-up is put on the printer and kept there.
// A kept printer that the print service says is gone is found before any dialog opens and
// the key is emptied, so the next dialog starts from the default printer. A service that
// does not answer says nothing of the printer: `sinServicio` tells the user, the dialog
// opens all the same (a PDF file needs no service) and the kept printer stays kept.
ImpresoraElegida EligeImpresoraGuardada(QPrinter& impresora, const std::function<void()>& sinServicio);

} // namespace reports
