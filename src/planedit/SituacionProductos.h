#pragma once

#include "plataforma/dibujo/ContextoDibujo.h"

#include <string>

namespace common {
struct Plano;
struct ProductoColocado;
} // namespace common
namespace projectdb {
struct Producto;
}

namespace planedit {

class TFormVenEdicion;

// The products-situation picture of the reports, on any context (printer, metafile,
// image): the plan's surfaces and elements, the placed products with black-and-white
// numbered symbols, then the beacon strips numbered after them. Products are numbered in
// the order of the report's tables; a row whose item is not on the plan keeps its number.
// `ventana` is the product window whose plan drawing is used.
void DibujaSituacionProductos(TFormVenEdicion& ventana, plataforma::ContextoDibujo& dc,
                              const plataforma::Rectangulo& rect);
void DibujaTramosInforme(TFormVenEdicion& ventana, plataforma::ContextoDibujo& dc, common::Plano* plano,
                         const plataforma::Rectangulo& rect);
// The numbered symbols of the current plan's placed products; returns the last number.
int DibujaProductosNumerados(plataforma::ContextoDibujo& dc);
void DibujaSimboloNumerado(plataforma::ContextoDibujo& dc, const common::ProductoColocado& p, int numero,
                           const projectdb::Producto* producto);

} // namespace planedit
