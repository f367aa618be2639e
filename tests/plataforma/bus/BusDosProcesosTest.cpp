#include "core/ParBus.h"
#include "plataforma/bus/Bus.h"
#include "plataforma/bus/MensajesRegistrados.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace plataforma;

namespace {

class BusDosProcesos : public ::testing::Test {
protected:
    void TearDown() override { PonDemoraColgada(5000); }

    // Starts a peer titled `titulo` with the rules given; returns its endpoint.
    VentanaBus ArrancaPar(const std::string& titulo, std::vector<std::string> reglas = {})
    {
        std::vector<std::string> args{"--clase", "ParPrueba", "--titulo", titulo, "--registro",
                                      Registro(titulo).string(), "--vida-ms", "20000"};
        for (auto& r : reglas) {
            args.push_back("--regla");
            args.push_back(r);
        }
        pares_.push_back(std::make_unique<prueba::Proceso>(VELMO_BUS_PEER, args));
        auto v = prueba::EsperaVentana("ParPrueba", titulo);
        EXPECT_TRUE(v.has_value()) << "the peer did not publish its endpoint";
        return v.value_or(VentanaBus{});
    }

    std::filesystem::path Registro(const std::string& titulo) const { return bus_.Carpeta() / (titulo + ".log"); }

    // What the peer received, "title|message|text", without its argument line.
    std::vector<std::string> Recibido(const std::string& titulo) const
    {
        auto l = prueba::LeeLineas(Registro(titulo));
        std::erase_if(l, [](const std::string& s) { return s.starts_with("argv"); });
        return l;
    }

    prueba::BusPrivado bus_;
    std::vector<std::unique_ptr<prueba::Proceso>> pares_;
};

TEST_F(BusDosProcesos, RepliesNestInsideTheSendThreeDeep)
{
    // A -> peer, which answers B -> us; inside B we send C -> peer, which answers D -> us.
    std::vector<std::string> traza;
    std::optional<VentanaBus> par;
    const unsigned a = RegistraMensaje("PruebaA"), b = RegistraMensaje("PruebaB");
    const unsigned c = RegistraMensaje("PruebaC"), d = RegistraMensaje("PruebaD");
    Extremo nuestro("VentanaPrueba", "Nosotros", [&](unsigned m, const std::string& texto) {
        if (m == b) {
            traza.push_back("B:" + texto);
            traza.push_back(std::string("C:") + (EnviaMensaje(*par, c) == ResultadoEnvio::Entregado ? "ok" : "mal"));
        } else if (m == d)
            traza.push_back("D:" + texto);
    });
    ASSERT_TRUE(nuestro.Publicado());
    par = ArrancaPar("P", {"PruebaA=envia:VentanaPrueba:PruebaB:uno", "PruebaC=envia:VentanaPrueba:PruebaD:dos"});

    EXPECT_EQ(EnviaMensaje(*par, a), ResultadoEnvio::Entregado);
    traza.push_back("A vuelve");

    EXPECT_EQ(traza, (std::vector<std::string>{"B:uno", "D:dos", "C:ok", "A vuelve"}));
    EXPECT_EQ(Recibido("P"), (std::vector<std::string>{"P|PruebaA|", "P|PruebaC|", "envio|PruebaD|entregado",
                                                        "envio|PruebaB|entregado"}));
}

TEST_F(BusDosProcesos, SlowHungAndDeadReceivers)
{
    // Heartbeats left unanswered for 2 s mean hung; a busy peer answers several meanwhile.
    // (Not shorter: a loaded machine can stall a live peer for most of a second.)
    PonDemoraColgada(2000);
    const auto par = ArrancaPar("P", {"Lento=espera:3000", "Ocupado=espera:2500", "Cuelga=duerme:8000",
                                      "Muere=muere"});
    struct Caso {
        const char* mensaje;
        OpcionesEnvio opciones;
        ResultadoEnvio esperado;
    };
    const Caso casos[] = {
        {"Lento", {200, false}, ResultadoEnvio::TiempoAgotado},
        // Busy but still serving its loop: not hung, so the send waits for it.
        {"Ocupado", {0, true}, ResultadoEnvio::Entregado},
        {"Cuelga", {0, true}, ResultadoEnvio::Colgada},
        // Still asleep: a plain time-out ends the wait too.
        {"Otro", {300, false}, ResultadoEnvio::TiempoAgotado},
    };
    for (const auto& caso : casos)
        EXPECT_EQ(EnviaMensaje(par, RegistraMensaje(caso.mensaje), {}, caso.opciones), caso.esperado)
            << caso.mensaje;

    // A receiver that dies while handling does not leave the sender waiting.
    const auto otro = ArrancaPar("Q", {"Muere=muere"});
    EXPECT_EQ(EnviaMensaje(otro, RegistraMensaje("Muere")), ResultadoEnvio::NoHayVentana);
}

TEST_F(BusDosProcesos, BroadcastReachesEveryPeerAndTheSender)
{
    std::vector<std::string> propio;
    Extremo nuestro("VentanaPrueba", "Nosotros",
                    [&](unsigned m, const std::string& t) { propio.push_back(NombreMensaje(m) + "|" + t); });
    ArrancaPar("Uno");
    ArrancaPar("Dos");

    EXPECT_EQ(DifundeMensaje(RegistraMensaje("ReleePrueba"), "hola", {1000, true}), 3);

    EXPECT_EQ(propio, std::vector<std::string>{"ReleePrueba|hola"});
    EXPECT_EQ(Recibido("Uno"), std::vector<std::string>{"Uno|ReleePrueba|hola"});
    EXPECT_EQ(Recibido("Dos"), std::vector<std::string>{"Dos|ReleePrueba|hola"});
}

TEST_F(BusDosProcesos, EndpointOfAKilledProgramIsRemoved)
{
    ArrancaPar("Muerto");
    pares_.back()->Mata();
    const auto ficheros = [&] {
        return std::distance(std::filesystem::directory_iterator(bus_.Bus()), std::filesystem::directory_iterator());
    };
    ASSERT_EQ(ficheros(), 2); // its socket and its description stay behind

    EXPECT_TRUE(ListaVentanas().empty());
    EXPECT_EQ(ficheros(), 0);
}

TEST_F(BusDosProcesos, TextsAreCutAt255Characters)
{
    const auto par = ArrancaPar("P");
    const std::string a255(255, 'a'), enie256 = [] {
        std::string s;
        for (int i = 0; i < 256; ++i)
            s += "\xc3\xb1";
        return s;
    }();
    const unsigned m = RegistraMensaje("VerFichaPrueba");
    ASSERT_EQ(EnviaMensaje(par, m, a255), ResultadoEnvio::Entregado);
    ASSERT_EQ(EnviaMensaje(par, m, a255 + "b"), ResultadoEnvio::Entregado);
    ASSERT_EQ(EnviaMensaje(par, m, enie256), ResultadoEnvio::Entregado);

    const auto r = Recibido("P");
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0], "P|VerFichaPrueba|" + a255);
    EXPECT_EQ(r[1], "P|VerFichaPrueba|" + a255);
    EXPECT_EQ(r[2], "P|VerFichaPrueba|" + enie256.substr(0, 510));
}

} // namespace
