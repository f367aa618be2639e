/*
 * Holds the open project, its current plan and the temporary-copy writer in one static record, and
 * gives the rest of the program access to them. The insert functions hand ownership of the new
 * node to the matching list and pass back its result. They do not mark the plan modified; that is
 * a separate call to MarcaPlanoModificado.
 */
#include "common/ProyectoActual.h"

#include "common/PlantillasPlanos.h"

namespace common {

namespace {

struct Actual {
    Proyecto proyecto;
    Plano plano;
    std::function<int()> grabaPlanoTemporal;
};

Actual& Global()
{
    static Actual a;
    return a;
}

} // namespace

Proyecto* ObtenProyectoActual() { return &Global().proyecto; }

Plano* ObtenPlanoActual() { return &Global().plano; }

Objetivos* ObtenObjetivosPlano()
{
    auto& o = Global().plano.objetivos;
    return o ? &*o : nullptr;
}

EstadisticaTrama* ObtenEstadisticaPlano() { return &Global().plano.estadistica; }

void PonEstadisticaPlano(const EstadisticaTrama& e) { Global().plano.estadistica = e; }

int NumElementosPlanoActual()
{
    // Template lines live outside the element list but count as elements: 10 elements and 500
    // template lines give 510.
    return Global().plano.elementos.NumElementosLista() + static_cast<int>(Global().plano.plantilla.lineas.size());
}

int InsertaElementoPlano(std::unique_ptr<ElementoPlano> e)
{
    return Global().plano.elementos.InsertaTrasActualLista(std::move(e));
}

int InsertaProductoPlano(std::unique_ptr<ProductoColocado> p)
{
    return Global().plano.productos.InsertaTrasActualLista(std::move(p));
}

int InsertaPuntoSeguridadPlano(std::unique_ptr<PuntoSeguridad> p)
{
    return Global().plano.puntosSeguridad.InsertaTrasActualLista(std::move(p));
}

int InsertaProductoNoUbicado(std::unique_ptr<ProductoColocado> p)
{
    return Global().proyecto.noUbicados.InsertaTrasActualLista(std::move(p));
}

void MarcaPlanoModificado()
{
    Global().plano.modificado = 1;
    // With no writer installed only the flag is set, as calling an empty std::function would
    // throw. The flag is set first, so the writer already sees a modified plan.
    if (Global().grabaPlanoTemporal)
        Global().grabaPlanoTemporal();
}

void InstalaGrabaPlanoTemporal(std::function<int()> graba) { Global().grabaPlanoTemporal = std::move(graba); }

void ReiniciaProyectoActual()
{
    // Only the project is replaced; the current plan and the installed writer stay as they are.
    LiberaProyecto(&Global().proyecto);
    NuevoProyecto(&Global().proyecto);
}

void ReiniciaPlanoActual()
{
    // Must run before NuevoPlano, while the plan still has its id and its template: the template
    // is stored under that id for DevuelvePlantilla to find.
    ApartaPlantilla(&Global().plano);
    NuevoPlano(&Global().proyecto, &Global().plano);
}

} // namespace common
