#pragma once

#include "catalogue/core/Conjunto.h"

#include <string>

// A budget line whose reference is its own key.
inline catalogue::LineaPresupuesto Linea(const std::string& clave, int cantidad, float precio, bool enCatalogo = true)
{
    catalogue::LineaPresupuesto l;
    l.Referencia = clave;
    l.Clave = clave;
    l.Cantidad = cantidad;
    l.PrecioUnitario = precio;
    l.EnCatalogo = enCatalogo;
    return l;
}
