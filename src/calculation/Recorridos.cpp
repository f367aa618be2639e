/*
 * Samples the lux along the plan's routes and derives minimum, maximum, coverage and uniformity,
 * for one route or for all. Two grids take part: t supplies the sampling step and must be valid,
 * while plano1 supplies the lux values. Muestras gathers a route's values and the figures are
 * computed from that vector, anew on each call. Routes are numbered from 1, and -1.0 stands for a
 * figure that cannot be given. The current route is module-wide state that only LuxEnRecorrido
 * reads.
 */
#include "calculation/Recorridos.h"

#include "common/Geometria.h"

#include <algorithm>
#include <vector>

namespace calculation {

namespace {

// Starts at 0, before the first route number.
int gRecorridoActual = 0;

const common::ElementoPlano* Recorrido(const common::Plano& plano, int n)
{
    // ElementoTipo takes a non-const list; the cast allows the lookup, and the result is const
    // again.
    return common::ElementoTipo(const_cast<common::Lista<common::ElementoPlano>*>(&plano.elementos),
                                common::ElementoRecorrido, n);
}

double LuxA(const common::ElementoPlano* e, const Trama& plano1, double d)
{
    double p[2] = {0, 0};
    if (!e || common::PuntoADistancia(e, d, p) != 0)
        return -1.0;  // beyond the route's end there is no point to read
    return LuxEnNodo(plano1, p[0], p[1]);
}

// The values of the samples of route n that have one.
std::vector<double> Muestras(const Trama& t, const Trama& plano1, const common::Plano& plano, int n)
{
    std::vector<double> r;
    const common::ElementoPlano* e = Recorrido(plano, n);
    InfoPuntoTrama info;
    // Called only to fill info with the grid's step; the value at (0, 0) is ignored.
    ValorTramaEnPunto(t, 0, 0, &info);
    const double paso = info.paso;
    // A zero step would keep d at 0 and the loop below would never end; the negated test also
    // stops a NaN.
    if (!e || !(paso > 0))
        return r;
    const double longitud = common::LongitudElemento(e);
    for (long k = 0;; ++k) {
        // Multiplying avoids the rounding that repeated addition builds up. The end itself is not
        // sampled: length 10 with step 2.5 reads 0, 2.5, 5 and 7.5.
        const double d = k * paso;
        if (!(d < longitud))
            break;
        const double lux = LuxA(e, plano1, d);
        // Samples without a value are dropped, so they neither lower the minimum nor count as
        // uncovered.
        if (lux != -1.0)
            r.push_back(lux);
    }
    return r;
}

bool Disponible(const Trama& t, const common::Plano& plano, int n)
{
    return TramaValida(t) && Recorrido(plano, n) != nullptr;
}

int NumRecorridos(const common::Plano& plano)
{
    return common::NumElementosTipo(&plano.elementos, common::ElementoRecorrido);
}

double ObjetivoRecorridos(const common::Plano& plano)
{
    // A plan without its own objectives is measured against the initial ones.
    return plano.objetivos ? plano.objetivos->luxRecorridos : common::ObjetivosIniciales().luxRecorridos;
}

double Porcentaje(int cubiertas, int total)
{
    // The 100.0 comes first so that the division is not an integer one: 3 of 8 gives 37.5. No
    // samples give 0, not -1.0.
    return total == 0 ? 0 : 100.0 * cubiertas / total;
}

// The lowest and highest samples themselves, however bright the route; -1.0 without a sample.
double Minimo(const std::vector<double>& m)
{
    return m.empty() ? -1.0 : *std::min_element(m.begin(), m.end());
}

double Maximo(const std::vector<double>& m)
{
    return m.empty() ? -1.0 : *std::max_element(m.begin(), m.end());
}

double UniformidadMuestras(const std::vector<double>& m)
{
    return m.empty() ? -1.0 : RelacionUniformidad(Maximo(m), Minimo(m));
}

// A figure of route n's samples; -1.0 when the route or the grid is not there.
template <typename Figura>
double DeRecorrido(const Trama& t, const Trama& plano1, const common::Plano& plano, int n, Figura figura)
{
    // figura also runs on an empty vector, when the route exists but has no readable sample, so
    // each figure must handle that case.
    return Disponible(t, plano, n) ? figura(Muestras(t, plano1, plano, n)) : -1.0;
}

} // namespace

int ObtenRecorridoActual()
{
    return gRecorridoActual;
}

// The number is stored unchecked; if no such route exists, LuxEnRecorrido returns -1.0.
int PonRecorridoActual(int n)
{
    gRecorridoActual = n;
    return n;
}

double LuxEnRecorrido(const common::Plano& plano, const Trama& plano1, double d)
{
    return LuxA(Recorrido(plano, gRecorridoActual), plano1, d);
}

double LuxMinRecorrido(const Trama& t, const Trama& plano1, const common::Plano& plano, int n)
{
    return DeRecorrido(t, plano1, plano, n, Minimo);
}

double LuxMaxRecorrido(const Trama& t, const Trama& plano1, const common::Plano& plano, int n)
{
    return DeRecorrido(t, plano1, plano, n, Maximo);
}

double CubiertoRecorrido(const Trama& t, const Trama& plano1, const common::Plano& plano, int n)
{
    const double objetivo = ObjetivoRecorridos(plano);
    return DeRecorrido(t, plano1, plano, n, [objetivo](const std::vector<double>& m) {
        // A sample exactly at the objective counts as covered.
        const auto c = std::count_if(m.begin(), m.end(), [objetivo](double v) { return v >= objetivo; });
        return Porcentaje(static_cast<int>(c), static_cast<int>(m.size()));
    });
}

double UniformidadRecorrido(const Trama& t, const Trama& plano1, const common::Plano& plano, int n)
{
    return DeRecorrido(t, plano1, plano, n, UniformidadMuestras);
}

double LuxMinRecorridos(const Trama& t, const Trama& plano1, const common::Plano& plano)
{
    const int total = NumRecorridos(plano);
    if (total == 0 || !TramaValida(t))
        return -1.0;
    double r = -1.0;
    for (int n = 1; n <= total; ++n) {
        const double m = Minimo(Muestras(t, plano1, plano, n));
        // m >= 0 skips routes without samples, and r < 0 means that no minimum has been found yet.
        if (m >= 0 && (r < 0 || m < r))
            r = m;
    }
    return r;
}

// Pools the samples of all routes, so longer routes weigh more: 1 of 2 and 9 of 10 give 10 of 12,
// about 83.3, not the average 70.
double CubiertoRecorridos(const Trama& t, const Trama& plano1, const common::Plano& plano)
{
    const int total = NumRecorridos(plano);
    if (total == 0 || !TramaValida(t))
        return -1.0;
    const double objetivo = ObjetivoRecorridos(plano);
    int c = 0, m = 0;
    for (int n = 1; n <= total; ++n)
        for (double v : Muestras(t, plano1, plano, n)) {
            ++m;
            c += v >= objetivo;
        }
    return Porcentaje(c, m);
}

double UniformidadRecorridos(const Trama& t, const Trama& plano1, const common::Plano& plano)
{
    const int total = NumRecorridos(plano);
    if (total == 0 || !TramaValida(t))
        return -1.0;
    double r = -1.0;
    for (int n = 1; n <= total; ++n) {
        const double u = UniformidadRecorrido(t, plano1, plano, n);
        // Keeps the largest ratio of the routes; the -1.0 of a route without samples never
        // replaces it.
        if (u > r)
            r = u;
    }
    return r;
}

} // namespace calculation
