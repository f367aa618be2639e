#pragma once

#include "catalogue/core/Conjunto.h"

#include <vector>

namespace catalogue {

class PaginaImpresion;

// The technical sheet of an article (no accessories) or of a set, one page rebuilt from
// the product database: only the product, its material type and its finishes are read
// from the record. Nothing is printed, and no job begun, unless the sheet query yields
// exactly one row.
void ImprimeFichaTecnica(PaginaImpresion& pagina, const DatosFicha& datos,
                         const std::vector<ElementoConjunto>& accesorios);
// On the program's current printer.
void ImprimeFichaTecnica(const DatosFicha& datos, const std::vector<ElementoConjunto>& accesorios);

} // namespace catalogue
