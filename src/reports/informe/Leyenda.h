#pragma once

#include "plataforma/dibujo/ContextoDibujo.h"
#include "plataforma/dibujo/Metafichero.h"

namespace reports {

class InformeRTF;

// Position of a value on a logarithmic scale from p0 (minimum, at least 0.001) to p1
// (maximum, at least 0.002), truncated toward zero.
int PosicionLogaritmica(double valor, double minimo, double maximo, int p0, int p1);

// The legend of the tramas picture's greys (the plane objective to 20 lx) into the
// rectangle, in the context's logical units at 10 per millimetre; the y axis may grow
// either way (bottom below top in value means upward).
void DibujaLeyenda(plataforma::ContextoDibujo& dc, int32_t izquierda, int32_t arriba, int32_t derecha,
                   int32_t abajo);

// The legend as a standard metafile for a frame from (x1, y1) to (x2, y2) in centimetres:
// 10 units per millimetre, y growing downward, the legend 3 mm inside the frame.
plataforma::Metafichero CreaMetaficheroLeyenda(InformeRTF* informe, double x1, double y1, double x2,
                                               double y2);

} // namespace reports
