/*
 * Stands in for the drawing side of the report, so a test can check which pictures were asked for,
 * in what order and in which rectangle. Each picture override passes its own name to Anota, which
 * logs it and leaves a visible stroke on the context. Tests find a name's position in one list and
 * read the rectangle at that position in the other, so both lists must be cleared together between
 * runs.
 */
#pragma once

#include "reports/informe/VistasInforme.h"

#include <string>
#include <vector>

// Records the calls the pictures make, with the rectangles they pass; draws a line
// from corner to corner of each rectangle it is given.
class VistasGrabadas : public reports::VistasInforme {
public:
    std::vector<std::string> llamadas;
    std::vector<plataforma::Rectangulo> rectangulos;

    void Anota(const char* nombre, plataforma::ContextoDibujo& dc, const plataforma::Rectangulo& r)
    {
        llamadas.push_back(nombre);
        rectangulos.push_back(r);
        dc.MueveA(r.izquierda, r.arriba);
        dc.LineaA(r.derecha, r.abajo);
    }
    // Keeps the rectangle as received and leaves it unchanged, so the caller goes on with its own
    // measures.
    void AjustaVistaRect(plataforma::Rectangulo& r) override
    {
        llamadas.push_back("AjustaVistaRect");
        rectangulos.push_back(r);
    }
    // Adds a name without a rectangle, as DibujaEjes does, so later positions no longer match:
    // after this call, a picture named at index 1 has its rectangle at index 0.
    void ActualizaVista() override { llamadas.push_back("ActualizaVista"); }
    void DibujaEjes(plataforma::ContextoDibujo& dc, bool grande) override
    {
        llamadas.push_back(grande ? "DibujaEjes" : "DibujaEjesPequenos");
        dc.MueveA(0, 0);
    }
    void DibujaSituacionProductos(plataforma::ContextoDibujo& dc, const plataforma::Rectangulo& r) override
    {
        Anota("DibujaSituacionProductos", dc, r);
    }
    void DibujaTramosInforme(plataforma::ContextoDibujo& dc, const plataforma::Rectangulo& r) override
    {
        Anota("DibujaTramosInforme", dc, r);
    }
    void DibujaTramasInforme(plataforma::ContextoDibujo& dc, const plataforma::Rectangulo& r, calculation::Trama*) override
    {
        Anota("DibujaTramasInforme", dc, r);
    }
    void DibujaIsoluxInforme(plataforma::ContextoDibujo& dc, const plataforma::Rectangulo& r, calculation::Trama*) override
    {
        Anota("DibujaIsoluxInforme", dc, r);
    }
    void DibujaRecorridosInforme(plataforma::ContextoDibujo& dc, const plataforma::Rectangulo& r, int n) override
    {
        // Only n == 2 gets a name of its own; other values share the plain one.
        Anota(n == 2 ? "DibujaRecorridosInforme 2" : "DibujaRecorridosInforme", dc, r);
    }
    void DibujaGraficoRecorrido(plataforma::ContextoDibujo& dc, const plataforma::Rectangulo& r, calculation::Trama*, int) override
    {
        Anota("DibujaGraficoRecorrido", dc, r);
    }
    int DibujaPuntosSeguridadInforme(plataforma::ContextoDibujo& dc, const plataforma::Rectangulo& r) override
    {
        Anota("DibujaPuntosSeguridadInforme", dc, r);
        return 1;
    }
};
