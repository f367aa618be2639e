#pragma once

#include "projectdb/ModuloDatos.h"

#include <functional>
#include <string>

namespace planedit {

// What the preselected-products chooser may offer.
enum class RestriccionEleccion { Ninguna, Ubicables, Balizas };

struct PeticionEleccion {
    std::string plano; // empty: the whole project
    RestriccionEleccion restriccion = RestriccionEleccion::Ninguna;
    // The plan's placed products, shown to be looked at: nothing to choose or change.
    bool soloConsulta = false;
};

// The chooser's answer: accepted or not, and the codes and reference picked (a reference
// may be missing even on OK).
struct ProductoEscogido {
    bool aceptado = false;
    projectdb::Texto codigos;
    projectdb::Texto referencia;
};

using ElectorProductos = std::function<ProductoEscogido(const PeticionEleccion&)>;

// The preselected-products window installs itself here; tests put a script. Without one
// the choice is cancelled.
void PonElectorProductos(ElectorProductos elector);
ProductoEscogido EligeProductoPresel(const PeticionEleccion& peticion);

} // namespace planedit
