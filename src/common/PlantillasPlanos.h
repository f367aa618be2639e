#pragma once

#include "common/Plano.h"

#include <string_view>

namespace common {

// A plan's DXF template (its background lines and layers with their visible
// flags) lives only in memory. When the program reads a plan again from its
// file on its own (a report, a plan switch, a save) the plan that leaves
// memory sets its template aside and the plan read takes back its own, so the
// designer never imports it again while the program runs.
void ApartaPlantilla(Plano* plano);
void DevuelvePlantilla(Plano* plano);
// A deleted plan's template goes with it; closing the project drops them all.
void OlvidaPlantilla(std::string_view idPlano);
void OlvidaPlantillas();

} // namespace common
