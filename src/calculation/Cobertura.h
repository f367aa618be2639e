#pragma once

#include "calculation/Fotometria.h"

namespace projectdb {
struct Producto;
}

namespace calculation {

// One luminaire at the plan's origin, and what its coverage is measured against.
struct ConsultaCobertura {
    const projectdb::Producto* producto = nullptr;
    double alturaMontaje = 0.0;
    double alfa = 0.0, beta = 0.0, gamma = 0.0;  // alfa 0: ceiling mounting, else wall
    bool rotulo = false;
    double alturaPlano = 0.0;
    double luxMinimo = 0.0;
    double uniformidad = 0.0;          // greatest max/min; 0 or less: no limit
    double factorMantenimiento = -1.0;  // negative: none
    CarpetasFotometria carpetas;
};

// Results are distances in metres (steps of 0.1 m) or codes: -1 no product or its photometric
// file cannot be opened, -2 mounting height equal to the plane height, -3 minimum lux not above 0.
inline constexpr double kCoberturaSinFotometria = -1;
inline constexpr double kCoberturaMismaAltura = -2;
inline constexpr double kCoberturaSinMinimo = -3;

double DistanciaLuxMinimo(const ConsultaCobertura& q, char eje, int direccion);
double DistanciaCoberturaX(const ConsultaCobertura& q);
double DistanciaCoberturaY(const ConsultaCobertura& q);
double DistanciaCoberturaXDesplazada(const ConsultaCobertura& q, double desplazamiento);
double SeparacionMaxima(const ConsultaCobertura& q, char eje, int direccion);

} // namespace calculation
