/*
 * Answers questions about the products of a plan: which placed items can be calculated, how many
 * units of each product the plan uses, and which loaded products have a type outside the handled
 * range. The usage list is built on copies, so the shared product list keeps its own counts.
 */
#include "projectdb/BaseProductos.h"
#include "projectdb/ModuloDatos.h"

#include "common/ProyectoActual.h"
#include "common/Textos.h"
#include "plataforma/base/Dialogos.h"

namespace projectdb {

bool EsColocadoCalculable(const common::ProductoColocado* item)
{
    if (!item)
        return false;
    // Like the other kind predicates, only the low byte of the stored code counts.
    const int tipo = item->tipo & 0xFF;
    return tipo == LuminariaCalculada || (tipo == LuminariaCentralizada && item->centralizada != 0);
}

std::unique_ptr<ListaProductosT> ProductosDelPlano()
{
    return ProductosDelPlano(common::ObtenPlanoActual());
}

// Starts from a copy of each loaded product with its count at zero, then adds one per placed item
// and the units of each tramosproductos1 row of the plan. A product with 3 placed items and a row
// of 5 units ends at 8. Without a plan the copies come back with zero counts.
std::unique_ptr<ListaProductosT> ProductosDelPlano(const common::Plano* plano)
{
    auto copias = std::make_unique<ListaProductosT>();
    if (ListaProductosT* base = ObtenListaProductos())
        for (const Producto& p : *base) {
            auto copia = std::make_unique<Producto>(p);
            copia->Utilizados = 0;
            copias->InsertaFinalLista(std::move(copia));
        }
    if (!plano)
        return copias;
    for (const common::ProductoColocado& item : plano->productos) {
        std::optional<std::string> codigo = item.codigo, referencia = item.referencia;
        // An item whose product is not in the list is left out of the counts.
        if (Producto* p = BuscaProductoEnLista(copias.get(), codigo, referencia))
            ++p->Utilizados;
    }
    if (TModuloDatos* modulo = ModuloDatos()) {
        plataforma::Resultado r = modulo->Bd().Consulta(
            "SELECT unidades, nombreRef, codRef FROM tramosproductos1 WHERE codPlano = ?", {plano->id});
        for (r.Primero(); !r.Eof(); r.Siguiente()) {
            std::optional<std::string> codigo = r.Campo("codRef").ComoTextoONulo();
            std::optional<std::string> referencia = r.Campo("nombreRef").ComoTextoONulo();
            if (Producto* p = BuscaProductoEnLista(copias.get(), codigo, referencia))
                p->Utilizados += r.Campo("unidades").ComoEntero();
        }
    }
    return copias;
}

void AvisoTiposNoGestionados()
{
    if (!HayTiposNoGestionados())
        return;
    std::string texto = common::TextoPorId(791);
    bool primera = true;
    for (const Producto& p : *ObtenListaProductos()) {
        // Read as signed, so a type with its top bit set turns negative and is reported along with
        // those above 5.
        const int16_t tipo = static_cast<int16_t>(p.TipoDpVelmo);
        if (tipo >= 0 && tipo <= 5)
            continue;
        if (!primera)
            texto += "\n";
        texto += p.Referencia;
        primera = false;
    }
    plataforma::CajaMensaje(texto, common::TextoPorId(22), plataforma::MB_ICONEXCLAMATION | plataforma::MB_OK);
}

} // namespace projectdb
