#pragma once

#include "calculation/Geometria.h"

#include <vector>

namespace calculation {

struct Trama;

// One traced polyline of a level.
struct CurvaIsolux {
    double nivel = 0.0;
    std::vector<PuntoXY> polilinea;
};

// The curve set of one grid: curves are traced lazily per level and kept until emptied.
// Entries of one level stand next to each other in tracing order.
struct CurvasIsolux {
    std::vector<CurvaIsolux> tabla;
    double xmin = 0.0, ymin = 0.0, xmax = 0.0, ymax = 0.0, paso = 0.0;
    double luxMax = 0.0, luxMin = 0.0;
    int cursor = 0;
    unsigned preparada = 0;
};

int PreparaIsolux(Trama& t);
void BorraIsolux(CurvasIsolux& c);
// Next polyline of the level, or nullptr when the level is drained (the cursor starts over).
// A caller drains one level before it asks for another.
const std::vector<PuntoXY>* TrazaIsolux(Trama& t, double nivel);

// Level lists are arrays of lux values ended by 0.0.
const std::vector<double>& ValoresIsoluxDefecto();
// Builds the custom list from a plan's isolux text: 0 done, -1 for a null text.
int LeeValoresIsolux(const char* texto);
void LiberaValoresIsolux();
// The levels in use for a plan with that isolux text; nullptr when its custom list is not built.
const std::vector<double>* ValoresIsoluxPlano(const char* textoIsoluxPlano);
int IndiceValorIsolux(double lux);

} // namespace calculation
