#pragma once

#include "calculation/Calculo.h"
#include "calculation/ContextoActual.h"
#include "calculation/Trama.h"
#include "common/Geometria.h"
#include "common/ProyectoActual.h"

#include <new>

namespace planedit {

// Both calculation grids of the current plan must be calculated again.
inline void InvalidaTramasPlano()
{
    const calculation::ContextoCalculo ctx = calculation::ContextoPlanoActual();
    for (calculation::Trama* t : { ctx.plano1, ctx.plano2 })
        if (t)
            calculation::InvalidaTrama(*t);
}

inline void RecalculaPtosSeguridad()
{
    calculation::ContextoCalculo ctx = calculation::ContextoPlanoActual();
    if (ctx.plano)
        calculation::CalculaPuntosSeguridad(ctx);
}

// The raster of the plan as it is now drawn and kept, where the next edit's safety points
// will ask for it (an import adds more than an edit draws over the kept raster).
inline void PreparaTrazadorPlano()
{
    const common::Plano* plano = common::ObtenPlanoActual();
    if (!plano || common::NumElementosLista(&plano->puntosSeguridad) <= 0
        || common::NumElementosTipo(&plano->elementos, common::ElementoArea) == 0)
        return;
    try {
        calculation::CreaTrazadorPlano(*plano);
    } catch (const std::bad_alloc&) {
        // The edit draws it then, and says so.
    }
}

// Both grids invalid, the safety points' illuminance again: nothing more.
inline void RecalculaPlano()
{
    InvalidaTramasPlano();
    RecalculaPtosSeguridad();
}

} // namespace planedit
