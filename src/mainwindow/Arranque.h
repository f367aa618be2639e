#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace mainwindow {

// How the start-up sequence ended.
enum class FinArranque {
    Completo,   // the program runs: main window, hidden window, loop
    Termina,    // ended before the shut-down was due: nothing to undo
    TerminaConCierre, // ended after step 5: the shut-down sequence runs
};

// What start-up asks of the windows, installed by the program (tests install fakes).
struct ServiciosArranque {
    // The invalid-projects-folder dialog, shown modally with its text and the folder read:
    // 1 a usable folder was chosen and stored, 2 cancelled, 3 close the program.
    std::function<int(const std::string& texto, const std::filesystem::path& carpeta)> dirProyNoValido = {};
};
void InstalaServiciosArranque(ServiciosArranque servicios);

// The invalid-projects-folder dialog through the installed service (2, cancelled, without one).
int MuestraDirProyNoValido(const std::string& texto, const std::filesystem::path& carpeta);

// The start-up sequence that runs before the main window exists. An end returns here
// (never exits), after its message box.
FinArranque InicializaPrograma();
// The shut-down sequence, run by the caller once start-up passed step 5: after the main
// window is gone, before the data module goes. The single-instance lock is released last.
void FinalizaPrograma();

// True while an end would destroy a project that a crashed run left in the work folder
// and that nobody discarded yet: then the shut-down leaves the work folder, PLANO.TMP,
// VELMOTMP.INI, the live database and the exchange file for the next start.
bool ConservaTrabajoPrevio();
// The main window is up: from now on a close empties the work folder.
void ArranqueTerminado();

// Program path and folder as start-up found them.
const std::filesystem::path& RutaPrograma();
const std::filesystem::path& DirPrograma();

// The text of a message with each "%s" replaced in turn.
std::string TextoConValores(int id, std::initializer_list<std::string_view> valores);

} // namespace mainwindow
