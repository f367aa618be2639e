#pragma once

#include "common/Plano.h"

#include <optional>
#include <string>

namespace planedit {

// What the placement-mode question answered: a strip or single beacons, and the units
// of a strip (negative: not a number).
struct ModoUbicacion {
    bool tramo = false;
    int cantidad = -1;
};

// What the product placement window asks of the products palette. The palette
// registers itself while it lives; without one the window talks to a palette that
// does nothing.
class PaletaProductos {
public:
    virtual ~PaletaProductos() = default;

    virtual void MuestraProducto(const common::ProductoColocado& producto) = 0;
    // rbTramo checked (its unit box enabled exactly when checked) / enabled.
    virtual void MarcaTramo(bool marca) = 0;
    virtual void ActivaTramo(bool activa) = 0;
    virtual void ActivaIndependiente(bool activa) = 0;
    virtual void MarcaIndependiente(bool marca) = 0;
    // The placing indicator, with or without its hint.
    virtual void MarcaUbicacion(bool marca, bool pista) = 0;
    // bitbtFin shown (and framed) or hidden.
    virtual void MuestraFin(bool muestra) = 0;
    virtual int LeeUnidadesTramo() = 0;
    virtual void PonUnidadesTramo(int unidades) = 0;
    virtual void PonCoordX(double x) = 0;
    virtual void PonCoordY(double y) = 0;

    // ChBCobertura: checked, enabled, and its toggle.
    virtual bool VerCobertura() const = 0;
    virtual bool CoberturaActiva() const = 0;
    virtual void PonVerCobertura(bool ver) = 0;
    // BtDistanciaCobertura enabled; chbCentralizada checked.
    virtual bool DistanciaCoberturaActiva() const = 0;
    virtual bool Centralizada() const = 0;

    // Commands.
    virtual void EditarProductoUbicado() = 0;
    virtual void EditarTramoUbicado() = 0;
    virtual void VerFicha() = 0;
    virtual void DistanciaCobertura() = 0;
    // The product choice (BtMasClick); ends in ColocaProductoElegido after a choice.
    virtual void EligeProducto() = 0;
    virtual void ActualizaPaleta() = 0;
    // The placement-mode question for a beacon; nothing when it was not answered with OK.
    virtual std::optional<ModoUbicacion> PreguntaModoUbicacion() = 0;
};

PaletaProductos& ObtenPaletaProductos();
// The palette sets itself at construction and clears itself (null) at destruction.
void PonPaletaProductos(PaletaProductos* paleta);
// Whether a palette is registered (else the one that does nothing answers).
bool HayPaletaProductos();

// The chosen product: what the next placing copies and what the palette shows.
struct EleccionProductos {
    std::optional<common::ProductoColocado> producto;
    std::string tramo; // the strip whose product was chosen last, empty for none
};

EleccionProductos& Eleccion();
const common::ProductoColocado* ProductoElegido();
// A full copy of the product becomes the chosen one; the palette is refreshed.
void PonProductoElegido(const common::ProductoColocado& producto);
void QuitaProductoElegido();
// The product of the strip becomes the chosen one, at the strip's first vertex and height;
// the palette's units box shows the strip's count.
void PonTramoElegido(const std::string& tramo);

} // namespace planedit
