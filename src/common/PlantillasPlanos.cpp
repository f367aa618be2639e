#include "common/PlantillasPlanos.h"

#include "common/Geometria.h"
#include "plataforma/base/Texto1252.h"

#include <map>
#include <string>

namespace common {

namespace {

struct PlantillaApartada {
    PlantillaDXF plantilla;
    Lista<ElementoPlano> lineas; // template lines the user picked, elements of their own
    Lista<CapaDXF> capas;
};

// By plan id (ids are compared ignoring case, as everywhere else).
std::map<std::string, PlantillaApartada>& Apartadas()
{
    static std::map<std::string, PlantillaApartada> a;
    return a;
}

std::string Clave(std::string_view id) { return plataforma::MayusculasUtf8(id); }

} // namespace

void ApartaPlantilla(Plano* plano)
{
    if (!plano || plano->id.empty()
        || (plano->capas.Vacia() && plano->plantilla.SinLineas()
            && NumElementosTipo(&plano->elementos, ElementoFondoDXF) == 0))
        return;
    PlantillaApartada p;
    Lista<ElementoPlano> propios(plano->elementos.ComparadorLista());
    while (auto e = plano->elementos.QuitaPrimeroLista()) {
        if (e->tipo == ElementoFondoDXF)
            p.lineas.InsertaFinalLista(std::move(e));
        else
            propios.InsertaFinalLista(std::move(e));
    }
    plano->elementos = std::move(propios);
    p.plantilla = std::move(plano->plantilla);
    plano->plantilla = PlantillaDXF{};
    p.capas = std::move(plano->capas);
    plano->capas = CreaListaCapas();
    Apartadas()[Clave(plano->id)] = std::move(p);
}

void DevuelvePlantilla(Plano* plano)
{
    if (!plano)
        return;
    const auto it = Apartadas().find(Clave(plano->id));
    if (it == Apartadas().end())
        return;
    PlantillaApartada p = std::move(it->second);
    Apartadas().erase(it);
    // The lines point at the layers they were set aside with: those records move as they are.
    plano->capas = std::move(p.capas);
    plano->plantilla = std::move(p.plantilla);
    while (auto e = p.lineas.QuitaPrimeroLista())
        plano->elementos.InsertaFinalLista(std::move(e));
}

void OlvidaPlantilla(std::string_view idPlano) { Apartadas().erase(Clave(idPlano)); }

void OlvidaPlantillas() { Apartadas().clear(); }

} // namespace common
