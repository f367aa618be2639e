#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace plataforma {

// Finds an existing file or folder whose path matches `ruta` ignoring the case
// of each component (files that come from Windows: pictures, photometric files,
// language files, copied projects). The exact spelling wins when it exists;
// among several spellings of one component the first in name order is taken.
std::optional<std::filesystem::path> ResuelveSinMayusculas(const std::filesystem::path& ruta);

// The path as found on disk when it exists in any case, else `ruta` unchanged
// (for a file about to be created).
std::filesystem::path RutaExistenteOIgual(const std::filesystem::path& ruta);

// A path stored with Windows separators ('\') turned into a Linux one.
std::filesystem::path RutaDesdeWindows(std::string_view ruta);

} // namespace plataforma
