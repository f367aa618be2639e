#pragma once

#include <csignal>
#include <functional>
#include <string>
#include <sys/types.h>
#include <unistd.h>

namespace prueba {

struct HijoLanzado {
    pid_t pid = -1;         // -1 when no child could be made
    std::string respuesta;  // what the child handed back
};

// Forks a child that runs `trabajo` and hands its answer back through a pipe; then it
// waits to be killed (`espera`) or ends. The parent kills and reaps a waiting child.
inline HijoLanzado LanzaHijo(const std::function<std::string()>& trabajo, bool espera = true)
{
    int tubo[2];
    if (::pipe(tubo) != 0)
        return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(tubo[0]);
        const std::string texto = trabajo();
        (void)!::write(tubo[1], texto.data(), texto.size());
        ::close(tubo[1]);
        while (espera)
            ::pause();
        ::_exit(0);
    }
    ::close(tubo[1]);
    HijoLanzado h{pid, {}};
    char buf[256];
    for (ssize_t n; pid > 0 && (n = ::read(tubo[0], buf, sizeof buf)) > 0;)
        h.respuesta.append(buf, static_cast<size_t>(n));
    ::close(tubo[0]);
    return h;
}

} // namespace prueba
