/*
 * Turns a lux value into a grey on a logarithmic scale and paints plan cells in that grey.
 */
#include "calculation/GrisLux.h"

#include <algorithm>
#include <cmath>

namespace calculation {

using plataforma::Brocha;
using plataforma::Color;
using plataforma::Pluma;

int NivelGrisLux(double minimo, double maximo, double v)
{
    // These floors keep both logarithms finite when a bound is zero or negative.
    minimo = std::max(minimo, 0.001);
    maximo = std::max(maximo, 0.002);
    if (v < minimo)
        return 0;
    if (v >= maximo)
        return 255;
    // Past both tests minimo <= v < maximo, so the divisor is positive. With bounds 1 and 100, v =
    // 10 gives 64 + 192 * 0.5 = 160.
    return static_cast<int>(
        std::trunc(64.0 + 192.0 * (std::log(v) - std::log(minimo)) / (std::log(maximo) - std::log(minimo))));
}

void DibujaRectanguloGris(plataforma::ContextoDibujo& dc, int g, int izquierda, int arriba, int derecha,
                          int abajo)
{
    const Color c = plataforma::ColorRGB(static_cast<unsigned>(g), static_cast<unsigned>(g), static_cast<unsigned>(g));
    const Pluma pluma = dc.PonPluma(Pluma{plataforma::PS_SOLID, 2, c});
    const Brocha brocha = dc.PonBrocha(Brocha{plataforma::BS_SOLID, c});
    dc.DibujaRectangulo(plataforma::Rectangulo{izquierda, arriba, derecha, abajo});
    dc.PonPluma(pluma);
    dc.PonBrocha(brocha);
}

} // namespace calculation
