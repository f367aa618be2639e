#pragma once

#include "plataforma/dibujo/ContextoDibujo.h"

#include <string_view>
#include <vector>

namespace plataforma {
class ModuloRecursos;
}

namespace reports {

using plataforma::Color;
using plataforma::ContextoDibujo;
using plataforma::Punto;

// One-call primitives with a pen of their own under a mix mode (R2_XORPEN for rubber
// bands that disappear when drawn again, R2_COPYPEN for plain drawing). Each leaves
// the context as it found it.
void LineaROP(ContextoDibujo& dc, int32_t x1, int32_t y1, int32_t x2, int32_t y2, Color color,
              int rop);
void PolilineaROP(ContextoDibujo& dc, const std::vector<Punto>& puntos, Color color, int rop);
void PolilineaGrosorROP(ContextoDibujo& dc, const std::vector<Punto>& puntos, Color color,
                        int32_t grosor, int rop);
// Several polylines with one pen (PolyPolyline), `cuentas` points each.
void PolilineasGrosorROP(ContextoDibujo& dc, const std::vector<Punto>& puntos, const std::vector<int32_t>& cuentas,
                         Color color, int32_t grosor, int rop);
// Four separate lines, so under XOR two corners are drawn twice and two not at all.
void RectanguloROP(ContextoDibujo& dc, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                   Color color, int rop);
void RectanguloRellenoROP(ContextoDibujo& dc, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                          Color color, int rop);
// The circle around the centre through (x, y), radius the whole part of the distance.
void CirculoROP(ContextoDibujo& dc, int32_t cx, int32_t cy, int32_t x, int32_t y, Color color,
                int rop);
// A segment with an X at each end.
void SegmentoMedidaROP(ContextoDibujo& dc, const Punto& p1, const Punto& p2, Color color, int rop);
// A filled panel with a two-pixel etched frame: black outside and white inside when
// `hundido` is set, the other way round when not.
void Marco3D(ContextoDibujo& dc, int32_t izquierda, int32_t arriba, int32_t derecha,
             int32_t abajo, Color relleno, bool hundido);
// Plays the module's metafile resource into the rectangle (logical units), inset by one
// device pixel; 0 when the module has no such metafile.
int DibujaMetafileRecurso(const plataforma::ModuloRecursos& modulo, ContextoDibujo& dc,
                          const plataforma::Rectangulo& rect, std::string_view nombre);

} // namespace reports
