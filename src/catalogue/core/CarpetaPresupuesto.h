#pragma once

#include "plataforma/base/Dialogos.h"

#include <filesystem>
#include <optional>

namespace catalogue {

// The folder last chosen in a save dialog of the budget's exports (empty until one is).
std::filesystem::path& UltimaCarpetaPresupuesto();

// The save dialog of a budget export: it starts in the folder last chosen, else where
// documents start (the projects folder or the user's home), and keeps the folder chosen.
std::optional<std::filesystem::path> EligeFicheroPresupuesto(plataforma::PeticionFichero peticion);

} // namespace catalogue
