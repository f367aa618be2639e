/*
 * Works out how a set's accessories change an article's light output and light distribution, and
 * lists the accessories an article can take. Flux and distribution follow the same pattern: each
 * accessory is looked up by product and finishes, and counts only when exactly one row fits.
 * FlujoConAccesorios and PolarConAccesorios turn those lookups into text for the sheet, with "0"
 * as the answer when there is nothing to show. No state is kept between calls; everything comes
 * from the database passed in.
 */
#include "catalogue/documents/AccesoriosFicha.h"

#include "plataforma/bd/BaseDatos.h"

namespace catalogue {

namespace {

// " AND (CodAcabado<j>=? OR CodAcabado<j> IS Null)" for each position the accessory
// uses, its finish bound.
std::string CondicionAcabados(const ElementoConjunto& a, plataforma::Parametros& parametros)
{
    std::string s;
    for (size_t i = 0; i < a.CodAcabado.size(); ++i) {
        // A position with code 0 adds no condition, so a row is accepted whatever it holds in that
        // column.
        if (a.CodAcabado[i] == 0)
            continue;
        const std::string columna = "CodAcabado" + std::to_string(i + 1);
        s += " AND (" + columna + "=? OR " + columna + " IS Null)";
        // The value is added together with its "?", which keeps the list in placeholder order.
        // Callers must already have put in the values for the placeholders that come earlier in
        // their SQL.
        parametros.emplace_back(a.CodAcabado[i]);
    }
    return s;
}

} // namespace

std::vector<double> FactoresFlujo(plataforma::BaseDatos& db, const std::vector<ElementoConjunto>& accesorios)
{
    std::vector<double> factores;
    for (const auto& a : accesorios) {
        plataforma::Parametros p{a.CodProducto};
        const std::string sql = "Select * From AccesoriosAlteraFlujo Where "
                                "AccesoriosAlteraFlujo.CodProducto = ?"
            + CondicionAcabados(a, p);
        const plataforma::Resultado r = db.Consulta(sql, p);
        // No row or several rows give no factor, so the list can be shorter than the accessories
        // and its indexes do not match theirs.
        if (r.NumRegistros() == 1)
            factores.push_back(r.Campo("Factor").ComoReal());
    }
    return factores;
}

int64_t DistribucionConAccesorios(plataforma::BaseDatos& db, int64_t codFotometria,
                                  const std::vector<ElementoConjunto>& accesorios)
{
    int64_t c = codFotometria;
    for (const auto& a : accesorios) {
        // The search starts from the distribution reached so far, so the order of accessories
        // matters. With rows (10, A) to 20 and (20, B) to 30, A then B turns 10 into 30, while B
        // then A finds nothing for B and ends at 20.
        plataforma::Parametros p{c, a.CodProducto};
        const std::string sql = "Select * From AccesoriosAlteraDistribucion Where "
                                "AccesoriosAlteraDistribucion.CodFotometriaInicial= ? "
                                "AND CodProducto = ?"
            + CondicionAcabados(a, p);
        const plataforma::Resultado r = db.Consulta(sql, p);
        if (r.NumRegistros() == 1)
            c = r.Campo("CodFotometriaFinal").ComoEntero();
    }
    return c;
}

plataforma::Resultado AccesoriosAplicables(plataforma::BaseDatos& db, int codArticulo)
{
    // By the article itself, its operating mode, format, series and article type.
    const std::string sql =
        "Select Productos.Referencia, Productos.CodProducto, Productos.CodTipoMaterial From ("
        " Select CodAccesorio From AccesoriosArticulos where AccesoriosArticulos.CodArticulo=?1"
        " Union Select CodAccesorio From Productos, AccesoriosFuncionamientos where Productos.CodProducto=?1"
        " And AccesoriosFuncionamientos.CodFuncionamiento=Productos.CodFuncionamiento"
        " Union Select CodAccesorio From Productos, AccesoriosFormatos where Productos.CodProducto=?1"
        " And AccesoriosFormatos.CodFormato=Productos.CodFormato"
        " Union Select CodAccesorio From Productos, AccesoriosSeries where Productos.CodProducto=?1"
        " And AccesoriosSeries.CodSerie=Productos.CodSerie"
        " Union Select CodAccesorio From Productos, Series, AccesoriosTiposArticulo where Productos.CodProducto=?1"
        " And Productos.CodSerie=Series.CodSerie And AccesoriosTiposArticulo.CodTipoArticulo=Series.CodTipoArticulo "
        ") Accesorios, Productos Where Productos.CodProducto=Accesorios.CodAccesorio Order By Productos.Referencia ";
    // One value is enough because every branch uses the numbered ?1. Plain Union, unlike Union
    // All, drops an accessory reached by more than one route.
    return db.Consulta(sql, {codArticulo});
}

std::string FlujoConAccesorios(plataforma::BaseDatos& db, float flujo,
                               const std::vector<ElementoConjunto>& accesorios,
                               const common::SeparadoresNumero& separadores)
{
    // Written as a negation so that a NaN is also answered with "0".
    if (!(flujo > 0))
        return "0";
    float f = flujo;
    // Factors multiply one after another: 1000 with 0.5 and 0.5 gives 250. An empty list leaves
    // the flux as it was.
    for (double factor : FactoresFlujo(db, accesorios))
        f = f * static_cast<float>(factor);
    return common::FormateaNumero("#,###", f, separadores);
}

std::string PolarConAccesorios(plataforma::BaseDatos& db, int codFotometria,
                               const std::vector<ElementoConjunto>& accesorios)
{
    if (codFotometria <= 0)
        return "0";
    const int64_t c = DistribucionConAccesorios(db, codFotometria, accesorios);
    const plataforma::Resultado d = db.Consulta(
        "Select * From DistribucionesFotometricas Where "
        "DistribucionesFotometricas.CodFotometria = ?",
        {c});
    if (d.NumRegistros() != 1 || d.Campo("FicheroPolar").EsNulo())
        return "0";
    return d.Campo("PathPolar").ComoTexto() + d.Campo("FicheroPolar").ComoTexto();
}

} // namespace catalogue
