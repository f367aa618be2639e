#pragma once

#include <cstddef>
#include <string>

namespace bench {

// A plan template in DXF: lines, arcs, lightweight and old-style polylines and some
// circles on eight layers (one hidden, one the program's own), laid out on a grid.
std::string GeneraPlantilla(size_t bytes);
std::string GeneraPlantillaEntidades(unsigned entidades);
// A layer for almost every item, as some programs export drawings: `capas` layers in the
// table and `lineas` lines spread over them.
std::string GeneraPlantillaMuchasCapas(int capas, int lineas);

} // namespace bench
