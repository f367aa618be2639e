/*
 * Looks up, counts, codes and deletes rows of the productos table, and cleans repeated rows out of
 * a product list. A product is addressed by its codigos or its referencia; ClaveDeProducto turns
 * that pair into a WHERE condition with parameters, which several methods append to their own
 * statement. Lists in dBase files go to functions supplied through Servicios(), and without such a
 * function the call reports false or -1. EliminaDuplicados may point the connection at another
 * database while it works, and sets the earlier path again at the end.
 */
#include "projectdb/BaseProductos.h"
#include "projectdb/ClaveProducto.h"
#include "projectdb/ModuloDatos.h"

#include "plataforma/bd/Colacion.h"
#include "plataforma/bd/ErrorBD.h"

using plataforma::ErrorBD;
using plataforma::Resultado;

namespace projectdb {

namespace {

// Finds the extension anywhere in the name, in all capitals or all small letters; a mixed form
// such as .Dbf is not matched.
bool EsTablaDbf(const std::string& tabla)
{
    return tabla.find(".DBF") != std::string::npos || tabla.find(".dbf") != std::string::npos;
}

} // namespace

bool TModuloDatos::ExisteReferencia(const Texto& referencia)
{
    if (!referencia)
        return false;
    return Bd().Consulta("SELECT referencia FROM productos WHERE Referencia = ?", {*referencia}).NumRegistros() > 0;
}

bool TModuloDatos::ExisteCodigo(const Texto& codigos)
{
    if (!codigos)
        return false;
    return Bd().Consulta("SELECT codigos FROM productos WHERE Codigos = ?", {*codigos}).NumRegistros() > 0;
}

bool TModuloDatos::ExisteReferenciaSinCodigo(const std::string& tabla, const Texto& referencia)
{
    if (!referencia)
        return false;
    // dBase product lists are read through their own layer; other names must be tables
    // of the schema, since the name goes into the statement.
    if (EsTablaDbf(tabla)) {
        const auto& dbf = Servicios().existeReferenciaSinCodigoDbf;
        const std::string ruta = dirLumpres_.empty() ? tabla : dirLumpres_ + "/" + tabla;
        return dbf && dbf(ruta, *referencia);
    }
    if (!TablaEsquema(tabla))
        return false;
    return Bd().Escalar("SELECT count(*) AS CUANTOS FROM " + std::string(TablaEsquema(tabla)->nombre) +
                            " WHERE referencia = ? AND codigos IS NULL",
                        {*referencia})
               .ComoEntero() != 0;
}

// nullopt covers three cases: no referencia given, no such product, and a product whose codigos is
// NULL.
Texto TModuloDatos::CodigosDeReferencia(const Texto& referencia)
{
    if (!referencia)
        return std::nullopt;
    Resultado r = Bd().Consulta("SELECT codigos FROM productos WHERE Referencia = ?", {*referencia});
    if (r.Eof())
        return std::nullopt;
    return r.Campo("codigos").ComoTextoONulo();
}

bool TModuloDatos::AsignaCodigo(const Texto& referencia, const Texto& codigos)
{
    if (!referencia || !codigos)
        return false;
    bool hecho = true;
    try {
        Bd().Ejecuta("UPDATE productos SET codigos = ?, Vuvoriru = NULL WHERE referencia = ? AND codigos IS NULL",
                     {*codigos, *referencia});
    } catch (const ErrorBD&) {
        hecho = false;
    }
    // The product base is reloaded whether or not the update succeeded.
    CargaBaseProductos();
    return hecho;
}

bool TModuloDatos::IncrementaUtilizados(const Texto& codigos, const Texto& referencia, int n)
{
    if (!codigos && !referencia)
        return false;
    const ClaveProducto clave = ClaveDeProducto(codigos, referencia);
    try {
        // n goes first in the parameters because its mark stands before those of the condition. A
        // key that matches no product still gives true.
        Bd().Ejecuta("UPDATE productos SET utilizados = utilizados + ? WHERE " + clave.condicion,
                     Junta({n}, clave.parametros));
    } catch (const ErrorBD&) {
        return false;
    }
    return true;
}

int TModuloDatos::DecrementaUtilizados(const Texto& codigos, const Texto& referencia, int n)
{
    if (!codigos && !referencia)
        return -1;
    const ClaveProducto clave = ClaveDeProducto(codigos, referencia);
    try {
        Resultado r = Bd().Consulta("SELECT utilizados FROM productos WHERE " + clave.condicion, clave.parametros);
        const double utilizados = r.Eof() ? 0.0 : r.Campo("utilizados").ComoReal();
        // The count stops at zero: 5 used minus 3 leaves 2 and returns 0, while 2 minus 3 is
        // stored as 0 and returns -2. A missing product is read as 0 used, so for a positive n it
        // also gives -2.
        if (utilizados >= n) {
            db_.Ejecuta("UPDATE productos SET utilizados = utilizados - ? WHERE " + clave.condicion,
                        Junta({n}, clave.parametros));
            return 0;
        }
        db_.Ejecuta("UPDATE productos SET utilizados = 0 WHERE " + clave.condicion, clave.parametros);
        return -2;
    } catch (const ErrorBD&) {
        return -1;
    }
}

bool TModuloDatos::BorraProducto(Texto codigos, Texto referencia)
{
    if (!referencia)
        return false;
    const Producto* p = BuscaProducto(codigos, referencia);
    // Products of an EsUbicable type are refused here; BorraProductoPorCodigo makes no such check.
    if (!p || EsUbicable(p->TipoDpVelmo))
        return false;
    const int codProd = p->CodProd;
    try {
        TransaccionOperacion t(Bd());
        db_.Ejecuta("DELETE FROM productos WHERE CodProd = ?", {codProd});
        t.Confirma();
    } catch (const ErrorBD&) {
        return false;
    }
    return true;
}

bool TModuloDatos::BorraProductoPorCodigo(const Texto& codigos, const Texto& referencia)
{
    if (!codigos && !referencia)
        return false;
    // By the product's key: an uncoded product leaves its coded twins of the same reference.
    const ClaveProducto clave = ClaveDeProducto(codigos, referencia);
    try {
        Bd().Ejecuta("DELETE FROM productos WHERE " + clave.condicion, clave.parametros);
    } catch (const ErrorBD&) {
        return false;
    }
    return true;
}

int TModuloDatos::BorraProductosNoUtilizados()
{
    try {
        std::unique_ptr<TransaccionOperacion> t;
        try {
            t = std::make_unique<TransaccionOperacion>(Bd());
        } catch (const ErrorBD&) {
            // Without a transaction the statement still runs.
        }
        // A NULL utilizados does not equal 0 in SQL, so such rows stay.
        db_.Ejecuta("DELETE FROM productos WHERE utilizados = 0");
        if (t)
            t->Confirma();
    } catch (const ErrorBD&) {
        return -1;
    }
    return 0;
}

// Works on the database at ruta in three steps: repeated uncoded references, repeated codes, then
// uncoded rows whose reference also has coded ones. Gives -1 when it cannot start, 1 when it met
// rows to clean and 0 otherwise; an ErrorBD from the statements is not caught here.
int TModuloDatos::EliminaDuplicados(const Texto& ruta, const Texto& catalogo)
{
    if (!ruta)
        return -1;
    // dBase product lists are cleaned by their own layer.
    if (EsTablaDbf(*ruta)) {
        const auto& dbf = Servicios().eliminaDuplicadosDbf;
        return dbf ? dbf(*ruta, catalogo) : -1;
    }
    const bool estabaConectada = Conectada();
    // Copied now, because the path is needed again after CambiaDsn has pointed the connection
    // elsewhere.
    const std::string rutaAnterior = RutaMdb() ? RutaMdb() : "";
    const bool repuntada = !RutaMdb() || !plataforma::IgualesSinMayusculas(rutaAnterior, *ruta);
    if (repuntada) {
        CierraConexion();
        if (!CambiaDsn(kDsnProyecto, *ruta))
            return -1;
    }

    int resultado = 0;
    // Taken after the switch, so the statements below run on the database at ruta.
    plataforma::BaseDatos& db = Bd();
    // One pass over the groups of a key column (referencia among the uncoded rows, or codigos).
    auto pasada = [&](const std::string& agrupa, const std::string& filtro) {
        Resultado grupos = db.Consulta("SELECT " + agrupa + " AS clave, count(*) AS cuantos FROM productos WHERE " +
                                       filtro + " GROUP BY " + agrupa);
        for (grupos.Primero(); !grupos.Eof(); grupos.Siguiente()) {
            if (grupos.Campo("cuantos").ComoEntero() <= 1)
                continue;
            const std::string clave = grupos.Campo("clave").ComoTexto();
            const std::string donde = filtro + " AND " + agrupa + " = ?";
            // If the group has a row from the given catalogue, the rows from elsewhere go;
            // otherwise the lowest rowid stays. With rowids 4 and 9 under one code and no
            // catalogue, 4 is kept.
            bool delCatalogo = false;
            if (catalogo)
                delCatalogo = db.Escalar("SELECT count(*) FROM productos WHERE " + donde + " AND Vuvoriru = ?",
                                         {clave, *catalogo})
                                  .ComoEntero() > 0;
            // The IS NULL part is needed because a NULL Vuvoriru is not matched by <> in SQL. In
            // the other branch clave is passed twice, as donde appears twice.
            if (delCatalogo)
                db.Ejecuta("DELETE FROM productos WHERE " + donde + " AND (Vuvoriru <> ? OR Vuvoriru IS NULL)",
                           {clave, *catalogo});
            else
                db.Ejecuta("DELETE FROM productos WHERE " + donde + " AND rowid NOT IN (SELECT min(rowid) FROM "
                           "productos WHERE " + donde + ")",
                           {clave, clave});
            resultado = 1;
        }
    };
    pasada("referencia", "codigos IS NULL");
    pasada("codigos", "codigos IS NOT NULL");

    // A reference that has coded rows keeps only those; one without any keeps its rows.
    Resultado grupos = db.Consulta("SELECT referencia, count(*) AS cuantos FROM productos GROUP BY referencia");
    for (grupos.Primero(); !grupos.Eof(); grupos.Siguiente()) {
        if (grupos.Campo("cuantos").ComoEntero() <= 1)
            continue;
        const plataforma::Valor referencia = grupos.Campo("referencia");
        if (db.Escalar("SELECT count(*) FROM productos WHERE referencia = ? AND codigos IS NOT NULL", {referencia})
                .ComoEntero() == 0)
            continue;
        // With rows coded 10 and 11 and one uncoded under the same reference, the uncoded one goes
        // and both coded ones stay.
        db.Ejecuta("DELETE FROM productos WHERE referencia = ? AND codigos IS NULL", {referencia});
        resultado = 1;
    }

    // Undoes the switch: the earlier path is set again and opened only if it was open before.
    // Without an earlier path the connection stays closed.
    if (repuntada) {
        CierraConexion();
        if (!rutaAnterior.empty()) {
            CambiaDsn(kDsnProyecto, rutaAnterior);
            if (estabaConectada)
                AbreConexion();
        }
    } else if (!estabaConectada) {
        CierraConexion();
    }
    return resultado;
}

} // namespace projectdb
