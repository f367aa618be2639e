#pragma once

#include "plataforma/bd/Resultado.h"

#include <optional>
#include <string_view>

namespace catalogue {

// Incremental search of the product grid. Both give the row to make current, or nothing
// when the typed key must be dropped.

// The first row whose field begins with the text, ignoring case.
std::optional<int> BuscaTexto(const plataforma::Resultado& r, int columna, std::string_view texto);

// The first row whose field is not less than the number (the last row when all are
// less), then the first row whose first column equals that row's. The text must be
// digits only.
std::optional<int> BuscaNumero(const plataforma::Resultado& r, int columna, int columnaClave, std::string_view digitos);

} // namespace catalogue
