/*
 * Keeps template lines as runs in one shared point array, each line holding only a start index, a
 * count, a layer and a closed flag. Anade appends to both arrays, and Quita packs both in one
 * pass, so runs stay in line order without gaps. Extrae copies points out through Quita's
 * callback.
 */
#include "common/PlantillaDXF.h"

#include "common/Plano.h"

#include <algorithm>
#include <limits>

namespace common {

void PlantillaDXF::Anade(const PuntoElemento* p, size_t n, bool cerrada, CapaDXF* capa)
{
    if (!p || n == 0 || puntos.size() + n > std::numeric_limits<uint32_t>::max())
        return;
    lineas.push_back({static_cast<uint32_t>(puntos.size()), static_cast<uint32_t>(n), capa,
                      static_cast<uint8_t>(cerrada ? 1 : 0)});
    puntos.insert(puntos.end(), p, p + n);
}

void PlantillaDXF::Quita(const std::function<bool(const LineaPlantilla&)>& quita,
                         const std::function<void(const LineaPlantilla&)>& alQuitar)
{
    size_t quedan = 0;
    uint32_t punto = 0;
    for (size_t i = 0; i < lineas.size(); ++i) {
        LineaPlantilla l = lineas[i];
        if (quita(lineas[i])) {
            // Later runs have not moved down yet, so the callback can still read this line's
            // points at l.primero, as Extrae does.
            if (alQuitar)
                alQuitar(l);
            continue;
        }
        // Runs move only towards the front, so a forward copy is enough. With runs of 3, 2 and 4
        // points and the second removed, the third moves from index 5 to 3 and 7 points stay.
        if (punto != l.primero)
            std::copy(puntos.begin() + l.primero, puntos.begin() + l.primero + l.numPuntos, puntos.begin() + punto);
        l.primero = punto;
        punto += l.numPuntos;
        lineas[quedan++] = l;
    }
    lineas.resize(quedan);
    puntos.resize(punto);
}

std::vector<std::unique_ptr<ElementoPlano>> PlantillaDXF::Extrae(
    const std::function<bool(const LineaPlantilla&)>& toma)
{
    std::vector<std::unique_ptr<ElementoPlano>> fuera;
    Quita(toma, [&](const LineaPlantilla& l) {
        auto e = std::make_unique<ElementoPlano>();
        e->tipo = ElementoFondoDXF;
        e->cerrado = l.cerrada;
        e->capa = l.capa;
        e->numPuntos = static_cast<int16_t>(l.numPuntos);
        for (uint32_t k = 0; k < l.numPuntos; ++k)
            e->puntos.InsertaFinalLista(std::make_unique<PuntoElemento>(puntos[l.primero + k]));
        fuera.push_back(std::move(e));
    });
    return fuera;
}

void PlantillaDXF::Libera()
{
    puntos = {};
    lineas = {};
}

} // namespace common
