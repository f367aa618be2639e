#pragma once

#include "plataforma/bd/BaseDatos.h"
#include "projectdb/ModuloDatos.h"

#include <string>

namespace projectdb {

// The key rule of a product row: by code when there is one, otherwise by reference
// among the rows without code. `prefijo` qualifies the columns ("productos.").
struct ClaveProducto
{
    std::string condicion;
    plataforma::Parametros parametros;
};

inline ClaveProducto ClaveDeProducto(const Texto& codigos, const Texto& referencia, const std::string& prefijo = {})
{
    if (codigos)
        return {prefijo + "Codigos = ?", {*codigos}};
    return {prefijo + "Referencia = ? AND " + prefijo + "Codigos IS NULL", {referencia}};
}

inline plataforma::Parametros Junta(plataforma::Parametros a, const plataforma::Parametros& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

} // namespace projectdb
