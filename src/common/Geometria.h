#pragma once

#include "common/Lista.h"
#include "common/Plano.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace common {

// Rounding: halves go upward (2.5 -> 3, -2.5 -> -2).
double Redondea(double x);
double TruncaAMultiplo(double x, double paso);
double RedondeaArribaAMultiplo(double x, double paso);
// An exact half rounds down.
double RedondeaAMultiplo(double x, double paso);

// The plan's view mapping between metres and device pixels; the window corner
// (xMin, yMax) maps to (origenX, origenY).
int32_t MundoAPixelX(const Plano* p, double x);
int32_t MundoAPixelY(const Plano* p, double y);
double PixelAMundoX(const Plano* p, int32_t px);
double PixelAMundoY(const Plano* p, int32_t py);

// Fits the plan's world window into a pixel rectangle keeping the aspect
// ratio; callers then rebuild the pixel arrays.
void AjustaVentanaPlano(Plano* p, int32_t izquierda, int32_t arriba, int32_t derecha, int32_t abajo);
void ActualizaPixelesElemento(const Plano* p, ElementoPlano* e);
void ActualizaPixelesPlano(Plano* p);

// While one lives, nothing edits the plan's points (a report draws it in several views):
// rebuilding the plan's pixel arrays leaves alone an element rebuilt for the same view.
class PuntosFijos {
public:
    PuntosFijos();
    ~PuntosFijos();
    PuntosFijos(const PuntosFijos&) = delete;
    PuntosFijos& operator=(const PuntosFijos&) = delete;
};

// Extent {xMin, yMax, xMax, yMin} of the plan's points (the window when it
// has none); LimitesPlano leaves out background lines of hidden layers.
void CalculaLimitesPlano(const Plano* p, double limites[4], bool saltaOcultas);
void LimitesPlano(const Plano* p, double limites[4]);
// What the calculation sizes its grids and raster on: the plan's own elements,
// never the DXF template, so that results do not depend on a template being loaded.
void LimitesCalculoPlano(const Plano* p, double limites[4]);
// The same extent, handing each element it counts to `visita` on the way (one walk of the plan).
void LimitesCalculoPlano(const Plano* p, double limites[4], const std::function<void(const ElementoPlano&)>& visita);
int NumElementosCalculo(const Plano* p);
// No element and no template line.
bool PlanoVacio(const Plano* p);
void EscalaElementosPlano(Plano* p, double factor);
void DesplazaElementosPlano(Plano* p, double dx, double dy);

std::unique_ptr<ElementoPlano> CreaElementoRectangulo(const Plano* p, char tipo, double x1, double y1, double x2,
                                                      double y2);
std::unique_ptr<ElementoPlano> CreaElementoCirculo(const Plano* p, char tipo, double cx, double cy, double px,
                                                   double py, int32_t pcx, int32_t pcy, int32_t ppx, int32_t ppy);
// Counter-clockwise from a1 to a2, degrees.
std::unique_ptr<ElementoPlano> CreaElementoArco(const Plano* p, char tipo, double cx, double cy, double r,
                                                double a1, double a2);
// Their points alone (none when the radius is below 0.001).
std::vector<PuntoElemento> PuntosCirculo(const Plano* p, double cx, double cy, double px, double py, int32_t pcx,
                                         int32_t pcy, int32_t ppx, int32_t ppy);
std::vector<PuntoElemento> PuntosArco(double cx, double cy, double r, double a1, double a2);
// The same into `puntos` (emptied first), for readers that make many curves with one buffer.
void PuntosCirculo(std::vector<PuntoElemento>& puntos, const Plano* p, double cx, double cy, double px, double py,
                   int32_t pcx, int32_t pcy, int32_t ppx, int32_t ppy);
void PuntosArco(std::vector<PuntoElemento>& puntos, double cx, double cy, double r, double a1, double a2);
void LiberaElemento(ElementoPlano* e);

// The element the user is drawing (one program-wide slot).
int IniciaElementoEnConstruccion(char tipo, double x, double y, int32_t px, int32_t py);
int AgregaPuntoEnConstruccion(double x, double y, int32_t px, int32_t py);
std::unique_ptr<ElementoPlano> TerminaElementoEnConstruccion();
std::unique_ptr<ElementoPlano>& ElementoEnConstruccion();

double DistanciaPuntoElemento(const double p[2], const ElementoPlano* e);
double LongitudElemento(const ElementoPlano* e);
int PuntoADistancia(const ElementoPlano* e, double d, double out[2]);
// The nearest element of no layer or a visible one within 5 % of the window width.
// The template lines `toma` accepts leave the template and become elements of kind 6 at the
// end of the plan's list, with their layer and pixels; in the template's order.
std::vector<ElementoPlano*> ElementosDePlantilla(Plano* p, const std::function<bool(const LineaPlantilla&)>& toma);
ElementoPlano* ElementoEnPunto(const Plano* p, const double punto[2]);

// The single selected element comes from the plan editor, which installs
// how to find it; without it nothing is selected.
void PonBuscadorElementoSeleccionado(std::function<ElementoPlano*()> buscador);
std::unique_ptr<ElementoPlano> CopiaElemento(const ElementoPlano& e, double dx, double dy, int32_t dpx, int32_t dpy);
void MueveElemento(ElementoPlano& e, double dx, double dy, int32_t dpx, int32_t dpy);
std::unique_ptr<ElementoPlano> CopiaElementoSeleccionado(double dx, double dy, int32_t dpx, int32_t dpy);
void MueveElementoSeleccionado(double dx, double dy, int32_t dpx, int32_t dpy);

int NumElementosTipo(const Lista<ElementoPlano>* elementos, int tipo);
ElementoPlano* ElementoTipo(Lista<ElementoPlano>* elementos, int tipo, int n);
int IndiceElementoTipo(const Lista<ElementoPlano>* elementos, const ElementoPlano* e);

} // namespace common
