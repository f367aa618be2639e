#pragma once

#include <string_view>

namespace mainwindow {

// How long the link waits for the catalogue program; tests shorten them.
struct EsperasCatalogo {
    int ventanaMs = 7000;    // for the window of a started catalogue
    int minimizadoMs = 2500; // after a minimized start, before the refresh request
    int prologoMs = 5000;    // after a start, before a batch or budget request
    int actualizaMs = 10 * 60 * 1000; // for a reference or whole-table refresh to end
    int fichaVerMs = 2500;       // after a start, before a sheet is shown
    int fichaImprimirMs = 1500;  // after a start, before a sheet is printed
};
void PonEsperasCatalogo(const EsperasCatalogo& esperas);
const EsperasCatalogo& ObtenEsperasCatalogo();

// Waits serving the bus meanwhile, so that a catalogue that speaks to us is not kept waiting.
void EsperaCatalogo(int ms);

// After a start: waits until the catalogue `id` serves a request of ours, which it does once
// its start-up is over, serving the bus meanwhile; `maxMs` is the longest wait (0: none).
// Without its window it waits the whole time, as for a catalogue that may still come up.
void EsperaCatalogoListo(std::string_view id, int maxMs);

// Starts the installed catalogue `id` with the argument "ONDIX" and waits for its window
// titled with the id. True when it already ran. A window of another catalogue ends the
// wait as a failure, so callers close the others first.
bool ArrancaCatalogo(std::string_view id);
// The same, asking the catalogue to show its browser minimized.
bool ArrancaCatalogoMinimizado(std::string_view id);

// Brings the working catalogue up, or starts it; a failed start removes it from the
// installed list and marks it unavailable.
bool AseguraCatalogo();
// Brings the working catalogue's window to the front; false when it does not run.
bool MuestraVentanaCatalogo();
void AbreVentanaCatalogo();

// Asks every other catalogue program to close.
void CierraOtrosCatalogos();

// After a failed start: the catalogue leaves the installed list (it puts itself back at
// its next start), is marked unavailable when it is the working one, and the others close.
void DescartaCatalogo(std::string_view id);

// Before a batch or budget request: start the working catalogue when it does not run
// (then wait). 0 when it runs; -1 when it could not be started, which removes it from the
// installed list and marks it unavailable.
int PrologoArranqueCatalogo();

} // namespace mainwindow
