#pragma once

#include "plataforma/base/IdentidadProceso.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <sys/stat.h>

namespace common {

// The file that names the program making a folder of its own in a projects
// folder or a project folder (a save's copy, the folder probe's folder), so
// that a tidy-up of another program can tell a live save's folder from one a
// kill left behind.
inline constexpr const char* kAutorCarpeta = ".autor";
// A folder whose maker cannot be told (another host, or an older program that
// names none) is taken for left over once nothing in it changed for this
// long: far longer than any save takes.
inline constexpr std::chrono::hours kEdadCarpetaAbandonada{1};

// Names this process (or `autor`) as the maker of `carpeta`; false when the
// file cannot be written.
bool FirmaCarpeta(const std::filesystem::path& carpeta);
bool FirmaCarpeta(const std::filesystem::path& carpeta, const plataforma::IdentidadProceso& autor);

// Marks a folder this process is making for as long as the object lives: this
// process's own tidy-ups leave it too. Afterwards (the save ended, or was
// stopped by an exception) it is a left-over like any other.
class CarpetaEnCurso {
public:
    explicit CarpetaEnCurso(const std::filesystem::path& carpeta);
    ~CarpetaEnCurso();
    CarpetaEnCurso(const CarpetaEnCurso&) = delete;
    CarpetaEnCurso& operator=(const CarpetaEnCurso&) = delete;

private:
    unsigned long long dispositivo_ = 0;
    unsigned long long nodo_ = 0;
    bool marcada_ = false;
};

// The maker of `carpeta` is a live program of this host (or this process,
// still making it).
bool CarpetaDeProgramaVivo(const std::filesystem::path& carpeta);
// A tidy-up may remove `carpeta` or put it in place: its maker is a process
// of this host that is gone (or this process, no longer making it), or its
// maker cannot be told and its last change (UltimoCambioCarpeta) is
// kEdadCarpetaAbandonada old.
bool CarpetaAbandonada(const std::filesystem::path& carpeta);

// The last change others made to `carpeta` or to anything right in it. The
// change time counts too: a rename (a save moving the previous one aside)
// sets it, not the modification time. The copy's lock file stands for its
// modification time (see FechaBloqueoHecho), and the change its making made
// to the folder is not counted.
std::chrono::system_clock::time_point UltimoCambioCarpeta(const std::filesystem::path& carpeta);
// Where the file system gives no locks, the lock file a tidy-up made in a
// copy stays (its removal would be one more change) and takes `cambio`, the
// copy's last change before it was made, as its modification time: however
// many list reads come, the copy's age stays what others did to it.
void FechaBloqueoHecho(const std::filesystem::path& bloqueo, std::chrono::system_clock::time_point cambio);

// Replaces the clock that ages folders, for tests. Empty: the system's.
void InyectaRelojCarpetas(std::function<std::chrono::system_clock::time_point()> reloj);
// Replaces how the times of a folder and of what is in it are read (lstat: 0
// or -1), for tests of files older than the system lets a test make them.
// Empty: lstat.
void InyectaEstadoCarpetas(std::function<int(const std::filesystem::path&, struct stat&)> estado);

} // namespace common
