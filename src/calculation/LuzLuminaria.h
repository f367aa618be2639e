#pragma once

// The arithmetic of one luminaire at one point, shared by the plain and the fast
// calculation so that both give the same doubles.

#include "common/Plano.h"

#include <cmath>

namespace calculation::detalle {

// Cosines and sines of the negated placement angles.
struct Orientacion {
    double cg, sg, ca, sa, cb, sb;
};

inline Orientacion OrientacionDe(double alfa, double beta, double gamma)
{
    return {std::cos(-gamma), std::sin(-gamma), std::cos(-alfa), std::sin(-alfa), std::cos(-beta), std::sin(-beta)};
}

// (dx, dy, dz) is the point minus the luminaire, turned into the luminaire's own frame.
inline void Angulos(double dx, double dy, double dz, const Orientacion& o, double* g, double* c)
{
    const double u = o.cg * dx - o.sg * dy;
    const double v = o.sg * dx + o.cg * dy;
    const double w = dz;
    const double v1 = o.ca * v - o.sa * w;
    const double w1 = o.sa * v + o.ca * w;
    const double u2 = o.cb * u - o.sb * v1;
    const double v2 = o.sb * u + o.cb * v1;
    const double r = std::sqrt(u2 * u2 + v2 * v2);
    *c = (u2 == 0 && v2 == 0) ? 0.0 : std::atan2(u2, v2);
    *g = (r == 0 && w1 == 0) ? 0.0 : std::atan2(r, -w1);
}

constexpr double kGrados = 57.2957795131;

// Horizontal illuminance of a luminaire of flux `flujo` at (x, y, z); `valor(G, C)` reads the
// photometry in degrees. A luminaire below the measuring plane lights nothing.
template <typename Valor>
double Luz(double x, double y, double z, const common::ProductoColocado& item, const Orientacion& o, double flujo,
           const Valor& valor)
{
    const double dz = item.z - z;
    if (dz < 0)
        return 0.0;
    const double dx = x - item.x;
    const double dy = y - item.y;
    const double d = std::sqrt(dx * dx + dy * dy);
    double g = 0, c = 0;
    Angulos(dx, dy, z - item.z, o, &g, &c);
    const double i = valor(g * kGrados, c * kGrados) * 0.001 * flujo;
    if (i > 0 && (d > 0.001 || std::fabs(dz) > 0.001))
        return i * std::fabs(dz) / std::pow(d * d + dz * dz, 1.5);
    return 0.0;
}

} // namespace calculation::detalle
