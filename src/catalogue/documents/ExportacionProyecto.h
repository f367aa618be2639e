#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace catalogue {

// The export of the project's budget from the exchange rows in use, as the export window
// and the catalogue core start it. `fichero` is the file to write; empty, a save dialog
// proposes the project name (PR) with the extension and asks for it.

// By references: FIEBDC-3 for FE 0 or no FE, the text export for FE 1, nothing for another
// FE. Without rows in use, text 395 under caption 392 and no file.
void ExportaPorReferencias(std::string_view parametros, const std::string& fichero);
// By light points, FIEBDC-3; without rows in use nothing happens.
void ExportaPorPuntosLuz(std::string_view parametros, const std::string& fichero);

// The file an export writes: `fichero` when given, else the one chosen in a save dialog
// proposing `nombre` + `extension` (asking before replacing a file when `avisaSiExiste`);
// nothing when cancelled.
std::optional<std::filesystem::path> FicheroExportacion(const std::string& fichero,
                                                         const std::string& nombre,
                                                         const std::string& extension,
                                                         bool avisaSiExiste);

} // namespace catalogue
