#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace plataforma {
class BaseDatos;
}

namespace reports {

// One row of the plan situation tables, numbered as its item is in the plan picture.
struct FilaSituacion {
    int numero = 0;
    std::string referencia; // without its trailing blanks; empty when NULL
    std::string fabricante;
    double x = 0, y = 0, z = 0;
    // Gamma, alpha and beta in degrees, for products placed one by one.
    std::optional<std::array<double, 3>> angulos;
    bool rotulo = false;
    // Strips.
    int unidades = 0;
    std::optional<std::string> etiqueta;
};

struct TablasSituacion {
    std::vector<FilaSituacion> puntuales;
    std::vector<FilaSituacion> balizas;
    std::vector<FilaSituacion> tramos;
};

// The plan's point products (by kind, x, y), independent beacons (by x, y) and strips
// (by their first vertex), each order ending with the item's id as the picture's does,
// numbered on from 1. A database error is thrown to the caller.
TablasSituacion LeeTablasSituacion(plataforma::BaseDatos& bd, const std::string& idPlano);

} // namespace reports
