#pragma once

#include "calculation/Calculo.h"
#include "calculation/ContextoActual.h"
#include "calculation/Trama.h"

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

// Both grids invalid, the safety points' illuminance again: nothing more.
inline void RecalculaPlano()
{
    InvalidaTramasPlano();
    RecalculaPtosSeguridad();
}

} // namespace planedit
