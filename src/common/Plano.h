#pragma once

#include "common/CapaDXF.h"
#include "common/EstadisticaTrama.h"
#include "common/Lista.h"
#include "common/Objetivos.h"
#include "common/PlantillaDXF.h"
#include "common/PuntosPlano.h"
#include "common/VersionFichero.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace common {

struct Proyecto;

// Kinds of plan element (`ElementoPlano::tipo`); 5 is not used.
enum TipoElemento : int16_t {
    ElementoArea = 0,       // calculation area
    ElementoObstaculo = 1,
    ElementoPedestal = 2,   // raised floor, calculated at plane height + alturaPedestal
    ElementoRecorrido = 3,  // evacuation route (open polyline)
    ElementoMuro = 4,
    ElementoFondoDXF = 6,   // line of the imported DXF background, never stored
};

// Kinds of safety point (`PuntoSeguridad::tipo`).
enum TipoPuntoSeguridad : int16_t {
    PuntoBIE = 0,            // safety point (fire hose)
    PuntoExtintor = 1,
    PuntoCuadroElectrico = 2,
    PuntoPrueba = 3,         // test point
};

// The view mapping the pixel positions of an element were made with.
struct VistaPixeles {
    double xMin = 0.0, yMax = 0.0, escala = 0.0;
    int32_t origenX = 0, origenY = 0, signoY = 0;
    bool operator==(const VistaPixeles&) const = default;
};

// A polygon or polyline of a plan, in metres. `pixeles` holds numPuntos + 1
// pairs (the last repeats the first), rebuilt from the points by the view
// mapping and never stored.
struct ElementoPlano {
    int16_t numPuntos = 0;
    int16_t tipo = ElementoArea;
    Lista<PuntoElemento> puntos;
    std::vector<PuntoPixel> pixeles;
    // The view `pixeles` were rebuilt for from the points; none once they were set otherwise.
    std::optional<VistaPixeles> vistaPixeles;
    uint16_t tamano = 30;
    uint16_t cerrado = 0;
    CapaDXF* capa = nullptr; // a layer of the plan's layer list; not owned
};

// A product placed on a plan, or listed as not placed.
struct ProductoColocado {
    uint16_t tamano = 118;
    std::string referencia;
    double x = 0.0, y = 0.0, z = 0.0;
    double alfa = 0.0, beta = 0.0, gamma = 0.0; // radians
    int16_t rotulo = 0;                         // 1: carries a sign
    int32_t numSerie = 0;
    uint16_t tipo = 0;                          // TipoDispositivo
    std::string id;
    std::optional<std::string> codigo;          // none: a product without code
    uint16_t centralizada = 0;

    bool operator==(const ProductoColocado&) const = default;
};

// alfa of a product mounted on a wall; compared exactly, not the closest double to pi/2.
constexpr double AlfaPared = 1.5707963267944118;
// Degrees per radian and radians per degree as the orientation uses them.
constexpr double kGradosPorRadian = 57.2957795131;
constexpr double kRadianesPorGrado = 0.0174532925199379;

struct PuntoSeguridad {
    uint16_t tamano = 48;
    int16_t tipo = PuntoBIE;
    double x = 0.0, y = 0.0, h = 0.0;
    double objetivo = -1.0; // own lux objective, -1.0 none
    double lux = -1.0;      // -1.0 not calculated
    std::optional<std::string> texto;

    bool operator==(const PuntoSeguridad&) const = default;
};

// Calculation settings of a plan.
struct ConfCalculo {
    uint16_t tamano = 14;
    double paso = 1.0 / 3.0;                    // grid step, metres
    std::optional<std::string> valoresIsolux;   // none: the default levels

    bool operator==(const ConfCalculo&) const = default;
};

constexpr uint16_t kMarcaResumen = 0xFFFF;

// An entry of a project's plan list: a loaded plan (`Plano`) or the summary
// of one that is not loaded (`ResumenPlano`); the first word tells them apart.
struct EntradaPlano {
    virtual ~EntradaPlano() = default;
    virtual std::unique_ptr<EntradaPlano> Clona() const = 0;

    uint16_t tamano;      // 182 for a plan, kMarcaResumen for a summary
    std::string nombre;
    std::string fichero;  // file name of the plan inside the project folder
    std::string id;

protected:
    explicit EntradaPlano(uint16_t t) : tamano(t) {}
    EntradaPlano(const EntradaPlano&) = default;
    EntradaPlano(EntradaPlano&&) = default;
    EntradaPlano& operator=(const EntradaPlano&) = default;
    EntradaPlano& operator=(EntradaPlano&&) = default;
};

struct ResumenPlano : EntradaPlano {
    ResumenPlano() : EntradaPlano(kMarcaResumen) {}
    std::unique_ptr<EntradaPlano> Clona() const override { return std::make_unique<ResumenPlano>(*this); }

    uint16_t flags = 0;       // kPlanoPosterior, kPlanoIlegible
    VersionFichero version{};
};

// Bits of ResumenPlano::flags.
constexpr uint16_t kPlanoPosterior = 1; // written by a newer program version
constexpr uint16_t kPlanoIlegible = 2;  // its file does not open as a plan: name and id are the database's

constexpr uint16_t kTamanoPlano = 182;

// The fields of a plan besides those of every plan-list entry.
struct CamposPlano {
    std::string descripcion;
    uint16_t numProductos = 0;
    uint16_t numRecorridos = 0;
    std::optional<Objetivos> objetivos;
    EstadisticaTrama estadistica{};
    double escala = 0.02;        // metres per pixel
    int16_t origenX = 0;         // pixel of the window corner (xMin, yMax)
    int16_t origenY = 0;
    double alturaTecho = 2.5;
    double alturaPedestal = 0.5;
    double reservadoPlano = 0.0;
    Lista<ElementoPlano> elementos;
    Lista<ProductoColocado> productos;
    Lista<CapaDXF> capas;
    PlantillaDXF plantilla;       // the DXF background lines, on the layers above
    uint16_t numAreas = 0;
    uint16_t numPedestales = 0;
    uint16_t numObstaculos = 0;   // obstacles and walls
    uint16_t modificado = 0;
    uint16_t registrado = 0;      // has its row in the project database
    double xMin = -1.0, yMax = 19.0, xMax = 19.0, yMin = -1.0; // world window, metres
    std::optional<ConfCalculo> confCalculo;
    Lista<PuntoSeguridad> puntosSeguridad;
    double alturaPuntosSeguridad = 1.2;
    uint32_t reservadoPlano2 = 0;
    int32_t signoY = 0;           // +1 rows grow downward, -1 upward; set by the view fitting
};

// One plan. A copy is deep: its elements point at the copy's own layers.
struct Plano : EntradaPlano, CamposPlano {
    Plano();
    Plano(const Plano& otro);
    Plano& operator=(const Plano& otro);
    Plano(Plano&&) = default;
    Plano& operator=(Plano&&) = default;
    std::unique_ptr<EntradaPlano> Clona() const override { return std::make_unique<Plano>(*this); }
};

inline bool EsResumenPlano(const EntradaPlano* e) { return e && e->tamano == kMarcaResumen; }

// Plans and plan lists.
int NuevoPlano(const Proyecto* proyecto, Plano* plano);
void LiberaPlano(Plano* plano);
Lista<EntradaPlano> CreaListaPlanos();
int ComparaNombreEntradaPlano(std::string_view nombre, const EntradaPlano& entrada);
int NuevoIdPlano(Lista<EntradaPlano>* planos, Plano* plano);
int PonIdPlano(Lista<EntradaPlano>* planos, Plano* plano, std::string_view id);

// Placed products.
std::unique_ptr<ProductoColocado> CreaProductoColocado();
int NuevoIdProductoColocado(ProductoColocado* p);
int PonIdProductoColocado(Lista<ProductoColocado>* items, ProductoColocado* p, std::string_view id);
Lista<ProductoColocado> CreaListaProductos();

// Safety points.
std::unique_ptr<PuntoSeguridad> CreaPuntoSeguridad(char tipo, double x, double y, double h);
// A copy never carries the note nor the calculated value.
std::unique_ptr<PuntoSeguridad> CopiaPuntoSeguridad(const PuntoSeguridad* p);
Lista<PuntoSeguridad> CreaListaPuntosSeguridad();

// Calculation settings, made when missing.
ConfCalculo CreaConfCalculo();
double ObtenPasoCalculo(Plano* plano);
double PonPasoCalculo(Plano* plano, double paso);
const std::string* ObtenValoresIsolux(Plano* plano);
const std::string* PonValoresIsolux(Plano* plano, const char* texto);

// Layers.
Lista<CapaDXF> CreaListaCapas();
int ComparaNombreCapa(std::string_view nombre, const CapaDXF& capa);
int InsertaCapa(Lista<CapaDXF>* capas, std::unique_ptr<CapaDXF> capa);
CapaDXF* BuscaCapa(Lista<CapaDXF>* capas, std::string_view nombre);
int BorraCapaYElementos(Plano* plano, std::string_view nombre);
void BorraCapaConservandoElementos(Plano* plano, std::string_view nombre);

} // namespace common
