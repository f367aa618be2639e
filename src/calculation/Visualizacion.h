#pragma once

#include <cstdint>

namespace calculation {

// What the results views draw, program-wide for the whole run: the results window, the
// reports and the DXF export read it; the results palette sets it.
enum ModoVisualizacion : uint8_t {
    ModoTramas = 0,
    ModoIsolux = 1,
    ModoCortes = 2,
    ModoRecorridos = 3,
};

void PonModoVisualizacion(uint8_t modo);
uint8_t ObtenModoVisualizacion();
// 1 or 2: the measuring plane the views draw.
void PonAlturaVisualizada(uint32_t plano);
uint32_t ObtenAlturaVisualizada();
void PonVerPuntosSeguridad(uint8_t ver);
uint8_t ObtenVerPuntosSeguridad();

} // namespace calculation
