#pragma once

#include "catalogue/core/Interfaz.h"

#include <optional>
#include <string>
#include <string_view>

namespace catalogue {

class PaginaImpresion;

// A value of the budget request's parameter text: after "XX=", up to three characters
// before the next "=" (the next key), or to the end. None when the key is absent.
std::optional<std::string> ValorParametroPresupuesto(std::string_view parametros, std::string_view clave);

// The budget as one page: frame, project, title, the lines of articles and accessories,
// the signs without reference (NR), the light points (PL), the total with prices and the
// page number (NP).
void ImprimePresupuesto(PaginaImpresion& pagina, const ListaPresupuesto& articulos, const ListaPresupuesto& accesorios,
                        const std::string& parametros, int total);
// On the program's current printer.
void ImprimePresupuesto(const ListaPresupuesto& articulos, const ListaPresupuesto& accesorios,
                        const std::string& parametros, int total);

} // namespace catalogue
