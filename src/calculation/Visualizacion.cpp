/*
 * Holds the view settings shared by the whole program in file-local variables, stored as passed
 * and starting with ModoTramas, plane 1 and verPuntos at 1.
 */
#include "calculation/Visualizacion.h"

namespace calculation {

namespace {
uint8_t modo = ModoTramas;
uint32_t alturaVisualizada = 1;
uint8_t verPuntos = 1;
} // namespace

void PonModoVisualizacion(uint8_t m) { modo = m; }
uint8_t ObtenModoVisualizacion() { return modo; }
void PonAlturaVisualizada(uint32_t plano) { alturaVisualizada = plano; }
uint32_t ObtenAlturaVisualizada() { return alturaVisualizada; }
void PonVerPuntosSeguridad(uint8_t ver) { verPuntos = ver; }
uint8_t ObtenVerPuntosSeguridad() { return verPuntos; }

} // namespace calculation
