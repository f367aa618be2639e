#pragma once

#include "catalogue/core/Conjunto.h"
#include "common/FormatoNumero.h"

#include "plataforma/bd/Resultado.h"

#include <cstdint>
#include <string>
#include <vector>

namespace plataforma {
class BaseDatos;
}

namespace catalogue {

// The flux factor of each accessory that has exactly one matching row of
// AccesoriosAlteraFlujo (a finish column matches its finish or is null), in set order.
std::vector<double> FactoresFlujo(plataforma::BaseDatos& db, const std::vector<ElementoConjunto>& accesorios);

// The distribution each accessory leads to from the one before it, through its single
// matching row of AccesoriosAlteraDistribucion; the code given when none changes it.
int64_t DistribucionConAccesorios(plataforma::BaseDatos& db, int64_t codFotometria,
                                  const std::vector<ElementoConjunto>& accesorios);

// The accessories that apply to an article, each once, by reference: Referencia,
// CodProducto and CodTipoMaterial.
plataforma::Resultado AccesoriosAplicables(plataforma::BaseDatos& db, int codArticulo);

// A set's emergency flux: the article's flux times the factor of each accessory that has
// exactly one matching row of AccesoriosAlteraFlujo (a finish column matches its finish or
// is null), in single precision, formatted "#,###". "0" for a flux not above 0.
std::string FlujoConAccesorios(plataforma::BaseDatos& db, float flujo,
                               const std::vector<ElementoConjunto>& accesorios,
                               const common::SeparadoresNumero& separadores);

// A set's polar-curve file (path and name, relative to the program folder): the
// distribution each accessory leads to from the one before it, through its single
// matching row of AccesoriosAlteraDistribucion. "0" for a code not above 0, or when the
// final distribution has no single row with a polar file.
std::string PolarConAccesorios(plataforma::BaseDatos& db, int codFotometria,
                               const std::vector<ElementoConjunto>& accesorios);

} // namespace catalogue
