/*
 * Measures how far one luminaire lights a plane and how far apart two equal ones may stand. A
 * query is checked first; then the photometric file is loaded and points are walked in 0.1 m
 * steps, each lit by the point formula in Luz. The coverage functions combine one-sided searches
 * made by Busca, and SeparacionMaxima starts from their result and widens the gap until the light
 * between both luminaires fails. No state outlives a call, so each search loads the file again.
 */
#include "calculation/Cobertura.h"

#include "calculation/Iluminancia.h"
#include "calculation/Trama.h"
#include "projectdb/BaseProductos.h"

#include <cmath>
#include <memory>

namespace calculation {

namespace {

// A search that never falls below its limit is stopped this far out (10 km): the light of a
// real luminaire is long gone by then.
constexpr long kMaxPasos = 100000;

bool EnPared(const ConsultaCobertura& q)
{
    return q.alfa != 0;
}

// Checks in the order the callers rely on; 0 when the search can go on.
double Codigo(const ConsultaCobertura& q)
{
    // Written as a negation so that a NaN minimum is rejected too.
    if (!(q.luxMinimo > 0))
        return kCoberturaSinMinimo;
    if (q.alturaMontaje == q.alturaPlano)
        return kCoberturaMismaAltura;
    return 0;
}

// The photometric file read once for the search: the same values as reading it point by point.
std::unique_ptr<FotometriaMemoria> Abre(const ConsultaCobertura& q)
{
    if (!q.producto || !q.producto->FichTarve)
        return nullptr;
    const auto ruta = RutaDistribucionLuminosa(q.producto->FichTarve->c_str(), q.carpetas);
    if (!ruta)
        return nullptr;
    auto f = std::make_unique<FotometriaMemoria>(FotometriaMemoria::Carga(*ruta));
    return f->Estado() == 0 ? std::move(f) : nullptr;
}

// Illuminance of the luminaire standing at (lx, ly) at the point (x, y) of the plane.
double Luz(const ConsultaCobertura& q, const FotometriaMemoria& f, double lx, double ly, double x, double y)
{
    double flujo = q.producto->LT;
    if (q.factorMantenimiento >= 0)
        flujo *= q.factorMantenimiento;
    if (q.rotulo)
        flujo *= q.producto->FlujoRotulo;
    const double d = std::hypot(x - lx, y - ly);
    const double dz = q.alturaMontaje - q.alturaPlano;
    double g = 0, c = 0;
    AngulosFotometricos(x, y, q.alturaPlano, lx, ly, q.alturaMontaje, q.alfa, q.beta, q.gamma, &g, &c);
    // Valor answers -1 for angles out of its range, such as a gamma of 95 degrees; the test for i
    // > 0 turns that into no light.
    const double i = f.Valor(g * 57.2957795131, c * 57.2957795131) * 0.001 * flujo;
    // Inverse square law with the cosine of incidence: dz = 3 and d = 4 give a divisor of 25^1.5 =
    // 125, so the point gets i * 3 / 125.
    if (i > 0 && dz >= 0)
        return i * dz / std::pow(dz * dz + d * d, 1.5);
    return 0.0;
}

// The passes of a one-sided search along the points punto(i), i = 0, 1, ...
template <typename Punto>
double Busca(const ConsultaCobertura& q, const FotometriaMemoria& f, Punto punto)
{
    double limite = q.luxMinimo;
    // Each pass ends at the first point under limite. If the light before it is too uneven, the
    // limit rises and the walk restarts from 0: with a maximum of 200 and uniformidad 4, the next
    // pass ends at the first point below 50.
    for (;;) {
        double menor = 0, mayor = 0;
        long i = 0;
        for (; i < kMaxPasos; ++i) {
            const auto [x, y] = punto(i);
            const double e = Luz(q, f, 0, 0, x, y);
            if (e < limite)
                break;
            if (i == 0 || e < menor)
                menor = e;
            if (i == 0 || e > mayor)
                mayor = e;
        }
        if (i == 0)
            return 0;
        // Point i failed, so the last good one is i - 1: failing at i = 24 gives 2.3 m.
        if (!(q.uniformidad > 0) || !(RelacionUniformidad(mayor, menor) > q.uniformidad))
            return (i - 1) * 0.1;
        limite = mayor / q.uniformidad;
    }
}

} // namespace

double DistanciaLuxMinimo(const ConsultaCobertura& q, char eje, int direccion)
{
    if (const double c = Codigo(q))
        return c;
    const auto f = Abre(q);
    if (!f)
        return kCoberturaSinFotometria;
    return Busca(q, *f, [&](long i) {
        const double t = i * 0.1 * direccion;
        return eje == 'x' ? std::pair{t, 0.0} : std::pair{0.0, t};
    });
}

double DistanciaCoberturaXDesplazada(const ConsultaCobertura& q, double desplazamiento)
{
    if (const double c = Codigo(q))
        return c;
    const auto f = Abre(q);
    if (!f)
        return kCoberturaSinFotometria;
    // For ceiling mounting the offset is ignored and the walk passes under the luminaire.
    const double y0 = EnPared(q) ? desplazamiento : 0;
    double suma = 0;
    for (int direccion : {-1, 1})
        suma += Busca(q, *f, [&](long i) { return std::pair{i * 0.1 * direccion, y0}; });
    return suma / 2;
}

double DistanciaCoberturaX(const ConsultaCobertura& q)
{
    if (const double c = Codigo(q))
        return c;
    if (EnPared(q))
        return DistanciaCoberturaXDesplazada(q, 0.5);
    // Without a usable photometric file both sides give -1, and so does their average.
    return (DistanciaLuxMinimo(q, 'x', 1) + DistanciaLuxMinimo(q, 'x', -1)) / 2;
}

double DistanciaCoberturaY(const ConsultaCobertura& q)
{
    if (const double c = Codigo(q))
        return c;
    const double positiva = DistanciaLuxMinimo(q, 'y', 1);
    // On a wall only the positive y side counts, so nothing is averaged.
    if (EnPared(q))
        return positiva;
    return (positiva + DistanciaLuxMinimo(q, 'y', -1)) / 2;
}

double SeparacionMaxima(const ConsultaCobertura& q, char eje, int direccion)
{
    if (const double c = Codigo(q))
        return c;
    double d1;
    if (eje == 'y') {
        d1 = DistanciaCoberturaY(q);
        if (EnPared(q))
            return d1;
    } else {
        d1 = DistanciaCoberturaX(q);
    }
    // Codes are negative and must leave here before being doubled as if they were distances.
    if (d1 < 0)
        return d1;
    const auto f = Abre(q);
    if (!f)
        return kCoberturaSinFotometria;
    const double y0 = eje == 'x' && EnPared(q) ? 0.5 : 0;
    // Holds the last spacing that passed, or twice the coverage when the first one tried already
    // fails.
    double resultado = 2 * d1;
    for (long k = 0; k < kMaxPasos; ++k) {
        const double s = (2 * d1 + k * 0.1) * direccion;
        const double bx = eje == 'x' ? s : 0, by = eje == 'x' ? 0 : s;
        double menor = 0, mayor = 0;
        bool primero = true;
        // Both t and s carry the sign of direccion, hence the comparison of magnitudes.
        for (double t = 0; std::fabs(t) <= std::fabs(s); t += 0.1 * direccion) {
            const double x = eje == 'x' ? t : 0, y = eje == 'x' ? y0 : t;
            const double e = Luz(q, *f, 0, 0, x, y) + Luz(q, *f, bx, by, x, y);
            if (e < q.luxMinimo)
                return resultado;
            if (primero || e < menor)
                menor = e;
            if (primero || e > mayor)
                mayor = e;
            primero = false;
        }
        if (q.uniformidad > 0 && RelacionUniformidad(mayor, menor) > q.uniformidad)
            return resultado;
        resultado = std::fabs(s);
    }
    return resultado;
}

} // namespace calculation
