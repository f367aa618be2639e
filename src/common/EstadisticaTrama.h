#pragma once

namespace common {

// Results of a calculation (nine f64, 72 bytes in this order). Each grid owns
// one and every plan keeps one for the plan as a whole; -1.0 where a value was
// not calculated. Never stored in files.
struct EstadisticaTrama {
    double luxMinPlano = 0.0;
    double luxMinPuntosSeguridad = 0.0;
    double luxMinRecorridos = 0.0;
    double uniformidadPlano = 0.0;
    double lumenesM2 = 0.0;
    double luxMax = 0.0;
    double luxMedio = 0.0;
    double flujoTotal = 0.0;
    double uniformidadRecorridos = 0.0;

    bool operator==(const EstadisticaTrama&) const = default;
};

} // namespace common
