#pragma once

#include <filesystem>
#include <string>
#include <vector>

// Project folders for the report tests and benchmarks: plans that calculate, with routes,
// safety items, luminaires and beacons, and the photometric files they need.
namespace prueba {

struct PlanoObra {
    std::string fichero;
    std::string nombre;
    double ancho = 12.0; // the calculation area, from the origin (m)
    double alto = 8.0;
    int luminarias = 2;  // AREA and RUTA in turn, at 2.5 m, in rows across the area
    int balizas = 0;     // BAL, along the bottom edge
    int recorridos = 1;
    int puntos = 2;      // safety points and electrical panels in turn
    double altura2 = -1.0; // the second measuring height; -1: one height (at 0 m)
    double paso = 0.0;     // the grid step (m); 0: the program's default
};

// The folder `carpeta` under `dir` holding the project `nombre` with those plans (numbered
// ids in order) and its product list; the photometric files AREA.FOT and RUTA.FOT are
// written into `fotometrias`. Returns the folder.
std::filesystem::path EscribeObraInforme(const std::filesystem::path& dir, const std::string& carpeta,
                                         const std::string& nombre, const std::vector<PlanoObra>& planos,
                                         const std::filesystem::path& fotometrias);

// The id of the n-th plan written (from 1).
std::string IdPlanoObra(int n);

// A strip of three BAL beacons labelled "T<n>" along the top of the n-th plan's area (of
// that width and height), in the open project's live database and its work copy, so that
// opening plans keeps it. 0 done.
int AnadeTramoObra(int n, double ancho, double alto);

} // namespace prueba
