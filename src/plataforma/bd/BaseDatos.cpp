/*
 * Runs SQL on one SQLite connection and returns rows as a Resultado held in memory. Consulta and
 * Ejecuta go through Prepara, which takes a compiled statement from a cache keyed by its text, or
 * compiles one, and binds the values. A Sentencia on the stack gives the statement back on return
 * and on throw alike. A database must be opened first, and opening another closes the current one.
 * enTransaccion_ follows the engine's transaction and is corrected when the engine ends it by
 * itself. Class failures are thrown as ErrorBD, while CopiaBaseDatos uses connections of its own
 * and answers with a bool.
 */
#include "plataforma/bd/BaseDatos.h"

#include "plataforma/bd/Colacion.h"
#include "plataforma/bd/ErrorBD.h"

#include <sqlite3.h>
#include <system_error>
#include <unistd.h>

namespace plataforma {

namespace {
// Statement texts kept compiled per connection; texts built with names in them are few.
constexpr size_t kMaxPreparadas = 200;
} // namespace

// A statement for one run: a kept one is reset for the next run, any other is freed.
struct BaseDatos::Sentencia
{
    sqlite3_stmt* st = nullptr;
    bool* enUso = nullptr;  // the kept statement's flag; null when the statement is this run's own
    ~Sentencia()
    {
        if (!enUso) {
            sqlite3_finalize(st);
            return;
        }
        // Resetting ends the run and its locks but keeps the bound values, so they are cleared
        // separately. This also happens when Prepara throws halfway through binding.
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        *enUso = false;
    }
};

BaseDatos::~BaseDatos()
{
    Cierra();
}

void BaseDatos::AbreConexion(const std::filesystem::path& fichero, int modo)
{
    Cierra();
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(fichero.c_str(), &db, modo, nullptr);
    // SQLite may hand back a connection even when opening fails: it holds the message, which is
    // copied first, and must still be closed.
    if (rc != SQLITE_OK) {
        std::string texto = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        sqlite3_close(db);
        throw ErrorBD("No se puede abrir la base de datos " + fichero.string() + ": " + texto, rc);
    }
    // Members are set only after success, so a failed opening leaves the object closed.
    db_ = db;
    fichero_ = fichero;
    // Waits up to two seconds for another connection's lock before giving up as busy.
    sqlite3_busy_timeout(db_, 2000);
    // Collations belong to the connection, not the file, so each opening registers it again.
    RegistraColacion(db_);
}

void BaseDatos::Abre(const std::filesystem::path& fichero, bool rapida)
{
    AbreConexion(fichero, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    // A closed database must be one file that can be copied or renamed.
    char* error = nullptr;
    const char* pragmas = rapida ? "PRAGMA journal_mode=DELETE; PRAGMA synchronous=OFF" : "PRAGMA journal_mode=DELETE";
    if (sqlite3_exec(db_, pragmas, nullptr, nullptr, &error) != SQLITE_OK) {
        std::string texto = error ? error : "";
        sqlite3_free(error);
        // Closing here keeps Abierta() from answering true after a failed opening.
        Cierra();
        throw ErrorBD("No se puede abrir la base de datos " + fichero.string() + ": " + texto);
    }
}

// The file is checked first because Abre would create it. When it is missing, a database already
// open here stays open; a file that exists but cannot be opened still throws.
bool BaseDatos::AbreExistente(const std::filesystem::path& fichero)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(fichero, ec))
        return false;
    Abre(fichero);
    return true;
}

void BaseDatos::AbreSoloLectura(const std::filesystem::path& fichero)
{
    AbreConexion(fichero, SQLITE_OPEN_READONLY);
}

// origen must be a different object, because Cierra runs before the copy is made.
void BaseDatos::AbreCopiaEnMemoria(BaseDatos& origen)
{
    if (!origen.db_)
        throw ErrorBD("La base de datos no está abierta");
    Cierra();
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        throw ErrorBD("No se puede crear la copia en memoria de " + origen.fichero_.string());
    }
    // The collation first: the copied schema declares its columns with it.
    RegistraColacion(db);
    // A step of -1 copies all pages in one call. The finish call stands first in its expression so
    // that it runs, and frees the backup, even after a failed step.
    sqlite3_backup* b = sqlite3_backup_init(db, "main", origen.db_, "main");
    bool bien = b && sqlite3_backup_step(b, -1) == SQLITE_DONE;
    bien = sqlite3_backup_finish(b) == SQLITE_OK && bien;
    if (!bien) {
        std::string texto = sqlite3_errmsg(db);
        sqlite3_close(db);
        throw ErrorBD("No se puede copiar en memoria " + origen.fichero_.string() + ": " + texto);
    }
    db_ = db;
    // Fichero() goes on naming the source file, although this connection lives in memory.
    fichero_ = origen.fichero_;
}

// No Sentencia may be alive here, as its enUso points into the map being cleared.
void BaseDatos::OlvidaPreparadas()
{
    for (auto& [sql, p] : preparadas_)
        sqlite3_finalize(p.st);
    preparadas_.clear();
}

void BaseDatos::Cierra()
{
    if (!db_)
        return;
    // Statements go first: sqlite3_close_v2 would keep the connection alive until the last one is
    // finalized. Closing rolls back an open transaction, hence the flag is cleared below.
    OlvidaPreparadas();
    sqlite3_close_v2(db_);
    db_ = nullptr;
    enTransaccion_ = false;
}

// Must be called right after the failing call, since the message and code are those of the
// connection's latest error. The extended code is more precise, such as 2067 for a unique key
// where the plain one is 19.
void BaseDatos::Falla(std::string_view sql)
{
    std::string texto = db_ ? sqlite3_errmsg(db_) : "base de datos cerrada";
    const int codigo = db_ ? sqlite3_extended_errcode(db_) : SQLITE_MISUSE;
    throw ErrorBD(texto + "\n" + std::string(sql), codigo);
}

// Expects a fresh Sentencia; if this throws, the caller's destructor releases whatever was already
// taken.
void BaseDatos::Prepara(Sentencia& s, std::string_view sql, const Parametros& parametros)
{
    if (!db_)
        throw ErrorBD("La base de datos no está abierta\n" + std::string(sql));
    if (inyector_ && inyector_(sql))
        throw ErrorBD("Fallo inyectado\n" + std::string(sql));
    // Compiling a statement costs more than running a small one: a text seen before
    // runs its kept form, unless that one is running (a statement run from inside another).
    auto guardada = preparadas_.find(sql);
    if (guardada != preparadas_.end() && !guardada->second.enUso) {
        s.st = guardada->second.st;
    } else {
        // Kept only if the text has no entry and there is room. Nothing is evicted: with 200 kept,
        // any further text is compiled on each run.
        const bool guarda = guardada == preparadas_.end() && preparadas_.size() < kMaxPreparadas;
        if (sqlite3_prepare_v3(db_, sql.data(), static_cast<int>(sql.size()), guarda ? SQLITE_PREPARE_PERSISTENT : 0,
                               &s.st, nullptr)
            != SQLITE_OK)
            Falla(sql);
        // A text with no statement in it, such as a lone comment, compiles to null and is not
        // kept.
        if (guarda && s.st)
            guardada = preparadas_.emplace(std::string(sql), Preparada{s.st}).first;
        else
            guardada = preparadas_.end();
    }
    if (guardada != preparadas_.end()) {
        guardada->second.enUso = true;
        // The pointer survives later insertions, as unordered_map does not move its elements when
        // it grows.
        s.enUso = &guardada->second.enUso;
    }
    // SQLite would treat a missing value as NULL without complaint, so two "?" with one value must
    // be stopped here.
    if (sqlite3_bind_parameter_count(s.st) != static_cast<int>(parametros.size()))
        throw ErrorBD("Número de parámetros incorrecto\n" + std::string(sql));
    for (size_t i = 0; i < parametros.size(); ++i) {
        // SQLite numbers parameters from 1.
        const int n = static_cast<int>(i) + 1;
        const auto& d = parametros[i].Dato();
        int rc;
        // The stored type picks the binding, and what is left binds as NULL. SQLITE_TRANSIENT
        // makes SQLite copy the text, so parametros need not outlive the call.
        if (auto e = std::get_if<int64_t>(&d))
            rc = sqlite3_bind_int64(s.st, n, *e);
        else if (auto r = std::get_if<double>(&d))
            rc = sqlite3_bind_double(s.st, n, *r);
        else if (auto t = std::get_if<std::string>(&d))
            rc = sqlite3_bind_text(s.st, n, t->data(), static_cast<int>(t->size()), SQLITE_TRANSIENT);
        else
            rc = sqlite3_bind_null(s.st, n);
        if (rc != SQLITE_OK)
            Falla(sql);
    }
}

// Reads all rows before returning, so the statement is free again and the result does not depend
// on the connection.
Resultado BaseDatos::Consulta(std::string_view sql, const Parametros& parametros)
{
    Sentencia s;
    Prepara(s, sql, parametros);
    const int nc = sqlite3_column_count(s.st);
    std::vector<std::string> columnas;
    for (int c = 0; c < nc; ++c)
        columnas.emplace_back(sqlite3_column_name(s.st, c));
    std::vector<std::vector<Valor>> filas;
    int rc;
    while ((rc = sqlite3_step(s.st)) == SQLITE_ROW) {
        std::vector<Valor> fila;
        fila.reserve(nc);
        for (int c = 0; c < nc; ++c) {
            switch (sqlite3_column_type(s.st, c)) {
            case SQLITE_INTEGER: fila.emplace_back(static_cast<long long>(sqlite3_column_int64(s.st, c))); break;
            case SQLITE_FLOAT: fila.emplace_back(sqlite3_column_double(s.st, c)); break;
            case SQLITE_NULL: fila.emplace_back(); break;
            default: {
                // Text and blobs both arrive here. The text is asked for before its length because
                // the conversion may change the size; passing the length keeps embedded zero
                // bytes, and a null pointer gives an empty string.
                const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s.st, c));
                fila.emplace_back(std::string(t ? t : "", sqlite3_column_bytes(s.st, c)));
            }
            }
        }
        filas.push_back(std::move(fila));
    }
    // The loop also stops on errors; only SQLITE_DONE means the rows are complete, and otherwise
    // those read are dropped.
    if (rc != SQLITE_DONE)
        Falla(sql);
    return Resultado(std::move(columnas), std::move(filas));
}

int BaseDatos::Ejecuta(std::string_view sql, const Parametros& parametros)
{
    Sentencia s;
    Prepara(s, sql, parametros);
    int rc;
    // Any rows are discarded, but stepping must reach the end for the statement to complete.
    while ((rc = sqlite3_step(s.st)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE)
        Falla(sql);
    // SQLite counts the latest INSERT, UPDATE or DELETE, so the number means nothing after
    // statements such as BEGIN or CREATE.
    return sqlite3_changes(db_);
}

Valor BaseDatos::Escalar(std::string_view sql, const Parametros& parametros)
{
    Resultado r = Consulta(sql, parametros);
    if (r.NumRegistros() == 0 || r.NumCampos() == 0)
        return {};
    return r.En(0, 0);
}

void BaseDatos::IniciaTransaccion()
{
    if (enTransaccion_)
        throw ErrorBD("Ya hay una transacción en curso");
    Ejecuta("BEGIN");
    // Set only once BEGIN has succeeded, so a failure leaves no transaction to undo.
    enTransaccion_ = true;
}

void BaseDatos::Confirma()
{
    if (!enTransaccion_)
        throw ErrorBD("No hay ninguna transacción en curso");
    try {
        Ejecuta("COMMIT");
    } catch (const ErrorBD&) {
        // A COMMIT that fails because the database is busy leaves the transaction open, to be
        // retried or undone. Autocommit being on again shows that the engine has ended it.
        if (db_ && sqlite3_get_autocommit(db_))
            enTransaccion_ = false;
        throw;
    }
    enTransaccion_ = false;
}

void BaseDatos::Deshace()
{
    if (!enTransaccion_)
        throw ErrorBD("No hay ninguna transacción en curso");
    enTransaccion_ = false;
    // The engine may already have ended it after a failed statement.
    if (db_ && !sqlite3_get_autocommit(db_)) {
        // Compiled directly, not through Prepara, so the fault injector cannot stop a rollback;
        // with enUso null the statement is freed at the end of the block.
        Sentencia s;
        if (sqlite3_prepare_v2(db_, "ROLLBACK", -1, &s.st, nullptr) != SQLITE_OK || sqlite3_step(s.st) != SQLITE_DONE)
            Falla("ROLLBACK");
    }
}

bool BaseDatos::ExisteTabla(std::string_view tabla)
{
    // NOCASE folds only A-Z, and views are not counted.
    return Escalar("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE",
                   {std::string(tabla)})
               .ComoEntero() > 0;
}

std::vector<std::string> BaseDatos::Tablas()
{
    // The escape makes "_" literal; as a wildcard it would also hide a table called "sqlitedatos".
    Resultado r = Consulta("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY rowid");
    std::vector<std::string> t;
    for (r.Primero(); !r.Eof(); r.Siguiente())
        t.push_back(r.Campo(0).ComoTexto());
    return t;
}

std::vector<std::string> BaseDatos::Columnas(std::string_view tabla)
{
    Resultado r = Consulta("SELECT name FROM pragma_table_info(?)", {std::string(tabla)});
    std::vector<std::string> c;
    for (r.Primero(); !r.Eof(); r.Siguiente())
        c.push_back(r.Campo(0).ComoTexto());
    return c;
}

bool CopiaBaseDatos(const std::filesystem::path& origen, const std::filesystem::path& destino)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(origen, ec))
        return false;
    sqlite3* src = nullptr;
    if (sqlite3_open_v2(origen.c_str(), &src, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(src);
        return false;
    }
    // Being in the target's folder keeps the rename within one file system. For "datos.db" and
    // process 123 the name is "datos.db.tmp123"; a leftover with that name is removed first.
    std::filesystem::path temporal = destino;
    temporal += ".tmp" + std::to_string(::getpid());
    std::filesystem::remove(temporal, ec);
    sqlite3* dst = nullptr;
    bool bien = sqlite3_open_v2(temporal.c_str(), &dst, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK;
    if (bien) {
        sqlite3_backup* b = sqlite3_backup_init(dst, "main", src, "main");
        bien = b && sqlite3_backup_step(b, -1) == SQLITE_DONE;
        bien = sqlite3_backup_finish(b) == SQLITE_OK && bien;
        bien = bien && sqlite3_exec(dst, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    // Both connections are closed before the rename, so the copy is complete and released when it
    // takes its final name.
    sqlite3_close(dst);
    sqlite3_close(src);
    if (bien) {
        std::filesystem::rename(temporal, destino, ec);
        bien = !ec;
    }
    // Until the rename the target is untouched, so after a failure only the temporary file has to
    // go.
    if (!bien)
        std::filesystem::remove(temporal, ec);
    return bien;
}

} // namespace plataforma
