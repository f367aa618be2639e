#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

// A message bus between the programs of one user, in place of top-level windows and
// registered window messages. An endpoint (`Extremo`) stands for a window: a class and a
// title, published as a socket in the user's bus folder. A send is synchronous: while the
// sender waits, the requests that reach it are handled at once (to any depth), so a reply
// sent from inside the receiver's handler runs before the send returns. No value travels
// back: the sender only learns whether the receiver was there and handled it in time.
//
// Incoming requests are served by whatever loop runs: the Qt event loop (socket notifiers,
// when a QCoreApplication exists), the wait of a send, or ProcesaMensajesBus.
namespace plataforma {

// A published endpoint as another program sees it.
struct VentanaBus {
    std::filesystem::path socket;
    std::string clase;
    std::string titulo;
    pid_t pid = 0;
};

// Every live endpoint of the user, oldest first. Endpoints of programs that died are
// removed from the folder on the way.
std::vector<VentanaBus> ListaVentanas();

// First endpoint whose class (and title, when given) equals the one asked, ignoring case.
std::optional<VentanaBus> BuscaVentana(std::string_view clase,
                                       std::optional<std::string_view> titulo = std::nullopt);

class Extremo {
public:
    using Manejador = std::function<void(unsigned mensaje, const std::string& texto)>;

    // Publishes the endpoint at once; Publicado() tells whether that worked.
    Extremo(std::string clase, std::string titulo, Manejador manejador);
    ~Extremo();
    Extremo(const Extremo&) = delete;
    Extremo& operator=(const Extremo&) = delete;

    bool Publicado() const;
    const std::string& Clase() const;
    const std::string& Titulo() const;

    struct Estado;

private:
    std::shared_ptr<Estado> estado_;
};

enum class ResultadoEnvio {
    Entregado,     // the receiver handled it
    NoHayVentana,  // nobody listens there any more
    TiempoAgotado, // the time-out ended the wait
    Colgada,       // the receiver stopped answering heartbeats
    Rechazada,     // the socket belongs to another user, or the message could not be written
};

struct OpcionesEnvio {
    int tiempoMs = 0;              // 0: no time-out
    bool abortarSiColgada = false; // give up on a receiver whose loop does not answer
};

ResultadoEnvio EnviaMensaje(const VentanaBus& destino, unsigned mensaje, std::string_view texto = {},
                            OpcionesEnvio opciones = {});

// Sends to every endpoint in turn, each with the options given, this program's own
// endpoints included. Returns how many handled it.
int DifundeMensaje(unsigned mensaje, std::string_view texto = {}, OpcionesEnvio opciones = {});

// Serves the requests that arrive within `esperaMs` (0: only those already waiting);
// returns how many were handled. For programs and tests that run no Qt event loop.
int ProcesaMensajesBus(int esperaMs);

// While one lives, the program's event loop serves no request of the bus (they wait in their
// sockets and are served after it); for work during which a request must not run, such as a
// calculation that processes events. Holds nest.
class RetencionBus {
public:
    RetencionBus();
    ~RetencionBus();
    RetencionBus(const RetencionBus&) = delete;
    RetencionBus& operator=(const RetencionBus&) = delete;
};

// How long a receiver may leave a heartbeat unanswered before it counts as hung (5000 ms).
void PonDemoraColgada(int ms);

} // namespace plataforma
