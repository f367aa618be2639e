/*
 * Computes bounding boxes of a plan and the geometry of a route's arrow head. Both extension
 * functions start from LimitesPlano and widen that box with the boxes of further lists, while
 * PuntaFlechaMundo takes its direction from the two points ExtremosFlecha picks.
 */
#include "common/ExtensionPlano.h"

#include "common/Geometria.h"

#include <cmath>

namespace common {

namespace {



// Works on any list whose items have x and y. Points (2, 5) and (4, 1) give {2, 5, 4, 1}.
template <class Lista>
void Limites(const Lista& lista, double out[4])
{
    double caja[4] = {1000000.0, -1000000.0, -1000000.0, 1000000.0};
    bool alguno = false;
    for (const auto& p : lista) {
        alguno = true;
        if (p.x > caja[2])
            caja[2] = p.x;
        if (p.x < caja[0])
            caja[0] = p.x;
        if (p.y > caja[1])
            caja[1] = p.y;
        if (p.y < caja[3])
            caja[3] = p.y;
    }
    if (alguno)
        for (int i = 0; i < 4; ++i)
            out[i] = caja[i];
}

// Slots 0 and 3 are minima and slots 1 and 2 maxima, so the four lines do not follow one pattern.
void Amplia(double caja[4], const double otra[4])
{
    caja[0] = std::min(caja[0], otra[0]);
    caja[1] = std::max(caja[1], otra[1]);
    caja[2] = std::max(caja[2], otra[2]);
    caja[3] = std::min(caja[3], otra[3]);
}

} // namespace

void LimitesPtosSeguridad(const Plano* plano, double out[4])
{
    if (plano)
        Limites(plano->puntosSeguridad, out);
}

void LimitesColocados(const Plano* plano, double out[4])
{
    if (plano)
        Limites(plano->productos, out);
}

void ExtensionTotal(const Plano* plano, double out[4])
{
    if (!plano)
        return;
    LimitesPlano(plano, out);
    // The test is needed because LimitesPtosSeguridad leaves `caja` unset for an empty list, and
    // Amplia would then read indeterminate values.
    if (!plano->puntosSeguridad.Vacia()) {
        double caja[4];
        LimitesPtosSeguridad(plano, caja);
        Amplia(out, caja);
    }
    if (!plano->productos.Vacia()) {
        double caja[4];
        LimitesColocados(plano, caja);
        Amplia(out, caja);
    }
}

void ExtensionPlano(const Plano* plano, double out[4])
{
    if (!plano)
        return;
    LimitesPlano(plano, out);
    if (!plano->puntosSeguridad.Vacia()) {
        double caja[4];
        LimitesPtosSeguridad(plano, caja);
        Amplia(out, caja);
    }
    // The width sets the margin vertically too: {0, 10, 20, 0} has width 20 and margin 1, giving
    // {-1, 11, 21, -1}.
    const double margen = 0.05 * (out[2] - out[0]);
    out[0] -= margen;
    out[1] += margen;
    out[2] += margen;
    out[3] -= margen;
}

bool ExtremosFlecha(const ElementoPlano* ruta, const PuntoElemento*& fin, const PuntoElemento*& previo)
{
    if (!ruta || ruta->puntos.NumElementosLista() < 2)
        return false;
    fin = nullptr;
    previo = nullptr;
    for (const PuntoElemento& q : ruta->puntos)
        fin = &q;
    for (const PuntoElemento& q : ruta->puntos) {
        // Compares addresses, not coordinates, so an earlier point at the same place does not end
        // the search.
        if (&q == fin)
            break;
        // For (0,0), (5,0), (5,0) the first point is taken, the second equals the last and is
        // passed over, so `previo` stays at (0,0). The `!previo` case guarantees a result when all
        // points coincide.
        if (q.x != fin->x || q.y != fin->y || !previo)
            previo = &q;
    }
    return true;
}

bool PuntaFlechaMundo(std::array<PuntoElemento, 3>& out, const ElementoPlano* ruta, double longitud)
{
    const PuntoElemento* p = nullptr;
    const PuntoElemento* q = nullptr;
    if (!ExtremosFlecha(ruta, p, q))
        return false;
    const double dx = p->x - q->x, dy = p->y - q->y;
    const double a = (dx == 0.0 && dy == 0.0) ? 0.0 : std::atan2(dy, dx);
    // Each wing lies `longitud` behind the tip, 30 degrees to either side. With direction 0 and
    // length 1 the wings are 0.866 back in x and 0.5 up or down in y.
    out[0] = {p->x - longitud * std::cos(a - kMedioAnguloFlecha), p->y - longitud * std::sin(a - kMedioAnguloFlecha)};
    out[1] = *p;
    out[2] = {p->x - longitud * std::cos(a + kMedioAnguloFlecha), p->y - longitud * std::sin(a + kMedioAnguloFlecha)};
    return true;
}

} // namespace common
