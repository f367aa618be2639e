#include "plataforma/base/IdentidadProceso.h"

#include <cerrno>
#include <charconv>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace plataforma {

namespace {

std::string Maquina()
{
    char nombre[256] = {};
    if (::gethostname(nombre, sizeof nombre - 1) != 0)
        return {};
    return nombre;
}

std::string PrimeraLinea(const char* fichero)
{
    std::ifstream f(fichero);
    std::string linea;
    std::getline(f, linea);
    return linea;
}

// The start of process `pid` after boot; nothing when it is not there, with
// `falta` telling whether it is gone (as opposed to not readable).
std::optional<unsigned long long> Inicio(long pid, bool& falta)
{
    falta = false;
    const int fd = ::open(("/proc/" + std::to_string(pid) + "/stat").c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // A process hidden from this user (/proc mounted with hidepid) is not gone: the
        // kernel still knows its id.
        falta = errno == ENOENT && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
        return std::nullopt;
    }
    char buf[1024];
    const ssize_t n = ::read(fd, buf, sizeof buf - 1);
    ::close(fd);
    if (n <= 0)
        return std::nullopt;
    const std::string linea(buf, static_cast<size_t>(n));
    // The command name may hold spaces and parentheses: the fields start after the last ')'.
    const size_t fin = linea.rfind(')');
    if (fin == std::string::npos)
        return std::nullopt;
    std::istringstream campos(linea.substr(fin + 1));
    std::string estado;
    campos >> estado;
    // A process that ended and was not yet reaped is gone all the same.
    if (estado == "Z" || estado == "X") {
        falta = true;
        return std::nullopt;
    }
    // Field 22 of the whole line is the 19th after the state.
    std::string campo;
    for (int i = 0; i < 19 && campos >> campo; ++i) {
    }
    unsigned long long inicio = 0;
    const auto [p, ec] = std::from_chars(campo.data(), campo.data() + campo.size(), inicio);
    if (ec != std::errc() || p != campo.data() + campo.size())
        return std::nullopt;
    return inicio;
}

// The process-id namespace of this process; 0 where the system does not tell.
unsigned long long EspacioProcesos()
{
    struct stat st {};
    return ::stat("/proc/self/ns/pid", &st) == 0 ? static_cast<unsigned long long>(st.st_ino) : 0;
}

template <typename T>
bool Numero(const std::string& s, T& valor)
{
    const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), valor);
    return !s.empty() && ec == std::errc() && p == s.data() + s.size();
}

} // namespace

std::string IdentidadProceso::Texto() const
{
    return maquina + "\n" + sistema + "\n" + arranque + "\n" + std::to_string(proceso) + "\n" + std::to_string(inicio)
           + "\n" + std::to_string(espacio) + "\n";
}

std::optional<IdentidadProceso> IdentidadProceso::DeTexto(const std::string& texto)
{
    // A record read while it was being written ends before its last line break.
    if (!texto.ends_with('\n'))
        return std::nullopt;
    std::vector<std::string> lineas;
    std::istringstream in(texto);
    for (std::string l; std::getline(in, l);)
        lineas.push_back(l);
    IdentidadProceso i;
    // An older record names no namespace.
    if ((lineas.size() != 5 && lineas.size() != 6) || lineas[0].empty() || !Numero(lineas[3], i.proceso)
        || !Numero(lineas[4], i.inicio) || i.proceso <= 0 || (lineas.size() == 6 && !Numero(lineas[5], i.espacio)))
        return std::nullopt;
    i.maquina = lineas[0];
    i.sistema = lineas[1];
    i.arranque = lineas[2];
    return i;
}

IdentidadProceso IdentidadPropia()
{
    static const std::string maquina = Maquina();
    static const std::string sistema = PrimeraLinea("/etc/machine-id");
    static const std::string arranque = PrimeraLinea("/proc/sys/kernel/random/boot_id");
    IdentidadProceso i{maquina, sistema, arranque, static_cast<long>(::getpid()), 0, EspacioProcesos()};
    bool falta = false;
    i.inicio = Inicio(i.proceso, falta).value_or(0);
    return i;
}

EstadoProceso Estado(const IdentidadProceso& identidad)
{
    const IdentidadProceso propia = IdentidadPropia();
    if (propia.arranque.empty() || identidad.maquina != propia.maquina)
        return EstadoProceso::Desconocido;
    if (identidad.arranque != propia.arranque) {
        // An earlier boot of this very installation took its processes with it, so a save
        // killed by a power cut is tidied at the next start; a host name alone may repeat.
        const bool mismaInstalacion = !propia.sistema.empty() && identidad.sistema == propia.sistema;
        return mismaInstalacion && !identidad.arranque.empty() ? EstadoProceso::Terminado
                                                               : EstadoProceso::Desconocido;
    }
    // The same boot id seen from another installation (a container of this host) names a
    // process of another process table.
    if (identidad.sistema != propia.sistema)
        return EstadoProceso::Desconocido;
    // A process id of another namespace (a sandbox's) means nothing in this one.
    if (identidad.espacio != 0 && identidad.espacio != propia.espacio)
        return EstadoProceso::Desconocido;
    bool falta = false;
    const std::optional<unsigned long long> inicio = Inicio(identidad.proceso, falta);
    if (!inicio)
        return falta ? EstadoProceso::Terminado : EstadoProceso::Desconocido;
    return *inicio == identidad.inicio ? EstadoProceso::Vivo : EstadoProceso::Terminado;
}

} // namespace plataforma
