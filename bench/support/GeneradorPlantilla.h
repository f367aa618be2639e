#pragma once

#include <cstddef>
#include <string>

namespace bench {

// A plan template in DXF: lines, arcs, lightweight and old-style polylines and some
// circles on eight layers (one hidden, one the program's own), laid out on a grid.
std::string GeneraPlantilla(size_t bytes);
std::string GeneraPlantillaEntidades(unsigned entidades);

} // namespace bench
