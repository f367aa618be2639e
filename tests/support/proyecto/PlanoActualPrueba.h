#pragma once

#include "common/Plano.h"
#include "common/ProyectoActual.h"
#include "common/Textos.h"

#include <string>

// The texts as loaded, the current project (named `proyecto`) and its current plan named
// `nombre`, fresh: where every fixture on the current plan starts from.
inline common::Plano* PlanoActualPrueba(const std::string& nombre, const std::string& proyecto = "Hospital")
{
    common::RestableceTextos();
    common::ReiniciaProyectoActual();
    common::ReiniciaPlanoActual();
    common::ObtenProyectoActual()->nombre = proyecto;
    common::Plano* plano = common::ObtenPlanoActual();
    plano->nombre = nombre;
    return plano;
}
