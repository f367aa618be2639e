#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace fotometria {

// One parallel: its step between points and its values, from -(n/2) steps upward.
struct Paralelo {
    double pasoRadianes = 0.0;
    std::vector<double> valores;
};

struct Distribucion {
    std::string texto;
    double distanciaSensor = 5.0;
    int puntosEcuador = 0;         // E; the last parallel holds E + 1 points
    double pasoParalelosRadianes = 0.0;
    std::vector<Paralelo> paralelos;
};

// A step in radians that converts back to exactly these degrees with x * 180 / pi when such a
// double exists; with exacto false, one that converts to just under them (as many stored
// files do).
double PasoRadianes(double grados, bool exacto = true);

// Intensity per 1000 lm for (gamma, C) in degrees.
using Intensidad = std::function<double(double gamma, double c)>;

// Parallels every pasoGrados from the pole (one point) to the equator; each other parallel runs
// from -180 to 180 every pasoGrados.
Distribucion Muestrea(const std::string& texto, double pasoGrados, const Intensidad& f, bool pasoExacto = true);

Distribucion Uniforme(double candelas, double pasoGrados, bool pasoExacto = true);
// Open-area (anti-panic) luminaire: rotationally symmetric, widest around 45 degrees.
Distribucion AreaAbierta(double pasoGrados, bool pasoExacto = true);
// Escape-route luminaire: long throw along C = 0 / 180, narrow across.
Distribucion Recorrido(double pasoGrados, bool pasoExacto = true);

// The file's bytes, little-endian, at the format's offsets.
std::string Serializa(const Distribucion& d);
bool Escribe(const std::filesystem::path& ruta, const Distribucion& d);

} // namespace fotometria
