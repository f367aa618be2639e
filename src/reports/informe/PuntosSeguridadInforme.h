#pragma once

#include <string>
#include <vector>

namespace common {
struct Plano;
struct Objetivos;
} // namespace common

namespace reports {

// One row of the safety items' table: test points are left out and the others
// numbered from 1 in list order; "----" for a result not calculated and an objective
// given neither by the item nor by the plan.
struct FilaPuntoSeguridad {
    int numero = 0;
    double x = 0, y = 0, h = 0;
    std::string resultado;
    std::string objetivo;
};
std::vector<FilaPuntoSeguridad> FilasPuntosSeguridad(const common::Plano& plano,
                                                     const common::Objetivos* objetivos);

} // namespace reports
