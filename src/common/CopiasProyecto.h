#pragma once

#include "plataforma/base/InstanciaUnica.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace common {

// A save makes the new copy of a project folder NAME beside it, in the hidden
// folder ".NAME.nueva" followed by six characters, and where the file system
// cannot swap two folders in one step it moves the previous save aside as
// ".NAME.vieja…". The new copy holds the file kMarcaCopiaIncompleta until
// every file is in it. Where the parent takes no new folder, the copy is made
// inside NAME as ".nueva" followed by six characters, and its files replace
// those of NAME one by one, as listed in its file kListaCopia. A save that
// never ended leaves these copies behind.
inline constexpr const char* kSufijoCopiaNueva = ".nueva";
inline constexpr const char* kSufijoCopiaVieja = ".vieja";
inline constexpr const char* kMarcaCopiaIncompleta = ".incompleta";
inline constexpr const char* kListaCopia = ".ficheros";
// The lock file of a copy (BloqueaCopia).
inline constexpr const char* kBloqueoCopia = ".bloqueo";

// The mkdtemp template of a copy of the folder `dir` with that suffix.
std::filesystem::path PlantillaCopiaProyecto(const std::filesystem::path& dir, const char* sufijo);
// The mkdtemp template of a copy made inside the folder `dir`.
std::filesystem::path PlantillaCopiaInterior(const std::filesystem::path& dir);

// The lock of a copy, taken by the save that makes it and held until the swap,
// and by a clean-up while it removes the copy or puts it back: a copy whose
// lock another program holds is left alone. Not taken: held elsewhere, or the
// lock file cannot be made. The save also names itself in the copy
// (FirmaCarpeta), for file systems that give no locks.
plataforma::InstanciaUnica BloqueaCopia(const std::filesystem::path& copia);
// The save may go on with the copy it made: its lock is taken, or the file
// system gives no locks at all. Without locks the copy's maker file keeps
// other programs' clean-ups off it, and the checks before and after its swap
// still tell a copy that lost files.
bool CopiaLibre(const plataforma::InstanciaUnica& bloqueo);
// The lock of a copy a clean-up may remove or put in place, held while it
// does: the copy is no live program's (CarpetaDeProgramaVivo) and its lock is
// taken or, where the file system gives no locks, the save that made it is
// over (CarpetaAbandonada). Nothing when the copy may be a live save's.
std::optional<plataforma::InstanciaUnica> TomaCopiaSobrante(const std::filesystem::path& copia);
// Removes the lock, maker and list files of a copy from `carpeta`: a copy now
// in place as the project folder, or a folder its files came to along with the
// project's.
void QuitaMarcasCopia(const std::filesystem::path& carpeta);

// Removes a copy (or the previous save moved aside) of the save that runs in
// this program, whole: its maker file goes last, so that other programs'
// clean-ups keep off it to the end, and a lock file one of them made in it
// meanwhile is removed too.
void QuitaCopiaPropia(const std::filesystem::path& copia);

// The ordinary files of a save's copy, without the copy's own marker, lock and
// list, nor the temporary files of atomic writes.
std::vector<std::string> FicherosDeCopia(const std::filesystem::path& copia);

// Puts the files of `copia`, a complete copy inside the project folder `dir`,
// in place one rename at a time (`renombra`: origin, destination -> 0 or the
// error), then removes the files of `dir` that the save lacks. The names are
// written to the copy's list first, so that a save stopped half way is
// finished by this same routine. false at the first failure, and before any
// move when the list names anything but a plain file right in the copy.
bool PonCopiaInteriorEnSitio(const std::filesystem::path& copia, const std::filesystem::path& dir,
                             const std::function<int(const std::filesystem::path&, const std::filesystem::path&)>& renombra);

enum class CopiasSobrantes {
    Ninguna,   // nothing beside the folder
    Quitadas,  // the folder holds its project: the copies are gone
    Repuesta,  // the folder had no project: the newest complete copy took its place
    Retenidas, // no project in the folder and no complete copy to put there: all kept
};

// The copies left beside the project folder `dir`. With `dir` holding its
// project file they are removed, their sub-folders that `dir` lacks moved into
// it first; otherwise the newest complete copy becomes `dir` and the others go.
// Then the copies left inside `dir`: a complete one is put in place
// (PonCopiaInteriorEnSitio), an unfinished one removed. First of all, the
// folder probe's folders a kill left in `dir` go. A copy or probe folder that
// may be a live program's (TomaCopiaSobrante, CarpetaAbandonada) is never touched.
CopiasSobrantes RecogeCopiasSobrantes(const std::filesystem::path& dir);

// RecogeCopiasSobrantes of every folder of `dirProyectos` with copies beside
// it, after the probe folders left in `dirProyectos` itself; the names of the
// folders a copy was put back as, sorted.
std::vector<std::string> RecogeCopiasSobrantesDir(const std::filesystem::path& dirProyectos);

} // namespace common
