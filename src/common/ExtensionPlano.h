#pragma once

#include "common/Plano.h"

#include <array>

namespace common {

// Half the opening of a route's arrow head, 30 degrees.
constexpr double kMedioAnguloFlecha = 0.5235987755982988;

// Boxes are {x min, y max, x max, y min} in metres. The limit functions widen from
// {1e6, -1e6, -1e6, 1e6} with strict comparisons and leave `out` alone for an empty list.
void LimitesPtosSeguridad(const Plano* plano, double out[4]);
void LimitesColocados(const Plano* plano, double out[4]);

// The plan's limits (hidden DXF layers left out) widened by its safety items, then by a
// margin of 5 % of the width on every side.
void ExtensionPlano(const Plano* plano, double out[4]);
// The same without margin, also widened by the placed products.
void ExtensionTotal(const Plano* plano, double out[4]);

// The last point of a route and the last one before it that differs from it (the first
// point when all coincide); false for fewer than 2 points.
bool ExtremosFlecha(const ElementoPlano* ruta, const PuntoElemento*& fin, const PuntoElemento*& previo);

// The arrow head at the end of a route in metres: wing, last point, wing; the direction is
// that of the last segment of non-zero length (0 when every point coincides). False without
// a route of at least 2 points.
bool PuntaFlechaMundo(std::array<PuntoElemento, 3>& out, const ElementoPlano* ruta, double longitud);

} // namespace common
