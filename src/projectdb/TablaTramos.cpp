/*
 * Stores the product strips of a plan and the vertices that draw them, and keeps the utilizados
 * counts of productos in step with the units on those strips. Methods that add, change or remove
 * strips adjust the counts inside the same transaction. The units are read from the strip rows
 * themselves, so subtracting comes before a row changes and adding after it. The exchange file is
 * written last, once the transaction is over, so a -1 from that step comes after the data was
 * committed. Methods use db_ directly only after a call to Bd().
 */
#include "projectdb/BaseProductos.h"
#include "projectdb/ClaveProducto.h"
#include "projectdb/IdNuevo.h"
#include "projectdb/ModuloDatos.h"

#include "plataforma/bd/ErrorBD.h"

using plataforma::ErrorBD;
using plataforma::Parametros;
using plataforma::Resultado;
using plataforma::Valor;

namespace projectdb {

namespace {

// Vertices carry the strip id, so those of a plan are found through its strips, and only while the
// strip rows exist. The one mark takes the plan id and comes last in the statements that use it.
constexpr const char* kVerticesDelPlano =
    "CodTramoProducto IN (SELECT CodTramoProducto FROM TRAMOSPRODUCTOS1 WHERE CodPlano = ?)";

// A stored real as it travels: NULL stays NULL, a number keeps six decimals.
Valor RealSeis(const Valor& v)
{
    return v.EsNulo() ? Valor() : Valor(SeisDecimales(v.ComoReal()));
}

// The exchange file is rewritten from committed rows only: while a
// transaction is open, the operation that ends it rewrites the file.
int ExportaFueraDeTransaccion(plataforma::BaseDatos& db)
{
    if (db.EnTransaccion())
        return 0;
    const auto& exporta = TModuloDatos::Servicios().exportaProductosDbf;
    // Gives 0 also when no export function is set; only a function that returns something other
    // than 0 makes this -1.
    return exporta && exporta() != 0 ? -1 : 0;
}

} // namespace

// ---------------------------------------------------------------- counters

int TModuloDatos::CambiaUnidadesTramo(const std::string& plano, const std::string& tramo, int signo)
{
    // An empty tramo means every strip of the plan; otherwise plano is ignored. An ErrorBD from
    // reading the groups passes to the caller, while one from an update becomes -1. No transaction
    // is opened here, so callers hold one to be able to undo partial counts.
    const std::string tramos = tramo.empty() ? "CodPlano = ?" : "CodTramoProducto = ?";
    const Parametros clave = {tramo.empty() ? plano : tramo};
    const std::string operacion = signo > 0 ? "utilizados + ?" : "utilizados - ?";

    // First pass, by code: strips of 2 and 3 units with the same codRef move that product's
    // utilizados by 5.
    Resultado porCodigo = Bd().Consulta(
        "SELECT codRef, sum(Unidades) AS suma FROM TRAMOSPRODUCTOS1 WHERE " + tramos + " GROUP BY codRef", clave);
    for (porCodigo.Primero(); !porCodigo.Eof(); porCodigo.Siguiente()) {
        try {
            db_.Ejecuta("UPDATE productos SET utilizados = " + operacion + " WHERE Codigos = ?",
                        {porCodigo.Campo("suma").ComoEntero(), porCodigo.Campo("codRef").ComoTexto()});
        } catch (const ErrorBD&) {
            return -1;
        }
    }
    // Second pass, for strips without codRef. They are matched by reference against uncoded
    // products only, so a coded product with the same reference keeps its count.
    Resultado porReferencia = db_.Consulta("SELECT nombreRef, sum(Unidades) AS suma FROM TRAMOSPRODUCTOS1 WHERE " +
                                               tramos + " AND codRef IS NULL GROUP BY nombreRef",
                                           clave);
    for (porReferencia.Primero(); !porReferencia.Eof(); porReferencia.Siguiente()) {
        try {
            db_.Ejecuta("UPDATE productos SET utilizados = " + operacion +
                            " WHERE Referencia = ? AND Codigos IS NULL",
                        {porReferencia.Campo("suma").ComoEntero(), porReferencia.Campo("nombreRef")});
        } catch (const ErrorBD&) {
            return -1;
        }
    }
    return ExportaFueraDeTransaccion(db_);
}

int TModuloDatos::SumaUnidadesTramo(const std::string& plano, const std::string& tramo)
{
    return CambiaUnidadesTramo(plano, tramo, +1);
}

int TModuloDatos::RestaUnidadesTramo(const std::string& plano, const std::string& tramo)
{
    return CambiaUnidadesTramo(plano, tramo, -1);
}

// ---------------------------------------------------------------- strip rows

int TModuloDatos::InsertaTramo(const std::string& tramo, const std::string& plano, const Texto& codRef,
                               const Texto& nombreRef, int tipo, int unidades, const Texto& etiqueta, double z)
{
    if (!codRef && !nombreRef)
        return -2;
    // The row and its units are counted together or not at all.
    TransaccionOperacion t(Bd());
    try {
        db_.Ejecuta("INSERT INTO TRAMOSPRODUCTOS1 (CodTramoProducto, CodPlano, Unidades, codRef, nombreRef, TDpVelmo, "
                    "Etiqueta, Z) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                    {tramo, plano, unidades, codRef, nombreRef, tipo, etiqueta, SeisDecimales(z)});
    } catch (const ErrorBD&) {
        return -1;
    }
    // Reads the units back from the row just inserted, so it has to come after the insert.
    if (SumaUnidadesTramo(plano, tramo) != 0)
        return -1;
    t.Confirma();
    return ExportaFueraDeTransaccion(db_);
}

// Copies the strips and vertices of origen under fresh ids, all in one transaction. destino should
// hold no strips beforehand: the closing count covers every strip of destino, so older ones would
// be counted again.
int TModuloDatos::CopiaTramosPlano(const std::string& origen, const std::string& destino)
{
    Resultado tramos = Bd().Consulta("SELECT * FROM TRAMOSPRODUCTOS1 WHERE CodPlano = ?", {origen});
    TransaccionOperacion t(db_);
    int resultado = 0;
    for (tramos.Primero(); !tramos.Eof() && resultado == 0; tramos.Siguiente()) {
        const Texto id = NuevoId();
        if (!id) {
            resultado = -1;
            break;
        }
        try {
            db_.Ejecuta("INSERT INTO TRAMOSPRODUCTOS1 (CodTramoProducto, CodPlano, Unidades, codRef, nombreRef, "
                        "TDpVelmo, Etiqueta, xCoordEti, yCoordEti, Z) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                        {*id, destino, tramos.Campo("Unidades"), tramos.Campo("codRef"), tramos.Campo("nombreRef"),
                         tramos.Campo("TDpVelmo"), tramos.Campo("Etiqueta"), RealSeis(tramos.Campo("xCoordEti")),
                         RealSeis(tramos.Campo("yCoordEti")), RealSeis(tramos.Campo("Z"))});
            Resultado vertices = db_.Consulta("SELECT * FROM TRAMOSPRODUCTOSPOLILINEAS WHERE CodTramoProducto = ?",
                                              {tramos.Campo("CodTramoProducto")});
            for (vertices.Primero(); !vertices.Eof(); vertices.Siguiente())
                db_.Ejecuta("INSERT INTO TRAMOSPRODUCTOSPOLILINEAS (CodTramoProducto, Orden, X, Y, Z) "
                            "VALUES (?, ?, ?, ?, ?)",
                            {*id, vertices.Campo("Orden"), RealSeis(vertices.Campo("X")),
                             RealSeis(vertices.Campo("Y")), RealSeis(vertices.Campo("Z"))});
        } catch (const ErrorBD&) {
            resultado = -1;
        }
    }
    if (resultado == 0 && SumaUnidadesTramo(destino, "") != 0)
        resultado = -1;
    if (resultado != 0)
        return resultado;
    t.Confirma();
    return ExportaFueraDeTransaccion(db_);
}

// Copies one strip into plano inside the database, so the values do not pass through RealSeis as
// they do in CopiaTramosPlano. Gives -3 when no id can be made. nuevoId is set before the inserts,
// so it holds an id even when the result is -1.
int TModuloDatos::DuplicaTramo(const std::string& tramo, std::string& nuevoId, const std::string& plano)
{
    const Texto id = NuevoId();
    if (!id)
        return -3;
    nuevoId = *id;
    TransaccionOperacion t(Bd());
    try {
        db_.Ejecuta("INSERT INTO TRAMOSPRODUCTOS1 (CodTramoProducto, CodPlano, Unidades, codRef, nombreRef, "
                     "TDpVelmo, Etiqueta, xCoordEti, yCoordEti, Z) SELECT ?, ?, Unidades, codRef, nombreRef, "
                     "TDpVelmo, Etiqueta, xCoordEti, yCoordEti, Z FROM TRAMOSPRODUCTOS1 WHERE CodTramoProducto = ?",
                     {nuevoId, plano, tramo});
        db_.Ejecuta("INSERT INTO TRAMOSPRODUCTOSPOLILINEAS (CodTramoProducto, X, Y, Orden, Z) SELECT ?, X, Y, "
                    "Orden, Z FROM TRAMOSPRODUCTOSPOLILINEAS WHERE CodTramoProducto = ?",
                    {nuevoId, tramo});
    } catch (const ErrorBD&) {
        return -1;
    }
    if (SumaUnidadesTramo(plano, nuevoId) != 0)
        return -1;
    t.Confirma();
    return ExportaFueraDeTransaccion(db_);
}

int TModuloDatos::BorraTramos(const std::string& plano, const std::string& tramo)
{
    TransaccionOperacion t(Bd());
    // Units are subtracted while the rows still exist, since the sums are read from them.
    if (RestaUnidadesTramo(plano, tramo) != 0)
        return -1;
    try {
        if (tramo.empty()) {
            // Vertices go first: the condition finds them through TRAMOSPRODUCTOS1 and would match
            // none once the strips were deleted.
            db_.Ejecuta(std::string("DELETE FROM TRAMOSPRODUCTOSPOLILINEAS WHERE ") + kVerticesDelPlano, {plano});
            db_.Ejecuta("DELETE FROM TRAMOSPRODUCTOS1 WHERE CodPlano = ?", {plano});
        } else {
            db_.Ejecuta("DELETE FROM TRAMOSPRODUCTOSPOLILINEAS WHERE CodTramoProducto = ?", {tramo});
            db_.Ejecuta("DELETE FROM TRAMOSPRODUCTOS1 WHERE CodTramoProducto = ?", {tramo});
        }
    } catch (const ErrorBD&) {
        return -1;
    }
    t.Confirma();
    return ExportaFueraDeTransaccion(db_);
}

// Gives a strip another product, and other units unless unidades is -1. The old product's count
// goes down by the stored units, and the new one's goes up after the update: a strip of 4 units
// changed from A to B with unidades 6 takes A from 10 to 6 and B from 3 to 9.
int TModuloDatos::ModificaTramo(const std::string& plano, const std::string& tramo, const Texto& codRef,
                                const Texto& nombreRef, int unidades)
{
    // The lookup and the update work on the same copies, so the row stores the key as
    // BuscaProducto leaves it.
    Texto codigo = codRef, referencia = nombreRef;
    const Producto* producto = BuscaProducto(codigo, referencia);
    // Callers pass a product of the base; without one nothing is changed.
    if (!producto)
        return -1;
    const int tipo = producto->TipoDpVelmo;
    // The counts go down and up again only together with the row's update.
    TransaccionOperacion t(Bd());
    const int resta = RestaUnidadesTramo(plano, tramo);
    if (resta != 0)
        return resta;
    try {
        if (unidades == -1)
            db_.Ejecuta("UPDATE TRAMOSPRODUCTOS1 SET codRef = ?, nombreRef = ?, TDpVelmo = ? "
                        "WHERE CodTramoProducto = ?",
                        {codigo, referencia, tipo, tramo});
        else
            db_.Ejecuta("UPDATE TRAMOSPRODUCTOS1 SET codRef = ?, nombreRef = ?, TDpVelmo = ?, Unidades = ? "
                        "WHERE CodTramoProducto = ?",
                        {codigo, referencia, tipo, unidades, tramo});
    } catch (const ErrorBD&) {
        return -1;
    }
    if (const int suma = SumaUnidadesTramo(plano, tramo); suma != 0)
        return suma;
    t.Confirma();
    return ExportaFueraDeTransaccion(db_);
}

int TModuloDatos::ModificaTramos(const std::string& plano, const std::vector<std::string>& tramos,
                                 const Texto& codRef, const Texto& nombreRef, int unidades)
{
    // One transaction around all the strips: the first failure returns before Confirma, so none is
    // changed. ModificaTramo finds a transaction open and skips its export, which is done once at
    // the end.
    TransaccionOperacion t(Bd());
    for (const auto& tramo : tramos)
        if (int r = ModificaTramo(plano, tramo, codRef, nombreRef, unidades); r != 0)
            return r;
    t.Confirma();
    return ExportaFueraDeTransaccion(db_);
}

int TModuloDatos::FijaEtiqueta(const std::string& tramo, const Texto& etiqueta)
{
    try {
        Bd().Ejecuta("UPDATE TRAMOSPRODUCTOS1 SET Etiqueta = ? WHERE CodTramoProducto = ?", {etiqueta, tramo});
    } catch (const ErrorBD&) {
        return -1;
    }
    return 0;
}

// Opens no shared transaction: after a failure, the strips before it keep the new label.
int TModuloDatos::FijaEtiquetas(const std::vector<std::string>& tramos, const Texto& etiqueta)
{
    for (const auto& tramo : tramos)
        if (int r = FijaEtiqueta(tramo, etiqueta); r != 0)
            return r;
    return 0;
}

int TModuloDatos::FijaAlturaTramo(const std::string& tramo, double z)
{
    TransaccionOperacion t(Bd());
    try {
        // The height is stored both on the strip and on each of its vertices; the transaction
        // keeps the two equal.
        db_.Ejecuta("UPDATE TRAMOSPRODUCTOS1 SET Z = ? WHERE CodTramoProducto = ?", {SeisDecimales(z), tramo});
        db_.Ejecuta("UPDATE TRAMOSPRODUCTOSPOLILINEAS SET Z = ? WHERE CodTramoProducto = ?", {SeisDecimales(z), tramo});
    } catch (const ErrorBD&) {
        return -1;
    }
    t.Confirma();
    return 0;
}

int TModuloDatos::CuentaTramosPlano(const std::string& plano)
{
    try {
        return Bd().Escalar("SELECT count(*) FROM TRAMOSPRODUCTOS1 WHERE CodPlano = ?", {plano}).ComoEntero();
    } catch (const ErrorBD&) {
        return -1;
    }
}

// nullopt stands for a NULL label and for a database error alike; CodRefTramo, NombreRefTramo and
// UnidadesTramo let ErrorBD through instead.
Texto TModuloDatos::EtiquetaTramo(const std::string& tramo)
{
    try {
        return Bd().Escalar("SELECT Etiqueta FROM TRAMOSPRODUCTOS1 WHERE CodTramoProducto = ?", {tramo})
            .ComoTextoONulo();
    } catch (const ErrorBD&) {
        return std::nullopt;
    }
}

Texto TModuloDatos::CodRefTramo(const std::string& tramo)
{
    return Bd().Escalar("SELECT codRef FROM TRAMOSPRODUCTOS1 WHERE CodTramoProducto = ?", {tramo}).ComoTextoONulo();
}

Texto TModuloDatos::NombreRefTramo(const std::string& tramo)
{
    return Bd().Escalar("SELECT nombreRef FROM TRAMOSPRODUCTOS1 WHERE CodTramoProducto = ?", {tramo}).ComoTextoONulo();
}

int TModuloDatos::UnidadesTramo(const std::string& tramo)
{
    return Bd().Escalar("SELECT Unidades FROM TRAMOSPRODUCTOS1 WHERE CodTramoProducto = ?", {tramo}).ComoEntero();
}

double TModuloDatos::AlturaTramo(const std::string& tramo)
{
    try {
        return Bd().Escalar("SELECT Z FROM TRAMOSPRODUCTOS1 WHERE CodTramoProducto = ?", {tramo}).ComoReal();
    } catch (const ErrorBD&) {
        return -1.0;
    }
}

// ---------------------------------------------------------------- vertices

int TModuloDatos::InsertaVertice(const std::string& tramo, int posicion, double x, double y)
{
    const int n = NumVertices(tramo);
    // -1 appends. Orden runs from 0 without gaps, so the count is the next free number.
    if (posicion == -1)
        posicion = n;
    try {
        // Later vertices make room before the insert: with 0, 1 and 2 stored and posicion 1, the
        // old 1 and 2 become 2 and 3, and the new vertex takes 1.
        if (posicion != n)
            db_.Ejecuta("UPDATE TRAMOSPRODUCTOSPOLILINEAS SET Orden = Orden + 1 WHERE CodTramoProducto = ? AND "
                        "Orden > ?",
                        {tramo, posicion - 1});
        db_.Ejecuta("INSERT INTO TRAMOSPRODUCTOSPOLILINEAS (CodTramoProducto, Orden, X, Y) VALUES (?, ?, ?, ?)",
                    {tramo, posicion, SeisDecimales(x), SeisDecimales(y)});
    } catch (const ErrorBD&) {
        return -1;
    }
    return 0;
}

int TModuloDatos::BorraVertice(const std::string& tramo, int posicion)
{
    Valor orden = posicion;
    // -1 removes the last vertex, which leaves no gap to close. On a strip without vertices max
    // gives NULL, which equals no Orden, so nothing is deleted.
    if (posicion == -1)
        orden = Bd().Escalar("SELECT max(Orden) FROM TRAMOSPRODUCTOSPOLILINEAS WHERE CodTramoProducto = ?", {tramo});
    try {
        Bd().Ejecuta("DELETE FROM TRAMOSPRODUCTOSPOLILINEAS WHERE CodTramoProducto = ? AND Orden = ?", {tramo, orden});
        // Closes the gap so that Orden stays continuous: removing 1 from 0, 1, 2, 3 turns 2 and 3
        // into 1 and 2.
        if (posicion != -1)
            db_.Ejecuta("UPDATE TRAMOSPRODUCTOSPOLILINEAS SET Orden = Orden - 1 WHERE CodTramoProducto = ? AND "
                        "Orden > ?",
                        {tramo, posicion});
    } catch (const ErrorBD&) {
        return -1;
    }
    return 0;
}

// posicion is used as it comes, so -1 does not mean the last vertex here. A position without a
// vertex changes nothing and still gives 0.
int TModuloDatos::FijaVertice(const std::string& tramo, int posicion, double x, double y)
{
    try {
        Bd().Ejecuta("UPDATE TRAMOSPRODUCTOSPOLILINEAS SET X = ?, Y = ? WHERE CodTramoProducto = ? AND Orden = ?",
                     {SeisDecimales(x), SeisDecimales(y), tramo, posicion});
    } catch (const ErrorBD&) {
        return -1;
    }
    return 0;
}

int TModuloDatos::NumVertices(const std::string& tramo)
{
    return Bd()
        .Escalar("SELECT count(*) FROM TRAMOSPRODUCTOSPOLILINEAS WHERE CodTramoProducto = ?", {tramo})
        .ComoEntero();
}

int TModuloDatos::Vertice(const std::string& tramo, int posicion, VerticeTramo& v)
{
    try {
        // The last vertex is the count minus one, which holds only while Orden has no gaps.
        if (posicion == -1)
            posicion = NumVertices(tramo) - 1;
        Resultado r = Bd().Consulta("SELECT X, Y FROM TRAMOSPRODUCTOSPOLILINEAS WHERE CodTramoProducto = ? AND "
                                    "Orden = ?",
                                    {tramo, posicion});
        // A missing vertex gives a default VerticeTramo and still returns 0; -1 is kept for
        // database errors.
        v = r.Eof() ? VerticeTramo{} : VerticeTramo{r.Campo("X").ComoReal(), r.Campo("Y").ComoReal()};
    } catch (const ErrorBD&) {
        return -1;
    }
    return 0;
}

int TModuloDatos::Polilinea(const std::string& tramo, std::vector<VerticeTramo>& vertices)
{
    try {
        Resultado r = Bd().Consulta("SELECT X, Y FROM TRAMOSPRODUCTOSPOLILINEAS WHERE CodTramoProducto = ? "
                                    "ORDER BY Orden",
                                    {tramo});
        // Cleared only after the query has succeeded, so a failed one leaves the caller's vector
        // as it was.
        vertices.clear();
        for (r.Primero(); !r.Eof(); r.Siguiente())
            vertices.push_back({r.Campo("X").ComoReal(), r.Campo("Y").ComoReal()});
    } catch (const ErrorBD&) {
        return -1;
    }
    return 0;
}

// ---------------------------------------------------------------- moving and measuring

int TModuloDatos::DesplazaTramo(const std::string& tramo, double dx, double dy)
{
    try {
        // Adds the offsets, while DesplazaTramosPlano subtracts them: with dx 10, an X of 25
        // becomes 35 here and 15 there.
        Bd().Ejecuta("UPDATE TRAMOSPRODUCTOSPOLILINEAS SET X = X + ?, Y = Y + ? WHERE CodTramoProducto = ?",
                     {SeisDecimales(dx), SeisDecimales(dy), tramo});
    } catch (const ErrorBD&) {
        return -1;
    }
    return 0;
}

int TModuloDatos::DesplazaTramos(const std::vector<std::string>* tramos, double dx, double dy)
{
    if (!tramos)
        return 0;
    for (const auto& tramo : *tramos)
        if (int r = DesplazaTramo(tramo, dx, dy); r != 0)
            return r;
    return 0;
}

int TModuloDatos::AlineaTramos(const std::vector<std::string>* tramos, char eje, double valor)
{
    if (eje == 'x')
        eje = 'X';
    if (eje == 'y')
        eje = 'Y';
    if (eje != 'X' && eje != 'Y')
        return -4;
    if (!tramos)
        return 0;
    for (const auto& tramo : *tramos) {
        VerticeTramo v;
        if (int r = Vertice(tramo, 0, v); r != 0)
            return r;
        // The first vertex lands on valor and the rest follow by the same offset, which keeps the
        // shape: with valor 100 and vertices at X 30 and 50, the offset is 70 and they end at 100
        // and 120. A strip without vertices has no rows to move.
        const int r = eje == 'X' ? DesplazaTramo(tramo, valor - v.X, 0.0) : DesplazaTramo(tramo, 0.0, valor - v.Y);
        if (r != 0)
            return r;
    }
    return 0;
}

int TModuloDatos::DesplazaTramosPlano(const std::string& plano, double dx, double dy)
{
    try {
        Bd().Ejecuta(std::string("UPDATE TRAMOSPRODUCTOSPOLILINEAS SET X = X - ?, Y = Y - ? WHERE ") +
                         kVerticesDelPlano,
                     {SeisDecimales(dx), SeisDecimales(dy), plano});
    } catch (const ErrorBD&) {
        return -1;
    }
    return 0;
}

int TModuloDatos::EscalaTramosPlano(const std::string& plano, double f)
{
    try {
        // Scales around the origin of coordinates, not the plan's centre: with f 2, the point (3,
        // 4) becomes (6, 8). Z keeps its value.
        Bd().Ejecuta(std::string("UPDATE TRAMOSPRODUCTOSPOLILINEAS SET X = X * ?, Y = Y * ? WHERE ") +
                         kVerticesDelPlano,
                     {SeisDecimales(f), SeisDecimales(f), plano});
    } catch (const ErrorBD&) {
        return -1;
    }
    return 0;
}

int TModuloDatos::LimitesTramosPlano(const std::string& plano, std::array<double, 4>& limites)
{
    // The order is least X, greatest Y, greatest X, least Y: vertices (2, 3) and (8, 1) give 2, 3,
    // 8, 1. The starting values are inverted extremes, and a failed query leaves them in place.
    limites = {1000000.0, -1000000.0, -1000000.0, 1000000.0};
    try {
        Resultado r = Bd().Consulta(std::string("SELECT min(X) AS xMin, max(Y) AS yMax, max(X) AS xMax, "
                                                "min(Y) AS yMin FROM TRAMOSPRODUCTOSPOLILINEAS WHERE ") +
                                        kVerticesDelPlano,
                                    {plano});
        limites = {r.Campo("xMin").ComoReal(), r.Campo("yMax").ComoReal(), r.Campo("xMax").ComoReal(),
                   r.Campo("yMin").ComoReal()};
    } catch (const ErrorBD&) {
        return -1;
    }
    return 0;
}

} // namespace projectdb
