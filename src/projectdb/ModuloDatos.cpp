/*
 * Keeps one connection to the project database, and the source that names its file, behind a
 * module the whole program reaches through a global pointer. Work goes through Bd(), which
 * connects on demand, but only once CambiaDsn has registered a path. Changing the path leaves an
 * open connection alone, so the order is close, change, open. Schema upgrade and template creation
 * both follow that cycle on file copies, and the module's destructor deletes the file the source
 * points at.
 */
#include "projectdb/ModuloDatos.h"

#include "common/EspacioTrabajo.h"
#include "plataforma/base/Numeros.h"
#include "plataforma/bd/Colacion.h"
#include "plataforma/bd/ErrorBD.h"

#include <cctype>
#include <system_error>

namespace fs = std::filesystem;
using plataforma::BaseDatos;
using plataforma::ErrorBD;

namespace projectdb {

namespace {

TModuloDatos* moduloActual = nullptr;

ServiciosModulo& ServiciosGlobales()
{
    static ServiciosModulo s;
    return s;
}

// Table names reach the SQL text as they stand: only plain identifiers are accepted.
bool NombreValido(const std::string& n)
{
    // Letters, digits and '_' pass unless a digit comes first: PLANO_2 is accepted, 2PLANO and the
    // empty name are not. The cast matters because isalnum is undefined for negative char values.
    if (n.empty())
        return false;
    for (char c : n)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_'))
            return false;
    return !std::isdigit(static_cast<unsigned char>(n[0]));
}

} // namespace

TModuloDatos* ModuloDatos()
{
    return moduloActual;
}

void PonModuloDatos(TModuloDatos* modulo)
{
    moduloActual = modulo;
}

// Rounds by printing with six decimals and reading the text back, so 1.23456789 becomes 1.234568.
double SeisDecimales(double v)
{
    double r = v;
    plataforma::LeeRealC(plataforma::FormatoC("%.6f", v), r);
    return r;
}

// ---------------------------------------------------------------- ODBCmdb

ODBCmdb::ODBCmdb(std::string dsn, std::string ruta) : dsn_(std::move(dsn)), ruta_(std::move(ruta))
{
    // "/tmp/a/x.mdb" splits into "x.mdb" and "/tmp/a"; without a slash both parts hold the whole
    // path.
    const auto barra = ruta_.find_last_of('/');
    if (barra == std::string::npos) {
        fichero_ = ruta_;
        directorio_ = ruta_;
    } else {
        fichero_ = ruta_.substr(barra + 1);
        directorio_ = ruta_.substr(0, barra);
    }
    // The separators are appended as single chars because a '\0' inside a literal would end the
    // text there. The last two close the list.
    const char nul = '\0';
    atributos_ = "DSN=" + dsn_ + nul + "DBQ=" + fichero_ + nul + "DEFAULTDIR=" + directorio_ + nul +
                 "DESCRIPTION=Base de Velmo\n\n" + nul + nul;
}

// A data source is only a name for a path here: registering cannot fail once the
// path names a file in an existing folder.
int ODBCmdb::Registra()
{
    std::error_code ec;
    const fs::path p(ruta_);
    const fs::path carpeta = p.has_parent_path() ? p.parent_path() : fs::path(".");
    if (ruta_.empty() || !fs::is_directory(carpeta, ec))
        return 0;
    registrado_ = true;
    return 1;
}

int ODBCmdb::Elimina()
{
    registrado_ = false;
    return 1;
}

// ---------------------------------------------------------------- module

void TModuloDatos::PonServicios(ServiciosModulo servicios)
{
    // Replaces the whole set: a service left unset in the new one becomes empty even if it was
    // installed before.
    ServiciosGlobales() = std::move(servicios);
}

ServiciosModulo& TModuloDatos::Servicios()
{
    return ServiciosGlobales();
}

TModuloDatos::TModuloDatos() = default;

TModuloDatos::~TModuloDatos()
{
    // The connection has to close before its file is removed. The global pointer is cleared
    // further down only if it still names this object, so a module installed later stays in place.
    CierraConexion();
    if (odbc_) {
        std::error_code ec;
        fs::remove(odbc_->Ruta(), ec);
        BorraDsn();
    }
    if (moduloActual == this)
        moduloActual = nullptr;
}

// Opens nothing: it notes the folder of an existing file, without the final slash, and sets the
// flag. If the file is missing, the previous folder and flag stay as they were.
bool TModuloDatos::AbreDirectorioDbf(const std::string& rutaDbf)
{
    std::error_code ec;
    if (!fs::exists(rutaDbf, ec))
        return false;
    lumpresConectado_ = true;
    const auto barra = rutaDbf.find_last_of('/');
    dirLumpres_ = barra == std::string::npos ? std::string() : rutaDbf.substr(0, barra);
    return true;
}

bool TModuloDatos::CierraDbf()
{
    lumpresConectado_ = false;
    return true;
}

bool TModuloDatos::CambiaDsn(const std::string& dsn, const std::string& rutaMdb)
{
    // The old object is destroyed here, so a pointer obtained earlier from RutaMdb() dangles, even
    // if registration then fails.
    odbc_ = std::make_unique<ODBCmdb>(dsn, rutaMdb);
    return odbc_->Registra() == 1;
}

bool TModuloDatos::BorraDsn()
{
    // The object survives with its path: RutaMdb() still answers, while AbreConexion() throws
    // unless a connection is already open.
    return odbc_ && odbc_->Elimina() == 1;
}

const char* TModuloDatos::RutaMdb() const
{
    return odbc_ ? odbc_->Ruta().c_str() : nullptr;
}

bool TModuloDatos::DsnRegistrado() const
{
    return odbc_ && odbc_->EstaRegistrado();
}

bool TModuloDatos::AbreConexion()
{
    if (db_.Abierta())
        return true;
    if (!odbc_ || !odbc_->EstaRegistrado())
        throw ErrorBD(std::string("No se encuentra el origen de datos ") + kDsnProyecto);
    // The project database is a working copy; the project keeps its own copy.
    db_.Abre(odbc_->Ruta(), true);
    return true;
}

bool TModuloDatos::CierraConexion()
{
    db_.Cierra();
    return true;
}

BaseDatos& TModuloDatos::Bd()
{
    AbreConexion();
    return db_;
}

// ---------------------------------------------------------------- schema

int TModuloDatos::CreaTabla(const std::string& tabla, const std::vector<DefColumna>& columnas)
{
    // Results: 0 done, -1 bad definition or table already there, -2 database error, -3 table
    // created but its index not.
    if (!NombreValido(tabla) || columnas.empty())
        return -1;
    for (const auto& c : columnas)
        if (!c.nombre || !c.tipo || !NombreValido(c.nombre))
            return -1;
    try {
        if (Bd().ExisteTabla(tabla))
            return -1;
    } catch (const ErrorBD&) {
        return -2;
    }
    try {
        db_.Ejecuta(SentenciaCreaTabla(tabla, columnas));
    } catch (const ErrorBD&) {
        return -2;
    }
    const std::string indice = SentenciaCreaIndice(tabla, columnas);
    if (!indice.empty()) {
        try {
            db_.Ejecuta(indice);
        } catch (const ErrorBD&) {
            return -3;
        }
    }
    return 0;
}

// Returns 0 when nothing was missing, 1 when tables were added or rebuilt, -1 on failure, with the
// file put back from the _AUX copy made beside it.
int TModuloDatos::ActualizaEsquema()
{
    if (!RutaMdb())
        return -1;
    const fs::path mdb = RutaMdb();
    fs::path copia = mdb.parent_path() / kNombreMdbProyecto;
    copia.replace_filename(copia.stem().string() + "_AUX" + copia.extension().string());
    if (!plataforma::CopiaBaseDatos(mdb, copia))
        return -1;

    int resultado = 0;
    try {
        AbreConexion();
        for (const auto& def : EsquemaProyecto()) {
            const std::string tabla = def.nombre;
            if (!db_.ExisteTabla(tabla)) {
                resultado = CreaTabla(tabla, def.columnas) == 0 ? 1 : -1;
                if (resultado == -1)
                    break;
                continue;
            }
            const auto existentes = db_.Columnas(tabla);
            // Collects the columns that both sides share. With A and C stored and A, B, C in the
            // schema, lista is "A,C" and the table needs rebuilding.
            std::string lista;
            bool completa = true;
            for (const auto& c : def.columnas) {
                bool esta = false;
                for (const auto& e : existentes)
                    esta = esta || plataforma::IgualesSinMayusculas(e, c.nombre);
                if (esta)
                    lista += std::string(lista.empty() ? "" : ",") + c.nombre;
                else
                    completa = false;
            }
            if (completa)
                continue;
            // Rebuilt through a copy, so that the columns keep the schema's order.
            const std::string nueva = tabla + "_NUEVA";
            if (CreaTabla(nueva, def.columnas) != 0) {
                resultado = -1;
                break;
            }
            try {
                db_.Ejecuta("INSERT INTO " + nueva + " (" + lista + ") SELECT " + lista + " FROM " + tabla);
            } catch (const ErrorBD&) {
                // The steps below still run after a failed copy, dropping the old table too; the
                // data comes back because resultado stays -1, which ends the loop and restores the
                // file.
                resultado = -1;
            }
            db_.Ejecuta("DROP TABLE " + tabla);
            if (CreaTabla(tabla, def.columnas) != 0) {
                resultado = -1;
                break;
            }
            try {
                // SELECT * is enough here because both tables were created from the same column
                // list, in the same order.
                db_.Ejecuta("INSERT INTO " + tabla + " SELECT * FROM " + nueva);
            } catch (const ErrorBD&) {
                resultado = -1;
            }
            if (resultado == -1)
                break;
            db_.Ejecuta("DROP TABLE " + nueva);
            resultado = 1;
        }
    } catch (const ErrorBD&) {
        resultado = -1;
    }
    // The connection must be closed before the file under it is replaced.
    CierraConexion();
    std::error_code ec;
    if (resultado == -1) {
        fs::remove(mdb, ec);
        fs::rename(copia, mdb, ec);
    } else {
        fs::remove(copia, ec);
    }
    return resultado;
}

bool TModuloDatos::CreaPlantilla(const fs::path& carpeta)
{
    // The source is the live database in the temporary folder. The copy keeps its PRODUCTOS rows
    // with Utilizados at zero, while the other schema tables are emptied.
    const fs::path origen = common::ObtenDirTemp() / kNombreMdbProyecto;
    const fs::path destino = carpeta / kNombreMdbProyecto;
    CierraConexion();
    if (!plataforma::CopiaBaseDatos(origen, destino)) {
        AbreConexion();
        return false;
    }
    bool resultado = CambiaDsn(kDsnProyecto, destino.string());
    bool error = false;
    std::string textoError;
    if (resultado) {
        try {
            AbreConexion();
            for (const auto& def : EsquemaProyecto()) {
                if (plataforma::IgualesSinMayusculas(def.nombre, "PRODUCTOS"))
                    db_.Ejecuta("UPDATE PRODUCTOS SET Utilizados = 0");
                else if (db_.ExisteTabla(def.nombre))
                    db_.Ejecuta(std::string("DELETE FROM ") + def.nombre);
            }
            if (db_.ExisteTabla("AUXILIAR"))
                db_.Ejecuta("DROP TABLE AUXILIAR");
        } catch (const ErrorBD& e) {
            // The error text is held back so that the source and the connection return to the live
            // database before the exception leaves.
            error = true;
            textoError = e.what();
        }
        CierraConexion();
    }
    // The data source always ends pointing at the live database again.
    if (!CambiaDsn(kDsnProyecto, origen.string()))
        resultado = false;
    AbreConexion();
    if (error)
        throw ErrorBD(textoError);
    return resultado;
}

} // namespace projectdb
