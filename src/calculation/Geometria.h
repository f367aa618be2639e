#pragma once

#include <cmath>

namespace calculation {

// A point of the plan in metres (x to the right, y upward).
struct PuntoXY {
    double x = 0.0;
    double y = 0.0;
};

// Extent of a plan, in the order the plan records keep it.
struct Extension {
    double xMin = 0.0;
    double yMax = 0.0;
    double xMax = 0.0;
    double yMin = 0.0;
};

// Halves go upward: 2.5 -> 3, -2.5 -> -2.
inline double Redondea(double x)
{
    const double f = std::floor(x);
    return x - f < 0.5 ? f : std::ceil(x);
}

} // namespace calculation
