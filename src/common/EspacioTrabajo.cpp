/*
 * Holds the folders the program works with in one static record and mirrors some of them in an INI
 * file in the temporary folder. InicializaDirectorios fills the record at start-up, settling the
 * temporary folder first because the work folder is built from it. CierraEspacioTrabajo undoes
 * this at exit: it waits for pending writes, deletes the working files and then clears the record.
 * The accessors in between mostly return what the record holds without touching the disk.
 */
#include "common/EspacioTrabajo.h"

#include "common/Configuracion.h"
#include "common/Ficheros.h"
#include "common/FicherosObjetivos.h"
#include "common/FicherosProyecto.h"
#include "common/Objetivos.h"
#include "common/Proyecto.h"
#include "common/SondaDirectorio.h"
#include "plataforma/base/Carpetas.h"
#include "plataforma/base/EscrituraFondo.h"
#include "plataforma/base/Ini.h"

namespace common {

namespace fs = std::filesystem;

namespace {

constexpr const char* kSeccionDirectorios = "DIRECTORIOS";

// The two optional paths tell "never set or released" from "set but empty"; the plain paths use
// empty for not set.
struct Carpetas {
    fs::path temporal;
    fs::path proyectos;
    std::optional<fs::path> pathProy;
    std::optional<fs::path> directorioRTF;
    fs::path ultimoRTF;
};

Carpetas& Global()
{
    static Carpetas c;
    return c;
}

fs::path FicheroDirectorios() { return ObtenDirTemp() / kFicheroDirectoriosTemp; }

} // namespace

int InicializaDirectorios()
{
    Carpetas& c = Global();
    std::error_code ec;
    c.temporal = plataforma::CarpetaTemporal();
    if (!fs::is_directory(c.temporal, ec) && !fs::create_directories(c.temporal, ec))
        return DirectoriosSinTemporal;
    if (CompruebaDirectorio(c.temporal) != 0)
        return DirectoriosTemporalInvalido;

    const std::string clave =
        plataforma::LeeCadenaIni(FicheroConfiguracion(), "ONDIX", "DIRPROYECTOS", "", 1023);
    const fs::path porDefecto = DirProyectosPorDefecto();
    // Made even when another folder is configured, so that the fallback exists if the configured
    // one fails.
    fs::create_directories(porDefecto, ec);   // a failure shows in the probe below
    c.proyectos = clave.empty() ? porDefecto : fs::path(clave);
    if (ValidaDirectorio() != 0) {
        c.proyectos = porDefecto;
        return DirectoriosProyectosPorDefecto;
    }

    const fs::path trabajo = ObtenDirTrabajo();
    if (!fs::is_directory(trabajo, ec) && !fs::create_directory(trabajo, ec))
        return DirectoriosSinTrabajo;
    // The built-in objectives until the objectives file is read.
    PonObjetivosPorDefecto(nullptr);
    PonFicheroNormativas(plataforma::CarpetaPrograma() / "DATOS" / "LSTNORM_V3.DEF");
    return DirectoriosBien;
}

const fs::path& ObtenDirTemp()
{
    // Callers that run before start-up (tools, tests) still get the real folder.
    if (Global().temporal.empty())
        Global().temporal = plataforma::CarpetaTemporal();
    return Global().temporal;
}

// Builds on the stored temporary folder without filling it, unlike ObtenDirTemp; one of
// ObtenDirTemp and InicializaDirectorios has to run first, or the result is a bare relative
// PROYTMP.
fs::path ObtenDirTrabajo() { return Global().temporal / kCarpetaTrabajo; }

const fs::path& ObtenDirProyectos() { return Global().proyectos; }

fs::path DirProyectosPorDefecto() { return plataforma::CarpetaTodosUsuarios() / kCarpetaProyectosPorDefecto; }

// Reads the configuration rather than the folder in effect, so a change made by CambiaDirProyectos
// counts here only once it is in the configuration file.
fs::path CarpetaInicialDocumentos()
{
    const std::string clave =
        plataforma::LeeCadenaIni(FicheroConfiguracion(), "ONDIX", "DIRPROYECTOS", "", 1023);
    std::error_code ec;
    for (const fs::path& carpeta : {clave.empty() ? fs::path() : fs::path(clave), DirProyectosPorDefecto()})
        if (!carpeta.empty() && fs::is_directory(carpeta, ec))
            return carpeta;
    return plataforma::CarpetaPersonal();
}

// Changes the record for this run only; the configuration file is not written here.
int CambiaDirProyectos(const fs::path& dir)
{
    const int codigo = CompruebaDirectorio(dir);
    if (codigo == 0)
        Global().proyectos = dir;
    return codigo;
}

int ValidaDirectorio() { return CompruebaDirectorio(Global().proyectos); }

void CierraEspacioTrabajo()
{
    // A copy of the plan still on its way would come back after the removal.
    plataforma::EsperaEscrituras();
    std::error_code ec;
    // With no temporary folder set the work folder would be a relative path, and remove_all would
    // delete a PROYTMP under the current directory.
    if (!Global().temporal.empty()) {
        fs::remove_all(ObtenDirTrabajo(), ec);
        fs::remove(Global().temporal / kPlanoTemporal, ec);
        BorraTemporalesDe(Global().temporal / kPlanoTemporal);
        fs::remove(FicheroDirectorios(), ec);
    }
    LiberaPathProy();
    LiberaDirectorioRTF();
    Global().ultimoRTF.clear();
    Global().proyectos.clear();
    // Cleared last, because the removals above build their paths from it.
    Global().temporal.clear();
}

// A folder that does not exist also gives 0, since remove_all does not treat it as an error.
int BorraDirectorio(const fs::path& dir)
{
    std::error_code ec;
    fs::remove_all(dir, ec);
    return ec ? -1 : 0;
}

const std::optional<fs::path>& ObtenPathProy() { return Global().pathProy; }

// A missing key gives an engaged, empty path, so callers of ObtenPathProy have to test for both no
// value and an empty one.
fs::path LeePathProy()
{
    Global().pathProy = fs::path(
        plataforma::LeeCadenaIni(FicheroDirectorios(), kSeccionDirectorios, "PATHPROY", "", 2047));
    return *Global().pathProy;
}

// Stored in memory and in the INI file together, so that LeePathProy can recover the folder in a
// later run that finds the work folder still there. LiberaPathProy drops only the copy in memory.
fs::path PonPathProy(const fs::path& dir)
{
    Global().pathProy = dir;
    plataforma::EscribeCadenaIni(FicheroDirectorios(), kSeccionDirectorios, "PATHPROY", dir.string());
    return dir;
}

void PonDirectorioRTF(const fs::path& dir)
{
    Global().directorioRTF = dir;
    plataforma::EscribeCadenaIni(FicheroDirectorios(), kSeccionDirectorios, "DIRECTORIO_RTF", dir.string());
}

const std::optional<fs::path>& ObtenDirectorioRTF() { return Global().directorioRTF; }

// Kept in memory only, unlike the folder that PonDirectorioRTF also writes to the INI file.
void PonRutaUltimoRTF(const fs::path& ruta) { Global().ultimoRTF = ruta; }

const fs::path& RutaUltimoRTF() { return Global().ultimoRTF; }

void LiberaPathProy() { Global().pathProy.reset(); }

void LiberaDirectorioRTF() { Global().directorioRTF.reset(); }

Lista<EntradaPlano> ListaPlanosTrabajo() { return ListaPlanosDir(ObtenDirTrabajo()); }

// An error while looking counts as no project.
bool HayProyectoTemporal()
{
    std::error_code ec;
    return fs::is_regular_file(ObtenDirTrabajo() / NombreFicheroProyecto(), ec);
}

} // namespace common
