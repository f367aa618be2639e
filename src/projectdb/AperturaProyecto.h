#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace projectdb {

// Opening, saving and recovering the current project and its plans: the
// project's folder is copied into the work folder, every change is written
// there at once, and saving copies the work folder back. They act on the
// program's data module, which must be installed.

// What the calculation side does when another plan becomes current;
// installed at start-up (tests leave them empty).
struct ServiciosApertura
{
    std::function<void()> preparaCalculoPlano = {};
    std::function<void()> invalidaTramas = {};
    // The folder of a project never saved, chosen or created by the main window
    // (full path); nothing when cancelled. Unset: the plain folder chooser.
    std::function<std::optional<std::filesystem::path>()> eligeCarpetaProyecto = {};
};
void InstalaServiciosApertura(ServiciosApertura servicios);
// Only the folder choice, installed by the main window once it exists (the
// rest of the services is installed at start-up).
void InstalaEligeCarpetaProyecto(std::function<std::optional<std::filesystem::path>()> elige);

// Every edit of the current plan rewrites PLANO.TMP (MarcaPlanoModificado).
void InstalaGrabacionPlanoTemporal();

int AbreProyecto(const std::optional<std::string>& carpeta);
int RecuperaProyectoTemporal();
int GrabaProyecto();
int GrabaPlanoActual();
int CargaPlano(const std::optional<std::string>& fichero);
int BorraPlano(const std::string& idPlano);
// Copies the work folder into a project folder. The new copy is made beside
// it and swapped in by one exchange of the two folders (two renames where the
// file system cannot exchange them), so a failed or killed save leaves the
// previous save or the new one in the folder; copies an earlier save left
// beside it are removed or put back first (RecogeCopiasSobrantes). Where the
// parent folder is not writable the new files replace the old ones one rename
// at a time. The copy is locked until the swap (where the file system gives
// locks), and the swap is refused (1) when the copy lacks a file the save put
// in it; a failed save leaves no copy behind unless its files were being put
// in place one by one. The folder and its files keep their modes, and none of
// the temporary files of atomic writes is copied. Success is told only once
// the renames that put the project in place are on disk. 0, or 1 when it failed.
int CopiaProyectoADir(const std::filesystem::path& dir);
// The renames of a save, of folders and of files put in place one by one
// alike (renameat2: origin, destination, flags -> 0 or the error), replaced by
// the tests that stop a save between two of them as a kill would, or refuse
// the exchange of two folders as some file systems do.
// Empty: the system's own.
void InyectaRenombreCarpetas(
    std::function<int(const std::filesystem::path&, const std::filesystem::path&, unsigned)> renombra);
int PreguntaGrabarProyecto();

} // namespace projectdb
