/*
 * Builds the budget of a project from the exchange table. Rows in use are sorted and decoded, and
 * their articles and accessories are gathered into two lists ordered by key, where repeated
 * elements add up in one line. A line is priced from the product database once, when it is
 * created.
 */
#include "catalogue/core/Presupuesto.h"

#include "catalogue/core/Decodificacion.h"
#include "catalogue/core/ProductosMDB.h"
#include "plataforma/base/Texto1252.h"
#include "plataforma/dbase/TablaDbf.h"

#include <algorithm>

namespace catalogue {

LineaPresupuesto& InsertaLineaPresupuesto(ListaPresupuesto& lista, const ElementoConjunto& elemento)
{
    const std::string clave = plataforma::MayusculasUtf8(elemento.ReferenciaCompleta);
    auto it = lista.begin();
    for (; it != lista.end(); ++it) {
        // Both sides are upper-cased, as the list's order rests on the same comparison that finds
        // duplicates. The first larger key marks the place to insert.
        const int c = plataforma::MayusculasUtf8(it->Clave).compare(clave);
        if (c == 0)
            return *it;
        if (c > 0)
            break;
    }
    LineaPresupuesto l;
    l.Referencia = elemento.Referencia;
    l.Clave = elemento.ReferenciaCompleta;
    l.CodProducto = elemento.CodProducto;
    l.CodAcabado = elemento.CodAcabado;
    PrecioLineaPresupuesto(l);
    // A list keeps its elements in place, so the reference returned stays valid through later
    // insertions.
    return *lista.insert(it, std::move(l));
}

void PrecioLineaPresupuesto(LineaPresupuesto& linea)
{
    plataforma::BaseDatos& bd = ProductosMDB().dbProductos();
    plataforma::Resultado r = bd.Consulta("Select * From Productos Where Referencia = ?", {linea.Referencia});
    // A product that is not found still gets its line, marked as outside the catalogue and priced
    // 0.
    if (r.NumRegistros() == 0) {
        linea.EnCatalogo = false;
        linea.PrecioUnitario = 0;
        return;
    }
    linea.EnCatalogo = true;
    linea.PrecioUnitario = static_cast<float>(r.Campo("Precio").ComoReal());
    for (int n = 0; n < 8; ++n) {
        const long defecto = r.Campo("CodAcabado" + std::to_string(n + 1) + "Defecto").ComoEntero();
        // Position n is compared with column n+1, so CodAcabado[0] goes with CodAcabado1Defecto.
        // With Precio 100 and one changed finish whose AlteraPrecio is 12.5, the price is 112.5; a
        // finish without a surcharge row adds nothing.
        if (defecto == linea.CodAcabado[n])
            continue;
        plataforma::Resultado a = bd.Consulta("Select AlteraPrecio From AcabadosAlteraPrecio Where CodProducto = ? AND CodAcabado = ?",
                                              {linea.CodProducto, linea.CodAcabado[n]});
        if (a.NumRegistros() > 0)
            linea.PrecioUnitario += static_cast<float>(a.En(0, 0).ComoReal());
    }
}

PresupuestoProyecto LineasPresupuestoProyecto()
{
    const plataforma::TablaDbf tabla = LeeRefLum();
    const int cUtil = tabla.IndiceCampo("UTILIZADAS");
    const int cRef = tabla.IndiceCampo("REFERENCIA");
    struct Fila {
        int utilizadas;
        std::string referencia;
    };
    std::vector<Fila> filas;
    for (int r = 0; r < tabla.NumRegistros(); ++r)
        if (!tabla.Borrado(r) && tabla.Entero(r, cUtil) != 0)
            filas.push_back({static_cast<int>(tabla.Entero(r, cUtil)), tabla.TextoONulo(r, cRef).value_or("")});
    // Rows with the same reference keep their table order. When spellings differ only in case, the
    // first one inserted gives the line its texts.
    std::stable_sort(filas.begin(), filas.end(), [](const Fila& a, const Fila& b) { return a.referencia < b.referencia; });
    PresupuestoProyecto p;
    const IndiceRefLum indice(tabla);
    for (const Fila& f : filas) {
        const ReferenciaDecodificada d = DecodificaEnTabla(tabla, f.referencia, false, &indice);
        // Two rows of one article with 2 and 3 used give one line of quantity 5.
        InsertaLineaPresupuesto(p.articulos, d.articulo).Cantidad += f.utilizadas;
        for (const auto& a : d.accesorios)
            InsertaLineaPresupuesto(p.accesorios, a).Cantidad += f.utilizadas;
        // Accessories stay out of the total, which counts articles alone.
        p.total += f.utilizadas;
    }
    return p;
}

} // namespace catalogue
