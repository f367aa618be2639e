#pragma once

#include "calculation/Fotometria.h"
#include "calculation/Iluminancia.h"
#include "calculation/Trama.h"
#include "calculation/Trazador.h"
#include "common/Plano.h"

#include <memory>
#include <string>

namespace calculation {

// What the calculation needs from the windows. The work area installs it; tests fake it.
class EntornoCalculo {
public:
    virtual ~EntornoCalculo() = default;
    // Progress text for the work area's status bar (its panel 5), shown at once.
    virtual void Progreso(const std::string& texto) = 0;
    virtual void LimpiaBarraAyuda() = 0;
    // Takes one pending key press addressed to the work area, if any: true when it was ESC.
    // ESC is the only input read during a calculation.
    virtual bool TeclaEscape() = 0;
    virtual void CursorEspera(bool activo) = 0;
};

// The two program-wide grids, one per measuring height; both exist from start-up.
bool CreaTramasPrograma();
void LiberaTramasPrograma();
Trama* TramaPlano1();
Trama* TramaPlano2();

// One calculation of a plan: the plan, the two grids, where its photometric files are, the
// windows it reports to, and whether it takes the plain algorithm or the fast one (photometric
// files read once, one product lookup per item, nodes spread over the cores). Both give the
// same values.
struct ContextoCalculo {
    common::Plano* plano = nullptr;
    Trama* plano1 = nullptr;
    Trama* plano2 = nullptr;
    CarpetasFotometria carpetas;
    EntornoCalculo* entorno = nullptr;  // none: no progress shown, no ESC read
    bool rapido = true;
    int hilos = 0;  // fast way: 0 one per core
    // References found missing by the last calculation.
    ReferenciasFaltantes faltantes;
};

// The raster of the plan, or nullptr when the plan has no element.
std::unique_ptr<Trazador> CreaTrazadorPlano(const common::Plano& plano);

// The plan's extent for sizing the grids (zeros when it has no element).
Extension ExtensionCalculo(const common::Plano& plano);

// Sizes a grid for the plan before its calculation (0 ready, 1 out of memory, 2 no allowed
// step); a changed step is stored in the plan.
int PreparaTramaPlano(ContextoCalculo& ctx, Trama& g);

// The user pressed ESC and confirmed (message 30): both grids are then invalid.
bool CancelaCalculo(ContextoCalculo& ctx);

// Computes grid g for plane 1 or 2: 0 done, 1 cancelled or nothing to calculate,
// -1 the grid has no node array.
int CalculaTramas(ContextoCalculo& ctx, Trama& g, int plano);

// 0 done, 1 nothing to calculate, -1 no raster.
int CalculaPuntoSeguridad(ContextoCalculo& ctx, common::PuntoSeguridad* p);
int CalculaPuntosSeguridad(ContextoCalculo& ctx);
void InvalidaPuntosSeguridad(common::Plano& plano);

// After a plan is opened or created: both grids invalid, their heights and steps from the
// plan, its isolux levels read; then the safety points.
int PreparaCalculoPlano(ContextoCalculo& ctx);

} // namespace calculation
