/*
 * Works out the programs' folders from environment variables, with fallbacks built on the XDG
 * folders and the user's home. The environment is read on each call, so a changed variable takes
 * effect at once; only the folder given to FijaCarpetaPrograma is kept, under a mutex. Folders
 * made here go through AseguraCarpeta, which reports no failure: the path comes back even when the
 * folder could not be created.
 */
#include "plataforma/base/Carpetas.h"

#include <cstdlib>
#include <mutex>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace plataforma {

namespace fs = std::filesystem;

namespace {

std::mutex& MutexPrograma()
{
    static std::mutex m;
    return m;
}

fs::path& ProgramaFijado()
{
    static fs::path p;
    return p;
}

// An environment variable set to an empty text counts as unset.
const char* Entorno(const char* nombre)
{
    const char* v = std::getenv(nombre);
    return v && *v ? v : nullptr;
}

fs::path SinBarraFinal(std::string s)
{
    // "/var/tmp//" gives "/var/tmp"; the size test keeps a lone "/" from becoming an empty path.
    while (s.size() > 1 && s.back() == '/')
        s.pop_back();
    return fs::path(s);
}

// Creates the folder (and its parents) when missing; the folder itself gets `modo`.
void AseguraCarpeta(const fs::path& carpeta, mode_t modo)
{
    std::error_code ec;
    if (fs::is_directory(carpeta, ec))
        return;
    // chmod follows because the umask limits the mode of what create_directories makes; new
    // parents keep that mode, and a folder already there returned above with its own.
    fs::create_directories(carpeta, ec);
    ::chmod(carpeta.c_str(), modo);
}

fs::path BaseXdg(const char* variable, const char* porDefecto)
{
    if (const char* v = Entorno(variable))
        return SinBarraFinal(v);
    return CarpetaPersonal() / porDefecto;
}

} // namespace

fs::path CarpetaPersonal()
{
    if (const char* h = Entorno("HOME"))
        return SinBarraFinal(h);
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir)
        return SinBarraFinal(pw->pw_dir);
    return fs::path("/tmp");
}

fs::path CarpetaPrograma()
{
    {
        // The returned copy is made before the lock is released, so a simultaneous
        // FijaCarpetaPrograma cannot change the path halfway through.
        std::lock_guard<std::mutex> l(MutexPrograma());
        if (!ProgramaFijado().empty())
            return ProgramaFijado();
    }
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec)
        return fs::current_path(ec);
    return exe.parent_path();
}

void FijaCarpetaPrograma(const fs::path& carpeta)
{
    std::lock_guard<std::mutex> l(MutexPrograma());
    ProgramaFijado() = carpeta;
}

fs::path CarpetaTemporal()
{
    if (const char* t = Entorno("TEMP"))
        return SinBarraFinal(t);
    const fs::path p = BaseXdg("XDG_STATE_HOME", ".local/state") / "velmo" / "temp";
    AseguraCarpeta(p, 0700);
    return p;
}

fs::path CarpetaWindows()
{
    const char* w = Entorno("windir");
    const fs::path p = w ? SinBarraFinal(w) : BaseXdg("XDG_CONFIG_HOME", ".config") / "ondix";
    AseguraCarpeta(p, 0700);
    return p;
}

fs::path FicheroWinIni()
{
    return CarpetaWindows() / "win.ini";
}

fs::path CarpetaEjecucion()
{
    fs::path p;
    if (const char* r = Entorno("XDG_RUNTIME_DIR"))
        p = SinBarraFinal(r) / "velmo";
    else
        p = BaseXdg("XDG_STATE_HOME", ".local/state") / "velmo" / "run";
    AseguraCarpeta(p, 0700);
    return p;
}

fs::path CarpetaTodosUsuarios()
{
    if (const char* a = Entorno("ALLUSERSPROFILE"))
        return SinBarraFinal(a);
    return CarpetaPersonal();
}

} // namespace plataforma
