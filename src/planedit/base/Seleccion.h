#pragma once

#include "common/Lista.h"
#include "common/Plano.h"
#include "plataforma/dibujo/Gdi.h"

#include <functional>

namespace planedit {

using SeleccionElementos = common::ListaAjena<common::ElementoPlano>;

// The program-wide selection of plan elements: pointers into the current plan's list,
// owning nothing. Rectangles are {x1, y1, x2, y2} with x1 <= x2, y1 >= y2 (metres, y up).
SeleccionElementos* ListaSeleccion();
int NumSeleccionados();
int ElementoEnRectangulo(const double r[4], const common::ElementoPlano* e);
int EstaSeleccionado(const common::ElementoPlano* e, const SeleccionElementos* seleccion);
int SeleccionaEnRectangulo(const common::Plano* plano, const double r[4]);
int DeseleccionaTodo();
int AgregaSeleccionRectangulo(const common::Plano* plano, const double r[4]);
// 1 when at least one element left the plan.
int BorraSeleccionados(common::Plano* plano);
common::ElementoPlano* ElementoSeleccionado();
int SeleccionaElemento(common::ElementoPlano* e);
int DeseleccionaElemento(common::ElementoPlano* e);
int CambiaSeleccionElemento(common::ElementoPlano* e);

common::ElementoPlano* ObtenElementoEnConstruccion();
// 1 when the point was removed; an element left with fewer than 2 points leaves the plan
// and the selection.
int QuitaPuntoElemento(common::Plano* plano, common::ElementoPlano* e, const common::PuntoElemento* punto);
// Points left (the new last one through the outs), 0 when the element was dropped, -1
// without an element under construction.
int QuitaUltimoPunto(double out[2], plataforma::Punto* pixel);
// Lowest x and lowest y over the points of the calculation areas; nothing without one.
void EsquinaMinimaPlano(const common::Plano* plano, double out[2]);

// Placed products of the current plan.
void EscalaColocados(double f);
void DesplazaColocados(double dx, double dy);
void LimitesColocados(double out[4]);
common::ProductoColocado* BuscaColocadoPorId(std::string_view id, common::Lista<common::ProductoColocado>* lista);

// Forgets everything that points into the current plan (both selections, the element under
// construction, and what other windows registered); run whenever another plan becomes current.
void OlvidaPlanoActual();
// Windows with selections of their own add how to forget them.
void AnadeOlvidoPlano(std::function<void()> olvido);

} // namespace planedit
