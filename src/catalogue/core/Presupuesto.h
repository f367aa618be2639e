#pragma once

#include "catalogue/core/Interfaz.h"

namespace catalogue {

// The line of that element: an existing one whose Clave equals its ReferenciaCompleta
// ignoring case, or a new one at its sorted place, priced, with quantity 0.
LineaPresupuesto& InsertaLineaPresupuesto(ListaPresupuesto& lista, const ElementoConjunto& elemento);
// The budget's price rule: the product's Precio plus the surcharge of each finish that
// differs from the product's default of its position.
void PrecioLineaPresupuesto(LineaPresupuesto& linea);

// Articles and accessories of the exchange rows in use, and the articles' total quantity.
struct PresupuestoProyecto {
    ListaPresupuesto articulos;
    ListaPresupuesto accesorios;
    int total = 0;
};
// Throws when the exchange file is missing (after its message).
PresupuestoProyecto LineasPresupuestoProyecto();

} // namespace catalogue
