#pragma once

#include <optional>
#include <string>

namespace plataforma {

// A process told apart from every other, on any host and after any restart
// of its host: a process id alone is reused.
struct IdentidadProceso {
    std::string maquina;     // host name
    std::string sistema;     // the installation's machine id ("" where there is none): host names repeat
    std::string arranque;    // the host's boot id ("" where the host does not give one)
    long proceso = 0;        // process id
    unsigned long long inicio = 0; // start after boot, in clock ticks
    // The process-id namespace the id belongs to (0: not told, as in older
    // records): a sandbox may give each program one of its own.
    unsigned long long espacio = 0;

    bool operator==(const IdentidadProceso&) const = default;

    // One line per field.
    std::string Texto() const;
    // Back from Texto() (or from an older record, without `espacio`); nothing
    // when it does not read whole.
    static std::optional<IdentidadProceso> DeTexto(const std::string& texto);
};

// This process, read anew each time (a forked child is another process).
IdentidadProceso IdentidadPropia();

enum class EstadoProceso {
    Vivo,        // still running
    Terminado,   // gone (or its id now names a later process)
    Desconocido, // another host or process-id namespace, or this host does not tell
};
EstadoProceso Estado(const IdentidadProceso& identidad);

} // namespace plataforma
