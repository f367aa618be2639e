#pragma once

#include "plataforma/dibujo/Gdi.h"

#include <QPainterPath>

#include <vector>

namespace plataforma {

// An area in logical units: polygons (alternate or winding fill) and their unions.
class Region {
public:
    Region() = default;
    static Region Poligono(const std::vector<Punto>& puntos, int modoRelleno = ALTERNATE);
    static Region Rectangular(const Rectangulo& r);
    static Region Union(const Region& a, const Region& b);

    bool Vacia() const { return camino_.isEmpty(); }
    bool Contiene(Punto p) const;
    const QPainterPath& Camino() const { return camino_; }
    // The area as polygons without holes, for targets that only fill polygons.
    std::vector<std::vector<Punto>> Poligonos() const;
    // Each outline of the area on its own (the outer ones and those of its holes).
    std::vector<std::vector<Punto>> Contornos() const;

private:
    QPainterPath camino_;
};

} // namespace plataforma
