#pragma once

#include <optional>
#include <string>

namespace common {
struct Objetivos;
}

namespace reports {

// The figures of one route against its objectives as the route table shows them.
// A figure not available (negative: a route with no sampled value) and an objective
// not given print "----"; the covered length has a row only with an illuminance objective.
struct CeldasRecorrido {
    std::string objetivoUniformidad, uniformidad;
    std::string objetivoMinimo, minimo;
    std::string maximo;
    std::optional<std::string> objetivoCubierto, cubierto;
};
CeldasRecorrido CalculaCeldasRecorrido(const common::Objetivos& objetivos, double minimo, double maximo,
                                       double uniformidad, double cubierto);

} // namespace reports
