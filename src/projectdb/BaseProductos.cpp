/*
 * Holds the product list in memory and answers questions about products and their kinds. One
 * file-level pointer owns the list: PonListaProductos hands it over, and until then lookups give
 * null. Every lookup, on the shared list or on a given one, goes through Busca. The queries ending
 * in Producto look the product up first and then apply the matching kind predicate to its
 * TipoDpVelmo.
 */
#include "projectdb/BaseProductos.h"

#include "common/Cadenas.h"
#include "plataforma/bd/Colacion.h"

namespace projectdb {

int PreciosMezclados = 0;

namespace {

std::unique_ptr<ListaProductosT> listaProductos;

// Drops the high byte before a kind is compared: 0x0103 becomes 3 and counts as
// UbicableNoCalculado.
uint8_t ByteBajo(int tipo)
{
    return static_cast<uint8_t>(tipo & 0xFF);
}

Producto* Busca(ListaProductosT* lista, std::string* codigos, std::string* referencia)
{
    // Both texts are trimmed before any early return, so the caller's strings change even when the
    // list is empty or the reference goes unused.
    if (codigos)
        common::QuitaBlancosFinales(*codigos);
    if (referencia)
        common::QuitaBlancosFinales(*referencia);
    if (!lista || lista->Vacia())
        return nullptr;
    if (codigos) {
        // The walk moves the list's own cursor, so a caller stepping through the same list with
        // SiguienteLista loses its place.
        for (Producto* p = lista->PrimeroLista(); p; p = lista->SiguienteLista())
            if (p->Codigos && plataforma::IgualesSinMayusculas(*p->Codigos, *codigos))
                return p;
        return nullptr;
    }
    if (referencia) {
        for (Producto* p = lista->PrimeroLista(); p; p = lista->SiguienteLista())
            if (plataforma::IgualesSinMayusculas(p->Referencia, *referencia))
                return p;
    }
    return nullptr;
}

// Points into the caller's own optional, so the trimming done by Busca reaches the caller's text;
// a missing text becomes null.
std::string* Puntero(std::optional<std::string>& t)
{
    return t ? &*t : nullptr;
}

} // namespace

int TipoCalculo(int tipo)
{
    switch (ByteBajo(tipo)) {
    case LuminariaCalculada: return 1;
    case LuminariaCentralizada: return 2;
    default: return 0;
    }
}

bool EsUbicable(int tipo)
{
    const uint8_t t = ByteBajo(tipo);
    return t == LuminariaCalculada || t == UbicableNoCalculado || t == Baliza || t == LuminariaCentralizada;
}

// Same kinds as EsUbicable except Baliza: kind 4 can be placed but is not a point item.
bool EsPuntual(int tipo)
{
    const uint8_t t = ByteBajo(tipo);
    return t == LuminariaCalculada || t == UbicableNoCalculado || t == LuminariaCentralizada;
}

bool EsBaliza(int tipo)
{
    return ByteBajo(tipo) == Baliza;
}

ListaProductosT* ObtenListaProductos()
{
    return listaProductos.get();
}

void PonListaProductos(std::unique_ptr<ListaProductosT> lista)
{
    listaProductos = std::move(lista);
}

void LiberaListaProductos()
{
    listaProductos.reset();
}

Producto* BuscaProducto(std::string* codigos, std::string* referencia)
{
    return Busca(listaProductos.get(), codigos, referencia);
}

Producto* BuscaProductoEnLista(ListaProductosT* lista, std::string* codigos, std::string* referencia)
{
    return Busca(lista, codigos, referencia);
}

Producto* BuscaProducto(std::optional<std::string>& codigos, std::optional<std::string>& referencia)
{
    return Busca(listaProductos.get(), Puntero(codigos), Puntero(referencia));
}

Producto* BuscaProductoEnLista(ListaProductosT* lista, std::optional<std::string>& codigos,
                               std::optional<std::string>& referencia)
{
    return Busca(lista, Puntero(codigos), Puntero(referencia));
}

// A result of 0 means either a kind that is not calculated or a product that was not found; with
// both texts null no search is made.
int TipoCalculoProducto(std::string* codigos, std::string* referencia)
{
    const Producto* p = (codigos || referencia) ? BuscaProducto(codigos, referencia) : nullptr;
    return p ? TipoCalculo(p->TipoDpVelmo) : 0;
}

bool EsUbicableProducto(std::string* codigos, std::string* referencia)
{
    const Producto* p = (codigos || referencia) ? BuscaProducto(codigos, referencia) : nullptr;
    return p && EsUbicable(p->TipoDpVelmo);
}

bool EsPuntualProducto(std::string* codigos, std::string* referencia)
{
    const Producto* p = (codigos || referencia) ? BuscaProducto(codigos, referencia) : nullptr;
    return p && EsPuntual(p->TipoDpVelmo);
}

bool EsBalizaProducto(std::string* codigos, std::string* referencia)
{
    const Producto* p = (codigos || referencia) ? BuscaProducto(codigos, referencia) : nullptr;
    return p && EsBaliza(p->TipoDpVelmo);
}

bool HayTiposNoGestionados()
{
    if (!listaProductos)
        return false;
    for (const Producto& p : *listaProductos) {
        // The whole 16 bits count here, unlike in the predicates: 0x0100 passes there as kind 0
        // but is reported here as 256, and 0xFFFF is read as -1.
        const int16_t tipo = static_cast<int16_t>(p.TipoDpVelmo);
        if (tipo < 0 || tipo > 5)
            return true;
    }
    return false;
}

} // namespace projectdb
