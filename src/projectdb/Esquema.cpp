/*
 * Defines the tables of a project database, turns the definitions into SQL and writes an empty
 * database from them. EsquemaProyecto is the single source: TablaEsquema searches it, and
 * CreaBaseProyectoVacia walks it, running the CREATE TABLE and then the CREATE INDEX text of each
 * table. Definitions keep the stored type names; TipoMotor translates them when a statement is
 * built.
 */
#include "projectdb/Esquema.h"

#include "plataforma/bd/BaseDatos.h"
#include "plataforma/bd/Colacion.h"
#include "plataforma/bd/ErrorBD.h"

#include <filesystem>
#include <system_error>
#include <unistd.h>

#include <cstring>

namespace projectdb {

namespace {

// One flag sets both NOT NULL and the index: Texto("IdPlano", 36, true) gives {"IdPlano", "TEXT",
// 36, true, true}.
DefColumna Texto(const char* n, unsigned t = 255, bool clave = false)
{
    return {n, "TEXT", t, clave, clave};
}
DefColumna De(const char* n, const char* tipo)
{
    return {n, tipo, 0, false, false};
}

std::string TipoMotor(const DefColumna& c)
{
    // Copied to a std::string because == between two const char* would compare addresses, not
    // text.
    const std::string tipo = c.tipo;
    if (tipo == "TEXT")
        return "TEXT(" + std::to_string(c.tamano) + ") COLLATE " + plataforma::kColacionSinMayusculas;
    if (tipo == "COUNTER")
        return "INTEGER PRIMARY KEY";
    if (tipo == "SINGLE" || tipo == "DOUBLE")
        return "REAL";
    if (tipo == "LONG" || tipo == "BIT")
        return "INTEGER";
    // A type outside the cases above goes into the statement as it is written.
    return tipo;
}

} // namespace

const std::vector<DefTabla>& EsquemaProyecto()
{
    // Built at the first call and kept until the program ends, so the pointers TablaEsquema hands
    // out stay valid.
    static const std::vector<DefTabla> esquema = {
        {"PLANOS",
         {Texto("IdPlano", 36, true), Texto("NombrePlano"), Texto("NombreFichPlano"), Texto("Descripcion"),
          Texto("Observaciones")}},
        {"PRODUCTOS",
         {{"CodProd", "COUNTER", 0, false, true}, De("Utilizados", "SINGLE"), Texto("Fabricante"), Texto("Vuvoriru"),
          Texto("Familia"), Texto("Referencia"), Texto("Codigos"), De("Calculable", "BIT"), De("Ubicable", "BIT"),
          De("TipoDpVelmo", "SINGLE"), Texto("Dibujo"), De("Lumenemerg", "SINGLE"), De("LT", "SINGLE"),
          De("Cobertura", "SINGLE"), De("Precio", "SINGLE"), De("Price", "SINGLE"), Texto("FichTarve"),
          Texto("Colocacion"), De("FlujoRotulo", "SINGLE"), De("ConRotulo", "SINGLE"), De("LumenP", "SINGLE"),
          Texto("FichTarveP"), De("NoUbicados", "SINGLE")}},
        {"PRODUCTOSUTILIZADOS",
         {Texto("IdColocado", 36, true), De("CodProd", "SINGLE"), Texto("IdPlano", 36), De("CoordenadaX", "DOUBLE"),
          De("CoordenadaY", "DOUBLE"), De("CoordenadaZ", "DOUBLE"), De("Alfa", "DOUBLE"), De("Beta", "DOUBLE"),
          De("Gamma", "DOUBLE"), De("Rotulo", "SINGLE"), De("NumSerie", "LONG"), De("Centralizada", "BIT"),
          Texto("CodRef"), De("TDpVelmo", "SINGLE"), Texto("Ref")}},
        {"TRAMOSPRODUCTOS1",
         {Texto("CodTramoProducto", 36, true), Texto("CodPlano", 36), De("Unidades", "SINGLE"), Texto("codRef"),
          Texto("nombreRef"), De("TDpVelmo", "SINGLE"), Texto("Etiqueta"), De("xCoordEti", "DOUBLE"),
          De("yCoordEti", "DOUBLE"), De("Z", "DOUBLE")}},
        {"TRAMOSPRODUCTOSPOLILINEAS",
         {Texto("CodTramoProducto", 36, true), De("Orden", "SINGLE"), De("X", "DOUBLE"), De("Y", "DOUBLE"),
          De("Z", "DOUBLE")}},
    };
    return esquema;
}

const DefTabla* TablaEsquema(const std::string& nombre)
{
    for (const auto& t : EsquemaProyecto())
        if (plataforma::IgualesSinMayusculas(t.nombre, nombre))
            return &t;
    return nullptr;
}

std::string SentenciaCreaTabla(const std::string& tabla, const std::vector<DefColumna>& columnas)
{
    std::string s = "CREATE TABLE " + tabla + " (";
    for (size_t i = 0; i < columnas.size(); ++i) {
        const auto& c = columnas[i];
        if (i)
            s += ", ";
        s += std::string(c.nombre) + " " + TipoMotor(c) + (c.noNulo ? " NOT NULL" : " NULL");
    }
    return s + ")";
}

std::string SentenciaCreaIndice(const std::string& tabla, const std::vector<DefColumna>& columnas)
{
    // Stops at the first indexed column; PLANOS gives "CREATE INDEX PLANOS_IdPlano ON PLANOS
    // (IdPlano)".
    for (const auto& c : columnas)
        if (c.indexado)
            return "CREATE INDEX " + tabla + "_" + c.nombre + " ON " + tabla + " (" + c.nombre + ")";
    return {};
}

bool CreaBaseProyectoVacia(const std::string& ruta)
{
    namespace fs = std::filesystem;
    // Lies beside the target so that the final rename stays within one file system; the process id
    // keeps two running programs apart.
    const fs::path temporal = ruta + ".tmp" + std::to_string(::getpid());
    std::error_code ec;
    // Tables left in a file of the same name would make CREATE TABLE fail.
    fs::remove(temporal, ec);
    try {
        plataforma::BaseDatos db;
        db.Abre(temporal);
        for (const auto& t : EsquemaProyecto()) {
            db.Ejecuta(SentenciaCreaTabla(t.nombre, t.columnas));
            db.Ejecuta(SentenciaCreaIndice(t.nombre, t.columnas));
        }
        // Closed before the rename, so the file takes its final name with no connection still on
        // it.
        db.Cierra();
    } catch (const plataforma::ErrorBD&) {
        fs::remove(temporal, ec);
        return false;
    }
    // An existing file at ruta is replaced here, and not touched by any earlier failure.
    fs::rename(temporal, ruta, ec);
    if (ec)
        fs::remove(temporal, ec);
    return !ec;
}

} // namespace projectdb
