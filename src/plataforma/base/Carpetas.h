#pragma once

#include <filesystem>

namespace plataforma {

// The Windows folders the programs rely on, as both programs find them on Linux.

// Folder of the running executable; DATOS/ and the language files lie beside it.
std::filesystem::path CarpetaPrograma();
// Tests point the program folder elsewhere; an empty path goes back to the executable's.
void FijaCarpetaPrograma(const std::filesystem::path& carpeta);

// $TEMP (without a trailing '/') when set, else $XDG_STATE_HOME/velmo/temp
// (~/.local/state/velmo/temp), created with mode 0700 when missing.
std::filesystem::path CarpetaTemporal();

// $windir when set, else $XDG_CONFIG_HOME/ondix (~/.config/ondix); created when missing either way.
std::filesystem::path CarpetaWindows();
// win.ini in CarpetaWindows(): the file both programs share.
std::filesystem::path FicheroWinIni();

// $ALLUSERSPROFILE when set, else $HOME.
std::filesystem::path CarpetaTodosUsuarios();

// Per-user folder for locks and sockets that both programs must find:
// $XDG_RUNTIME_DIR/velmo when set, else $XDG_STATE_HOME/velmo/run
// (~/.local/state/velmo/run); created with mode 0700 when missing.
std::filesystem::path CarpetaEjecucion();

// $HOME, or the user's home from the password database when unset.
std::filesystem::path CarpetaPersonal();

} // namespace plataforma
