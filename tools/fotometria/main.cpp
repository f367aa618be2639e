// Writes the sample photometric files into a folder:
//   generafotometria <folder>
#include "GeneradorFotometria.h"

#include <cstdio>
#include <filesystem>

// Samples uniform, open-area and escape-route distributions at 15 and 5 degree steps and writes
// each to its own file; exits with 2 on wrong usage, 1 on a failed write.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: generafotometria <folder>\n");
        return 2;
    }
    const std::filesystem::path carpeta = argv[1];
    std::error_code ec;
    // With an error_code this reports failure without throwing, and an existing folder is no
    // error.
    std::filesystem::create_directories(carpeta, ec);
    struct Salida {
        const char* nombre;
        fotometria::Distribucion d;
    };
    const Salida salidas[] = {
        {"UNIFORME15.FOT", fotometria::Uniforme(100, 15)},
        {"UNIFORME5.FOT", fotometria::Uniforme(100, 5)},
        {"AREA15.FOT", fotometria::AreaAbierta(15)},
        {"AREA5.FOT", fotometria::AreaAbierta(5)},
        {"RUTA15.FOT", fotometria::Recorrido(15)},
        {"RUTA5.FOT", fotometria::Recorrido(5)},
    };
    // Stops at the first failed write; files already written stay in the folder.
    for (const auto& s : salidas) {
        if (!fotometria::Escribe(carpeta / s.nombre, s.d)) {
            std::fprintf(stderr, "generafotometria: cannot write %s\n", (carpeta / s.nombre).c_str());
            return 1;
        }
    }
    return 0;
}
