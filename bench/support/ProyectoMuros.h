#pragma once

#include <cstdint>
#include <filesystem>

namespace bench {

// A project folder whose one plan (PLN0001) holds the walls of a drawing's "VELMO" layer,
// imported `importaciones` times (they add up), its view on the whole of them; PROY.DAT and
// LUMPRES.DBF as the program writes them, no project database yet.
struct ProyectoMuros {
    std::filesystem::path carpeta;
    int muros = 0;
    uintmax_t bytes = 0; // of the plan file
};
ProyectoMuros EscribeProyectoMuros(const std::filesystem::path& carpeta, const std::filesystem::path& dibujo,
                                   int importaciones);

} // namespace bench
