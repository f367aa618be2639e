/*
 * Turns each notice for the catalogue programs into one bus broadcast. The message number is read
 * from the registered set at call time and handed to a shared helper that fixes the wait;
 * releasing the exchange table also drains the queues before returning.
 */
#include "mainwindow/link/DifusionesCatalogo.h"

#include "mainwindow/link/MensajesCatalogo.h"
#include "plataforma/bus/Bus.h"

#include <QCoreApplication>

namespace mainwindow {

namespace {

constexpr int kEsperaDifusionMs = 10000;

int Difunde(unsigned mensaje)
{
    return plataforma::DifundeMensaje(mensaje, {}, {kEsperaDifusionMs, true});
}

} // namespace

int AvisaReleerCatalogo()
{
    return Difunde(ObtenMensajesCatalogo().releeCatalogo);
}

int CierraBaseExportacionCatalogo()
{
    const int n = Difunde(ObtenMensajesCatalogo().cierraBaseExportacion);
    // Whatever the catalogue queued for us meanwhile is handled before the table is replaced.
    ProcesaMensajesPendientes();
    // The count was taken before the queues were drained, so it covers the broadcast alone.
    return n;
}

int ProcesaMensajesPendientes()
{
    // Without a Qt application only the bus requests are handled.
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
    return plataforma::ProcesaMensajesBus(0);
}

int CierraCatalogoAntiguo()
{
    return Difunde(ObtenMensajesCatalogo().cierraOndix);
}

int CierraCatalogo()
{
    return Difunde(ObtenMensajesCatalogo().cierraCatalogo);
}

int CierraVentanaEntradaCatalogo()
{
    return Difunde(ObtenMensajesCatalogo().cierraVentanaOndix);
}

} // namespace mainwindow
