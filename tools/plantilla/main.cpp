// Writes the empty project database that new projects start from.
#include "projectdb/Esquema.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "uso: %s DATOS/proyectoVelmo.mdb\n", argv[0]);
        return 2;
    }
    if (!projectdb::CreaBaseProyectoVacia(argv[1])) {
        std::fprintf(stderr, "%s: no se puede crear %s\n", argv[0], argv[1]);
        return 1;
    }
    return 0;
}
