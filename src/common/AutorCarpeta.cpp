#include "common/AutorCarpeta.h"

#include "common/CopiasProyecto.h"
#include "plataforma/base/LecturaAjena.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <set>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace fs = std::filesystem;

namespace common {

namespace {

using Reloj = std::function<std::chrono::system_clock::time_point()>;

Reloj& RelojInyectado()
{
    static Reloj r;
    return r;
}

std::chrono::system_clock::time_point Ahora()
{
    return RelojInyectado() ? RelojInyectado()() : std::chrono::system_clock::now();
}

using LeeEstado = std::function<int(const fs::path&, struct stat&)>;

LeeEstado& EstadoInyectado()
{
    static LeeEstado e;
    return e;
}

// The times and type of `p` itself (not of what a link names).
bool Estado(const fs::path& p, struct stat& st)
{
    return (EstadoInyectado() ? EstadoInyectado()(p, st) : ::lstat(p.c_str(), &st)) == 0;
}

std::mutex& Cerrojo()
{
    static std::mutex m;
    return m;
}

std::set<std::pair<unsigned long long, unsigned long long>>& EnCurso()
{
    static std::set<std::pair<unsigned long long, unsigned long long>> s;
    return s;
}

bool Identifica(const fs::path& carpeta, unsigned long long& dispositivo, unsigned long long& nodo)
{
    struct stat st {};
    if (::lstat(carpeta.c_str(), &st) != 0)
        return false;
    dispositivo = st.st_dev;
    nodo = st.st_ino;
    return true;
}

bool EsDeEsteProcesoEnCurso(const fs::path& carpeta)
{
    unsigned long long d = 0;
    unsigned long long n = 0;
    if (!Identifica(carpeta, d, n))
        return false;
    std::lock_guard<std::mutex> l(Cerrojo());
    return EnCurso().count({d, n}) != 0;
}

// A maker record is a few short lines: anything longer is no record of ours.
constexpr std::size_t kTamanoMaximoAutor = 4096;

std::chrono::system_clock::time_point Hora(const timespec& t)
{
    return std::chrono::system_clock::time_point(std::chrono::duration_cast<std::chrono::system_clock::duration>(
        std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec)));
}

std::chrono::system_clock::time_point Cambio(const struct stat& st)
{
    return std::max(Hora(st.st_mtim), Hora(st.st_ctim));
}

} // namespace

std::chrono::system_clock::time_point UltimoCambioCarpeta(const fs::path& carpeta)
{
    auto cambio = std::chrono::system_clock::time_point::min();
    struct stat bloqueo {};
    const bool conBloqueo = Estado(carpeta / kBloqueoCopia, bloqueo) && S_ISREG(bloqueo.st_mode);
    struct stat st {};
    // The folder's own change made by the lock file's making (or a little
    // after, on coarse clocks) is not counted.
    if (Estado(carpeta, st) && (!conBloqueo || Cambio(st) > Hora(bloqueo.st_ctim) + std::chrono::seconds(1)))
        cambio = Cambio(st);
    std::error_code ec;
    for (fs::directory_iterator it(carpeta, ec), fin; !ec && it != fin; it.increment(ec)) {
        if (conBloqueo && it->path().filename() == kBloqueoCopia)
            cambio = std::max(cambio, Hora(bloqueo.st_mtim));
        else if (Estado(it->path(), st))
            cambio = std::max(cambio, Cambio(st));
    }
    return cambio;
}

void FechaBloqueoHecho(const fs::path& bloqueo, std::chrono::system_clock::time_point cambio)
{
    if (cambio == std::chrono::system_clock::time_point::min())
        return;
    const auto desde = cambio.time_since_epoch();
    const auto segundos = std::chrono::floor<std::chrono::seconds>(desde);
    const timespec tiempos[2] = {
        {0, UTIME_OMIT},
        {static_cast<time_t>(segundos.count()),
         static_cast<long>(std::chrono::duration_cast<std::chrono::nanoseconds>(desde - segundos).count())},
    };
    ::utimensat(AT_FDCWD, bloqueo.c_str(), tiempos, AT_SYMLINK_NOFOLLOW);
}

bool FirmaCarpeta(const fs::path& carpeta)
{
    return FirmaCarpeta(carpeta, plataforma::IdentidadPropia());
}

bool FirmaCarpeta(const fs::path& carpeta, const plataforma::IdentidadProceso& autor)
{
    // Made anew, so that nothing that stood under the name is written
    // through: a link to a file of the user's stays a link, its file untouched.
    // A kill half way leaves a file that does not read, which counts as a maker
    // that cannot be told.
    const fs::path fichero = carpeta / kAutorCarpeta;
    if (::unlink(fichero.c_str()) != 0 && errno != ENOENT)
        return false;
    const int fd = ::open(fichero.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    const std::string texto = autor.Texto();
    const bool escrito = ::write(fd, texto.data(), texto.size()) == static_cast<ssize_t>(texto.size());
    return ::close(fd) == 0 && escrito;
}

CarpetaEnCurso::CarpetaEnCurso(const fs::path& carpeta)
{
    if (!Identifica(carpeta, dispositivo_, nodo_))
        return;
    std::lock_guard<std::mutex> l(Cerrojo());
    marcada_ = EnCurso().insert({dispositivo_, nodo_}).second;
}

CarpetaEnCurso::~CarpetaEnCurso()
{
    if (!marcada_)
        return;
    std::lock_guard<std::mutex> l(Cerrojo());
    EnCurso().erase({dispositivo_, nodo_});
}

namespace {

// What the maker file of `carpeta` tells of its maker. Anyone may have put
// something else under its name (a pipe, a link, a huge file): only a small
// plain file is read, and anything else is a maker that cannot be told.
plataforma::EstadoProceso EstadoAutor(const fs::path& carpeta)
{
    std::string texto;
    const std::optional<plataforma::IdentidadProceso> autor =
        plataforma::LeeFicheroAjeno(carpeta / kAutorCarpeta, texto, kTamanoMaximoAutor)
            ? plataforma::IdentidadProceso::DeTexto(texto)
            : std::nullopt;
    if (!autor)
        return plataforma::EstadoProceso::Desconocido;
    const plataforma::IdentidadProceso propia = plataforma::IdentidadPropia();
    if (*autor == propia)
        return EsDeEsteProcesoEnCurso(carpeta) ? plataforma::EstadoProceso::Vivo : plataforma::EstadoProceso::Terminado;
    return plataforma::Estado(*autor);
}

} // namespace

bool CarpetaDeProgramaVivo(const fs::path& carpeta)
{
    return EstadoAutor(carpeta) == plataforma::EstadoProceso::Vivo;
}

bool CarpetaAbandonada(const fs::path& carpeta)
{
    switch (EstadoAutor(carpeta)) {
    case plataforma::EstadoProceso::Vivo:
        return false;
    case plataforma::EstadoProceso::Terminado:
        return true;
    case plataforma::EstadoProceso::Desconocido:
        break;
    }
    return Ahora() - UltimoCambioCarpeta(carpeta) >= kEdadCarpetaAbandonada;
}

void InyectaRelojCarpetas(std::function<std::chrono::system_clock::time_point()> reloj)
{
    RelojInyectado() = std::move(reloj);
}

void InyectaEstadoCarpetas(std::function<int(const fs::path&, struct stat&)> estado)
{
    EstadoInyectado() = std::move(estado);
}

} // namespace common
