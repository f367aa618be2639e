#pragma once

#include "common/Plano.h"
#include "common/ProyectoActual.h"
#include "common/Textos.h"

#include <string>

// The texts as loaded, the current project "Hospital" and its current plan named `nombre`,
// fresh: where every fixture on the current plan starts from.
inline common::Plano* PlanoActualPrueba(const std::string& nombre)
{
    common::RestableceTextos();
    common::ReiniciaProyectoActual();
    common::ReiniciaPlanoActual();
    common::ObtenProyectoActual()->nombre = "Hospital";
    common::Plano* plano = common::ObtenPlanoActual();
    plano->nombre = nombre;
    return plano;
}
