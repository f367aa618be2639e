/*
 * Checks the parts of the message bus one at a time: message names and ids, the cut of long texts,
 * the user check on a socket, the bus folder, and the lookup of endpoints. Tests that publish
 * endpoints declare a prueba::BusPrivado before them, so the endpoints are destroyed first. The
 * folder test points VELMO_BUS_DIR at its own paths instead. The test with a second user forks a
 * child, which reports through its exit code while the parent keeps serving the bus.
 */
#include "core/ParBus.h"
#include "plataforma/bus/Bus.h"
#include "plataforma/bus/CarpetaBus.h"
#include "plataforma/bus/Credenciales.h"
#include "plataforma/bus/MensajesRegistrados.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace plataforma;

namespace {

TEST(MensajesRegistrados, SameNameIgnoringCaseGivesSameId)
{
    const unsigned id = RegistraMensaje("Velmo_ActualizaReferencia");
    EXPECT_GE(id, 0xC000u);
    EXPECT_EQ(RegistraMensaje("VELMO_actualizareferencia"), id);
    EXPECT_NE(RegistraMensaje("Velmo_ReferenciaActualizada"), id);
    // The name comes back as first registered; asking again in capitals above did not replace that
    // spelling.
    EXPECT_EQ(NombreMensaje(id), "Velmo_ActualizaReferencia");
    EXPECT_EQ(NombreMensaje(12), "");
}

TEST(MensajesRegistrados, TextIsCutAt255CharactersNeverInsideOne)
{
    // This letter takes two bytes in UTF-8, so the cases tell characters from bytes: 255 of them
    // keep all 510 bytes, and 254 x's plus one of them keep 256.
    const std::string enie = "\xc3\xb1";
    std::string enies255;
    for (int i = 0; i < 255; ++i)
        enies255 += enie;
    struct Caso {
        std::string entra, sale;
    } casos[] = {
        {"", ""},
        {std::string(255, 'x'), std::string(255, 'x')},
        {std::string(300, 'x'), std::string(255, 'x')},
        {enies255, enies255},
        {enies255 + enie + "x", enies255},
        {std::string(254, 'x') + enie + enie, std::string(254, 'x') + enie},
    };
    for (const auto& c : casos)
        EXPECT_EQ(CortaTextoMensaje(c.entra), c.sale) << c.entra.size();
}

TEST(Credenciales, PeerOfAnotherUserIsRefused)
{
    int par[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, par), 0);
    EXPECT_TRUE(ParEsDelMismoUsuario(par[0]));
    EXPECT_TRUE(ParEsDelUsuario(par[0], geteuid()));
    // The next user id stands for another user, so the refusal can be checked without being root.
    EXPECT_FALSE(ParEsDelUsuario(par[0], geteuid() + 1));
    close(par[0]);
    close(par[1]);

    int tubo[2]; // not a socket: no credentials to trust
    ASSERT_EQ(pipe(tubo), 0);
    EXPECT_FALSE(ParEsDelMismoUsuario(tubo[0]));
    close(tubo[0]);
    close(tubo[1]);
}

// Only where the tests run as root: a program of another user that reaches the socket
// (the folder opened on purpose) is dropped unheard, and sees the socket is not its user's.
TEST(Credenciales, ProgramOfAnotherUserIsNotHeard)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs to run as root to act as a second user";
    prueba::BusPrivado bus;
    int llamadas = 0;
    Extremo nuestro("VentanaPrueba", "Nosotros", [&](unsigned, const std::string&) { ++llamadas; });
    const auto v = BuscaVentana("VentanaPrueba");
    ASSERT_TRUE(v);
    // Connecting to a Unix socket needs search permission on its folders and write permission on
    // the socket. Without these three calls connect would fail and the child would end with 11,
    // never reaching the user check.
    chmod(bus.Carpeta().c_str(), 0755);
    chmod(bus.Bus().c_str(), 0777);
    chmod(v->socket.c_str(), 0777);

    const pid_t hijo = fork();
    if (hijo == 0) {
        // The group goes first: once the process has given up root it may no longer change it.
        if (setgid(65534) != 0 || setuid(65534) != 0)
            _exit(10);
        const int fd = socket(AF_UNIX, SOCK_SEQPACKET, 0);
        sockaddr_un dir{};
        dir.sun_family = AF_UNIX;
        std::snprintf(dir.sun_path, sizeof dir.sun_path, "%s", v->socket.c_str());
        if (connect(fd, reinterpret_cast<sockaddr*>(&dir), sizeof dir) != 0)
            _exit(11);
        int fallos = ParEsDelMismoUsuario(fd) ? 1 : 0;
        const char peticion[] = "\x01\x04Hola";
        send(fd, peticion, sizeof peticion - 1, MSG_NOSIGNAL);
        // The other end drops the connection without an answer.
        pollfd p{fd, POLLIN, 0};
        char c;
        // A closed connection also wakes poll, and recv then returns 0 or an error. Only a byte
        // received, or 5 s without any event, counts as a failure.
        if (poll(&p, 1, 5000) != 1 || recv(fd, &c, 1, 0) > 0)
            fallos |= 2;
        // Bit 1 means the user check accepted the socket and bit 2 that the connection was not
        // dropped unanswered. _exit skips the exit handlers and destructors inherited from the
        // parent.
        _exit(fallos);
    }
    ASSERT_GT(hijo, 0);
    int estado = 0;
    // The endpoint lives in this process, so the bus has to be served while the child runs; a
    // blocking waitpid would leave the child without a reaction.
    for (int t = 0; t < 10000 && waitpid(hijo, &estado, WNOHANG) == 0; t += 20)
        ProcesaMensajesBus(20);
    ASSERT_TRUE(WIFEXITED(estado));
    EXPECT_EQ(WEXITSTATUS(estado), 0);
    EXPECT_EQ(llamadas, 0);
}

TEST(CarpetaBus, IsPrivateAndNeverALink)
{
    prueba::CarpetaPrueba tmp;
    const auto abierta = tmp.Ruta() / "abierta";
    std::filesystem::create_directory(abierta);
    chmod(abierta.c_str(), 0755);
    const auto enlace = tmp.Ruta() / "enlace";
    std::filesystem::create_directory_symlink(abierta, enlace);

    setenv("VELMO_BUS_DIR", abierta.c_str(), 1);
    EXPECT_EQ(CarpetaBus(), abierta);
    struct stat st {};
    ASSERT_EQ(stat(abierta.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    setenv("VELMO_BUS_DIR", enlace.c_str(), 1);
    // The target is already private after the step above, so it is the link itself that is
    // refused.
    EXPECT_FALSE(CarpetaBus());

    setenv("VELMO_BUS_DIR", (tmp.Ruta() / "nueva" / "bus").c_str(), 1);
    EXPECT_TRUE(CarpetaBus());
    unsetenv("VELMO_BUS_DIR");
}

TEST(Bus, WindowsAreFoundIgnoringCaseAndByClassAlone)
{
    prueba::BusPrivado bus;
    Extremo uno("TCatalogoBrenhart", "EUR_X_061001", {});
    Extremo dos("TCatalogoBrenhart", "USD_A_070101", {});
    Extremo otro("VentanaOndix", "VentanaMensajes", {});
    ASSERT_TRUE(uno.Publicado() && dos.Publicado() && otro.Publicado());

    EXPECT_EQ(BuscaVentana("tcatalogobrenhart", "usd_a_070101")->titulo, "USD_A_070101");
    EXPECT_EQ(BuscaVentana("TCATALOGOBRENHART")->titulo, "EUR_X_061001"); // the oldest first
    EXPECT_FALSE(BuscaVentana("TCatalogoBrenhart", "EUR_X_061002"));
    EXPECT_FALSE(BuscaVentana("ThunderForm"));
    EXPECT_EQ(ListaVentanas().size(), 3u);
}

TEST(Bus, GoneEndpointIsNotThere)
{
    prueba::BusPrivado bus;
    std::optional<VentanaBus> v;
    {
        Extremo e("VentanaPrueba", "Breve", {});
        v = BuscaVentana("VentanaPrueba");
        ASSERT_TRUE(v);
    }
    // The description outlives its endpoint here; sending to it reports that nobody is there.
    EXPECT_EQ(EnviaMensaje(*v, RegistraMensaje("Algo")), ResultadoEnvio::NoHayVentana);
    EXPECT_FALSE(BuscaVentana("VentanaPrueba"));
}

} // namespace
