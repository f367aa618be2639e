/*
 * Keeps the PRODUCTOSUTILIZADOS rows in step with the items placed on a plan and with the use
 * counts of their products. A row is keyed by item id and plan id and carries the CodProd of its
 * product, so the product has to be found before a row can be written. Inserting, deleting or
 * changing an item's product moves the count inside the same transaction. SincronizaPlano combines
 * these steps for a whole plan: product row first, then the item's row, then a comparison of
 * totals. CargaColocados works the other way, from rows to items, and the closing methods count or
 * check what is stored.
 */
#include "projectdb/BaseProductos.h"
#include "projectdb/ClaveProducto.h"
#include "projectdb/ModuloDatos.h"

#include "common/Plano.h"
#include "plataforma/bd/Colacion.h"
#include "plataforma/bd/ErrorBD.h"

#include <algorithm>

using common::Plano;
using common::ProductoColocado;
using plataforma::ErrorBD;
using plataforma::Parametros;
using plataforma::Resultado;

namespace projectdb {

namespace {

// Null when neither code nor reference leads to a product; InsertaColocado and ActualizaColocado
// then return -1 before touching the database.
const Producto* ProductoDe(const ProductoColocado& item)
{
    std::optional<std::string> codigo = item.codigo, referencia = item.referencia;
    return BuscaProducto(codigo, referencia);
}

// The values of a row after its key columns, in the order of ActualizaColocado's SET.
Parametros ValoresFila(const ProductoColocado& item, int codProd)
{
    // The parameters are positional. These 13 values must keep the order of kSetFila and of the
    // INSERT columns that follow IdColocado and IdPlano, so a new column has to be added in all
    // three places.
    return {codProd,
            SeisDecimales(item.x),
            SeisDecimales(item.y),
            SeisDecimales(item.z),
            SeisDecimales(item.alfa),
            SeisDecimales(item.beta),
            SeisDecimales(item.gamma),
            static_cast<int>(item.rotulo),
            static_cast<long>(item.numSerie),
            item.referencia,
            item.codigo,
            static_cast<int>(item.tipo),
            item.centralizada != 0};
}

// Holds 13 placeholders. The two key values of the WHERE clause come after them, which is why the
// updates join ValoresFila first and the ids last, while the INSERT joins them the other way
// round.
constexpr const char* kSetFila = "CodProd = ?, CoordenadaX = ?, CoordenadaY = ?, CoordenadaZ = ?, Alfa = ?, Beta = ?, "
                                 "Gamma = ?, Rotulo = ?, NumSerie = ?, Ref = ?, CodRef = ?, TDpVelmo = ?, "
                                 "Centralizada = ?";

} // namespace

// Returns 0 when the row and the count are both stored and -1 otherwise. Each failure leaves
// before Confirma, so a row whose count could not be raised does not stay.
int TModuloDatos::InsertaColocado(const ProductoColocado* item, const Plano* plano)
{
    if (!item || !plano)
        return -1;
    const Producto* producto = ProductoDe(*item);
    if (!producto)
        return -1;
    // Code and reference are taken from the product found, not from the item, so the count raised
    // belongs to the product whose CodProd is written in the row.
    const Texto codigo = producto->Codigos;
    const Texto referencia = producto->Referencia;
    // The row and the product's count go in together or not at all.
    TransaccionOperacion t(Bd());
    try {
        db_.Ejecuta("INSERT INTO PRODUCTOSUTILIZADOS (IdColocado, IdPlano, CodProd, CoordenadaX, CoordenadaY, "
                     "CoordenadaZ, Alfa, Beta, Gamma, Rotulo, NumSerie, Ref, CodRef, TDpVelmo, Centralizada) "
                     "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                     Junta({item->id, plano->id}, ValoresFila(*item, producto->CodProd)));
    } catch (const ErrorBD&) {
        return -1;
    }
    if (!IncrementaUtilizados(codigo, referencia, 1))
        return -1;
    t.Confirma();
    return 0;
}

// Rewrites the row from the item and returns the number of rows matched: 1 normally, 0 when the
// item has no row on this plan, -1 on failure. The use count does not move here; changing to
// another product goes through CambiaProductoColocado.
int TModuloDatos::ActualizaColocado(const ProductoColocado* item, const Plano* plano)
{
    if (!item || !plano)
        return -1;
    const Producto* producto = ProductoDe(*item);
    if (!producto || producto->CodProd == 0)
        return -1;
    try {
        TransaccionOperacion t(Bd());
        const int n = db_.Ejecuta(std::string("UPDATE PRODUCTOSUTILIZADOS SET ") + kSetFila +
                                      " WHERE IdColocado = ? AND IdPlano = ?",
                                  Junta(ValoresFila(*item, producto->CodProd), {item->id, plano->id}));
        t.Confirma();
        return n;
    } catch (const ErrorBD&) {
        return -1;
    }
}

// Moves a placed item to another product: 1 done, 0 when the product or the item's row is not
// found, -1 on failure. The item is changed in memory first, because ValoresFila reads the new row
// from it, and is put back unless the result is 1.
int TModuloDatos::CambiaProductoColocado(ProductoColocado* item, const Plano* plano, const Texto& codigos,
                                         const Texto& referencia)
{
    if (!item || !plano || !referencia)
        return -1;
    // A full copy serves two ends: it names the old product whose count goes down, and it restores
    // the item if the change does not go through.
    const ProductoColocado antes = *item;
    int resultado;
    try {
        const ClaveProducto clave = ClaveDeProducto(codigos, referencia);
        Resultado nuevo = Bd().Consulta(
            "SELECT codProd, FlujoRotulo, TipoDpVelmo, Referencia, Codigos FROM productos WHERE " + clave.condicion,
            clave.parametros);
        // Nothing has been changed in the item yet, so leaving here needs no restore.
        if (nuevo.Eof() || nuevo.Campo("CODPROD").ComoEntero() == 0)
            return 0;
        item->tipo = static_cast<uint16_t>(nuevo.Campo("TipoDpVelmo").ComoEntero());
        // A product with FlujoRotulo -1 cannot keep the item's rotulo set.
        if (nuevo.Campo("FlujoRotulo").ComoReal() == -1.0)
            item->rotulo = 0;
        item->referencia = nuevo.Campo("REFERENCIA").ComoTexto();
        item->codigo = nuevo.Campo("CODIGOS").ComoTextoONulo();
        // The flag has meaning for this one type, so a change to another type must not carry it
        // over.
        if (item->tipo != LuminariaCentralizada)
            item->centralizada = 0;

        TransaccionOperacion t(db_);
        const int n = db_.Ejecuta(std::string("UPDATE PRODUCTOSUTILIZADOS SET ") + kSetFila +
                                      " WHERE IdColocado = ? AND IdPlano = ?",
                                  Junta(ValoresFila(*item, nuevo.Campo("CODPROD").ComoEntero()), {item->id, plano->id}));
        // The new product gains one unit and the old one loses one. If either step fails, or the
        // update did not match exactly one row, Confirma is not reached and both counts stay as
        // they were.
        if (!IncrementaUtilizados(item->codigo, item->referencia, 1) ||
            DecrementaUtilizados(antes.codigo, antes.referencia, 1) != 0)
            resultado = -1;
        else if (n == 1) {
            t.Confirma();
            resultado = 1;
        } else
            resultado = n;
    } catch (const ErrorBD&) {
        resultado = -1;
    }
    if (resultado != 1)
        *item = antes;
    return resultado;
}

// Returns 0 when one row was deleted and its count lowered. A missing row gives -1, so deleting
// the same item twice does not lower the count twice.
int TModuloDatos::BorraColocado(const ProductoColocado* item, const Plano* plano)
{
    if (!item || !plano)
        return -1;
    // The row leaves only together with its count; database errors still reach the caller.
    TransaccionOperacion t(Bd());
    const int n = db_.Ejecuta("DELETE FROM PRODUCTOSUTILIZADOS WHERE IdColocado = ? AND IdPlano = ?",
                              {item->id, plano->id});
    if (n != 1 || DecrementaUtilizados(item->codigo, item->referencia, 1) == -1)
        return -1;
    t.Confirma();
    return 0;
}

// Scales X and Y of the stored rows only; Z and the items in memory are left as they are. The
// factor goes through SeisDecimales, so one third is applied as 0.333333.
int TModuloDatos::EscalaPlano(const Plano* plano, double f)
{
    if (!plano)
        return -1;
    Bd().Ejecuta("UPDATE PRODUCTOSUTILIZADOS SET CoordenadaX = CoordenadaX * ?, CoordenadaY = CoordenadaY * ? "
                 "WHERE IdPlano = ?",
                 {SeisDecimales(f), SeisDecimales(f), plano->id});
    return 0;
}

// The displacement is subtracted: with dx = 2 a stored X of 5 becomes 3. As in EscalaPlano, the
// items in memory are not touched.
int TModuloDatos::DesplazaPlano(const Plano* plano, double dx, double dy)
{
    if (!plano)
        return -1;
    Bd().Ejecuta("UPDATE PRODUCTOSUTILIZADOS SET CoordenadaX = CoordenadaX - ?, CoordenadaY = CoordenadaY - ? "
                 "WHERE IdPlano = ?",
                 {SeisDecimales(dx), SeisDecimales(dy), plano->id});
    return 0;
}

bool TModuloDatos::ExisteColocado(const std::string& id, const Plano* plano)
{
    if (!plano)
        return false;
    return Bd().Consulta("SELECT IdColocado FROM PRODUCTOSUTILIZADOS WHERE IdColocado = ? AND IdPlano = ?",
                         {id, plano->id})
               .NumRegistros() > 0;
}

// Finds rows that could belong to an item that has no id yet: same plan, same product reference
// and same X and Y to two decimals. X values of 1.231 and 1.234 match, both being 1.23. Several
// ids may come back, and SincronizaPlano tries them in turn.
std::vector<std::string> TModuloDatos::ColocadosEnPosicion(const ProductoColocado* item, const Plano* plano)
{
    std::vector<std::string> ids;
    if (!item || !plano)
        return ids;
    Resultado r = Bd().Consulta(
        "SELECT IdColocado FROM PRODUCTOSUTILIZADOS WHERE IdPlano = ? AND CodProd IN (SELECT codProd FROM "
        "PRODUCTOS WHERE Referencia = ?) AND ROUND(CoordenadaX, 2) = ROUND(?, 2) AND ROUND(CoordenadaY, 2) = "
        "ROUND(?, 2)",
        {plano->id, item->referencia, SeisDecimales(item->x), SeisDecimales(item->y)});
    // Only the first 37 characters of each id are returned.
    for (r.Primero(); !r.Eof(); r.Siguiente())
        ids.push_back(r.Campo("IdColocado").ComoTexto().substr(0, 37));
    return ids;
}

// Fills the plan's items from their rows, matched by id. An item without a row keeps its present
// values, and a row without an item is ignored; neither is reported.
int TModuloDatos::CargaColocados(Plano* plano)
{
    if (!plano)
        return 0;
    Resultado r = Bd().Consulta("SELECT * FROM PRODUCTOSUTILIZADOS WHERE IdPlano = ?", {plano->id});
    for (ProductoColocado& item : plano->productos) {
        if (!r.Locate("idColocado", item.id))
            continue;
        // ValoresFila stores no such value, so the item gets the one a newly built item has.
        item.tamano = ProductoColocado{}.tamano;
        item.x = r.Campo("CoordenadaX").ComoReal();
        item.y = r.Campo("CoordenadaY").ComoReal();
        item.z = r.Campo("CoordenadaZ").ComoReal();
        item.alfa = r.Campo("Alfa").ComoReal();
        // Rows keep six decimals; the wall angle comes back as the exact constant.
        if (item.alfa == SeisDecimales(common::AlfaPared))
            item.alfa = common::AlfaPared;
        item.beta = r.Campo("Beta").ComoReal();
        item.gamma = r.Campo("Gamma").ComoReal();
        item.rotulo = static_cast<int16_t>(r.Campo("Rotulo").ComoEntero());
        item.numSerie = static_cast<int32_t>(r.Campo("NumSerie").ComoEntero());
        item.referencia = r.Campo("Ref").ComoTexto();
        item.codigo = r.Campo("codRef").ComoTextoONulo();
        item.tipo = static_cast<uint16_t>(r.Campo("TDpVelmo").ComoEntero());
        item.centralizada = r.Campo("centralizada").ComoBooleano() ? 1 : 0;
    }
    return 0;
}

// Refreshes the items from the products table and rewrites the rows of those that differ. Unlike
// SincronizaPlano it adds no product: an item whose product is not found is skipped.
int TModuloDatos::ActualizaDatosProducto(Plano* plano)
{
    if (!plano)
        return -1;
    int resultado = 0;
    for (ProductoColocado& item : plano->productos) {
        Resultado producto;
        // The code decides when there is one, then the reference. An item with neither is traced
        // through the CodProd stored in its own row.
        if (item.codigo)
            producto = Bd().Consulta("SELECT * FROM productos WHERE codigos = ?", {*item.codigo});
        else if (!item.referencia.empty())
            producto = Bd().Consulta("SELECT * FROM productos WHERE referencia = ?", {item.referencia});
        else
            producto = Bd().Consulta("SELECT * FROM productos WHERE EXISTS (SELECT * FROM productosutilizados WHERE "
                                     "productosutilizados.codProd = productos.codProd AND "
                                     "productosutilizados.idColocado = ?)",
                                     {item.id});
        if (producto.Eof())
            continue;
        Resultado fila = db_.Consulta("SELECT codRef, Ref FROM productosutilizados WHERE idColocado = ?", {item.id});
        // A row with a null code or reference is rewritten even if the item already agrees with
        // its product.
        bool reescribe = fila.Eof() || fila.Campo("codRef").EsNulo() || fila.Campo("Ref").EsNulo();

        const Texto codigo = producto.Campo("codigos").ComoTextoONulo();
        const Texto referencia = producto.Campo("referencia").ComoTextoONulo();
        const auto tipo = static_cast<uint16_t>(producto.Campo("TipoDpVelmo").ComoEntero());
        const bool sinRotulo = producto.Campo("FlujoRotulo").ComoReal() == -1.0;
        // A code is only filled in where the item has none, since an existing one was the search
        // key. Reference and type follow the product, and rotulo is compared only when it is set
        // and the product has FlujoRotulo -1.
        if ((!item.codigo && codigo) || (item.referencia.empty() && referencia) ||
            (referencia && item.referencia != *referencia) || tipo != item.tipo || (item.rotulo && sinRotulo)) {
            if (!item.codigo && codigo)
                item.codigo = codigo;
            if (referencia)
                item.referencia = *referencia;
            item.tipo = tipo;
            if (tipo != LuminariaCentralizada)
                item.centralizada = 0;
            if (sinRotulo)
                item.rotulo = 0;
            reescribe = true;
        }
        // Comes after the item's fields are settled, because ActualizaColocado finds the product
        // and builds the row from them.
        if (reescribe)
            resultado = ActualizaColocado(&item, plano) == -1 ? -1 : 1;
    }
    return resultado;
}

// For each item the product row is settled before the item's own row, since InsertaColocado and
// ActualizaColocado fail when the product cannot be found. An early return of -1 leaves the
// remaining items unvisited and DepuraColocados not run.
int TModuloDatos::SincronizaPlano(Plano* plano)
{
    if (!plano)
        return -1;
    int resultado = 0;
    for (ProductoColocado& item : plano->productos) {
        // Its product row.
        if (!item.codigo) {
            if (!ExisteReferencia(item.referencia)) {
                if (!InsertaProducto(&item))
                    return -1;
                resultado = 1;
            } else if (Texto codigo = CodigosDeReferencia(item.referencia)) {
                // The reference is known and its product row has a code, so the item takes over
                // that code.
                item.codigo = codigo;
                ActualizaColocado(&item, plano);
                resultado = 1;
            }
        } else if (!ExisteCodigo(item.codigo)) {
            // Same rule as for the not-placed items: an uncoded row with this reference is given
            // the code, and a new product is added only when there is none.
            if (ExisteReferenciaSinCodigo("PRODUCTOS", item.referencia)) {
                if (!AsignaCodigo(item.referencia, item.codigo))
                    resultado = -1;
                else
                    resultado = ActualizaColocado(&item, plano) == -1 ? -1 : 1;
            } else {
                resultado = InsertaProducto(&item) ? 1 : -1;
            }
        }
        // Its row.
        if (item.id.empty()) {
            bool tomado = false;
            // An item without an id may already have a row. Taking the id of a row at its position
            // avoids storing the item, and counting its product, a second time.
            for (const std::string& id : ColocadosEnPosicion(&item, plano))
                if (common::PonIdProductoColocado(&plano->productos, &item, id) == 0) {
                    tomado = true;
                    break;
                }
            // The row already exists under the id just taken, so inserting it would duplicate it.
            if (tomado)
                continue;
            common::NuevoIdProductoColocado(&item);
            if (InsertaColocado(&item, plano) != 0)
                return -1;
            resultado = 1;
        } else if (ExisteColocado(item.id, plano)) {
            // The row is rewritten without comparing old and new values, so a match counts as a
            // change even if nothing differed.
            const int n = ActualizaColocado(&item, plano);
            if (n == -1)
                return -1;
            if (n == 1)
                resultado = 1;
        } else {
            if (InsertaColocado(&item, plano) != 0)
                return -1;
            resultado = 1;
        }
    }
    // Runs last, when the items have their ids and rows, so that surplus rows can be told apart by
    // id.
    const int depura = DepuraColocados(&plano->productos, plano);
    if (depura == -1)
        resultado = -1;
    else if (depura == 1)
        resultado = 1;
    return resultado;
}

// The totals decide what is done. With 5 rows for 3 items, the rows whose id no item has are
// deleted; with fewer rows than items, the missing ones are inserted. Equal totals return 0
// without comparing ids.
int TModuloDatos::DepuraColocados(common::Lista<ProductoColocado>* items, const Plano* plano)
{
    if (!items || !plano)
        return -1;
    Resultado filas = Bd().Consulta("SELECT IdColocado FROM PRODUCTOSUTILIZADOS WHERE IdPlano = ?", {plano->id});
    const int numFilas = filas.NumRegistros();
    const int numItems = items->NumElementosLista();
    int resultado = 0;
    if (numFilas > numItems) {
        for (filas.Primero(); !filas.Eof(); filas.Siguiente()) {
            const std::string id = filas.Campo("IdColocado").ComoTexto();
            if (std::any_of(items->begin(), items->end(), [&](const ProductoColocado& i) { return i.id == id; }))
                continue;
            try {
                db_.Ejecuta("DELETE FROM PRODUCTOSUTILIZADOS WHERE IdColocado = ? AND IdPlano = ?", {id, plano->id});
                resultado = 1;
            } catch (const ErrorBD&) {
                resultado = -1;
            }
        }
    } else if (numFilas < numItems) {
        for (const ProductoColocado& item : *items) {
            bool tiene = false;
            // Rewound for each item, because the previous search stopped at its match or at the
            // end.
            for (filas.Primero(); !filas.Eof() && !tiene; filas.Siguiente())
                tiene = filas.Campo("IdColocado").ComoTexto() == item.id;
            if (!tiene)
                resultado = InsertaColocado(&item, plano) == 0 ? 1 : -1;
        }
    }
    return resultado;
}

int TModuloDatos::NumRotulosProyecto()
{
    return Bd().Escalar("SELECT count(*) AS numRotulos FROM PRODUCTOSUTILIZADOS WHERE Rotulo = 1").ComoEntero();
}

int TModuloDatos::NumRotulosPlano(const Plano* plano)
{
    if (!plano)
        return 0;
    return Bd()
        .Escalar("SELECT count(*) AS numRotulos FROM PRODUCTOSUTILIZADOS WHERE Rotulo = 1 AND IdPlano = ?",
                 {plano->id})
        .ComoEntero();
}

// PlanoNecesitaSincronizar compares this total with the number of items in the plan file; a
// difference is enough to synchronize.
int TModuloDatos::NumColocadosPlano(const std::string& idPlano)
{
    return Bd()
        .Escalar("SELECT count(IdColocado) AS cuantos FROM PRODUCTOSUTILIZADOS WHERE IdPlano = ?", {idPlano})
        .ComoEntero();
}

// A database error becomes -1 here, which NumProductosPlano passes on instead of adding it to the
// total.
int TModuloDatos::UnidadesTramosPlano(const std::string& idPlano)
{
    try {
        return Bd()
            .Escalar("SELECT sum(Unidades) FROM TRAMOSPRODUCTOS1 WHERE CodTramoProducto IN (SELECT CodTramoProducto "
                     "FROM TRAMOSPRODUCTOS1 WHERE CodPlano = ?)",
                     {idPlano})
            .ComoEntero();
    } catch (const ErrorBD&) {
        return -1;
    }
}

// Placed items plus section units: 12 rows and 8 units give 20. A negative part is returned as it
// is.
int TModuloDatos::NumProductosPlano(const std::string& idPlano)
{
    const int colocados = NumColocadosPlano(idPlano);
    if (colocados < 0)
        return colocados;
    const int tramos = UnidadesTramosPlano(idPlano);
    if (tramos < 0)
        return tramos;
    return colocados + tramos;
}

// True when no row of the plan points to a CodProd missing from PRODUCTOS, which includes a plan
// without rows. False makes PlanoNecesitaSincronizar ask for a synchronization.
bool TModuloDatos::PlanoSinHuerfanos(const std::string& idPlano)
{
    return Bd()
               .Consulta("SELECT IdColocado FROM PRODUCTOSUTILIZADOS WHERE IdPlano = ? AND CodProd NOT IN (SELECT "
                         "codProd FROM PRODUCTOS)",
                         {idPlano})
               .NumRegistros() == 0;
}

} // namespace projectdb
