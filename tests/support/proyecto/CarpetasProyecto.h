#pragma once

#include <filesystem>
#include <string>
#include <vector>

// Project folders and the project database template written the way the
// program writes them, for the tests and benchmarks that open and save projects.
namespace prueba {

struct PlanoEnDisco {
    std::string fichero;
    std::string nombre;
    int colocados = 1;
    std::string ficheroGuardado = {}; // the name stored inside; empty: the same
    bool posterior = false;           // written by a newer version
};

// A project folder `carpeta` under `dir` (PROY.DAT named "Obra <carpeta>" unless
// `conProyecto` is false, the plans with their placed products of reference
// LUM-1, `noUbicados` products not placed, and LUMPRES.DBF); returns its path.
std::filesystem::path EscribeCarpetaProyecto(const std::filesystem::path& dir, const std::string& carpeta,
                                             const std::vector<PlanoEnDisco>& planos, int noUbicados = 1,
                                             bool conProyecto = true);

// The empty template database installed beside the program (RutaPlantillaBD).
void EscribePlantillaBD();

} // namespace prueba
