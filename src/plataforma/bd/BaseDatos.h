#pragma once

#include "plataforma/bd/Resultado.h"
#include "plataforma/bd/Valor.h"

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace plataforma {

using Parametros = std::vector<Valor>;

// A connection to one database file. Statements take their values as bound
// parameters ("?"), never as text pasted into the SQL. Errors are thrown as ErrorBD.
// A statement text run again reuses its compiled form, kept while the connection is open.
class BaseDatos
{
public:
    BaseDatos() = default;
    ~BaseDatos();
    BaseDatos(const BaseDatos&) = delete;
    BaseDatos& operator=(const BaseDatos&) = delete;

    // Opens (creating when missing) the file; a closed database stays one file that
    // can be copied. Throws ErrorBD when it cannot be opened.
    // A working copy may be opened without waiting for the disk after every statement
    // (`rapida`): a crash of the program loses nothing, only one of the system may.
    void Abre(const std::filesystem::path& fichero, bool rapida = false);
    // Opens only when the file exists; false otherwise.
    bool AbreExistente(const std::filesystem::path& fichero);
    // Opens an existing file for reading only; never creates it. Throws ErrorBD when it
    // is missing or cannot be read.
    void AbreSoloLectura(const std::filesystem::path& fichero);
    // Makes this connection a private in-memory copy of another open database: what is
    // written here never reaches the other's file. Throws ErrorBD on failure.
    void AbreCopiaEnMemoria(BaseDatos& origen);
    void Cierra();
    bool Abierta() const { return db_ != nullptr; }
    const std::filesystem::path& Fichero() const { return fichero_; }

    Resultado Consulta(std::string_view sql, const Parametros& parametros = {});
    // Runs a statement that returns no rows; the result is the number of rows changed.
    int Ejecuta(std::string_view sql, const Parametros& parametros = {});
    // First column of the first row, NULL when there is no row.
    Valor Escalar(std::string_view sql, const Parametros& parametros = {});

    // One transaction at a time: beginning a second one throws, as the original engine did.
    void IniciaTransaccion();
    void Confirma();
    void Deshace();
    bool EnTransaccion() const { return enTransaccion_; }

    bool ExisteTabla(std::string_view tabla);
    std::vector<std::string> Tablas();
    std::vector<std::string> Columnas(std::string_view tabla);

    // Test seam: when the function answers true for a statement's text, the statement
    // fails as a database error instead of running.
    using Inyector = std::function<bool(std::string_view sql)>;
    void PonInyectorFallos(Inyector inyector) { inyector_ = std::move(inyector); }

private:
    struct Sentencia;
    struct Preparada {
        sqlite3_stmt* st = nullptr;
        bool enUso = false;
    };
    struct HashTexto {
        using is_transparent = void;
        size_t operator()(std::string_view t) const { return std::hash<std::string_view>{}(t); }
    };
    void AbreConexion(const std::filesystem::path& fichero, int modo);
    void Prepara(Sentencia& s, std::string_view sql, const Parametros& parametros);
    [[noreturn]] void Falla(std::string_view sql);
    void OlvidaPreparadas();

    sqlite3* db_ = nullptr;
    std::filesystem::path fichero_;
    bool enTransaccion_ = false;
    Inyector inyector_;
    std::unordered_map<std::string, Preparada, HashTexto, std::equal_to<>> preparadas_;
};

// Transaction for the length of a scope: rolled back unless confirmed.
class Transaccion
{
public:
    explicit Transaccion(BaseDatos& db) : db_(db) { db_.IniciaTransaccion(); }
    ~Transaccion()
    {
        if (!hecha_ && db_.EnTransaccion()) {
            try {
                db_.Deshace();
            } catch (...) {
            }
        }
    }
    Transaccion(const Transaccion&) = delete;
    Transaccion& operator=(const Transaccion&) = delete;

    void Confirma()
    {
        db_.Confirma();
        hecha_ = true;
    }
    void Deshace()
    {
        db_.Deshace();
        hecha_ = true;
    }

private:
    BaseDatos& db_;
    bool hecha_ = false;
};

// Copies a closed (or idle) database file through the engine, into a temporary name
// beside the target that is renamed into place. False when the source cannot be read
// or the target cannot be written.
bool CopiaBaseDatos(const std::filesystem::path& origen, const std::filesystem::path& destino);

} // namespace plataforma
