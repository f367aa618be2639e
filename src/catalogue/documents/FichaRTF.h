#pragma once

#include "catalogue/core/Conjunto.h"

#include <string>
#include <vector>

namespace catalogue {

// The technical sheet of an article (no accessories) or of a set as an RTF document in a
// file chosen in a save dialog. 0 when written, cancelled, or when the sheet query does
// not give exactly one row; otherwise the writer's state (1 the file could not be created).
int ExportaFichaTecnicaRTF(const DatosFicha& datos, const std::vector<ElementoConjunto>& accesorios);

// The name the save dialog proposes: the characters a file name cannot hold become "_";
// longer than 255 bytes it is cut on a character boundary, keeping ".rtf".
std::string NombreFichaRTF(const std::string& referencias);

// The folder of the last sheet saved as RTF in this run (empty at start).
std::string& UltimoDirectorioFichaRTF();

} // namespace catalogue
