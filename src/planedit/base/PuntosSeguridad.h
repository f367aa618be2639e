#pragma once

#include "common/Lista.h"
#include "common/Plano.h"
#include "plataforma/dibujo/Gdi.h"

#include <array>
#include <memory>

namespace planedit {

struct ColoresLux;

using SeleccionPuntos = common::ListaAjena<common::PuntoSeguridad>;

// The program-wide selection of safety items of the current plan, apart from the element
// selection. Coordinates that these operations write are rounded to 0.01 m.
SeleccionPuntos* ListaPtosSeleccionados();
std::unique_ptr<common::PuntoSeguridad> NuevoPtoSeguridad(char tipo, double x, double y);
int BorraPtosSeleccionados();
common::PuntoSeguridad* PtoSeguridadEnPixel(int px, int py);
double DistanciaPtoSeguridad(const double p[2], const common::PuntoSeguridad* s);
common::PuntoSeguridad* PtoSeguridadSeleccionado();
int SeleccionaPtoSeguridad(common::PuntoSeguridad* p);
int CambiaSeleccionPtoSeguridad(common::PuntoSeguridad* p);
int DeseleccionaPtosSeguridad();
int NumPtosSeleccionados();
int EstaSeleccionadoPto(const common::PuntoSeguridad* p, const SeleccionPuntos* seleccion);
void MuevePtoSeleccionado(double dx, double dy);
std::unique_ptr<common::PuntoSeguridad> CopiaPtoSeleccionado(double dx, double dy);
void DesplazaPtosSeguridad(double dx, double dy);
void EscalaPtosSeguridad(double f);
int PtoEnRectangulo(const double r[4], const common::PuntoSeguridad* p);
int AgregaPtosRectangulo(const double r[4]);
int SeleccionaPtosRectangulo(const double r[4]);
int DeseleccionaPto(common::PuntoSeguridad* p);
bool HayPtoSeguridadTipo(char tipo);
// An item of a kind that is calculated (safety point, extinguisher, electrical panel).
bool HayPtoSeguridadCalculable();
double LuxMinPtosSeguridad();
bool PtosSeguridadCumplen();
void LimitesPtosSeguridad(double out[4]);

// Whether the item meets its own objective, else the plan's, else passes.
bool PtoSeguridadCumple(const common::PuntoSeguridad& p, const common::Plano* plano);
plataforma::Color ColorValorLux(const common::PuntoSeguridad& p, const ColoresLux& colores);

// The closed 5-point mark square of size s around the item's pixel position.
std::array<plataforma::Punto, 5> MarcaPtoSeguridad(const common::Plano* plano, int s, const common::PuntoSeguridad& p);

} // namespace planedit
