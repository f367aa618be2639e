#pragma once

#include "common/Lista.h"
#include "common/Plano.h"

#include <filesystem>
#include <optional>

namespace common {

// The program never edits a project in its own folder: the open project's
// working copy lives in the work folder under the temporary folder, and goes
// back to the project's folder only when the user saves.

inline constexpr const char* kCarpetaTrabajo = "PROYTMP";
inline constexpr const char* kFicheroDirectoriosTemp = "VELMOTMP.INI";
inline constexpr const char* kPlanoTemporal = "PLANO.TMP";
inline constexpr const char* kCarpetaProyectosPorDefecto = "PROYS VELMO";

// Result codes of InicializaDirectorios.
enum : int {
    DirectoriosBien = 0,
    DirectoriosSinTemporal = 1,        // the temporary folder cannot be created
    DirectoriosTemporalInvalido = 2,   // the temporary folder fails the probe
    DirectoriosSinTrabajo = 3,         // the work folder cannot be created
    DirectoriosProyectosPorDefecto = 5 // the configured projects folder failed; the default is in effect
};

// Sets up the folders at start-up.
int InicializaDirectorios();

const std::filesystem::path& ObtenDirTemp();
std::filesystem::path ObtenDirTrabajo();
const std::filesystem::path& ObtenDirProyectos();
// The default projects folder: "PROYS VELMO" in the all-users folder.
std::filesystem::path DirProyectosPorDefecto();

// Where a save dialog that has no folder of its own yet starts, in this program or the
// catalogue: the projects folder configured, else the default one, when it exists; else
// the user's home. Never the program's own hidden folders.
std::filesystem::path CarpetaInicialDocumentos();

// Makes `dir` the projects folder when the probe accepts it; returns the
// probe's code and keeps the previous folder on any other.
int CambiaDirProyectos(const std::filesystem::path& dir);
// The probe on the projects folder in effect.
int ValidaDirectorio();

// Program exit: empties and removes the work folder, deletes PLANO.TMP and
// VELMOTMP.INI of the temporary folder; failures are ignored.
void CierraEspacioTrabajo();
// Deletes a folder with everything in it (a project's folder). 0 done.
int BorraDirectorio(const std::filesystem::path& dir);

// The folder that holds the open project's folder, kept in VELMOTMP.INI.
const std::optional<std::filesystem::path>& ObtenPathProy();
std::filesystem::path LeePathProy();
std::filesystem::path PonPathProy(const std::filesystem::path& dir);
// The folder of the last RTF document, which the catalogue program reads.
void PonDirectorioRTF(const std::filesystem::path& dir);
const std::optional<std::filesystem::path>& ObtenDirectorioRTF();
// The last RTF document chosen in a save dialog (empty until one is): the next save
// dialog opens in its folder and a silent budget from the catalogue is merged into it.
void PonRutaUltimoRTF(const std::filesystem::path& ruta);
const std::filesystem::path& RutaUltimoRTF();
void LiberaPathProy();
void LiberaDirectorioRTF();

// The plans of the work folder, as summaries.
Lista<EntradaPlano> ListaPlanosTrabajo();

// True when the work folder holds a project file: the previous run did not
// reach its exit.
bool HayProyectoTemporal();

} // namespace common
