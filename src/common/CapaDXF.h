#pragma once

#include <cstdint>
#include <string>

namespace common {

// A layer of a DXF drawing imported into a plan; the plan's layer list owns it.
struct CapaDXF {
    int32_t tamano = 4;
    std::string nombre;
    int32_t flags = 0;     // DXF group 70
    int32_t color = 0;     // DXF group 62
    std::string tipoLinea; // DXF group 6
    int32_t visible = 1;   // non-zero when shown
    int32_t ajena = 1;     // 0 only for the program's own layer "VELMO"

    bool operator==(const CapaDXF&) const = default;
};

} // namespace common
