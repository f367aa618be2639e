/*
 * Defines plan points in doubles and pixel positions in 32-bit integers, both compared exactly.
 */
#pragma once

#include <cstdint>

namespace common {

struct PuntoElemento {
    double x = 0.0;
    double y = 0.0;
    bool operator==(const PuntoElemento&) const = default;
};

struct PuntoPixel {
    int32_t x = 0;
    int32_t y = 0;
    bool operator==(const PuntoPixel&) const = default;
};

} // namespace common
