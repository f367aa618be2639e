#pragma once

#include <filesystem>

namespace common {

// The initialization file that holds every [ONDIX] setting of the program
// (and the catalogue's own sections): win.ini in the Windows folder.
std::filesystem::path FicheroConfiguracion();

} // namespace common
