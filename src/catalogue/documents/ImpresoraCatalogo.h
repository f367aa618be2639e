#pragma once

#include "plataforma/base/Dialogos.h"

#include <filesystem>

class QPrinter;

namespace reports {
class ConfImpresora;
}

namespace catalogue {

// The program's current printer, set by the print dialogs or by the set-up stored for
// Velmo's requests.
QPrinter& ImpresoraCatalogo();

// Velmo's stored set-up, or the default printer for none.
void PonImpresoraCatalogo(const reports::ConfImpresora* conf);

// The print dialog through the seam, starting from the current printer (on a PDF set-up,
// from the set-up's own file); false when cancelled (the printer is then unchanged).
bool EligeImpresoraCatalogo();

// Before each print job. On a PDF set-up every job gets a file of its own: the first
// job after a dialog the chosen name, every other job a numbered name beside it that no
// file has yet, so that Velmo's report, earlier sheets and existing files stay.
void PreparaTrabajoImpresion();

// The numbered name beside a PDF file: "name_2.pdf", "name_3.pdf"... the first free one.
std::filesystem::path NombrePdfLibre(const std::filesystem::path& fichero);

} // namespace catalogue
