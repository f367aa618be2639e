#include "plataforma/bus/CarpetaBus.h"

#include "plataforma/base/Carpetas.h"

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace plataforma {

namespace {

std::filesystem::path CarpetaPedida()
{
    if (const char* v = std::getenv("VELMO_BUS_DIR"); v && *v)
        return v;
    return CarpetaEjecucion() / "bus";
}

} // namespace

std::optional<std::filesystem::path> CarpetaBus()
{
    const auto carpeta = CarpetaPedida();
    std::error_code ec;
    if (carpeta.has_parent_path())
        std::filesystem::create_directories(carpeta.parent_path(), ec);
    if (mkdir(carpeta.c_str(), 0700) != 0 && errno != EEXIST)
        return std::nullopt;
    struct stat st {};
    // Another user could have made the folder first (in /tmp): only a real folder of ours will do.
    if (lstat(carpeta.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != geteuid())
        return std::nullopt;
    if ((st.st_mode & 0777) != 0700 && chmod(carpeta.c_str(), 0700) != 0)
        return std::nullopt;
    return carpeta;
}

} // namespace plataforma
