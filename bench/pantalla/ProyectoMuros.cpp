// Writes the project folder that the real program's timing script opens:
//   proyecto_muros CARPETA DIBUJO.dxf [importaciones]
#include "support/ProyectoMuros.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: proyecto_muros CARPETA DIBUJO.dxf [importaciones]\n");
        return 2;
    }
    const bench::ProyectoMuros p = bench::EscribeProyectoMuros(argv[1], argv[2], argc > 3 ? std::atoi(argv[3]) : 1);
    std::printf("muros=%d bytes=%ju\n", p.muros, p.bytes);
    return 0;
}
