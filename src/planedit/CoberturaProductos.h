#pragma once

#include "plataforma/dibujo/ContextoDibujo.h"

#include <string>
#include <vector>

namespace common {
struct Objetivos;
struct Plano;
} // namespace common

namespace planedit {

// The distances (metres) at which a luminaire's light falls below the plan's objective for
// open areas and for routes, along its two axes; -1 unknown.
struct DistanciasCobertura {
    double areaX = -1.0, areaY = -1.0;
    double rutaX = -1.0, rutaY = -1.0;
};

// The four distances of the product of that reference (looked up by reference alone) under
// the current plan's objectives. Unknown when there is no product; the calculation's
// codes (no photometry, mounting at the plane height, no lux objective) count as unknown.
DistanciasCobertura CalculaDistanciasCobertura(const std::string& referencia, bool rotulo, double z, double alfa,
                                               double beta, double gamma);

// A zone's outline around (0, 0) with half-axes rx and ry pixels and n points a quadrant:
// 4n + 5 points, a 2-point segment when one half-axis is not above 0, none when neither is.
std::vector<plataforma::Punto> PoligonoCobertura(int rx, int ry, int n = 10);

// The zone colours.
constexpr plataforma::Color kCoberturaOscura = plataforma::ColorRGB(20, 20, 50);
constexpr plataforma::Color kCoberturaClara = plataforma::ColorRGB(250, 200, 50);
constexpr plataforma::Color kCoberturaTexto = plataforma::ColorRGB(0, 128, 255);

// Where and how the zones are drawn: the plan's pixel scale, the window's y direction and
// whether the lux labels go with them (not while a product is moved, placed or turned).
struct VistaCobertura {
    const common::Plano* plano = nullptr;
    int sigma = 1;
    bool etiquetas = true;
};

// Both zones, filled in raster mode `rop` without outline and turned by gamma, around the
// pixel (x, y), and their lux labels. Pixel y comes first, as the callers pass it.
void DibujaCobertura(plataforma::ContextoDibujo& dc, int rop, int y, int x, double gamma,
                     const DistanciasCobertura& d, const common::Objetivos& objetivos, const VistaCobertura& vista);

} // namespace planedit
