/*
 * Brings the project's list of not-placed items and the PRODUCTOS table into agreement, in both
 * directions. One pass adds or completes product rows for items the table lacks; the other copies
 * reference, code and type from the table back into the items. Both match by code when the item
 * has one and by reference otherwise. RegeneraProyecto runs the pass that fills the table first.
 */
#include "projectdb/BaseProductos.h"
#include "projectdb/ModuloDatos.h"

#include "common/Plano.h"
#include "common/Proyecto.h"
#include "plataforma/bd/ErrorBD.h"

using plataforma::ErrorBD;
using plataforma::Resultado;

namespace projectdb {

bool TModuloDatos::InsertaProducto(const common::ProductoColocado* item)
{
    if (!item)
        return false;
    bool hecho = true;
    try {
        TransaccionOperacion t(Bd());
        // The -1 in FlujoRotulo is the value on which CambiaProductoColocado and
        // ActualizaDatosProducto clear an item's rotulo.
        db_.Ejecuta("INSERT INTO PRODUCTOS (Utilizados, Referencia, TipoDpVelmo, FlujoRotulo, Lumenemerg, Calculable, "
                    "Ubicable, LumenP, Codigos, noUbicados) VALUES (0, ?, ?, -1, -1, ?, ?, -1, ?, 0)",
                    {item->referencia, static_cast<int>(item->tipo), TipoCalculo(item->tipo) != 0,
                     EsUbicable(item->tipo), item->codigo});
        t.Confirma();
    } catch (const ErrorBD&) {
        hecho = false;
    }
    // Runs after a failed insert too, once the transaction object has gone out of scope.
    CargaBaseProductos();
    return hecho;
}

int TModuloDatos::CompruebaProductosNoUbicados(common::Proyecto* proyecto)
{
    if (!proyecto)
        return -1;
    int resultado = 0;
    for (const common::ProductoColocado& item : proyecto->noUbicados) {
        bool hecho;
        if (item.codigo) {
            if (ExisteCodigo(item.codigo))
                continue;
            // A row with this reference but no code receives the code, which avoids a second row
            // for the same product.
            if (ExisteReferenciaSinCodigo("PRODUCTOS", item.referencia))
                hecho = AsignaCodigo(item.referencia, item.codigo);
            else
                hecho = InsertaProducto(&item);
        } else {
            if (ExisteReferencia(item.referencia))
                continue;
            hecho = InsertaProducto(&item);
        }
        resultado = hecho ? 1 : -1;
    }
    return resultado;
}

int TModuloDatos::ActualizaListaNoUbicados(common::Proyecto* proyecto)
{
    if (!proyecto)
        return -1;
    // Read once; each item then searches this same result with Locate.
    Resultado filas = Bd().Consulta("SELECT codigos, referencia, TipoDpVelmo FROM PRODUCTOS");
    int resultado = 0;
    for (common::ProductoColocado& item : proyecto->noUbicados) {
        bool hallada;
        if (item.codigo) {
            hallada = filas.Locate("codigos", *item.codigo);
            if (hallada && filas.Campo("referencia").ComoTexto() != item.referencia) {
                item.referencia = filas.Campo("referencia").ComoTexto();
                resultado = 1;
            }
        } else {
            hallada = filas.Locate("referencia", item.referencia);
            if (hallada && !filas.Campo("codigos").EsNulo()) {
                item.codigo = filas.Campo("codigos").ComoTexto();
                resultado = 1;
            }
        }
        if (hallada) {
            // Narrowed to the width of the item's field before comparing: a stored -1 becomes
            // 65535 and equals an item that holds 65535.
            const auto tipo = static_cast<uint16_t>(filas.Campo("TipoDpVelmo").ComoEntero());
            if (tipo != item.tipo) {
                item.tipo = tipo;
                resultado = 1;
            }
        }
    }
    return resultado;
}

} // namespace projectdb
