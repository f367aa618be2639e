#pragma once

#include "common/Lista.h"

#include <filesystem>
#include <string>

namespace common {

// A project found in a folder: its name (read from its project file) and the
// name of its folder.
struct EntradaProyecto {
    std::string nombre;
    std::string carpeta;
};

using ListaEntradasProyecto = Lista<EntradaProyecto>;

// The projects of the sub-folders of `dir` (created when missing) whose
// project file can be read, sorted by name then folder. Hidden folders are
// never tried, nor projects written by a newer program version. The compare
// callback matches a name exactly. Copies left beside a project by a save
// that never ended, and the folder probe's folders a kill left, are removed or
// put back first (RecogeCopiasSobrantesDir; a live program's are left), with
// message 1185 naming each project put back and its folder.
ListaEntradasProyecto ListaProyectosDir(const std::filesystem::path& dir);

} // namespace common
