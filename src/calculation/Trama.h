#pragma once

#include "calculation/Geometria.h"
#include "calculation/Isolux.h"
#include "common/EstadisticaTrama.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace calculation {

// Allowed grid steps in metres, finest first.
inline constexpr int kNumPasosTrama = 14;
extern const double PasosTrama[kNumPasosTrama];

// A node array never holds more than this many nodes when its range is chosen (64 KB of nodes).
inline constexpr std::int64_t kMaxNodosEstimados = 16384;
// Hard limit after the bounds have widened the array: beyond it sizing is refused.
inline constexpr std::int64_t kMaxNodosTrama = 4 * kMaxNodosEstimados;

// Value of a node without illuminance (lux x 100).
inline constexpr std::int32_t kSinValor = -100;

// Results of a calculation; -1.0 where a figure is not calculated.
using EstadisticaTrama = common::EstadisticaTrama;

struct InfoPuntoTrama {
    double x0 = 0.0, y0 = 0.0;
    double x1 = 0.0, y1 = 0.0;
    double paso = 0.0;
    double lux = 0.0;
    int nodosConValor = 0;  // of the four corners; 0: the point has no value
};

// One calculation grid at one measuring height. Node i lies in column i % columnas and
// row i / columnas; its entry holds lux x 100 truncated, or kSinValor.
struct Trama {
    double altura = 0.0;
    int indicePasoMaximo = 0;
    int indicePasoMinimo = 0;
    int indicePaso = 13;
    double paso = 100.0;
    int columnas = 0;
    int filas = 0;
    double xmin = 0.0, ymin = 0.0, xmax = 0.0, ymax = 0.0;
    unsigned valida = 0;
    std::vector<std::int32_t> celdas;  // empty: no node array
    EstadisticaTrama estadistica;
    int celdasConValor = 0;
    int celdasCubiertas = 0;
    CurvasIsolux isolux;
};

std::unique_ptr<Trama> CreaTrama();
void InvalidaTrama(Trama& t);
bool TramaValida(const Trama& t);

// 1 when the plan has a single measuring height (second height -1.0), else 2.
int NumeroAlturas(double alturaPlano2);
bool CalculoValido(const Trama& plano1, const Trama& plano2, int alturas);

// Chooses the allowed range of steps for the extent; -1.0 when no step is allowed.
double EligePasoTrama(Trama& t, const Extension& extension);
void AjustaPasoTrama(Trama& t, double pasoPedido);
bool CambiaResolucion(Trama& plano1, Trama& plano2, int desplazamiento);
void LimitesTrama(Trama& t, const Extension& extension);

// 0 ready, 1 out of memory (or an absurd size), 2 no allowed step. *pasoCambiado tells the
// caller to store the new step in the plan.
int PreparaTrama(Trama& t, const Extension& extension, bool* pasoCambiado = nullptr);

Extension ExtensionTrama(const Trama& t);
double XCelda(const Trama& t, int nodo);
double YCelda(const Trama& t, int nodo);
int CeldaEnPunto(const Trama& t, double x, double y);
double ValorTramaEnPunto(const Trama& t, double x, double y, InfoPuntoTrama* info);
double LuxEnNodo(const Trama& t, double x, double y);

double MinimoTrama(Trama& t);
double CuentaCeldasTrama(Trama& t, double luxPlano);
// Area of the grid; when it is not valid, the area of the plan's view window.
double SuperficieTrama(Trama& t, double luxPlano, const Extension& ventanaPlano);
double SuperficieCubiertaTrama(Trama& t, double luxPlano);
// Uniformity of one grid; with one height also copied into the plan's block.
void CalculaUniformidadTrama(Trama& t, double luxPlano, int alturas, EstadisticaTrama* plan);
void CalculaUniformidadVolumen(const Trama& plano1, const Trama& plano2, double luxPlano,
                               EstadisticaTrama& plan);
// Plane uniformity rule: maximum over the larger of minimum and objective.
double Uniformidad(double luxMin, double luxMax, double luxPlano);
// Largest over smallest: 1 when both are 0, 999 when only the smallest is.
double RelacionUniformidad(double mayor, double menor);

} // namespace calculation
