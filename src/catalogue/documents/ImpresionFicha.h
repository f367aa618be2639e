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

// The sheet of an accessory for the article it was opened for: the record carries the
// article's reference, distribution and fluxes (before the accessory) and the accessory's
// product, material type and finishes. One page, or nothing unless exactly one row comes.
void ImprimeFichaAccesorio(PaginaImpresion& pagina, const DatosFicha& datos);
void ImprimeFichaAccesorio(const DatosFicha& datos);

} // namespace catalogue
