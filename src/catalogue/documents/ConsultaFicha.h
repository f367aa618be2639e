#pragma once

#include "catalogue/core/Conjunto.h"
#include "catalogue/core/Consultas.h"
#include "plataforma/bd/BaseDatos.h"

#include <optional>
#include <string>
#include <vector>

namespace catalogue {

// The view has columns, and its table and column names are plain names that can reach
// the SQL.
bool VistaValida(const std::vector<ColumnaVista>& columnas, const std::string& vista);
// The finish positions (0 to 7) the sheet shows: those with a finish code.
std::vector<int> PosicionesAcabado(const DatosFicha& datos);

// The row a printed or RTF sheet is made from: the view's columns, the shown finishes
// with their surcharges, descriptions, pictures, the flux and distribution rows that
// match the finishes. True when exactly one row came (the result is left on it).
bool ConsultaFichaImpresa(plataforma::BaseDatos& db, const DatosFicha& datos, const std::vector<ColumnaVista>& columnas,
                          const std::string& vista, plataforma::Resultado& fila);

// The view's columns of one product (its characteristics table, series, article type,
// format and operating mode joined); no row for a view without columns.
plataforma::Resultado ValoresVista(plataforma::BaseDatos& db, const std::vector<ColumnaVista>& columnas,
                                   const std::string& vista, int codProducto);

// The row's Referencia with the non-null identifiers of the shown finishes: "R (X,Z)".
std::string ReferenciaFichaImpresa(const plataforma::Resultado& fila, const CodigosAcabado& acabados);

// The description of a sheet row, line by line: format, function and product
// descriptions each followed by a blank line when the product adds them up, else the
// product's own; the catalogue's description last.
std::vector<std::string> LineasDescripcion(const plataforma::Resultado& fila);

// A field of the sheet row as text; empty when the row has no such field (a view without
// Serie or TipoArticulo).
std::string TextoFichaImpresa(const plataforma::Resultado& fila, const std::string& campo);

// The sheet row's characteristics, "LargoText: value" of each column the sheet shows.
std::vector<std::string> LineasCaracteristicas(const plataforma::Resultado& fila, const std::vector<ColumnaVista>& columnas);
// The sheet row's shown finishes, "type: finish" each.
std::vector<std::string> LineasAcabados(const plataforma::Resultado& fila, const DatosFicha& datos);

// The sheet row's fluxes that are set and not 0, with the text id each is shown after:
// Flujo (119) and FlujoConRed (120); a set's through its accessories' factors.
struct FlujoFicha {
    int texto = 0;
    std::string valor;
};
std::vector<FlujoFicha> FlujosFicha(plataforma::BaseDatos& db, const plataforma::Resultado& fila,
                                    const std::vector<ElementoConjunto>& accesorios);
// The sheet row's polar-curve file (path and name); a set's the one its accessories lead to.
std::string PolarFicha(plataforma::BaseDatos& db, const plataforma::Resultado& fila,
                       const std::vector<ElementoConjunto>& accesorios);

// The first tariff column's price: its value, every shown finish's surcharge and the
// accessories' prices, summed in single precision.
float PrecioFichaImpresa(const plataforma::Resultado& fila, const std::string& campo, const CodigosAcabado& acabados,
                         const std::vector<float>& accesorios);

// An accessory of a set sheet: its price by every finish (none when it is outside the
// catalogue) and, when the product does not add its descriptions, its two descriptions.
struct AccesorioFicha {
    std::optional<float> precio;
    bool describe = false;
    std::string descripcion;
    std::string descripcionCatalogo;
};
AccesorioFicha LeeAccesorioFicha(plataforma::BaseDatos& db, const ElementoConjunto& a);

} // namespace catalogue
