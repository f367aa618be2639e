#pragma once

namespace mainwindow {

// Broadcasts to every window of the bus, Velmo's own hidden window included (its accept
// flag decides whether it acts). Each waits up to 10 s per window and gives up at once on
// a hung one. They return how many windows handled the message.
int AvisaReleerCatalogo();           // the exchange table changed: read it again
int CierraBaseExportacionCatalogo(); // release the exchange table so that Velmo may replace it
int CierraCatalogoAntiguo();         // the older catalogue program (and the newer ones) close
int CierraCatalogo();                // every newer catalogue program closes
int CierraVentanaEntradaCatalogo();  // the catalogue closes its linked browser


// Handles everything waiting: the window system's events and the bus requests. Returns
// how many bus requests were handled.
int ProcesaMensajesPendientes();

} // namespace mainwindow
