#pragma once

#include "calculation/Calculo.h"

#include <functional>
#include <memory>
#include <string>

namespace calculation {

// The work area installs how the calculation reports to it (nothing installed: no progress,
// no ESC read). Returns the one it replaces.
std::unique_ptr<EntornoCalculo> InstalaEntornoCalculo(std::unique_ptr<EntornoCalculo> entorno);
// The catalogue link installs how to find the working catalogue's folder of photometric files.
void InstalaCarpetaCatalogo(std::function<std::string()> carpeta);

// Where the current project's photometric files are looked for: its DISTLUM folder once it
// has been saved, the working catalogue's folder, then DATOS/FOTO beside the program.
CarpetasFotometria CarpetasFotometriaActuales();

// A calculation of the current plan on the two program-wide grids, the fast way.
ContextoCalculo ContextoPlanoActual();

} // namespace calculation
