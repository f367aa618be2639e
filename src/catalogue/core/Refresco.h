#pragma once

#include "catalogue/core/Decodificacion.h"

#include <optional>
#include <string>

namespace catalogue {

// Velmo_ActualizaReferencia: the rows of one reference, or of the whole exchange table,
// recomputed from the product database, written back once and answered to Velmo.
void ActualizaRefLum(const std::optional<std::string>& referencia);

// The steps of a row, for the tests.
bool RecalculaArticulo(ElementoConjunto& articulo, FilaRefLum& fila, int& codEmergencia, int& codRed);
bool RecalculaAccesorio(const ElementoConjunto& accesorio, FilaRefLum& fila, int& codEmergencia, int& codRed);
void PonAcabadosPorDefecto(ElementoConjunto& elemento);
float CalculaPrecio(const ElementoConjunto& elemento, float base);
void CalculaFlujo(const ElementoConjunto& elemento, float& emergencia, float& red);
void FactorFlujoAccesorio(const ElementoConjunto& accesorio, float& emergencia, float& red);
void CargaDistribucion(const ElementoConjunto& elemento, int& codEmergencia, int& codRed, std::string& ficheroEmergencia,
                       std::string& ficheroRed);
void DistribucionConAccesorio(const ElementoConjunto& accesorio, int& codEmergencia, int& codRed,
                              std::string& ficheroEmergencia, std::string& ficheroRed);
float FactorFlujoRotulo(int codProducto, int codFormato, int codTipoArticulo, int codSerie, int codFuncionamiento);

} // namespace catalogue
