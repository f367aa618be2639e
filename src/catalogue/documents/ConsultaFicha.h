#pragma once

#include "catalogue/core/Conjunto.h"
#include "catalogue/core/Consultas.h"
#include "plataforma/bd/BaseDatos.h"

#include <string>
#include <vector>

namespace catalogue {

// The row a printed or RTF sheet is made from: the view's columns, the shown finishes
// with their surcharges, descriptions, pictures, the flux and distribution rows that
// match the finishes. True when exactly one row came (the result is left on it).
bool ConsultaFichaImpresa(plataforma::BaseDatos& db, const DatosFicha& datos, const std::vector<ColumnaVista>& columnas,
                          const std::string& vista, plataforma::Resultado& fila);

// The row's Referencia with the non-null identifiers of the shown finishes: "R (X,Z)".
std::string ReferenciaFichaImpresa(const plataforma::Resultado& fila, const CodigosAcabado& acabados);

} // namespace catalogue
