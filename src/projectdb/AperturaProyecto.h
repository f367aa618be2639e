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
// it and swapped in by renames, so a failed copy leaves the previous save as
// it was; where the parent folder is not writable the new files replace the
// old ones one rename at a time. The folder and its files keep their modes.
// 0, or 1 when it failed.
int CopiaProyectoADir(const std::filesystem::path& dir);
int PreguntaGrabarProyecto();

} // namespace projectdb
