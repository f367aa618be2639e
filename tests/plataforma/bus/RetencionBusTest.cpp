/*
 * Checks that a held bus postpones requests instead of losing them. A peer process is asked to
 * send a text back 50 ms after its handler returns. The event loop then runs under the hold with
 * nothing delivered, and once the hold ends the same loop hands the text over.
 */
#include "core/ParBus.h"
#include "plataforma/bus/Bus.h"
#include "plataforma/bus/MensajesRegistrados.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

using namespace plataforma;

namespace {

// Runs the event loop for a while, or until `hasta` holds.
template <typename F> void Atiende(std::chrono::milliseconds tiempo, F hasta)
{
    const auto fin = std::chrono::steady_clock::now() + tiempo;
    while (std::chrono::steady_clock::now() < fin && !hasta()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

TEST(RetencionBus, RequestArrivingDuringTheHoldIsServedOnlyAfterIt)
{
    prueba::BusPrivado bus;
    // QCoreApplication keeps references to argc and argv, so both are locals that outlive it.
    int argc = 1;
    char nombre[] = "prueba";
    char* argv[] = {nombre, nullptr};
    QCoreApplication app(argc, argv);
    std::vector<std::string> recibidos;
    {
        Extremo yo("VentanaRetenida", "R", [&](unsigned, const std::string& t) { recibidos.push_back(t); });
        ASSERT_TRUE(yo.Publicado());
        prueba::Proceso par(VELMO_BUS_PEER, {"--clase", "ParPrueba", "--titulo", "P", "--registro",
                                             (bus.Carpeta() / "P.log").string(), "--vida-ms", "20000", "--regla",
                                             "Dispara=difiere:50:VentanaRetenida:Aviso:hola"});
        const auto destino = prueba::EsperaVentana("ParPrueba", "P");
        ASSERT_TRUE(destino.has_value());
        {
            const RetencionBus retencion;
            {
                const RetencionBus anidada;  // holds nest: the inner end releases nothing
            }
            // Sending still works under a hold. The peer's rule defers its own send, so this call
            // returns before the request arrives.
            ASSERT_EQ(EnviaMensaje(*destino, RegistraMensaje("Dispara")), ResultadoEnvio::Entregado);
            // The condition is never true, so the full 700 ms pass, well beyond the peer's 50 ms.
            Atiende(std::chrono::milliseconds(700), [] { return false; });
            EXPECT_TRUE(recibidos.empty()) << "a request was served while the bus was held";
        }
        Atiende(std::chrono::seconds(10), [&] { return !recibidos.empty(); });
        EXPECT_EQ(recibidos, std::vector<std::string>{"hola"});
    }
}

} // namespace
