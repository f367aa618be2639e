#pragma once

#include "common/CapaDXF.h"
#include "common/PuntosPlano.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace common {

struct ElementoPlano;

// One line of a DXF template: a run of the template's points.
struct LineaPlantilla {
    uint32_t primero = 0;
    uint32_t numPuntos = 0;
    CapaDXF* capa = nullptr; // a layer of the plan's layer list, not owned; null: none
    uint8_t cerrada = 0;
};

// The background lines a DXF import gives a plan (kind 6), held apart from its elements:
// a line needs its points and its layer, and the drawing of a whole building brings
// hundreds of thousands of them. A line the user picks becomes an element of its own.
struct PlantillaDXF {
    std::vector<PuntoElemento> puntos;
    std::vector<LineaPlantilla> lineas;

    bool SinLineas() const { return lineas.empty(); }
    const PuntoElemento* Puntos(const LineaPlantilla& l) const { return puntos.data() + l.primero; }
    void Anade(const PuntoElemento* p, size_t n, bool cerrada, CapaDXF* capa);
    // The lines `quita` accepts leave the template; `alQuitar`, when given, sees each first.
    void Quita(const std::function<bool(const LineaPlantilla&)>& quita,
               const std::function<void(const LineaPlantilla&)>& alQuitar = {});
    // The lines `toma` accepts leave the template, in order, as elements of kind 6 with
    // their layer (pixel positions not made).
    std::vector<std::unique_ptr<ElementoPlano>> Extrae(const std::function<bool(const LineaPlantilla&)>& toma);
    void Libera();
};

} // namespace common
