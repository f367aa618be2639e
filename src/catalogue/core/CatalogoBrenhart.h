#pragma once

#include "enlace/MensajesCatalogo.h"
#include "plataforma/bus/Bus.h"

#include <QObject>

#include <memory>
#include <optional>
#include <string>

namespace catalogue {

// Who asked for a print: Velmo, which chose the printer, or a command of the catalogue's own.
enum class OrigenImpresion { Velmo, Catalogo };

// The hidden main window Velmo finds by its class "TCatalogoBrenhart" and its title, the
// catalogue's Identificacion, and drives through the bus. Never shown; closing it ends
// the program.
class TCatalogoBrenhart : public QObject
{
public:
    explicit TCatalogoBrenhart(QObject* padre = nullptr);
    ~TCatalogoBrenhart() override;

    // The endpoint is published.
    bool Publicada() const;
    // Runs one message as the bus would hand it over.
    void ProcesaMensajes(unsigned mensaje, const std::string& texto);
    // Ends the program's loop (CierraOndix, Velmo_CierraCatalogo) and withdraws the endpoint.
    void Cierra();
    bool Cerrada() const { return cerrada_; }

    // The sheet and budget requests (the budget ones also run by the linked browser's buttons).
    void VerFichaReferencia(const std::string& referencia);
    void ImprimeFichaReferencia(const std::string& referencia);
    void ExportaFichaReferenciaRTF(const std::string& referencia);
    static void ImprimePresupuestoProyecto(const std::string& parametros,
                                           OrigenImpresion origen = OrigenImpresion::Velmo);
    static void ExportaPresupuestoProyecto(const std::string& parametros);
    static void ExportaPresupuestoProyectoRTF(const std::string& parametros, const std::string& fichero);

    // Sends one message to Velmo's "VentanaOndix"; nothing when it is not there.
    static void EnviaMensaje(unsigned mensaje, const std::optional<std::string>& texto = std::nullopt);

private:
    // Shows the browser once: on the start-up timer, or before the first request if that
    // comes first.
    void TimerAbreCatalogoTimer();

    std::unique_ptr<plataforma::Extremo> extremo_;
    bool cerrada_ = false;
    bool entradaMostrada_ = false;
};

} // namespace catalogue
