/*
 * Rebuilds the display table AUXILIAR from PRODUCTOS and gives the grid its statement, the sum of
 * its totals and the text of a total. LlenaTablaAuxiliar runs its source queries first, then
 * creates or empties the table and inserts one row per product inside a single transaction.
 * ColumnasAuxiliar is the one definition of the columns: it creates the table and also decides
 * which sort columns ConsultaAuxiliar accepts. The counting and summing functions read AUXILIAR
 * directly, so the table has to exist before they are called.
 */
#include "mainwindow/TablaAuxiliar.h"

#include "common/Monedas.h"
#include "mainwindow/link/EstadoCatalogo.h"
#include "mainwindow/link/IdCatalogo.h"
#include "plataforma/base/Numeros.h"
#include "plataforma/base/Texto1252.h"
#include "projectdb/BaseProductos.h"
#include "projectdb/ModuloDatos.h"

#include <cmath>
#include <optional>

namespace mainwindow {

namespace {

using plataforma::IgualesSinMayusculas;
using plataforma::Parametros;
using plataforma::Resultado;
using plataforma::Valor;

// The units a plan query gives for one product key, or 0.
double UnidadesPlano(const Resultado& r, const char* campoRef, const char* campoUnidades,
                     const std::string& referencia, const std::optional<std::string>& codigos)
{
    const int cRef = r.IndiceCampo(campoRef);
    const int cCod = r.IndiceCampo("codRef");
    const int cUni = r.IndiceCampo(campoUnidades);
    for (int f = 0; f < r.NumRegistros(); ++f) {
        const Valor& cod = r.En(f, cCod);
        // A product with codes matches by its codes only, and one without them matches by
        // reference only among rows whose codRef is null. So a product "A1" without codes does not
        // take the units of a row that has reference "A1" and a code.
        const bool igual = codigos ? !cod.EsNulo() && IgualesSinMayusculas(cod.ComoTexto(), *codigos)
                                   : cod.EsNulo() && IgualesSinMayusculas(r.En(f, cRef).ComoTexto(), referencia);
        if (igual)
            return r.En(f, cUni).ComoReal();
    }
    return 0.0;
}

const char* Calculable(int tipoCalculo)
{
    switch (tipoCalculo) {
    case 0: return "NO";
    case 1: return "SI";
    case 2: return "SINO";
    // Other calculation types have no text: the caller passes the null pointer on to Valor, so it
    // must not be read as a string.
    default: return nullptr;
    }
}

} // namespace

const std::vector<projectdb::DefColumna>& ColumnasAuxiliar()
{
    // Built on the first call and kept for the whole run, so the returned reference stays valid.
    static const std::vector<projectdb::DefColumna> columnas = {
        {"Utilizados", "SINGLE"},  {"Referencia", "TEXT", 255, true, true},
        {"Vuvoriru", "TEXT", 255}, {"TipoDpVelmo", "SINGLE"},
        {"LT", "SINGLE"},          {"Calculable", "TEXT", 255},
        {"Cobertura", "SINGLE"},   {"Price", "SINGLE"},
        {"Total", "SINGLE"},       {"Codigos", "TEXT", 255},
        {"NoUbicados", "SINGLE"},
    };
    return columnas;
}

void LlenaTablaAuxiliar(projectdb::TModuloDatos& modulo, const FiltroProdPresel& filtro)
{
    plataforma::BaseDatos& bd = modulo.Bd();
    std::string sql = "SELECT Utilizados, NoUbicados, CodProd, Referencia, LT, Precio, Price, Vuvoriru, "
                      "TipoDpVelmo, Codigos FROM PRODUCTOS";
    // If both flags are set, soloUbicables wins. The IS NULL part is needed because in SQL a null
    // kind never matches an IN list.
    if (filtro.filtrar && filtro.soloUbicables)
        sql += " WHERE TipoDpVelmo IN (0, 3, 5, 4) OR TipoDpVelmo IS NULL";
    else if (filtro.filtrar && filtro.soloBalizas)
        sql += " WHERE TipoDpVelmo = 4";
    Resultado productos = bd.Consulta(sql);

    Resultado colocados, tramos;
    const bool porPlano = !filtro.idPlano.empty();
    if (porPlano) {
        const Parametros plano{Valor(filtro.idPlano)};
        // Placed products have one row per piece, so they are counted; strips carry their own
        // Unidades, so these are summed. Both group by reference and code, the key that
        // UnidadesPlano looks up.
        colocados = bd.Consulta("SELECT COUNT(*) AS USADOS, Ref, codRef FROM PRODUCTOSUTILIZADOS "
                                "WHERE IdPlano = ?1 GROUP BY Ref, codRef",
                                plano);
        tramos = bd.Consulta("SELECT SUM(Unidades) AS usadas, nombreRef, codRef FROM TRAMOSPRODUCTOS1 "
                             "WHERE CodPlano = ?1 GROUP BY nombreRef, codRef",
                             plano);
    }

    projectdb::TransaccionOperacion transaccion(bd);
    // A result of -1 is taken as a table that is already there: its old rows go, inside the same
    // transaction that writes the new ones.
    if (modulo.CreaTabla(kTablaAuxiliar, ColumnasAuxiliar()) == -1)
        bd.Ejecuta("DELETE FROM AUXILIAR");

    const std::string& catalogo = ObtenCatalogoActual();
    const bool espanol = IgualesSinMayusculas(catalogo, "ESP_000");
    const bool nuevo = EsCatalogoNuevo(catalogo);
    for (productos.Primero(); !productos.Eof(); productos.Siguiente()) {
        std::string referencia = productos.Campo("Referencia").ComoTexto();
        const std::optional<std::string> codigos = productos.Campo("Codigos").ComoTextoONulo();
        const std::optional<std::string> catalogoFila = productos.Campo("Vuvoriru").ComoTextoONulo();
        // Whichever source column is read, the amount is stored in AUXILIAR's Price column.
        double precio = productos.Campo(espanol ? "Precio" : "Price").ComoReal();
        // TipoCalculoProducto takes a pointer to a modifiable string, so it gets a copy;
        // referencia is still needed unchanged as the key and for the insert.
        std::string refBusqueda = referencia;
        const char* calculable = Calculable(projectdb::TipoCalculoProducto(nullptr, &refBusqueda));

        double utilizados = productos.Campo("Utilizados").ComoReal();
        if (porPlano) {
            // With a plan, the project's own count is replaced by the plan's, cut to whole units:
            // 3 placed pieces and 2.5 units of strips give trunc(3 + 2.5) = 5.
            utilizados = 0;
            utilizados = std::trunc(utilizados + UnidadesPlano(colocados, "Ref", "USADOS", referencia, codigos));
            utilizados = std::trunc(utilizados + UnidadesPlano(tramos, "nombreRef", "usadas", referencia, codigos));
        }
        // Under a new-style catalogue, a row that belongs to another catalogue gets price 0, and
        // so its Total is 0 as well.
        if (nuevo && !IgualesSinMayusculas(catalogoFila.value_or(std::string()), catalogo))
            precio = 0;
        // Units not placed belong to the project and to no plan, so a plan's table shows 0.
        const double noUbicados = porPlano ? 0.0 : productos.Campo("NoUbicados").ComoReal();
        // Stored as SINGLE: the total is taken from the values as the table keeps them.
        const double total = static_cast<float>(precio) * static_cast<float>(utilizados);
        // LT and TipoDpVelmo pass through as read, while a null Vuvoriru is stored as an empty
        // text. Cobertura starts at 0 in every row.
        bd.Ejecuta("INSERT INTO AUXILIAR (Referencia, Codigos, LT, Price, TipoDpVelmo, Vuvoriru, Cobertura, "
                   "Calculable, Utilizados, NoUbicados, Total) VALUES (?1, ?2, ?3, ?4, ?5, ?6, 0, ?7, ?8, ?9, ?10)",
                   {Valor(referencia), Valor(codigos), productos.Campo("LT"), Valor(precio),
                    productos.Campo("TipoDpVelmo"), Valor(catalogoFila.value_or(std::string())), Valor(calculable),
                    Valor(utilizados), Valor(noUbicados), Valor(total)});
    }
    // An exception in the loop leaves before this line, so a partly filled table is not confirmed.
    transaccion.Confirma();
}

std::string ConsultaAuxiliar(const std::string& columnaOrden, bool ascendente, bool ocultarNoUtilizados)
{
    std::string columna = "Referencia";
    // Only a name from the column list goes into the SQL, never the caller's text: "price" becomes
    // "Price", and an unknown name leaves Referencia.
    for (const auto& c : ColumnasAuxiliar())
        if (IgualesSinMayusculas(c.nombre, columnaOrden))
            columna = c.nombre;
    std::string sql = "SELECT * FROM AUXILIAR ";
    if (ocultarNoUtilizados)
        sql += "WHERE UTILIZADOS > 0 ";
    return sql + "ORDER BY " + columna + (ascendente ? " ASC" : " DESC");
}

bool ExisteTablaAuxiliar(projectdb::TModuloDatos& modulo)
{
    return modulo.Bd().ExisteTabla(kTablaAuxiliar);
}

void VaciaTablaAuxiliar(projectdb::TModuloDatos& modulo)
{
    if (ExisteTablaAuxiliar(modulo))
        modulo.Bd().Ejecuta("DELETE FROM AUXILIAR");
}

bool TablaAuxiliarVacia(projectdb::TModuloDatos& modulo)
{
    // COUNT gives one row even for an empty table, so N can be read without a test for the end.
    // There is no check that the table exists, unlike in VaciaTablaAuxiliar.
    return modulo.Bd().Consulta("SELECT COUNT(*) AS N FROM AUXILIAR").Campo("N").ComoEntero() == 0;
}

double SumaTotalAuxiliar(projectdb::TModuloDatos& modulo)
{
    Resultado r = modulo.Bd().Consulta("SELECT Total FROM AUXILIAR");
    // An empty table leaves the sum at 0.
    double suma = 0;
    for (r.Primero(); !r.Eof(); r.Siguiente())
        suma += r.Campo("Total").ComoReal();
    return suma;
}

std::string TextoPrecioTotal(double total)
{
    // The precision of "%.*lf" must arrive as an int, hence the cast. With 2 decimals, 12.5 gives
    // "12.50" followed by the currency text.
    return plataforma::FormatoC("%.*lf %s", static_cast<int>(ObtenDecimalesCatalogoActual()), total,
                                common::TextoMoneda(ObtenMonedaCatalogoActual()).c_str());
}

} // namespace mainwindow
