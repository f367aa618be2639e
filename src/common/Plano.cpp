/*
 * Creates, empties, copies and edits plans and what they own: products, safety points, calculation
 * settings and layers. Elements and template lines hold bare pointers into their plan's layer
 * list, so a copy has to relink them, and removing a layer first deletes or detaches the lines on
 * it. Setting an id checks it against the list when one is given; a clash blanks the id and
 * returns -1. Functions that take a plan pointer do nothing on null.
 */
#include "common/Plano.h"

#include "common/Geometria.h"
#include "common/Identificadores.h"
#include "common/Proyecto.h"

#include <unordered_map>
#include <vector>

namespace common {

namespace {

// After a copy the elements and template lines still point at the original's layers:
// move each link to the layer at the same position of the copy's list.
void ReenlazaCapas(const Plano& original, Plano& copia)
{
    std::unordered_map<const CapaDXF*, CapaDXF*> enlace;
    auto c = copia.capas.begin();
    // Both lists are walked in step with no end check on the copy's side, so this must run
    // straight after the copy, while they have the same length and order.
    for (const CapaDXF& capa : original.capas)
        enlace.emplace(&capa, &*c++);
    auto nueva = [&](const CapaDXF* capa) -> CapaDXF* {
        const auto it = enlace.find(capa);
        // A link to a layer outside the original's list becomes null, so the copy never points
        // into another plan.
        return it == enlace.end() ? nullptr : it->second;
    };
    for (ElementoPlano& e : copia.elementos)
        if (e.capa)
            e.capa = nueva(e.capa);
    for (LineaPlantilla& l : copia.plantilla.lineas)
        if (l.capa)
            l.capa = nueva(l.capa);
}

} // namespace

Plano::Plano() : EntradaPlano(kTamanoPlano)
{
    productos = CreaListaProductos();
    // This gives the list its comparison by name, which a default-made layer list would not have.
    capas = CreaListaCapas();
    puntosSeguridad = CreaListaPuntosSeguridad();
}

Plano::Plano(const Plano& otro) : EntradaPlano(otro), CamposPlano(otro)
{
    // The bases have already copied the lists, but until this call the copied links lead to the
    // layers of `otro`.
    ReenlazaCapas(otro, *this);
}

Plano& Plano::operator=(const Plano& otro)
{
    if (this != &otro) {
        // The copy is complete and relinked before this plan changes, so a copy that throws leaves
        // it as it was.
        Plano copia(otro);
        *this = std::move(copia);
    }
    return *this;
}

int NuevoPlano(const Proyecto* proyecto, Plano* plano)
{
    if (!plano)
        return 0;
    // Emptying comes first because it also clears the id; the new one is given at the end.
    LiberaPlano(plano);
    plano->tamano = kTamanoPlano;
    plano->nombre = NombrePlanoPorDefecto();
    plano->descripcion.clear();
    plano->fichero.clear();
    plano->numProductos = 0;
    plano->numRecorridos = 0;
    // Without a project, or with one that has no objectives, the built-in values are used, not the
    // program-wide defaults.
    plano->objetivos = proyecto && proyecto->objetivos ? *proyecto->objetivos : ObjetivosIniciales();
    plano->estadistica = EstadisticaTrama{};
    plano->escala = 0.02;
    plano->origenX = 0;
    plano->origenY = 0;
    plano->alturaTecho = 2.5;
    plano->alturaPedestal = 0.5;
    plano->numAreas = plano->numPedestales = plano->numObstaculos = 0;
    plano->modificado = 0;
    plano->registrado = 0;
    // The window spans 20 m each way, from -1 to 19; at 0.02 m per pixel that is 1000 pixels.
    plano->xMin = -1.0;
    plano->yMax = 19.0;
    plano->xMax = 19.0;
    plano->yMin = -1.0;
    plano->confCalculo = CreaConfCalculo();
    plano->alturaPuntosSeguridad = 1.2;
    // With no list given, the id is not compared with those of other plans.
    NuevoIdPlano(nullptr, plano);
    return 0;
}

void LiberaPlano(Plano* plano)
{
    if (!plano)
        return;
    // Only the contents go: scale, window, counters and flags keep their values until NuevoPlano
    // sets them.
    plano->nombre.clear();
    plano->descripcion.clear();
    plano->fichero.clear();
    plano->objetivos.reset();
    plano->estadistica = EstadisticaTrama{};
    plano->elementos.VaciaLista();
    plano->productos.VaciaLista();
    plano->capas.VaciaLista();
    plano->plantilla.Libera();
    plano->puntosSeguridad.VaciaLista();
    plano->confCalculo.reset();
    plano->id.clear();
}

Lista<EntradaPlano> CreaListaPlanos()
{
    return Lista<EntradaPlano>(ComparaNombreEntradaPlano);
}

int ComparaNombreEntradaPlano(std::string_view nombre, const EntradaPlano& entrada)
{
    return nombre.compare(entrada.nombre);
}

int NuevoIdPlano(Lista<EntradaPlano>* planos, Plano* plano)
{
    if (!plano)
        return -1;
    std::string id = NuevoIdentificador();
    // With a list, a clash can leave the plan without an id and return -1.
    if (planos)
        return PonIdPlano(planos, plano, id);
    plano->id = id;
    return 0;
}

int PonIdPlano(Lista<EntradaPlano>* planos, Plano* plano, std::string_view idDado)
{
    if (!plano)
        return -1;
    // Callers may pass the plan's own id or a list entry's: keep a copy before either changes.
    const std::string id(idDado);
    plano->id = IdDeCampo(id);
    if (!planos)
        return 0;
    int resultado = 0;
    EntradaPlano* propio = nullptr;
    for (EntradaPlano& e : *planos) {
        // An entry with the same file is this plan itself or its summary, so an equal id there is
        // no clash. Under another file it is, and both lose their id. The loop goes on and
        // compares with the copy, so further entries with that id are blanked too.
        bool mismoFichero = e.fichero == plano->fichero;
        if (MismoId(e.id, id) && !mismoFichero) {
            plano->id.clear();
            e.id.clear();
            resultado = -1;
        } else if (mismoFichero && EsResumenPlano(&e)) {
            propio = &e;
        }
    }
    // The summary follows the loaded plan, also when a clash has just emptied its id.
    if (propio)
        propio->id = plano->id;
    return resultado;
}

std::unique_ptr<ProductoColocado> CreaProductoColocado()
{
    auto p = std::make_unique<ProductoColocado>();
    p->id = NuevoIdentificador();
    return p;
}

int NuevoIdProductoColocado(ProductoColocado* p)
{
    if (p)
        p->id = NuevoIdentificador();
    return 0;
}

int PonIdProductoColocado(Lista<ProductoColocado>* items, ProductoColocado* p, std::string_view id)
{
    if (!p)
        return -1;
    p->id = IdDeCampo(id);
    if (!items)
        return 0;
    for (const ProductoColocado& otro : *items) {
        // The product may already be in the list, so it is skipped by address. On a clash only `p`
        // loses its id; the other keeps its own.
        if (&otro != p && MismoId(otro.id, p->id)) {
            p->id.clear();
            return -1;
        }
    }
    return 0;
}

Lista<ProductoColocado> CreaListaProductos() { return {}; }

std::unique_ptr<PuntoSeguridad> CreaPuntoSeguridad(char tipo, double x, double y, double h)
{
    auto p = std::make_unique<PuntoSeguridad>();
    p->tipo = tipo;
    p->x = x;
    p->y = y;
    p->h = h;
    return p;
}

std::unique_ptr<PuntoSeguridad> CopiaPuntoSeguridad(const PuntoSeguridad* p)
{
    if (!p)
        return nullptr;
    auto copia = std::make_unique<PuntoSeguridad>(*p);
    copia->lux = -1.0;
    copia->texto.reset();
    return copia;
}

Lista<PuntoSeguridad> CreaListaPuntosSeguridad() { return {}; }

ConfCalculo CreaConfCalculo() { return ConfCalculo{}; }

namespace {
ConfCalculo* Conf(Plano* plano)
{
    if (!plano)
        return nullptr;
    // Settings are made on first use, even by the functions that only read, which is why those
    // take a plan they can change.
    if (!plano->confCalculo)
        plano->confCalculo = CreaConfCalculo();
    return &*plano->confCalculo;
}
} // namespace

double ObtenPasoCalculo(Plano* plano)
{
    ConfCalculo* c = Conf(plano);
    return c ? c->paso : 1.0 / 3.0;
}

double PonPasoCalculo(Plano* plano, double paso)
{
    ConfCalculo* c = Conf(plano);
    if (!c)
        return 1.0 / 3.0;
    c->paso = paso;
    return paso;
}

const std::string* ObtenValoresIsolux(Plano* plano)
{
    ConfCalculo* c = Conf(plano);
    // Null stands for the default levels. Otherwise the pointer leads into the plan's own settings
    // and is good only until the text is replaced or the settings are dropped.
    return c && c->valoresIsolux ? &*c->valoresIsolux : nullptr;
}

const std::string* PonValoresIsolux(Plano* plano, const char* texto)
{
    ConfCalculo* c = Conf(plano);
    if (!c)
        return nullptr;
    if (texto)
        c->valoresIsolux = std::string(texto);
    else
        c->valoresIsolux.reset();
    // Returns the stored copy, not the caller's text.
    return ObtenValoresIsolux(plano);
}

Lista<CapaDXF> CreaListaCapas()
{
    return Lista<CapaDXF>(ComparaNombreCapa);
}

int ComparaNombreCapa(std::string_view nombre, const CapaDXF& capa)
{
    return nombre.compare(capa.nombre);
}

int InsertaCapa(Lista<CapaDXF>* capas, std::unique_ptr<CapaDXF> capa)
{
    return InsertaFinalLista(capas, std::move(capa));
}

CapaDXF* BuscaCapa(Lista<CapaDXF>* capas, std::string_view nombre)
{
    return BuscaEnLista(capas, nombre);
}

namespace {
template <class Accion>
void ConCapa(Plano* plano, std::string_view nombre, Accion accion)
{
    if (!plano)
        return;
    CapaDXF* capa = BuscaCapa(&plano->capas, nombre);
    if (!capa)
        return;
    // The action must run before the layer goes: EnCapa reads the layer's name through each line's
    // pointer, which would dangle afterwards. If no layer has the name, the action does not run at
    // all.
    accion();
    plano->capas.QuitaDeLista(capa);
}

// An element or a template line.
template <class Linea>
bool EnCapa(const Linea& e, std::string_view nombre)
{
    return e.capa && e.capa->nombre == nombre;
}
} // namespace

int BorraCapaYElementos(Plano* plano, std::string_view nombre)
{
    ConCapa(plano, nombre, [&] {
        plano->plantilla.Quita([&](const LineaPlantilla& l) { return EnCapa(l, nombre); });
        // One walk along the list: a search from the first for each element made deleting a
        // layer of a whole building's lines take minutes.
        Lista<ElementoPlano>& l = plano->elementos;
        for (ElementoPlano* e = l.PrimeroLista(); e;) {
            if (!EnCapa(*e, nombre)) {
                e = l.SiguienteLista();
                continue;
            }
            // Positions count from 1, so the index equals the count on the last element. With 5
            // elements, removing the 2nd leaves the old 3rd as current and the walk goes on from
            // it; removing the 5th leaves no successor, so the walk ends instead of testing an
            // earlier element again.
            const bool ultimo = l.IndiceActualLista() == l.NumElementosLista();
            l.QuitaActualLista();
            e = ultimo ? nullptr : l.ActualLista();
        }
    });
    return 0;
}

void BorraCapaConservandoElementos(Plano* plano, std::string_view nombre)
{
    ConCapa(plano, nombre, [&] {
        // Elements are detached as well as retyped, because ConCapa removes the layer right after
        // this.
        for (ElementoPlano& e : plano->elementos) {
            if (EnCapa(e, nombre)) {
                e.tipo = ElementoMuro;
                e.capa = nullptr;
            }
        }
        // The template's lines of the layer become walls of their own, drawn where they lay,
        // going in after the current element as the import puts its lines.
        for (auto& e : plano->plantilla.Extrae([&](const LineaPlantilla& l) { return EnCapa(l, nombre); })) {
            e->tipo = ElementoMuro;
            e->capa = nullptr;
            // Done while `e` still owns the element; the insertion below gives it to the list.
            ActualizaPixelesElemento(plano, e.get());
            plano->elementos.InsertaTrasActualLista(std::move(e));
        }
    });
}

} // namespace common
