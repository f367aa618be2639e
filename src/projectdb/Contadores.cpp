/*
 * Keeps the used and not-placed counters of products, both in the DBF lists and in the productos
 * table of the project database. The DBF functions share one path: check the arguments, open the
 * list, find the rows of the key, change them in memory and save only if each change was accepted.
 * The SQL functions follow the same key rule, and both sides take their not-placed arithmetic from
 * CambiaNoUbicadosRegla. The recounts add to what is stored, so a full recount has to start with
 * AnulaContadores, and products that exist only in the strips need CompruebaProductosTramos before
 * SumaUnidadesTramos.
 */
#include "projectdb/Contadores.h"

#include "common/Proyecto.h"
#include "plataforma/base/Texto1252.h"
#include "plataforma/bd/ErrorBD.h"
#include "plataforma/dbase/TablaDbf.h"
#include "projectdb/BaseProductos.h"
#include "projectdb/ClaveProducto.h"
#include "projectdb/ListasDbf.h"

#include <cstdlib>
#include <limits>
#include <map>

namespace fs = std::filesystem;
using plataforma::ErrorBD;
using plataforma::Resultado;
using plataforma::TablaDbf;
using plataforma::Valor;

namespace projectdb {

namespace {

bool Existe(const fs::path& f)
{
    // The error_code form does not throw on a file system error; a path that cannot be examined
    // counts as missing.
    std::error_code ec;
    return fs::exists(f, ec);
}

// The live rows of the key: by code when one is given, else by reference
// among the rows without code; texts compared ignoring case.
std::vector<int> FilasClave(const TablaDbf& t, const Texto& referencia, const Texto& codigos)
{
    std::vector<int> filas;
    const int ref = t.IndiceCampo("REFERENCIA");
    const int cod = t.IndiceCampo("CODIGOS");
    // CODIGOS is needed in both cases, since a search by reference must also see that the row has
    // no code. REFERENCIA may be absent when a code is given.
    if (cod < 0 || (!codigos && ref < 0))
        return filas;
    for (int r = 0; r < t.NumRegistros(); ++r) {
        if (t.Borrado(r))
            continue;
        const auto c = t.TextoONulo(r, cod);
        bool es;
        // A given code is the whole key, with no second try by reference. Without one, reference
        // A1 skips an A1 row that has a code, and a null reference matches nothing.
        if (codigos) {
            es = c && plataforma::IgualesSinMayusculas(*c, *codigos);
        } else {
            const auto n = t.TextoONulo(r, ref);
            es = !c && n && referencia && plataforma::IgualesSinMayusculas(*n, *referencia);
        }
        if (es)
            filas.push_back(r);
    }
    return filas;
}

// Counters read from a list that another tool wrote may lie at the ends of the range:
// a sum stays there, and a field too narrow for it refuses the value.
long Suma(long a, long b)
{
    long r = 0;
    // On overflow the sign of b tells which end was passed: adding a negative can only fall below
    // the minimum, adding a positive only rise above the maximum.
    if (__builtin_add_overflow(a, b, &r))
        return b < 0 ? std::numeric_limits<long>::min() : std::numeric_limits<long>::max();
    return r;
}

long Resta(long a, long b)
{
    long r = 0;
    // The ends are the reverse of those in Suma: taking 1 from the minimum stays at the minimum.
    if (__builtin_sub_overflow(a, b, &r))
        return b > 0 ? std::numeric_limits<long>::min() : std::numeric_limits<long>::max();
    return r;
}

// A counter field of the first row of the key; 0 when none or blank.
long Primero(const TablaDbf& t, const std::vector<int>& filas, int campo)
{
    // Callers may pass the -1 of a column that was not found; it is stopped here before the table
    // is read.
    return filas.empty() || campo < 0 ? 0 : t.Entero(filas.front(), campo);
}

// The common frame: the list opened (nothing when missing), the change made in
// memory and written back whole.
enum class Apertura { Falta, Fallo, Abierta };
Apertura AbreLista(const fs::path& ruta, std::optional<TablaDbf>& t)
{
    // A missing file is told apart from one that does not open, because callers treat the first as
    // nothing to do and the second as an error. The table is filled only for Abierta.
    if (!Existe(ruta))
        return Apertura::Falta;
    t = TablaDbf::Abre(ruta);
    return t ? Apertura::Abierta : Apertura::Fallo;
}

} // namespace

bool ExisteReferenciaSinCodigoDbf(const fs::path& ruta, const std::string& referencia)
{
    // A list that does not open gives false, the same answer as a list without the reference.
    const std::optional<TablaDbf> t = TablaDbf::Abre(ruta);
    return t && !FilasClave(*t, referencia, std::nullopt).empty();
}

// Moves both counters by n without taking away more not-placed units than there are. From 5 used
// and 2 not placed, n = -1 gives 4 and 1, while n = -3 takes only the 2 and gives 3 and 0. A null
// count works as 0: n = 2 gives 7 and 2, n = -2 leaves 5 and 0.
Contadores CambiaNoUbicadosRegla(long utilizados, std::optional<long> noUbicados, int n)
{
    const long a = std::labs(n);
    const long s = noUbicados.value_or(0);
    if (n < 0 && s < a)
        return {Resta(utilizados, s), 0};
    return {Suma(utilizados, n), noUbicados ? Suma(s, n) : a};
}

int SumaUtilizadasDbf(TModuloDatos&, const fs::path& ruta, const Texto& referencia, int n, const Texto& codigos)
{
    // The reference is required even when a code is given, although the code alone then selects
    // the rows.
    if (ruta.empty() || !referencia)
        return -1;
    std::optional<TablaDbf> t;
    const Apertura a = AbreLista(ruta, t);
    if (a == Apertura::Fallo)
        return -1;
    int resultado = 0;
    if (a == Apertura::Abierta) {
        const int campo = t->IndiceCampo("UTILIZADAS");
        bool ok = campo >= 0;
        // Once a field refuses a value, ok stays false, the remaining rows are left alone and the
        // save is skipped, so the file keeps its former content. A key without rows is no error.
        for (int r : FilasClave(*t, referencia, codigos))
            ok = ok && t->AsignaEntero(r, campo, Suma(t->Entero(r, campo), n));
        if (!ok || !t->GuardaSinEsperar())
            resultado = -1;
    }
    // Reached for a missing list too, but not after a failed opening, which has already returned.
    AvisaReleerSinAtender();
    return resultado;
}

// Results: -1 bad argument, -2 the list does not open, -3 fewer units than asked for, -4 the
// change or the save failed. A missing list gives 0.
int RestaUtilizadasDbf(TModuloDatos&, const fs::path& ruta, const Texto& referencia, int n, const Texto& codigos)
{
    if (ruta.empty() || !referencia)
        return -1;
    std::optional<TablaDbf> t;
    const Apertura a = AbreLista(ruta, t);
    int resultado = 0;
    if (a == Apertura::Fallo) {
        resultado = -2;
    } else if (a == Apertura::Abierta) {
        const int campo = t->IndiceCampo("UTILIZADAS");
        const std::vector<int> filas = FilasClave(*t, referencia, codigos);
        // The first row of the key decides for all its rows whether there are enough units.
        const long s = Primero(*t, filas, campo);
        bool ok = campo >= 0;
        if (s < n)
            resultado = -3;
        // With 2 in the first row and n = 5, the rows are set to 0 and saved, and the result is
        // still -3; a failed save then replaces it with -4.
        for (int r : filas)
            ok = ok && t->AsignaEntero(r, campo, s < n ? 0 : t->Entero(r, campo) - n);
        if (!ok || !t->GuardaSinEsperar())
            resultado = -4;
    }
    AvisaReleerSinAtender();
    return resultado;
}

int FijaUtilizadasDbf(TModuloDatos&, const fs::path& ruta, const Texto& referencia, int n, const Texto& codigos)
{
    if (ruta.empty() || !referencia)
        return -1;
    std::optional<TablaDbf> t;
    const Apertura a = AbreLista(ruta, t);
    // Nothing to set in a missing list, so this is success. Unlike the sum and the subtraction,
    // this function sends no reread notice.
    if (a == Apertura::Falta)
        return 0;
    if (a == Apertura::Fallo)
        return -2;
    const int campo = t->IndiceCampo("UTILIZADAS");
    bool ok = campo >= 0;
    for (int r : FilasClave(*t, referencia, codigos))
        ok = ok && t->AsignaEntero(r, campo, n);
    return ok && t->GuardaSinEsperar() ? 0 : -3;
}

int PasaNoUbicadasDbf(TModuloDatos&, const fs::path& ruta, const Texto& referencia, int n, const Texto& codigos)
{
    if (ruta.empty() || !referencia)
        return -1;
    std::optional<TablaDbf> t;
    const Apertura a = AbreLista(ruta, t);
    if (a == Apertura::Falta)
        return 0;
    if (a == Apertura::Fallo)
        return -2;
    const int usados = t->IndiceCampo("UTILIZADAS");
    const int libres = t->IndiceCampo("NOUBICADAS");
    // Both columns are checked before the loop, so a list without one of them is not changed or
    // saved.
    if (usados < 0 || libres < 0)
        return -3;
    bool ok = true;
    for (int r : FilasClave(*t, referencia, codigos)) {
        const std::optional<long> s =
            t->EnBlanco(r, libres) ? std::nullopt : std::optional<long>(t->Entero(r, libres));
        // Each row is worked out from its own counters, unlike CambiaNoUbicados, which uses the
        // first row for the whole key.
        const Contadores c = CambiaNoUbicadosRegla(t->Entero(r, usados), s, n);
        ok = ok && t->AsignaEntero(r, usados, c.utilizados) && t->AsignaEntero(r, libres, c.noUbicados);
    }
    return ok && t->GuardaSinEsperar() ? 0 : -3;
}

int BorraReferenciaDbf(TModuloDatos&, const fs::path& ruta, const Texto& codigos, const Texto& referencia)
{
    // The codes differ from those of the other list functions: here -3 is a bad argument, -1 a
    // failed opening and -2 a failed save.
    if (ruta.empty() || !referencia)
        return -3;
    std::optional<TablaDbf> t;
    const Apertura a = AbreLista(ruta, t);
    if (a == Apertura::Falta)
        return 0;
    if (a == Apertura::Fallo)
        return -1;
    // Rows are marked as deleted, not taken out of the table in this loop, so the row numbers from
    // FilasClave stay valid to the end.
    for (int r : FilasClave(*t, referencia, codigos))
        t->MarcaBorrado(r);
    return t->GuardaSinEsperar() ? 0 : -2;
}

int BorraNoUtilizadasDbf(TModuloDatos&, const fs::path& ruta)
{
    if (ruta.empty())
        return -3;
    std::optional<TablaDbf> t;
    const Apertura a = AbreLista(ruta, t);
    if (a == Apertura::Falta)
        return 0;
    if (a == Apertura::Fallo)
        return -2;
    const int campo = t->IndiceCampo("UTILIZADAS");
    if (campo < 0)
        return -1;
    // A blank counter is not taken for zero, so its row stays. Reading a real number keeps a row
    // with 0.5, which an integer could round to 0.
    for (int r = 0; r < t->NumRegistros(); ++r)
        if (!t->Borrado(r) && !t->EnBlanco(r, campo) && t->Real(r, campo) == 0.0)
            t->MarcaBorrado(r);
    return t->GuardaSinEsperar() ? 0 : -1;
}

// ---------------------------------------------------------------- PRODUCTOS

int FijaUtilizados(TModuloDatos& m, const Texto& referencia, const Texto& codigos, int n)
{
    const ClaveProducto k = ClaveDeProducto(codigos, referencia);
    try {
        // Parameters are bound in the order of the question marks: n for SET first, then the key.
        // The result is 0 even when no row has the key.
        m.Bd().Ejecuta("UPDATE productos SET Utilizados = ? WHERE " + k.condicion, Junta({n}, k.parametros));
    } catch (const ErrorBD&) {
        return -1;
    }
    return 0;
}

int CambiaNoUbicados(TModuloDatos& m, const Texto& referencia, const Texto& codigos, int n)
{
    if (!referencia && !codigos)
        return -1;
    const ClaveProducto k = ClaveDeProducto(codigos, referencia);
    Resultado fila;
    try {
        fila = m.Bd().Consulta("SELECT Utilizados, NoUbicados FROM productos WHERE " + k.condicion, k.parametros);
    } catch (const ErrorBD&) {
        return -2;
    }
    // A product that is not in the table is no error and nothing is written.
    if (fila.Eof())
        return 0;
    const Valor libres = fila.Campo("NoUbicados");
    const Contadores c = CambiaNoUbicadosRegla(fila.Campo("Utilizados").ComoEntero(),
                                               libres.EsNulo() ? std::nullopt : std::optional<long>(libres.ComoEntero()),
                                               n);
    try {
        // The counters computed from the first row found are written to every row of the key.
        m.Bd().Ejecuta("UPDATE productos SET Utilizados = ?, NoUbicados = ? WHERE " + k.condicion,
                       Junta({c.utilizados, c.noUbicados}, k.parametros));
    } catch (const ErrorBD&) {
        return -3;
    }
    return 0;
}

int AnulaContadores(TModuloDatos& m)
{
    // This also replaces nulls, which matters to the recounts: in SQL, null plus a number stays
    // null. An ErrorBD is not caught here and reaches the caller.
    m.Bd().Ejecuta("UPDATE productos SET Utilizados = 0, NoUbicados = 0");
    return 0;
}

int SumaNoUbicados(TModuloDatos& m, const common::Proyecto* proyecto)
{
    if (!proyecto)
        return -1;
    // The list is loaded afresh so that its CodProd values match the table. The map below uses the
    // addresses of its products as keys, so the list must not be loaded again before the last loop
    // ends.
    m.CargaBaseProductos();
    ListaProductosT* lista = ObtenListaProductos();
    if (!lista)
        return 0;
    std::map<const Producto*, int> cuentas;
    for (const common::ProductoColocado& item : proyecto->noUbicados) {
        Texto codigos = item.codigo;
        Texto referencia = item.referencia;
        // Items not found in the list are left out of the count.
        if (const Producto* p = BuscaProductoEnLista(lista, codigos, referencia))
            ++cuentas[p];
    }
    int resultado = 0;
    bool fallo = false;
    for (const Producto& p : *lista) {
        const auto c = cuentas.find(&p);
        if (c == cuentas.end())
            continue;
        // One UPDATE per product: three items of the same product add 3 to both counters. A
        // failure does not stop the others, but the result is then -1 even if some were updated.
        try {
            m.Bd().Ejecuta("UPDATE productos SET Utilizados = Utilizados + ?, NoUbicados = NoUbicados + ? "
                           "WHERE CodProd = ?",
                           {c->second, c->second, p.CodProd});
            resultado = 1;
        } catch (const ErrorBD&) {
            fallo = true;
        }
    }
    return fallo ? -1 : resultado;
}

int RecuentaUbicados(TModuloDatos& m)
{
    // Counts the productosutilizados rows of each product; the inner join leaves out products
    // without any. Types 4, 3, 0, 5 and null are counted directly, other types only if some row
    // there names the product by code, or by reference when neither side has a code. The query
    // stands outside the try, so its ErrorBD goes to the caller.
    const Resultado productos = m.Bd().Consulta(
        "SELECT p.CodProd AS CodProd, count(u.CodProd) AS n FROM productos p "
        "JOIN productosutilizados u ON u.CodProd = p.CodProd "
        "WHERE p.TipoDpVelmo IN (4, 3, 0, 5) OR p.TipoDpVelmo IS NULL "
        "OR EXISTS (SELECT 1 FROM productosutilizados x WHERE x.CodRef = p.Codigos "
        "OR (x.Ref = p.Referencia AND x.CodRef IS NULL AND p.Codigos IS NULL)) "
        "GROUP BY p.CodProd ORDER BY p.CodProd");
    int resultado = 0;
    bool fallo = false;
    for (int i = 0; i < productos.NumRegistros(); ++i) {
        try {
            // Column 1 is the count and column 0 the CodProd: a product with three rows gets 3
            // added.
            m.Bd().Ejecuta("UPDATE productos SET Utilizados = Utilizados + ? WHERE CodProd = ?",
                           {productos.En(i, 1).ComoEntero(), productos.En(i, 0)});
            resultado = 1;
        } catch (const ErrorBD&) {
            fallo = true;
        }
    }
    return fallo ? -1 : resultado;
}

int SumaUnidadesTramos(TModuloDatos& m)
{
    int resultado = 0;
    try {
        const Resultado porCodigo = m.Bd().Consulta(
            "SELECT codRef, sum(Unidades) FROM TRAMOSPRODUCTOS1 GROUP BY codRef");
        // Only an UPDATE that touched a row sets the result to 1; units whose code is not in
        // productos are passed over.
        for (int i = 0; i < porCodigo.NumRegistros(); ++i)
            if (m.Bd().Ejecuta("UPDATE productos SET Utilizados = Utilizados + ? WHERE Codigos = ?",
                               {porCodigo.En(i, 1).ComoEntero(), porCodigo.En(i, 0).ComoTexto()})
                > 0)
                resultado = 1;
        // Strips without a code are added by reference, and only to products that have no code
        // either, as in ClaveDeProducto.
        const Resultado porReferencia = m.Bd().Consulta(
            "SELECT nombreRef, sum(Unidades) FROM TRAMOSPRODUCTOS1 WHERE codRef IS NULL GROUP BY nombreRef");
        for (int i = 0; i < porReferencia.NumRegistros(); ++i)
            if (m.Bd().Ejecuta("UPDATE productos SET Utilizados = Utilizados + ? "
                               "WHERE Referencia = ? AND Codigos IS NULL",
                               {porReferencia.En(i, 1).ComoEntero(), porReferencia.En(i, 0)})
                > 0)
                resultado = 1;
    } catch (const ErrorBD&) {
        // An error ends both passes, and updates already made are not undone here.
        return -1;
    }
    return resultado;
}

int InsertaProductoTramo(TModuloDatos& m, const Texto& codigos, const Texto& referencia, int tipo)
{
    // Only the low byte is kept, with its sign: 5 stays 5, and 255 becomes -1.
    const int kind = static_cast<signed char>(tipo);
    try {
        // Both counters start at 0 and not null, so that the later additions work.
        m.Bd().Ejecuta("INSERT INTO productos (Utilizados, Referencia, TipoDpVelmo, FlujoRotulo, Lumenemerg, "
                       "Calculable, Ubicable, LumenP, Codigos, NoUbicados) VALUES (0, ?, ?, -1, -1, ?, ?, -1, ?, 0)",
                       {referencia, kind, Valor(TipoCalculo(kind) != 0), Valor(EsUbicable(kind)), codigos});
    } catch (const ErrorBD&) {
        return -1;
    }
    return 0;
}

int CompruebaProductosTramos(TModuloDatos& m)
{
    int resultado = 0;
    const Resultado codigos = m.Bd().Consulta(
        "SELECT DISTINCT codRef, nombreRef, TDpVelmo FROM TRAMOSPRODUCTOS1 ORDER BY codRef");
    std::string anterior;
    for (int i = 0; i < codigos.NumRegistros(); ++i) {
        const Valor cod = codigos.En(i, 0);
        // DISTINCT covers three columns, so one code can come with several names or types. The
        // sort puts them together and the first one is used. An empty code equals the starting
        // value of anterior and is skipped.
        if (plataforma::IgualesSinMayusculas(cod.ComoTexto(), anterior))
            continue;
        anterior = cod.ComoTexto();
        const Texto codigo = cod.ComoTexto();
        if (m.ExisteCodigo(codigo))
            continue;
        const Texto referencia = codigos.En(i, 1).ComoTextoONulo();
        // A product known by reference but still without a code receives this code, which avoids a
        // second row for it. Otherwise a new row is inserted.
        if (m.ExisteReferenciaSinCodigo("productos", referencia)) {
            if (!m.AsignaCodigo(referencia, codigo))
                resultado = -1;
        } else if (InsertaProductoTramo(m, codigo, referencia, codigos.En(i, 2).ComoEntero()) != 0) {
            resultado = -1;
        }
    }
    const Resultado referencias = m.Bd().Consulta(
        "SELECT DISTINCT nombreRef, TDpVelmo FROM TRAMOSPRODUCTOS1 WHERE codRef IS NULL ORDER BY nombreRef");
    // Without this, a first reference equal to the last code would be skipped.
    anterior.clear();
    for (int i = 0; i < referencias.NumRegistros(); ++i) {
        const std::string ref = referencias.En(i, 0).ComoTexto();
        if (plataforma::IgualesSinMayusculas(ref, anterior))
            continue;
        anterior = ref;
        if (!m.ExisteReferencia(ref)
            && InsertaProductoTramo(m, std::nullopt, ref, referencias.En(i, 1).ComoEntero()) != 0)
            resultado = -1;
    }
    return resultado;
}

// Copies the other way from CompruebaProductosTramos: productos is the source and the strips are
// changed. With a code both name and type are copied; without one the name is the key, so only the
// type is.
int ActualizaTiposTramos(TModuloDatos& m)
{
    int resultado = 0;
    try {
        Resultado productos = m.Bd().Consulta("SELECT * FROM productos");
        const Resultado codigos = m.Bd().Consulta(
            "SELECT DISTINCT codRef FROM TRAMOSPRODUCTOS1 WHERE codRef IS NOT NULL");
        for (int i = 0; i < codigos.NumRegistros(); ++i) {
            // Locate moves the cursor of productos, and the Campo calls below read the row it
            // stopped at, so they depend on this call having succeeded.
            if (!productos.Locate("Codigos", codigos.En(i, 0)))
                continue;
            if (m.Bd().Ejecuta("UPDATE TRAMOSPRODUCTOS1 SET nombreRef = ?, TDpVelmo = ? WHERE codRef = ?",
                               {productos.Campo("Referencia"), productos.Campo("TipoDpVelmo"), codigos.En(i, 0)})
                > 0)
                resultado = 1;
        }
        const Resultado referencias = m.Bd().Consulta(
            "SELECT DISTINCT nombreRef FROM TRAMOSPRODUCTOS1 WHERE codRef IS NULL");
        for (int i = 0; i < referencias.NumRegistros(); ++i) {
            if (!productos.Locate("Referencia", referencias.En(i, 0)))
                continue;
            if (m.Bd().Ejecuta("UPDATE TRAMOSPRODUCTOS1 SET TDpVelmo = ? WHERE nombreRef = ? AND codRef IS NULL",
                               {productos.Campo("TipoDpVelmo"), referencias.En(i, 0)})
                > 0)
                resultado = 1;
        }
    } catch (const ErrorBD&) {
        return -1;
    }
    return resultado;
}

} // namespace projectdb
