#pragma once

#include "catalogue/core/Interfaz.h"
#include "catalogue/documents/ExportacionPresupuesto.h"

#include <vector>

namespace catalogue {

// The budget export's reads of the product database, one export line at a time.

// Codigo: the product's CodigoVelmoBase without trailing blanks, then with finishes "-" and
// the IdAcabadoVelmo of each in position order; empty when the product or a finish is missing.
void CodigoExportacion(LineaExportacion& linea);
// RutaEsquema and RutaFoto: the product's own picture, else its format's, in the program
// folder (found ignoring case); empty without one.
void RutasFotoEsquema(LineaExportacion& linea);
// CodTipoMaterial and TipoArticuloSingular (0 and empty without a row).
void TipoArticuloSingular(LineaExportacion& linea);
// EnCatalogo and PrecioUnitario by the budget's price rule.
void PrecioLineaPresupuesto(LineaExportacion& linea);
// Descripcion, for a line in the catalogue whose description query gives exactly one row:
// the offer text or the article type, the description of types 169, 90 and 109, the marked
// characteristics, the emergency flux, the finishes and the photometric distribution.
void DescripcionExportacion(LineaExportacion& linea);

// One export line per budget line, in list order.
std::vector<LineaExportacion> PreparaLineasExportacion(const ListaPresupuesto& lineas);
// The line of one element of a light point: quantity 1, priced, with code, pictures, type
// and description.
LineaExportacion ElementoExportacion(const ElementoConjunto& elemento);

} // namespace catalogue
