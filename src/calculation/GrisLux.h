#pragma once

#include "plataforma/dibujo/ContextoDibujo.h"

namespace calculation {

// Grey level 0..255 of a lux value between a minimum (the plane objective) and a maximum.
// The results window's grid and the report legend share it.
int NivelGrisLux(double minimo, double maximo, double lux);
// A rectangle filled and outlined (2-pixel pen) in RGB(g, g, g).
void DibujaRectanguloGris(plataforma::ContextoDibujo& dc, int gris, int izquierda, int arriba, int derecha,
                          int abajo);

} // namespace calculation
