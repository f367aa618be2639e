// Writes the demo catalogue into a folder: the default market, or "uk" for the other one.
#include "GeneradorCatalogo.h"

#include <QGuiApplication>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "uso: %s CARPETA [es|uk]\n", argv[0]);
        return 2;
    }
    // Fonts for the photos' captions.
    QGuiApplication app(argc, argv);
    const catalogo::Mercado mercado =
        argc == 3 && std::strcmp(argv[2], "uk") == 0 ? catalogo::MercadoReinoUnido() : catalogo::MercadoPorDefecto();
    std::string error;
    if (!catalogo::GeneraCatalogo(argv[1], mercado, &error)) {
        std::fprintf(stderr, "%s: no se puede escribir el catálogo en %s: %s\n", argv[0], argv[1], error.c_str());
        return 1;
    }
    return 0;
}
