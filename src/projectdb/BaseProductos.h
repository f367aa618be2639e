#pragma once

#include "common/Lista.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace common {
struct Plano;
struct ProductoColocado;
} // namespace common

namespace projectdb {

// One product of the project's product list (one PRODUCTOS row).
struct Producto
{
    std::string Referencia;
    double Lumenemerg = 0.0;
    double LT = 0.0;
    double precio = 0.0;
    double Cobertura = 0.0;
    std::optional<std::string> FichTarve;
    int32_t Utilizados = 0;
    int32_t enPared = 0; // 0 ceiling, 1 wall
    double FlujoRotulo = -1.0;
    int32_t ConRotulo = 0;
    std::string Vuvoriru = " ";
    std::string Fabricante = " ";
    uint16_t TipoDpVelmo = 0;
    int32_t CodProd = 0;
    double LumenP = 0.0;
    std::optional<std::string> FichTarveP;
    std::optional<std::string> Codigos; // none: a product without code
    int32_t NoUbicados = 0;
};

using ListaProductosT = common::Lista<Producto>;

// Product kind codes (TipoDpVelmo). The predicates look at the low byte only.
enum TipoDispositivo : uint16_t {
    LuminariaCalculada = 0,
    NoUbicable1 = 1,
    NoUbicable2 = 2,
    UbicableNoCalculado = 3,
    Baliza = 4,
    LuminariaCentralizada = 5,
};

int TipoCalculo(int tipo);
bool EsUbicable(int tipo);
bool EsPuntual(int tipo);
bool EsBaliza(int tipo);

// The product base: nothing before the first load; replaced as a whole by every load,
// so a Producto* is valid only until the next one.
ListaProductosT* ObtenListaProductos();
void PonListaProductos(std::unique_ptr<ListaProductosT> lista);
void LiberaListaProductos();
// Set by the loader when the products do not all agree in having a non-zero price.
extern int PreciosMezclados;

// Lookup by code (ignoring case; the reference is then not tried) or, without code,
// by reference (ignoring case, whatever the product's own code). The given texts lose
// their trailing blanks in place (never the first character). The list's cursor ends
// on the product found, or on the last one.
Producto* BuscaProducto(std::string* codigos, std::string* referencia);
Producto* BuscaProductoEnLista(ListaProductosT* lista, std::string* codigos, std::string* referencia);
// The same for texts that may be missing.
Producto* BuscaProducto(std::optional<std::string>& codigos, std::optional<std::string>& referencia);
Producto* BuscaProductoEnLista(ListaProductosT* lista, std::optional<std::string>& codigos,
                               std::optional<std::string>& referencia);

int TipoCalculoProducto(std::string* codigos, std::string* referencia);
bool EsUbicableProducto(std::string* codigos, std::string* referencia);
bool EsPuntualProducto(std::string* codigos, std::string* referencia);
bool EsBalizaProducto(std::string* codigos, std::string* referencia);

// Reads the placed item's own kind: kind 0, or kind 5 fed by a central supply.
bool EsColocadoCalculable(const common::ProductoColocado* item);

// Copies of every product with Utilizados counted on the current plan (its placed
// items and the units of its beacon strips); the plan may be given.
std::unique_ptr<ListaProductosT> ProductosDelPlano();
std::unique_ptr<ListaProductosT> ProductosDelPlano(const common::Plano* plano);

bool HayTiposNoGestionados();
void AvisoTiposNoGestionados();


} // namespace projectdb
