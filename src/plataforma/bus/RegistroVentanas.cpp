/*
 * Publishes endpoints as two files, a socket and a description, and uses a file lock to tell the
 * live ones from the dead. PublicaVentana keeps the description locked through an open descriptor,
 * and the kernel drops that lock when the program ends, however it ends. ListaVentanas tries each
 * lock, removes the files of those it can take and reads the rest; BuscaVentana searches that
 * list, and RetiraVentana takes an endpoint down in good order.
 */
#include "plataforma/bus/RegistroVentanas.h"

#include "plataforma/base/Texto1252.h"
#include "plataforma/bus/CarpetaBus.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace plataforma {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kExtVentana = ".ventana";
constexpr std::string_view kExtSocket = ".sock";
constexpr std::string_view kExtTemporal = ".tmp";

// The description has one field per line, so a line break inside a class or title would shift the
// fields after it.
std::string SinSaltos(std::string_view s)
{
    std::string r(s);
    std::replace(r.begin(), r.end(), '\n', ' ');
    return r;
}

// Names sort in creation order: nanoseconds, then process and a counter.
std::string NombreNuevo()
{
    static std::atomic<unsigned> contador{0};
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
                        std::chrono::system_clock::now().time_since_epoch())
                        .count();
    char nombre[64];
    // The padding to sixteen digits makes text order equal to number order; without it 9 would
    // sort after 10.
    std::snprintf(nombre, sizeof nombre, "%016llx-%d-%u", static_cast<unsigned long long>(ns), int(getpid()),
                  contador++);
    return nombre;
}

// NombreNuevo puts no dot in the name, so swapping the extension leads from one file of an
// endpoint to its sibling.
fs::path ConExtension(const fs::path& p, std::string_view ext)
{
    fs::path r = p;
    r.replace_extension(std::string(ext));
    return r;
}

bool EscribeTodo(int fd, const std::string& s)
{
    size_t hecho = 0;
    while (hecho < s.size()) {
        const ssize_t n = write(fd, s.data() + hecho, s.size() - hecho);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        hecho += size_t(n);
    }
    return true;
}

std::string LeeTodo(int fd)
{
    std::string s;
    char buf[1024];
    ssize_t n;
    while ((n = read(fd, buf, sizeof buf)) > 0 || (n < 0 && errno == EINTR))
        if (n > 0)
            s.append(buf, size_t(n));
    return s;
}

// Opens a description file; when its lock is free its program is gone and the endpoint's
// files are removed (under the lock, so two cleaners do not trip on each other).
// Returns the open descriptor of a live endpoint, -1 otherwise.
int AbreSiViva(const fs::path& info)
{
    const int fd = open(info.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    // flock belongs to the open file, not to the process, so this program's own endpoints also
    // show as locked here and are not removed.
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
        // The socket goes first: if the cleaning stops half-way, the description is still there
        // for the next one to find.
        unlink(ConExtension(info, kExtSocket).c_str());
        unlink(info.c_str());
        close(fd);
        return -1;
    }
    return fd;
}

// A file whose time cannot be read counts as recent and is left alone.
bool Antiguo(const fs::path& p)
{
    std::error_code ec;
    const auto cuando = fs::last_write_time(p, ec);
    return !ec && fs::file_time_type::clock::now() - cuando > std::chrono::minutes(1);
}

} // namespace

std::optional<Publicacion> PublicaVentana(std::string_view clase, std::string_view titulo)
{
    const auto carpeta = CarpetaBus();
    if (!carpeta)
        return std::nullopt;
    const fs::path base = *carpeta / NombreNuevo();
    Publicacion p;
    p.socket = ConExtension(base, kExtSocket);
    p.info = ConExtension(base, kExtVentana);
    const fs::path temporal = ConExtension(base, kExtTemporal);

    sockaddr_un dir{};
    dir.sun_family = AF_UNIX;
    if (p.socket.native().size() >= sizeof dir.sun_path)
        return std::nullopt;
    std::copy(p.socket.native().begin(), p.socket.native().end(), dir.sun_path);

    // This descriptor stays open as long as the endpoint is published, since closing it gives up
    // the lock.
    p.fdBloqueo = open(temporal.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (p.fdBloqueo < 0)
        return std::nullopt;
    const std::string contenido
        = SinSaltos(clase) + "\n" + SinSaltos(titulo) + "\n" + std::to_string(getpid()) + "\n";
    // The lock is on the file and not on its name, so it carries over the rename below and the
    // description is never visible unlocked.
    bool bien = flock(p.fdBloqueo, LOCK_EX) == 0 && EscribeTodo(p.fdBloqueo, contenido);
    if (bien) {
        p.fdEscucha = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        bien = p.fdEscucha >= 0 && bind(p.fdEscucha, reinterpret_cast<sockaddr*>(&dir), sizeof dir) == 0
            && listen(p.fdEscucha, 64) == 0;
    }
    // The description appears only once the socket listens: whoever reads it can connect.
    if (bien)
        bien = rename(temporal.c_str(), p.info.c_str()) == 0;
    if (!bien) {
        if (p.fdEscucha >= 0) {
            close(p.fdEscucha);
            unlink(p.socket.c_str());
        }
        unlink(temporal.c_str());
        close(p.fdBloqueo);
        return std::nullopt;
    }
    return p;
}

void RetiraVentana(Publicacion& p)
{
    // The description goes first so that no new listing finds the endpoint, and the lock is
    // released last. With both descriptors set to -1, a second call does nothing.
    if (p.fdEscucha >= 0) {
        unlink(p.info.c_str());
        unlink(p.socket.c_str());
        close(p.fdEscucha);
        p.fdEscucha = -1;
    }
    if (p.fdBloqueo >= 0) {
        close(p.fdBloqueo);
        p.fdBloqueo = -1;
    }
}

void QuitaSiMuerta(const fs::path& socket)
{
    const int fd = AbreSiViva(ConExtension(socket, kExtVentana));
    if (fd >= 0)
        close(fd);
}

std::vector<VentanaBus> ListaVentanas()
{
    std::vector<VentanaBus> lista;
    const auto carpeta = CarpetaBus();
    if (!carpeta)
        return lista;
    std::vector<fs::path> infos;
    std::error_code ec;
    // If the folder cannot be read, the iterator starts at its end and the list comes out empty.
    for (const auto& e : fs::directory_iterator(*carpeta, ec)) {
        const fs::path& p = e.path();
        if (p.extension() == kExtVentana)
            infos.push_back(p);
        else if (p.extension() == kExtTemporal && Antiguo(p)) {
            // A publication that died half-way (a recent one may not hold its lock yet).
            const int fd = open(p.c_str(), O_RDONLY | O_CLOEXEC);
            if (fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) == 0) {
                unlink(ConExtension(p, kExtSocket).c_str());
                unlink(p.c_str());
            }
            if (fd >= 0)
                close(fd);
        }
    }
    // Sorting by name gives the oldest first, which also decides the one BuscaVentana returns
    // among equals.
    std::sort(infos.begin(), infos.end());
    for (const auto& info : infos) {
        const int fd = AbreSiViva(info);
        if (fd < 0)
            continue;
        const std::string texto = LeeTodo(fd);
        close(fd);
        // For "Caja", "Ventas" and 812 on three lines, a is 4 and b is 11: the class is the first
        // 4 characters, the title the 6 from position 5, and the pid starts at 12. A description
        // without two line breaks is skipped.
        const size_t a = texto.find('\n');
        const size_t b = a == std::string::npos ? a : texto.find('\n', a + 1);
        if (b == std::string::npos)
            continue;
        VentanaBus v;
        v.socket = ConExtension(info, kExtSocket);
        v.clase = texto.substr(0, a);
        v.titulo = texto.substr(a + 1, b - a - 1);
        v.pid = pid_t(std::atol(texto.c_str() + b + 1));
        lista.push_back(std::move(v));
    }
    return lista;
}

std::optional<VentanaBus> BuscaVentana(std::string_view clase, std::optional<std::string_view> titulo)
{
    for (auto& v : ListaVentanas())
        if (IgualesSinMayusculas(v.clase, clase) && (!titulo || IgualesSinMayusculas(v.titulo, *titulo)))
            return std::move(v);
    return std::nullopt;
}

} // namespace plataforma
