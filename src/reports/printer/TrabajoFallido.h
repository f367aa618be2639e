#pragma once

#include "plataforma/impresion/SistemaImpresion.h"

#include <optional>
#include <string>

namespace reports {

// Message 108 for a print job that was not printed, with why when the print system did not
// take it: its own reason as it gave it, else the cause in the user's language.
std::string TextoTrabajoFallido(const std::optional<plataforma::FalloImpresion>& fallo);

} // namespace reports
