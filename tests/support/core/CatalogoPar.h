#pragma once

// A catalogue program for the link tests: the bus test peer, started through a script in a
// folder whose name has blanks, registered in win.ini as the catalogue program registers itself.
#include "plataforma/base/Ini.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace prueba {

struct CatalogoPar {
    std::string id;
    std::string titulo;          // of the window the program publishes; empty: it exits at once
    std::filesystem::path registro;
    std::vector<std::string> reglas = {};
    std::string descripcion = "Catálogo de prueba";
    int vidaMs = 30000;
    int arranqueMs = 0;          // its start-up after the window is published, serving nothing
};

// Writes the program under `carpeta` and registers it in `winIni`; returns the program's path.
inline std::filesystem::path InstalaCatalogoPar(const std::filesystem::path& carpeta, const std::filesystem::path& winIni,
                                                const std::string& par, const CatalogoPar& c)
{
    const auto dir = carpeta / ("Mi Catálogo " + c.id);
    std::filesystem::create_directories(dir / "DISTLUM");
    const auto programa = dir / "catalogo.sh";
    std::ofstream s(programa);
    s << "#!/bin/sh\n";
    if (c.titulo.empty())
        s << "exit 0\n";
    else {
        s << "exec '" << par << "' --clase TCatalogoBrenhart --titulo '" << c.titulo << "' --registro '"
          << c.registro.string() << "' --vida-ms " << c.vidaMs << " --arranque-ms " << c.arranqueMs;
        for (const auto& r : c.reglas)
            s << " --regla '" << r << "'";
        s << " \"$@\"\n";
    }
    s.close();
    chmod(programa.c_str(), 0755);
    const std::string lista = plataforma::LeeCadenaIni(winIni, "ONDIX", "CATALOGOS", "");
    plataforma::EscribeCadenaIni(winIni, "ONDIX", "CATALOGOS", lista.empty() ? c.id : lista + "," + c.id);
    const std::string seccion = "ONDIX_" + c.id;
    plataforma::EscribeCadenaIni(winIni, seccion, "PROGCATALOGO", programa.string());
    plataforma::EscribeCadenaIni(winIni, seccion, "DISTLUM", (dir / "DISTLUM").string());
    plataforma::EscribeCadenaIni(winIni, seccion, "DESCRIPCION", c.descripcion);
    plataforma::EscribeCadenaIni(winIni, seccion, "MONEDA", c.id.substr(0, 3));
    plataforma::EscribeCadenaIni(winIni, seccion, "DECIMALES", "2");
    plataforma::EscribeCadenaIni(winIni, seccion, "PRECIOSENCATALOGO", "SI");
    return programa;
}

} // namespace prueba
