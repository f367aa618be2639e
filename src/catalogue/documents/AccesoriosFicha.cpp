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
        if (a.CodAcabado[i] == 0)
            continue;
        const std::string columna = "CodAcabado" + std::to_string(i + 1);
        s += " AND (" + columna + "=? OR " + columna + " IS Null)";
        parametros.emplace_back(a.CodAcabado[i]);
    }
    return s;
}

} // namespace

std::string FlujoConAccesorios(plataforma::BaseDatos& db, float flujo,
                               const std::vector<ElementoConjunto>& accesorios,
                               const common::SeparadoresNumero& separadores)
{
    if (!(flujo > 0))
        return "0";
    float f = flujo;
    for (const auto& a : accesorios) {
        plataforma::Parametros p{a.CodProducto};
        const std::string sql = "Select * From AccesoriosAlteraFlujo Where "
                                "AccesoriosAlteraFlujo.CodProducto = ?"
            + CondicionAcabados(a, p);
        const plataforma::Resultado r = db.Consulta(sql, p);
        if (r.NumRegistros() == 1)
            f = f * static_cast<float>(r.Campo("Factor").ComoReal());
    }
    return common::FormateaNumero("#,###", f, separadores);
}

std::string PolarConAccesorios(plataforma::BaseDatos& db, int codFotometria,
                               const std::vector<ElementoConjunto>& accesorios)
{
    if (codFotometria <= 0)
        return "0";
    int64_t c = codFotometria;
    for (const auto& a : accesorios) {
        plataforma::Parametros p{c, a.CodProducto};
        const std::string sql = "Select * From AccesoriosAlteraDistribucion Where "
                                "AccesoriosAlteraDistribucion.CodFotometriaInicial= ? "
                                "AND CodProducto = ?"
            + CondicionAcabados(a, p);
        const plataforma::Resultado r = db.Consulta(sql, p);
        if (r.NumRegistros() == 1)
            c = r.Campo("CodFotometriaFinal").ComoEntero();
    }
    const plataforma::Resultado d = db.Consulta(
        "Select * From DistribucionesFotometricas Where "
        "DistribucionesFotometricas.CodFotometria = ?",
        {c});
    if (d.NumRegistros() != 1 || d.Campo("FicheroPolar").EsNulo())
        return "0";
    return d.Campo("PathPolar").ComoTexto() + d.Campo("FicheroPolar").ComoTexto();
}

} // namespace catalogue
