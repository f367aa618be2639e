#pragma once

#include <filesystem>

namespace reports {

// The project's own budget as an RTF document: the report's page set-up and header with
// the project name, and the project product list. 0, or 2 when the file could not be
// created or a write failed.
int EscribePresupuestoProyectoRTF(const std::filesystem::path& ruta);

} // namespace reports
