/*
 * Keeps the program's single chooser function and forwards each request to it; installing another
 * replaces it.
 */
#include "planedit/EligeProducto.h"

namespace planedit {

namespace {
ElectorProductos elector;
}

void PonElectorProductos(ElectorProductos e)
{
    elector = std::move(e);
}

ProductoEscogido EligeProductoPresel(const PeticionEleccion& peticion)
{
    return elector ? elector(peticion) : ProductoEscogido{};
}

} // namespace planedit
