#include "plataforma/base/InstanciaUnica.h"

#include "plataforma/base/Carpetas.h"

#include <cerrno>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace plataforma {

namespace {

// The name becomes a file name: no separators, nothing hidden.
std::string NombreFichero(std::string_view nombre)
{
    std::string r;
    for (const char c : nombre)
        r += (c == '/' || c == '\0') ? '_' : c;
    if (r.empty() || r.front() == '.')
        r.insert(r.begin(), '_');
    return r + ".lock";
}

std::function<int(const std::filesystem::path&)>& BloqueoInyectado()
{
    static std::function<int(const std::filesystem::path&)> f;
    return f;
}

// 0, or the error of the refused lock.
int Bloquea(int fd, const std::filesystem::path& f)
{
    if (BloqueoInyectado())
        return BloqueoInyectado()(f);
    int r;
    while ((r = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    return r == 0 ? 0 : errno;
}

// What a file system without locks answers, as opposed to a lock held elsewhere.
bool EsSinBloqueos(int error)
{
    return error == ENOLCK || error == EOPNOTSUPP || error == ENOSYS;
}

} // namespace

void InyectaBloqueo(std::function<int(const std::filesystem::path&)> bloquea)
{
    BloqueoInyectado() = std::move(bloquea);
}

InstanciaUnica::InstanciaUnica(std::string_view nombre, const std::filesystem::path& carpeta)
{
    const std::filesystem::path dir = carpeta.empty() ? CarpetaEjecucion() : carpeta;
    Toma(dir / NombreFichero(nombre), 0600);
}

InstanciaUnica InstanciaUnica::EnFichero(const std::filesystem::path& fichero, unsigned modo)
{
    InstanciaUnica i;
    i.Toma(fichero, modo);
    return i;
}

void InstanciaUnica::Toma(const std::filesystem::path& f, unsigned modo)
{
    // Close-on-exec: a program started from here (the catalogue) must not inherit the lock.
    // A lock file may sit in a folder others write to: never through a link, and
    // never waiting on a pipe put under its name.
    fd_ = ::open(f.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, static_cast<mode_t>(modo));
    if (fd_ < 0)
        return;
    const int error = Bloquea(fd_, f);
    if (error == 0) {
        tomada_ = true;
        return;
    }
    sinBloqueos_ = EsSinBloqueos(error);
    otro_ = error == EWOULDBLOCK;
    ::close(fd_);
    fd_ = -1;
}

bool InstanciaUnica::EsDe(const std::filesystem::path& fichero) const
{
    struct stat propio {};
    struct stat actual {};
    return tomada_ && ::fstat(fd_, &propio) == 0 && ::lstat(fichero.c_str(), &actual) == 0
           && propio.st_dev == actual.st_dev && propio.st_ino == actual.st_ino;
}

InstanciaUnica::InstanciaUnica(InstanciaUnica&& otra) noexcept
    : fd_(otra.fd_), tomada_(otra.tomada_), otro_(otra.otro_), sinBloqueos_(otra.sinBloqueos_)
{
    otra.fd_ = -1;
    otra.tomada_ = false;
}

InstanciaUnica::~InstanciaUnica()
{
    // Closing the descriptor releases the lock; the file stays for the next holder.
    if (fd_ >= 0)
        ::close(fd_);
}

bool YaEnEjecucion(std::string_view nombre)
{
    // A process that already holds the name owns it, as a mutex's owner could wait on it again.
    static std::mutex m;
    static std::map<std::string, InstanciaUnica, std::less<>> retenidas;
    std::lock_guard<std::mutex> l(m);
    if (retenidas.find(nombre) != retenidas.end())
        return false;
    InstanciaUnica i(nombre);
    const bool otro = i.OtroEnEjecucion();
    if (i.Tomada())
        retenidas.emplace(std::string(nombre), std::move(i));
    return otro;
}

} // namespace plataforma
