#pragma once

#include <optional>
#include <string>

namespace reports {

// The names a plan section's page frame shows: the current project's (empty without
// one) and the current plan's (nothing without one).
std::string NombreProyectoInforme();
std::optional<std::string> NombrePlanoInforme();
// Note 452 with its number and the working catalogue's description.
std::string TextoNotaCatalogo(int numero);

} // namespace reports
