/*
 * Carries messages between endpoints over Unix-domain sockets, with a fresh connection per send to
 * another program. Envia writes a request and then waits in Sondea, which polls listening sockets,
 * accepted connections and pending sends together, so requests that come in during the wait are
 * still served. On the receiving side Acepta takes the connection, Atiende reads its records and
 * Despacha runs the handler before the done record goes back. Nucleo holds the lists shared by the
 * whole process and has no locks, so bus calls belong in one thread. When a Qt application exists,
 * socket notifiers call the same Acepta and Atiende.
 */
#include "plataforma/bus/Bus.h"

#include "plataforma/bus/Credenciales.h"
#include "plataforma/bus/MensajesRegistrados.h"
#include "plataforma/bus/RegistroVentanas.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QtGlobal>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <exception>
#include <limits>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace plataforma {

namespace {

using Reloj = std::chrono::steady_clock;
using Ms = std::chrono::milliseconds;

// One record per message on a SOCK_SEQPACKET connection; the first byte says what it is.
enum : char { kPeticion = 1, kHecho = 2, kLatido = 3, kLatidoOk = 4 };
// Size of the read buffer in LeeTrama; recv on a SOCK_SEQPACKET socket discards the part of a
// record that does not fit. A request is two bytes, a name of at most 255 bytes and a text already
// cut by CortaTextoMensaje.
constexpr size_t kMaxTrama = 4096;

// A notifier may be dropped from inside its own signal: it goes when the loop is back.
// Without an application (program exit) there is no loop to wait for.
struct BorraDespues {
    void operator()(QObject* o) const
    {
        if (QCoreApplication::instance())
            o->deleteLater();
        else
            delete o;
    }
};
using Notificador = std::unique_ptr<QSocketNotifier, BorraDespues>;

// Holds in force (RetencionBus): while any is, no notifier serves the bus.
int retenciones = 0;

// Socket notifiers only when there is a Qt event loop to serve them.
template <typename F> Notificador Vigila(int fd, F alLeer)
{
    // The null notifier is accepted by Apaga and HabilitaNotificadores; the socket is then served
    // by Sondea alone.
    if (!QCoreApplication::instance())
        return nullptr;
    Notificador n(new QSocketNotifier(fd, QSocketNotifier::Read));
    // A socket opened during a hold starts switched off, and the end of the last hold switches it
    // on.
    n->setEnabled(retenciones == 0);
    QObject::connect(n.get(), &QSocketNotifier::activated, n.get(), alLeer);
    return n;
}

// Call it before closing the descriptor: the object may live on until the loop is back, and while
// enabled it would watch a closed number, or one reused by another socket.
void Apaga(Notificador& n)
{
    if (n) {
        n->setEnabled(false);
        n.reset();
    }
}

// Never blocks and raises no SIGPIPE: a full buffer, a closed peer or an fd of -1 just gives
// false. Atiende relies on the last case when its connection was closed during the handler.
bool EnviaTrama(int fd, std::string_view trama)
{
    return fd >= 0 && send(fd, trama.data(), trama.size(), MSG_NOSIGNAL | MSG_DONTWAIT) == ssize_t(trama.size());
}

// Nada means no record is waiting yet; Fin covers both a closed peer and a failed read, after
// which the connection is of no more use.
enum class Lectura { Trama, Nada, Fin };

Lectura LeeTrama(int fd, std::string& trama)
{
    char buf[kMaxTrama];
    ssize_t n;
    do
        n = recv(fd, buf, sizeof buf, MSG_DONTWAIT);
    while (n < 0 && errno == EINTR);
    if (n < 0)
        return errno == EAGAIN || errno == EWOULDBLOCK ? Lectura::Nada : Lectura::Fin;
    if (n == 0)
        return Lectura::Fin;
    trama.assign(buf, size_t(n));
    return Lectura::Trama;
}

} // namespace

// Kept apart from Extremo so that it can outlive it: Despacha and Sondea hold a shared_ptr while
// they work, even if the handler destroys its own endpoint.
struct Extremo::Estado {
    std::string clase;
    std::string titulo;
    Manejador manejador;
    Publicacion publicacion;
    Notificador notificador;
};

namespace {

// An accepted connection: one request arrives on it, then heartbeats, then its end.
struct Conexion {
    int fd = -1;
    std::weak_ptr<Extremo::Estado> extremo;
    Notificador notificador;
};

// A send waiting for its receiver.
struct EnvioPendiente {
    int fd = -1;
    bool hecho = false;
    bool cerrado = false;
    // At most one heartbeat is unanswered at a time; latidoEnviado is the start of its wait and
    // means nothing while this is false.
    bool latidoPendiente = false;
    Reloj::time_point latidoEnviado;
    Reloj::time_point ultimaRespuesta;
};

class Nucleo {
public:
    static Nucleo& Instancia()
    {
        static Nucleo nucleo;
        return nucleo;
    }

    std::vector<std::shared_ptr<Extremo::Estado>> extremos;
    std::vector<std::shared_ptr<Conexion>> conexiones;
    std::vector<EnvioPendiente*> pendientes;
    int demoraColgadaMs = 5000;
    // Runs of Despacha, nested ones included; ProcesaMensajesBus returns the difference between
    // two readings.
    int atendidas = 0;

    void Acepta(const std::shared_ptr<Extremo::Estado>& e)
    {
        if (e->publicacion.fdEscucha < 0)
            return;
        const int fd = accept4(e->publicacion.fdEscucha, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0)
            return;
        if (!ParEsDelMismoUsuario(fd)) {
            close(fd);
            return;
        }
        auto c = std::make_shared<Conexion>();
        c->fd = fd;
        c->extremo = e;
        // The connection owns the notifier and the notifier owns the lambda, so a shared_ptr
        // captured here would be a cycle that keeps the connection alive for good.
        std::weak_ptr<Conexion> debil = c;
        c->notificador = Vigila(fd, [this, debil] {
            if (auto c = debil.lock())
                Atiende(c);
        });
        conexiones.push_back(std::move(c));
    }

    // The argument must be a pointer held outside `conexiones`, because the erase moves the
    // elements of that list. The fd of -1 tells Sondea and Atiende that a connection they still
    // hold is finished.
    void Cierra(const std::shared_ptr<Conexion>& c)
    {
        Apaga(c->notificador);
        if (c->fd >= 0)
            close(c->fd);
        c->fd = -1;
        std::erase(conexiones, c);
    }

    // Reads one record of an accepted connection and acts on it.
    void Atiende(const std::shared_ptr<Conexion>& c)
    {
        if (c->fd < 0)
            return;
        std::string t;
        const Lectura l = LeeTrama(c->fd, t);
        if (l == Lectura::Nada)
            return;
        if (l == Lectura::Fin || t.empty()) {
            Cierra(c);
            return;
        }
        if (t[0] == kLatido) {
            // A receiver busy in a long handler still gets here if that handler is itself waiting
            // in Envia, since Sondea polls the accepted connections at any depth.
            EnviaTrama(c->fd, std::string(1, kLatidoOk));
            return;
        }
        // Layout: type, name length, name, text. The name "Abrir" with the text "12" gives 9
        // bytes: 1, 5, five of name, and the text from offset 7. The length goes through unsigned
        // char, or one above 127 could turn negative. A record too short for its own name is
        // ignored and the connection stays open.
        if (t[0] != kPeticion || t.size() < 2 || t.size() < 2 + size_t(static_cast<unsigned char>(t[1])))
            return;
        const size_t largoNombre = static_cast<unsigned char>(t[1]);
        // Ids are private to each process, so the name is turned into this program's own id, and
        // registered if it is new here.
        const unsigned mensaje = RegistraMensaje(std::string_view(t).substr(2, largoNombre));
        const std::string texto = CortaTextoMensaje(std::string_view(t).substr(2 + largoNombre));
        if (auto e = c->extremo.lock())
            Despacha(e, mensaje, texto);
        // Done also when the endpoint went away meanwhile: the sender must not wait in vain.
        EnviaTrama(c->fd, std::string(1, kHecho));
    }

    // Both the state and the handler are held by value, so the handler may destroy the endpoint it
    // runs for. An exception derived from std::exception ends here with a warning, and the sender
    // still gets its done record.
    void Despacha(std::shared_ptr<Extremo::Estado> e, unsigned mensaje, const std::string& texto)
    {
        const Extremo::Manejador manejador = e->manejador;
        ++atendidas;
        if (!manejador)
            return;
        try {
            manejador(mensaje, texto);
        } catch (const std::exception& ex) {
            qWarning("bus: handler of %s failed: %s", NombreMensaje(mensaje).c_str(), ex.what());
        }
    }

    // Drains the socket, as a heartbeat answer and the done record may be waiting together.
    static void LeePendiente(EnvioPendiente& env)
    {
        std::string t;
        for (;;) {
            const Lectura l = LeeTrama(env.fd, t);
            if (l == Lectura::Nada)
                return;
            if (l == Lectura::Fin) {
                env.cerrado = true;
                return;
            }
            if (t == std::string(1, kHecho))
                env.hecho = true;
            else if (t == std::string(1, kLatidoOk)) {
                env.latidoPendiente = false;
                env.ultimaRespuesta = Reloj::now();
            }
        }
    }

    // One wait over every socket of the program: listening endpoints, accepted
    // connections and pending sends, whatever the depth of the current send.
    void Sondea(int esperaMs)
    {
        // One of the three pointers is set in each entry. The shared ones keep their object alive
        // during the pass; `envio` points into the stack frame of an Envia, so it is looked up in
        // `pendientes` before it is used. `fd` is the number that was polled, to compare with the
        // current one.
        struct Vigilado {
            std::shared_ptr<Extremo::Estado> escucha;
            std::shared_ptr<Conexion> conexion;
            EnvioPendiente* envio = nullptr;
            int fd = -1;
        };
        std::vector<Vigilado> vigilados;
        for (const auto& e : extremos)
            if (e->publicacion.fdEscucha >= 0)
                vigilados.push_back({e, nullptr, nullptr, e->publicacion.fdEscucha});
        for (const auto& c : conexiones)
            if (c->fd >= 0)
                vigilados.push_back({nullptr, c, nullptr, c->fd});
        // A finished send is left out: its closed socket would stay readable and make poll return
        // at once, over and over.
        for (EnvioPendiente* p : pendientes)
            if (!p->hecho && !p->cerrado)
                vigilados.push_back({nullptr, nullptr, p, p->fd});
        std::vector<pollfd> fds;
        for (const auto& v : vigilados)
            fds.push_back({v.fd, POLLIN, 0});
        // A time-out and an interrupted poll both end the pass; the callers loop on their own
        // clocks.
        if (poll(fds.data(), fds.size(), esperaMs) <= 0)
            return;
        for (size_t i = 0; i < vigilados.size(); ++i) {
            if (fds[i].revents == 0)
                continue;
            // Each may have been closed by a handler run for an earlier one.
            auto& v = vigilados[i];
            if (v.escucha && v.escucha->publicacion.fdEscucha == v.fd)
                Acepta(v.escucha);
            else if (v.conexion && v.conexion->fd == v.fd)
                Atiende(v.conexion);
            else if (v.envio && std::find(pendientes.begin(), pendientes.end(), v.envio) != pendientes.end())
                LeePendiente(*v.envio);
        }
    }

    ResultadoEnvio Envia(const VentanaBus& destino, const std::string& nombre, unsigned mensaje,
                         const std::string& texto, OpcionesEnvio op);

    // Notifiers are level-triggered: a request that waited is served once they are back on.
    void HabilitaNotificadores(bool si)
    {
        for (const auto& e : extremos)
            if (e->notificador)
                e->notificador->setEnabled(si);
        for (const auto& c : conexiones)
            if (c->notificador)
                c->notificador->setEnabled(si);
    }
};

// Returns 0 with the connected socket in `fd`, or else the errno value. A Unix-domain connect does
// not stay in progress: when the listener's queue is full, the non-blocking call fails with
// EAGAIN, which Envia takes as a reason to try again.
int Conecta(const std::filesystem::path& socketDestino, int& fd)
{
    sockaddr_un dir{};
    dir.sun_family = AF_UNIX;
    // The path must be shorter than the array, so that a zero from the cleared structure ends it.
    if (socketDestino.native().size() >= sizeof dir.sun_path)
        return ENAMETOOLONG;
    std::copy(socketDestino.native().begin(), socketDestino.native().end(), dir.sun_path);
    fd = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return errno;
    if (connect(fd, reinterpret_cast<sockaddr*>(&dir), sizeof dir) == 0)
        return 0;
    const int error = errno;
    close(fd);
    fd = -1;
    return error;
}

ResultadoEnvio Nucleo::Envia(const VentanaBus& destino, const std::string& nombre, unsigned mensaje,
                             const std::string& texto, OpcionesEnvio op)
{
    // An endpoint of this very program: its handler runs directly, as for a window of one's own thread.
    for (const auto& e : std::vector(extremos))
        if (e->publicacion.fdEscucha >= 0 && e->publicacion.socket == destino.socket) {
            // The loop walks a copy of the list, as the handler may create or destroy endpoints.
            Despacha(e, mensaje, texto);
            return ResultadoEnvio::Entregado;
        }

    const auto inicio = Reloj::now();
    const auto limite = op.tiempoMs > 0 ? inicio + Ms(op.tiempoMs) : Reloj::time_point::max();
    int fd = -1;
    for (;;) {
        const int error = Conecta(destino.socket, fd);
        if (error == 0)
            break;
        // Gone or refusing: the files are removed if the owner's lock is free, so later listings
        // do not offer it again.
        if (error != EAGAIN) {
            QuitaSiMuerta(destino.socket);
            return ResultadoEnvio::NoHayVentana;
        }
        // Its queue of connections is full: it is not taking any.
        if (Reloj::now() >= limite || (op.abortarSiColgada && Reloj::now() - inicio >= Ms(demoraColgadaMs)))
            return Reloj::now() >= limite ? ResultadoEnvio::TiempoAgotado : ResultadoEnvio::Colgada;
        // The pause between attempts also serves this program's own requests, so two programs
        // sending to each other do not block one another here.
        Sondea(10);
    }
    if (!ParEsDelMismoUsuario(fd)) {
        close(fd);
        return ResultadoEnvio::Rechazada;
    }
    std::string trama;
    trama += kPeticion;
    // The length fits one byte because EnviaMensaje refuses names over 255.
    trama += char(static_cast<unsigned char>(nombre.size()));
    trama += nombre;
    trama += texto;
    if (!EnviaTrama(fd, trama)) {
        close(fd);
        return ResultadoEnvio::Rechazada;
    }

    EnvioPendiente env;
    env.fd = fd;
    // Dated in the past so that the first heartbeat need not wait an interval: with 5000 ms the
    // interval is 1000, the last answer seems 5000 old, and a heartbeat goes out on the first
    // pass.
    env.ultimaRespuesta = inicio - Ms(demoraColgadaMs);
    pendientes.push_back(&env);
    // Four heartbeats per hang delay, within 10 to 1000 ms: a delay of 200 gives 50, one of 5000
    // gives 1000 instead of 1250.
    const auto intervalo = Ms(std::clamp(demoraColgadaMs / 4, 10, 1000));
    ResultadoEnvio resultado;
    for (;;) {
        const auto ahora = Reloj::now();
        // Tested before the close and the time-out: a receiver that answered and then quit, or
        // answered just at the limit, still counts as delivered.
        if (env.hecho) {
            resultado = ResultadoEnvio::Entregado;
            break;
        }
        if (env.cerrado) {
            resultado = ResultadoEnvio::NoHayVentana;
            break;
        }
        if (ahora >= limite) {
            resultado = ResultadoEnvio::TiempoAgotado;
            break;
        }
        auto proximo = limite;
        if (op.abortarSiColgada) {
            if (env.latidoPendiente && ahora - env.latidoEnviado >= Ms(demoraColgadaMs)) {
                resultado = ResultadoEnvio::Colgada;
                break;
            }
            if (!env.latidoPendiente && ahora - env.ultimaRespuesta >= intervalo) {
                // If the heartbeat cannot be written the flag stays false and the next pass tries
                // again.
                env.latidoPendiente = EnviaTrama(fd, std::string(1, kLatido));
                env.latidoEnviado = ahora;
            }
            proximo = std::min(proximo, env.latidoPendiente ? env.latidoEnviado + Ms(demoraColgadaMs)
                                                            : env.ultimaRespuesta + intervalo);
        }
        const auto espera = std::chrono::duration_cast<Ms>(proximo - ahora).count();
        // The lower bound keeps the loop from spinning; the upper one brings the endless wait of a
        // send without time-out into the range of an int.
        Sondea(int(std::clamp<long long>(espera, 1, 1000)));
    }
    // `env` lives in this frame, so its pointer must leave the list before the return. Closing the
    // socket is what lets the receiver's Atiende see the end and drop the connection.
    std::erase(pendientes, &env);
    close(fd);
    return resultado;
}

} // namespace

Extremo::Extremo(std::string clase, std::string titulo, Manejador manejador)
    : estado_(std::make_shared<Estado>())
{
    estado_->clase = std::move(clase);
    estado_->titulo = std::move(titulo);
    estado_->manejador = std::move(manejador);
    auto publicacion = PublicaVentana(estado_->clase, estado_->titulo);
    if (!publicacion)
        return;
    estado_->publicacion = *publicacion;
    auto& nucleo = Nucleo::Instancia();
    std::weak_ptr<Estado> debil = estado_;
    estado_->notificador = Vigila(estado_->publicacion.fdEscucha, [&nucleo, debil] {
        if (auto e = debil.lock())
            nucleo.Acepta(e);
    });
    nucleo.extremos.push_back(estado_);
}

Extremo::~Extremo()
{
    auto& nucleo = Nucleo::Instancia();
    // The notifier goes first, while the descriptor is still open. RetiraVentana then sets
    // fdEscucha to -1, by which a Sondea further up the stack knows to skip this endpoint.
    Apaga(estado_->notificador);
    RetiraVentana(estado_->publicacion);
    std::erase(nucleo.extremos, estado_);
    // Connections still open keep only a weak reference: their requests go unhandled.
}

bool Extremo::Publicado() const
{
    return estado_->publicacion.fdEscucha >= 0;
}

const std::string& Extremo::Clase() const
{
    return estado_->clase;
}

const std::string& Extremo::Titulo() const
{
    return estado_->titulo;
}

ResultadoEnvio EnviaMensaje(const VentanaBus& destino, unsigned mensaje, std::string_view texto,
                            OpcionesEnvio opciones)
{
    // An id that was never registered has an empty name and is refused, since the name is all that
    // travels.
    const std::string nombre = NombreMensaje(mensaje);
    if (nombre.empty() || nombre.size() > 255)
        return ResultadoEnvio::Rechazada;
    return Nucleo::Instancia().Envia(destino, nombre, mensaje, CortaTextoMensaje(texto), opciones);
}

int DifundeMensaje(unsigned mensaje, std::string_view texto, OpcionesEnvio opciones)
{
    int entregados = 0;
    // The list is taken once, before the first send, and time-outs add up: three silent receivers
    // at 1000 ms each take about 3000 ms.
    for (const auto& v : ListaVentanas())
        if (EnviaMensaje(v, mensaje, texto, opciones) == ResultadoEnvio::Entregado)
            ++entregados;
    return entregados;
}

int ProcesaMensajesBus(int esperaMs)
{
    auto& nucleo = Nucleo::Instancia();
    const int antes = nucleo.atendidas;
    const auto limite = Reloj::now() + Ms(std::max(0, esperaMs));
    // The body runs once even with a wait of 0 or less, then polling without blocking.
    do {
        const auto resta = std::chrono::duration_cast<Ms>(limite - Reloj::now()).count();
        nucleo.Sondea(int(std::max<long long>(0, resta)));
    } while (Reloj::now() < limite);
    return nucleo.atendidas - antes;
}

void PonDemoraColgada(int ms)
{
    Nucleo::Instancia().demoraColgadaMs = std::max(1, ms);
}

RetencionBus::RetencionBus()
{
    // Only the outermost hold switches the notifiers. Sondea does not look at holds, so a send
    // made during one still serves requests while it waits.
    if (retenciones++ == 0)
        Nucleo::Instancia().HabilitaNotificadores(false);
}

RetencionBus::~RetencionBus()
{
    if (--retenciones == 0)
        Nucleo::Instancia().HabilitaNotificadores(true);
}

} // namespace plataforma
