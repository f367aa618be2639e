#pragma once

#include "common/Geometria.h"
#include "common/Plano.h"

namespace planedit {

// Whether the plan holds an element of that kind (placing safety items and the
// product and results views need a calculation area).
inline bool HayElementoTipo(common::Plano* plano, int tipo)
{
    return plano && common::ElementoTipo(&plano->elementos, tipo, 1) != nullptr;
}

} // namespace planedit
