#pragma once

#include "common/Objetivos.h"

#include <optional>
#include <string>
#include <vector>

namespace calculation {
struct Trama;
}

namespace reports {

// One row of a table of objectives against results: label, objective cell, result cell.
struct FilaResultado {
    int id = 0; // the label's message
    std::string etiqueta;
    std::string objetivo;
    std::string resultado;
};

// The figures of one grid (or of the plan, for the volume) that the tables print.
struct DatosResultado {
    double uniformidad = -1.0;
    double lumenesM2 = -1.0;
    double luxMedio = -1.0;
    double cubierta = 0.0; // m², at least the plane objective
    double superficie = 0.0; // m²
};

// The current plan's objectives; every value "not given" when the plan has none.
common::Objetivos ObjetivosInforme();
// A grid's figures with the current plan's objective and view window.
DatosResultado DatosTrama(calculation::Trama& trama);
// The volume: the plan's uniformity and lumens, the covered area of the plane that
// covers less (plane 1 on a tie).
DatosResultado DatosVolumen(calculation::Trama& plano1, calculation::Trama& plano2);

// Tramas table: uniformity, covered area, lumens, mean illuminance.
std::vector<FilaResultado> FilasTramas(const common::Objetivos& o, const DatosResultado& d);
// Volume table: covered area, uniformity, lumens.
std::vector<FilaResultado> FilasVolumen(const common::Objetivos& o, const DatosResultado& d);

// "Factor de Mantenimiento: 0.800", none when the factor is exactly -1.
std::optional<std::string> LineaMantenimiento(const common::Objetivos& o);
std::string LineaResolucion(const calculation::Trama& trama);
std::string TituloTramas(const calculation::Trama& trama);
std::string TituloIsolux(const calculation::Trama& trama);
std::string TituloVolumen(const calculation::Trama& plano1, const calculation::Trama& plano2);

} // namespace reports
