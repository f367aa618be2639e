#pragma once

#include "plataforma/bd/BaseDatos.h"

#include <filesystem>
#include <optional>
#include <string>

namespace catalogue {

// The catalogue's data module: the product database (opened read-only, never created),
// the configuration read from it, the catalogue's announcement in WIN.INI and the
// exchange file REFLUM.DBF opened and released on request.
class TProductosMDB
{
public:
    // Start-up; false when the application must end (the message was shown).
    // A dBase probe failure is thrown to the caller, as the engine's error was.
    bool DataModuleCreate();
    // Clean-up at exit: closes the product database. No data source outlives the run.
    void DataModuleDestroy();

    // True; a missing XP_SP_II.dbf is reported (texts 387/386).
    bool CompruebaDriverDbf();
    // Opens Productos.mdb read-only; false (and the message shown) when it is missing
    // or cannot be opened.
    bool CreaDSNProductos();
    // False only when the user's country cannot be read or CodRecursoVosk is missing.
    bool LeeConfiguracion();

    // The folder of [ONDIX] FICHEROEXPORT is taken; false (texts 393/392) when the file
    // is missing.
    bool AbreBaseRefLum();
    bool CierraBaseRefLum();
    bool RefLumAbierta() const { return refLum_.has_value(); }
    // REFLUM.DBF in the exchange folder (as found on disk, ignoring case).
    std::filesystem::path FicheroRefLum() const;

    // Every product query of the program runs here. Under the market rule it is a private
    // in-memory copy, so the installed file is never written.
    plataforma::BaseDatos& dbProductos() { return enMemoria_ ? memoria_ : fichero_; }
    bool PreciosOcultos() const { return enMemoria_; }

private:
    void OcultaPrecios();

    plataforma::BaseDatos fichero_;
    plataforma::BaseDatos memoria_;
    bool enMemoria_ = false;
    std::optional<std::filesystem::path> refLum_;
};

// The program's data module.
TProductosMDB& ProductosMDB();

// The products database every window, document and query reads (the file or its copy in memory).
inline plataforma::BaseDatos& Db()
{
    return ProductosMDB().dbProductos();
}

} // namespace catalogue
