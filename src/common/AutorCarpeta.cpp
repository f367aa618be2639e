#include "common/AutorCarpeta.h"

#include "plataforma/base/EscrituraAtomica.h"

#include <algorithm>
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

std::chrono::system_clock::time_point Hora(const timespec& t)
{
    return std::chrono::system_clock::time_point(std::chrono::duration_cast<std::chrono::system_clock::duration>(
        std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec)));
}

// The last change of the folder or of anything right in it. The change time
// counts too: a rename (a save moving the previous one aside) sets it, not
// the modification time.
std::chrono::system_clock::time_point UltimoCambio(const fs::path& carpeta)
{
    auto cambio = std::chrono::system_clock::time_point::min();
    auto mira = [&](const fs::path& p) {
        struct stat st {};
        if (::lstat(p.c_str(), &st) == 0)
            cambio = std::max({cambio, Hora(st.st_mtim), Hora(st.st_ctim)});
    };
    mira(carpeta);
    std::error_code ec;
    for (fs::directory_iterator it(carpeta, ec), fin; !ec && it != fin; it.increment(ec))
        mira(it->path());
    return cambio;
}

} // namespace

bool FirmaCarpeta(const fs::path& carpeta)
{
    return FirmaCarpeta(carpeta, plataforma::IdentidadPropia());
}

bool FirmaCarpeta(const fs::path& carpeta, const plataforma::IdentidadProceso& autor)
{
    // A plain write: a kill half way leaves a file that does not read, which
    // counts as a maker that cannot be told.
    const int fd = ::open((carpeta / kAutorCarpeta).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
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

// What the maker file of `carpeta` tells of its maker.
plataforma::EstadoProceso EstadoAutor(const fs::path& carpeta)
{
    std::string texto;
    const std::optional<plataforma::IdentidadProceso> autor =
        plataforma::LeeFichero(carpeta / kAutorCarpeta, texto) ? plataforma::IdentidadProceso::DeTexto(texto)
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
    return Ahora() - UltimoCambio(carpeta) >= kEdadCarpetaAbandonada;
}

void InyectaRelojCarpetas(std::function<std::chrono::system_clock::time_point()> reloj)
{
    RelojInyectado() = std::move(reloj);
}

} // namespace common
