#pragma once

#include <cstdint>
#include <functional>
#include <string>

class QWidget;

namespace planedit {

class TFormVenEdicion;
class TFormPaletaControl;

// The work area's views.
enum VistaTrabajo : uint8_t {
    VistaRecintos = 1,   // plan editing
    VistaProductos = 2,  // product placement
    VistaResultados = 3,
};

// Status bar panels, by index.
enum PanelAyuda : int {
    PanelX = 0,
    PanelY = 1,
    PanelDx = 2,
    PanelDy = 3,
    PanelD = 4,
    PanelAviso = 5, // prompt of the current operation
};

// What plan windows, palettes and editors use of the work area. The work area
// implements it and registers itself; lower layers see no more than this.
class AreaTrabajo {
public:
    virtual ~AreaTrabajo() = default;

    // The widget that owns message boxes and hosts the plan windows.
    virtual QWidget* Ventana() = 0;

    virtual void PonTextoPanel(int panel, const std::string& texto) = 0;
    // A prompt read from the message table: `texto` makes it now, and again in the new
    // language when the language changes while it is shown.
    virtual void PonAviso(std::function<std::string()> texto) { PonTextoPanel(PanelAviso, texto()); }
    virtual std::string TextoPanel(int panel) const = 0;
    virtual void LimpiaBarraAyuda() = 0;
    // The title strip over the plan windows.
    virtual void PonTitulo(const std::string& titulo) = 0;

    virtual uint32_t VerRejilla() const = 0;
    virtual void PonVerRejilla(bool ver) = 0;
    virtual uint32_t VerPlantillaDXF() const = 0;
    virtual void PonVerPlantillaDXF(bool ver) = 0;

    virtual uint8_t VistaActual() const = 0;
    virtual TFormPaletaControl* PaletaActual() const = 0;
    virtual TFormVenEdicion* VentanaActual() const = 0;

    virtual void MuestraVenRecintos() = 0;
    virtual void MuestraVenProductos() = 0;
    virtual void MuestraVenResultados() = 0;
};

// The program's one work area; null while there is none.
AreaTrabajo* ObtenAreaTrabajo();
// The work area registers itself after construction and clears itself on destruction.
void PonAreaTrabajo(AreaTrabajo* area);

} // namespace planedit
