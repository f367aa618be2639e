/*
 * Adapts the work area to the drawing interface that reports use, so report code needs no
 * knowledge of the plan window classes. The object keeps no drawing state, only a reference
 * through which each call finds its window.
 */
#pragma once

#include "reports/informe/VistasInforme.h"

namespace planedit {

class TFormTrabajo;

// The report sections' way to the work area's plan windows: the current window fits,
// refreshes and draws the axes; the results window draws the calculation pictures.
class VistasInformeTrabajo : public reports::VistasInforme {
public:
    // The reference is stored, not copied, so the work area must outlive this object.
    explicit VistasInformeTrabajo(TFormTrabajo& trabajo) : trabajo_(trabajo) {}

    void AjustaVistaRect(plataforma::Rectangulo& r) override;
    void ActualizaVista() override;
    void DibujaEjes(plataforma::ContextoDibujo& dc, bool grande) override;
    void DibujaSituacionProductos(plataforma::ContextoDibujo& dc, const plataforma::Rectangulo& r) override;
    void DibujaTramosInforme(plataforma::ContextoDibujo& dc, const plataforma::Rectangulo& r) override;
    // The trama pointer is handed straight on to the results window; this class neither keeps nor
    // frees it.
    void DibujaTramasInforme(plataforma::ContextoDibujo& dc, const plataforma::Rectangulo& r,
                             calculation::Trama* trama) override;
    void DibujaIsoluxInforme(plataforma::ContextoDibujo& dc, const plataforma::Rectangulo& r,
                             calculation::Trama* trama) override;
    void DibujaRecorridosInforme(plataforma::ContextoDibujo& dc, const plataforma::Rectangulo& r,
                                 int recorrido) override;
    void DibujaGraficoRecorrido(plataforma::ContextoDibujo& dc, const plataforma::Rectangulo& r,
                                calculation::Trama* trama, int recorrido) override;
    int DibujaPuntosSeguridadInforme(plataforma::ContextoDibujo& dc, const plataforma::Rectangulo& r) override;

private:
    // Not owned here.
    TFormTrabajo& trabajo_;
};

} // namespace planedit
