/*
 * Builds synthetic luminaire light distributions and writes them in a little-endian binary layout.
 * The ready-made distributions hand an intensity function to Muestrea, which samples it over gamma
 * and C angles into parallels; Escribe then stores the bytes that Serializa makes of the result.
 * The order in which Serializa appends its fields is the format itself.
 */
#include "GeneradorFotometria.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <numbers>

namespace fotometria {

namespace {

constexpr double kPi = std::numbers::pi;

// Low byte first whatever the host's order: 361 is 0x0169 and gives 69 01.
void PonI16(std::string& s, int v)
{
    const auto u = static_cast<std::uint16_t>(static_cast<std::int16_t>(v));
    s.push_back(static_cast<char>(u & 0xFF));
    s.push_back(static_cast<char>(u >> 8));
}

void PonF64(std::string& s, double v)
{
    auto u = std::bit_cast<std::uint64_t>(v);
    for (int k = 0; k < 8; ++k, u >>= 8)
        s.push_back(static_cast<char>(u & 0xFF));
}

} // namespace

double PasoRadianes(double grados, bool exacto)
{
    const double r = grados * kPi / 180;
    // Tries r, then its neighbours one double at a time on both sides, until one converts back to
    // exactly grados; after 64 rounds plain r is used.
    if (exacto) {
        double abajo = r, arriba = r;
        for (int k = 0; k < 64; ++k) {
            if (abajo * 180 / kPi == grados)
                return abajo;
            if (arriba * 180 / kPi == grados)
                return arriba;
            abajo = std::nextafter(abajo, 0.0);
            arriba = std::nextafter(arriba, 2 * r);
        }
        return r;
    }
    // Here the result must convert back to strictly less than grados, so a positive angle is
    // stepped down until it does.
    double x = r;
    while (x * 180 / kPi >= grados)
        x = std::nextafter(x, 0.0);
    return x;
}

Distribucion Muestrea(const std::string& texto, double pasoGrados, const Intensidad& f, bool pasoExacto)
{
    Distribucion d;
    d.texto = texto;
    // A 5 degree step gives 90 / 5 + 1 = 19 parallels and 72 points; lround absorbs the division's
    // rounding error.
    const int paralelos = static_cast<int>(std::lround(90 / pasoGrados)) + 1;
    const int puntos = static_cast<int>(std::lround(360 / pasoGrados));
    d.puntosEcuador = puntos;
    d.pasoParalelosRadianes = PasoRadianes(pasoGrados, pasoExacto);
    for (int j = 0; j < paralelos; ++j) {
        Paralelo p;
        const double gamma = j * pasoGrados;
        // All C angles meet at the pole, so one sample stands for them.
        if (j == 0) {
            p.pasoRadianes = d.pasoParalelosRadianes;
            p.valores.push_back(f(0, 0));
        } else {
            p.pasoRadianes = PasoRadianes(pasoGrados, pasoExacto);
            // Both -180 and 180 are sampled, so 72 points give 73 values.
            for (int i = -(puntos / 2); i <= puntos / 2; ++i)
                p.valores.push_back(f(gamma, i * pasoGrados));
        }
        d.paralelos.push_back(std::move(p));
    }
    return d;
}

Distribucion Uniforme(double candelas, double pasoGrados, bool pasoExacto)
{
    return Muestrea("Uniform distribution", pasoGrados, [candelas](double, double) { return candelas; },
                    pasoExacto);
}

Distribucion AreaAbierta(double pasoGrados, bool pasoExacto)
{
    return Muestrea("Open area emergency luminaire, symmetric", pasoGrados,
                    [](double gamma, double) {
                        const double g = gamma * kPi / 180;
                        const double c = std::cos(g);
                        const double s2 = std::sin(2 * g);
                        // The clamp matters because pow of a negative base with a fractional
                        // exponent is NaN.
                        return 150 * std::pow(c > 0 ? c : 0.0, 0.4) + 220 * s2 * s2;
                    },
                    pasoExacto);
}

Distribucion Recorrido(double pasoGrados, bool pasoExacto)
{
    return Muestrea("Escape route emergency luminaire, asymmetric", pasoGrados,
                    [](double gamma, double cGrados) {
                        const double g = gamma * kPi / 180;
                        const double c = cGrados * kPi / 180;
                        const double cg = std::cos(g);
                        const double lobulo = std::sin(1.6 * g);
                        const double base = 120 * (cg > 0 ? cg : 0.0) + 420 * lobulo * lobulo * (cg > 0 ? cg : 0.0);
                        const double cc = std::cos(c);
                        // The factor is 1 at C = 0 and 180 but falls to 0.3 at C = 90, which makes
                        // the beam asymmetric.
                        return base * (0.3 + 0.7 * cc * cc);
                    },
                    pasoExacto);
}

std::string Serializa(const Distribucion& d)
{
    std::string s(512, '\0');
    // At most 511 bytes of text are copied, so the 512-byte field keeps a closing zero.
    s.replace(0, d.texto.size() < 511 ? d.texto.size() : 511, d.texto.substr(0, 511));
    PonF64(s, d.distanciaSensor);
    PonI16(s, d.puntosEcuador);
    PonF64(s, d.pasoParalelosRadianes);
    PonI16(s, 1);    // scales
    PonF64(s, 0.0);  // error
    int medidas = 0;
    for (const auto& p : d.paralelos)
        medidas += static_cast<int>(p.valores.size());
    // A 1 degree step gives 1 + 90 * 361 = 32491 values and fits in 16 bits; 0.5 gives 129781 and
    // is stored as 32767, while each parallel still carries its own count.
    PonI16(s, medidas > 32767 ? 32767 : medidas);
    for (const auto& p : d.paralelos) {
        PonI16(s, static_cast<int>(p.valores.size()));
        PonF64(s, p.pasoRadianes);
        for (double v : p.valores)
            PonF64(s, v);
    }
    return s;
}

bool Escribe(const std::filesystem::path& ruta, const Distribucion& d)
{
    const std::string bytes = Serializa(d);
    std::ofstream out(ruta, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A failed open leaves the stream in error, so the write does nothing and the result is false.
    return static_cast<bool>(out);
}

} // namespace fotometria
