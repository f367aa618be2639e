#pragma once

#include "plataforma/dibujo/ContextoDibujo.h"

namespace calculation {
struct Trama;
}

namespace reports {

// The current plan window's drawing as the report sections need it: the work area
// implements it over its real windows and installs it; one routine serves the screen,
// the printed page and the metafile picture. Rectangles are in the context's logical units.
class VistasInforme {
public:
    virtual ~VistasInforme() = default;

    // Fits the current plan into the rectangle (which may be adjusted to the plan's shape).
    virtual void AjustaVistaRect(plataforma::Rectangulo& r) = 0;
    // Back to the window's own fit after a report drawing.
    virtual void ActualizaVista() = 0;
    // The axes of the last fit; large letters when `grande`.
    virtual void DibujaEjes(plataforma::ContextoDibujo& dc, bool grande) = 0;

    // Placement window.
    virtual void DibujaSituacionProductos(plataforma::ContextoDibujo& dc, const plataforma::Rectangulo& r) = 0;
    virtual void DibujaTramosInforme(plataforma::ContextoDibujo& dc, const plataforma::Rectangulo& r) = 0;

    // Results window.
    virtual void DibujaTramasInforme(plataforma::ContextoDibujo& dc, const plataforma::Rectangulo& r,
                                     calculation::Trama* trama) = 0;
    virtual void DibujaIsoluxInforme(plataforma::ContextoDibujo& dc, const plataforma::Rectangulo& r,
                                     calculation::Trama* trama) = 0;
    virtual void DibujaRecorridosInforme(plataforma::ContextoDibujo& dc, const plataforma::Rectangulo& r,
                                         int recorrido) = 0;
    virtual void DibujaGraficoRecorrido(plataforma::ContextoDibujo& dc, const plataforma::Rectangulo& r,
                                        calculation::Trama* trama, int recorrido) = 0;
    // 0 without drawing when the plan has no safety point of a calculated kind.
    virtual int DibujaPuntosSeguridadInforme(plataforma::ContextoDibujo& dc, const plataforma::Rectangulo& r) = 0;
};

// The work area installs its views (null removes them); the sections draw no plan without them.
void InstalaVistasInforme(VistasInforme* vistas);
VistasInforme* ObtenVistasInforme();

} // namespace reports
