#include "core/ParBus.h"
#include "plataforma/bus/Bus.h"
#include "plataforma/bus/MensajesRegistrados.h"

#include <QDialog>
#include <QTimer>

#include <gtest/gtest.h>

#include <optional>

using namespace plataforma;

namespace {

// A handler that opens a modal dialog (a save dialog, a message box) keeps its sender
// waiting, but the program still serves the requests that arrive meanwhile.
TEST(BusDialogoModal, RequestsAreServedWhileAHandlerRunsAModalDialog)
{
    prueba::BusPrivado bus;
    const unsigned abre = RegistraMensaje("PruebaAbreDialogo"), durante = RegistraMensaje("PruebaDurante");
    std::vector<std::string> traza;
    QDialog* abierto = nullptr;
    std::optional<VentanaBus> vOtro;
    Extremo nuestro("VentanaPrueba", "Nosotros", [&](unsigned m, const std::string& texto) {
        if (m == abre) {
            QDialog dialogo;
            abierto = &dialogo;
            // Once the dialog runs, the other peer is asked to speak (it answers a moment later).
            QTimer::singleShot(0, &dialogo, [&] { EnviaMensaje(*vOtro, RegistraMensaje("Programa")); });
            QTimer::singleShot(20000, &dialogo, &QDialog::reject); // never stay open if nothing comes
            traza.push_back(dialogo.exec() == QDialog::Accepted ? "dialogo aceptado" : "dialogo vencido");
            abierto = nullptr;
        } else if (m == durante) {
            traza.push_back(std::string("durante:") + texto + (abierto && abierto->isVisible() ? " con dialogo" : ""));
            if (abierto)
                abierto->accept();
        }
    });
    ASSERT_TRUE(nuestro.Publicado());

    // One peer sends a request whose handler opens the dialog; another speaks while it is open.
    const auto registro = (bus.Carpeta() / "par.log").string();
    prueba::Proceso abridor(VELMO_BUS_PEER, {"--clase", "ParPrueba", "--titulo", "Abridor", "--registro", registro,
                                             "--regla", "Pide=envia:VentanaPrueba:PruebaAbreDialogo"});
    prueba::Proceso otro(VELMO_BUS_PEER, {"--clase", "ParPrueba", "--titulo", "Otro", "--regla",
                                          "Programa=difiere:100:VentanaPrueba:PruebaDurante:hola"});
    const auto vAbridor = prueba::EsperaVentana("ParPrueba", "Abridor");
    vOtro = prueba::EsperaVentana("ParPrueba", "Otro");
    ASSERT_TRUE(vAbridor && vOtro);

    EXPECT_EQ(EnviaMensaje(*vAbridor, RegistraMensaje("Pide")), ResultadoEnvio::Entregado);

    EXPECT_EQ(traza, (std::vector<std::string>{"durante:hola con dialogo", "dialogo aceptado"}));
    EXPECT_EQ(prueba::LeeLineas(registro).back(), "envio|PruebaAbreDialogo|entregado");
}

} // namespace
