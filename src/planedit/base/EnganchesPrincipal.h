#pragma once

#include <functional>

namespace planedit {

// What plan windows, palettes and editors ask of the main window. The main window
// fills the record at start-up; an empty hook does nothing.
struct EnganchesPrincipal {
    std::function<void()> reabrePanelBusqueda;
    std::function<void()> recargaProductosPresel;
    std::function<void()> guardarProClick;
    // Whether the plan search panel is open (wider than folded).
    std::function<bool()> panelBusquedaAbierto;
    // The plans tab comes to the front when it is not shown (the project reports):
    // true when it was not.
    std::function<bool()> muestraPestanaPlanos;
    std::function<void()> muestraPestanaProyecto;
};

EnganchesPrincipal& Principal();

void ReabrePanelBusqueda();
void RecargaProductosPresel();
void GuardarProClick();
// True when the plans tab was not the one shown.
bool MuestraPestanaPlanos();
void MuestraPestanaProyecto();
// False while nothing fills the hook.
bool PanelBusquedaAbierto();

} // namespace planedit
