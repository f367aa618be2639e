#pragma once

#include "calculation/Trama.h"
#include "common/Plano.h"

namespace calculation {

// The route the results window shows (1-based among the plan's routes; 0 at start).
int ObtenRecorridoActual();
int PonRecorridoActual(int n);

// Figures along the evacuation routes, sampled every grid step on the plane-1 grid. The grid
// passed decides only whether a result is available (it must be valid) and the step. -1.0:
// not available, also for a route none of whose samples has a value.
double LuxEnRecorrido(const common::Plano& plano, const Trama& plano1, double d);
double LuxMinRecorrido(const Trama& t, const Trama& plano1, const common::Plano& plano, int n);
double LuxMaxRecorrido(const Trama& t, const Trama& plano1, const common::Plano& plano, int n);
double CubiertoRecorrido(const Trama& t, const Trama& plano1, const common::Plano& plano, int n);
double UniformidadRecorrido(const Trama& t, const Trama& plano1, const common::Plano& plano, int n);
double LuxMinRecorridos(const Trama& t, const Trama& plano1, const common::Plano& plano);
double CubiertoRecorridos(const Trama& t, const Trama& plano1, const common::Plano& plano);
double UniformidadRecorridos(const Trama& t, const Trama& plano1, const common::Plano& plano);

} // namespace calculation
