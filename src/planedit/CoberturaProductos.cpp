/*
 * Works out how far a product's light meets the plan's lux objectives and draws the result as
 * filled zones around a pixel. CalculaDistanciasCobertura gives metres; DibujaCobertura turns them
 * into pixel radii, and Zona takes the outline built around the origin by PoligonoCobertura and
 * turns and shifts it with Gira. A distance of -1 means unknown all the way through, and a zone
 * with either distance unknown is left out.
 */
#include "planedit/CoberturaProductos.h"

#include "calculation/Cobertura.h"
#include "calculation/ContextoActual.h"
#include "common/Geometria.h"
#include "common/Objetivos.h"
#include "common/Plano.h"
#include "common/ProyectoActual.h"
#include "projectdb/BaseProductos.h"
#include "reports/texto/TipoFuente.h"
#include "plataforma/base/Numeros.h"

#include <cmath>
#include <numbers>

namespace planedit {

using plataforma::Punto;

namespace {

constexpr double kRadianesPorGrado = 0.0174532925199379;

// Zero and the calculation's negative codes all become -1, so the drawing code has one unknown
// value to deal with.
double Conocida(double d)
{
    return d > 0 ? d : -1.0;
}

// The symbols' turn: x' = round(x cos g + s y sin g), y' = round(y cos g - s x sin g).
Punto Gira(Punto p, double gamma, int sigma, int x, int y)
{
    // The turn is about the origin and rounded before the shift. With gamma pi/2, sigma 1 and p
    // (10, 0) the result is (x, y - 10).
    const double c = std::cos(gamma), s = std::sin(gamma);
    const double gx = common::Redondea(p.x * c + sigma * p.y * s);
    const double gy = common::Redondea(p.y * c - sigma * p.x * s);
    return {static_cast<int32_t>(x + gx), static_cast<int32_t>(y + gy)};
}

int RadioX(const common::Plano* plano, double d)
{
    // Subtracting the pixel of world 0 removes the plan's offset and leaves a pure length; an
    // unknown distance passes through as -1.
    return d < 0 ? -1 : common::MundoAPixelX(plano, d) - common::MundoAPixelX(plano, 0.0);
}

int RadioY(const common::Plano* plano, double d, int sigma)
{
    // With sigma 1 the radius comes out positive when pixel y falls as world y grows; sigma -1
    // serves the opposite direction.
    return d < 0 ? -1 : (common::MundoAPixelY(plano, d) - common::MundoAPixelY(plano, 0.0)) * -sigma;
}

void Zona(plataforma::ContextoDibujo& dc, plataforma::Color color, int rx, int ry, int rop, double gamma, int sigma,
          int x, int y)
{
    std::vector<Punto> puntos = PoligonoCobertura(rx, ry);
    if (puntos.empty())
        return;
    for (Punto& p : puntos)
        p = Gira(p, gamma, sigma, x, y);
    // Raster mode, pen and brush are changed below; the saved level keeps them from reaching the
    // second zone and the labels.
    const int nivel = dc.Guarda();
    dc.PonRop2(rop);
    // A two-point outline has no area to fill, so it needs a visible pen; a real polygon gets a
    // null pen and shows its fill alone.
    if (puntos.size() > 2) {
        dc.PonPluma({plataforma::PS_NULL, 1, color});
        dc.PonBrocha({plataforma::BS_SOLID, color});
        dc.PonRellenoPoligono(plataforma::ALTERNATE);
        dc.Poligono(puntos);
    } else {
        dc.PonPluma({plataforma::PS_SOLID, 1, color});
        dc.Polilinea(puntos);
    }
    dc.Restaura(nivel);
}

// Alignment codes by the quadrant of g in [0, 2pi): [0, pi/2], (pi/2, pi], (pi, 3pi/2], (3pi/2, 2pi).
unsigned Alineacion(double g, const unsigned (&codigos)[4])
{
    constexpr double pi = std::numbers::pi;
    if (g <= pi / 2)
        return codigos[0];
    if (g <= pi)
        return codigos[1];
    if (g <= 3 * pi / 2)
        return codigos[2];
    return codigos[3];
}

} // namespace

DistanciasCobertura CalculaDistanciasCobertura(const std::string& referencia, bool rotulo, double z, double alfa,
                                               double beta, double gamma)
{
    DistanciasCobertura d;
    std::optional<std::string> codigo;
    std::optional<std::string> ref = referencia;
    const projectdb::Producto* producto = projectdb::BuscaProducto(codigo, ref);
    const common::Objetivos* o = common::ObtenObjetivosPlano();
    if (!producto || !o)
        return d;
    // One query serves both objectives: everything set here is shared, and only the lux and
    // uniformity are replaced before the route distances are asked for.
    calculation::ConsultaCobertura q;
    q.producto = producto;
    q.alturaMontaje = z;
    q.alfa = alfa;
    q.beta = beta;
    q.gamma = gamma;
    q.rotulo = rotulo;
    q.alturaPlano = o->alturaPlano1;
    q.factorMantenimiento = o->factorMantenimiento;
    q.carpetas = calculation::CarpetasFotometriaActuales();
    q.luxMinimo = o->luxPlano;
    q.uniformidad = o->uniformidadPlano;
    d.areaX = Conocida(calculation::DistanciaCoberturaX(q));
    d.areaY = Conocida(calculation::DistanciaCoberturaY(q));
    q.luxMinimo = o->luxRecorridos;
    q.uniformidad = o->uniformidadRecorridos;
    d.rutaX = Conocida(calculation::DistanciaCoberturaX(q));
    d.rutaY = Conocida(calculation::DistanciaCoberturaY(q));
    return d;
}

std::vector<Punto> PoligonoCobertura(int rx, int ry, int n)
{
    if (rx <= 0 && ry <= 0)
        return {};
    if (rx <= 0 || ry <= 0) {
        // With rx 5 and ry 0 the segment runs from (-5, 0) to (5, 0).
        const int x = rx > 0 ? rx : 0, y = ry > 0 ? ry : 0;
        return {{-x, -y}, {x, y}};
    }
    // With n = 10 there are 45 points: the axis ends sit at 0, 11, 22 and 33, and 44 repeats the
    // first to close the outline.
    std::vector<Punto> p(4 * n + 5);
    p[0] = {rx, 0};
    p[n + 1] = {0, -ry};
    p[2 * n + 2] = {-rx, 0};
    p[3 * n + 3] = {0, ry};
    for (int k = 0; k < n; ++k) {
        // The radius slides linearly from rx towards ry while the angle advances in steps of 90 /
        // (n + 1) degrees. For rx 100, ry 50 and n 10 it goes from 100 at 8.2 degrees to 55 at
        // 81.8.
        const double r = static_cast<double>((n - k) * rx + k * ry) / n;
        const double theta = (k + 1) * 90.0 / (n + 1) * kRadianesPorGrado;
        p[k + 1] = {static_cast<int32_t>(r * std::cos(theta)), static_cast<int32_t>(-r * std::sin(theta))};
    }
    // Each quadrant mirrors the one before it, so they are filled in turn.
    for (int k = 0; k < n; ++k)
        p[n + 2 + k] = {-p[n - k].x, p[n - k].y};
    // The source index falls while the target rises, which keeps the points in order round the
    // outline: for n = 10, p[23] comes from p[21] and p[32] from p[12].
    for (int k = 0; k < n; ++k)
        p[2 * n + 3 + k] = {p[2 * n + 1 - k].x, -p[2 * n + 1 - k].y};
    for (int k = 0; k < n; ++k)
        p[3 * n + 4 + k] = {-p[3 * n + 2 - k].x, p[3 * n + 2 - k].y};
    p[4 * n + 4] = p[0];
    return p;
}

void DibujaCobertura(plataforma::ContextoDibujo& dc, int rop, int y, int x, double gamma,
                     const DistanciasCobertura& d, const common::Objetivos& o, const VistaCobertura& vista)
{
    const bool areaConocida = d.areaX > 0 && d.areaY > 0;
    const bool rutaConocida = d.rutaX > 0 && d.rutaY > 0;
    // The dark colour is used only when both zones are drawn, for the higher lux; equal values
    // give it to the area. A lone zone is light.
    const bool areaMayor = o.luxPlano >= o.luxRecorridos;
    plataforma::Color colorArea = kCoberturaClara, colorRuta = kCoberturaClara;
    if (areaConocida && rutaConocida)
        (areaMayor ? colorArea : colorRuta) = kCoberturaOscura;
    if (areaConocida)
        Zona(dc, colorArea, RadioX(vista.plano, d.areaX), RadioY(vista.plano, d.areaY, vista.sigma), rop, gamma,
             vista.sigma, x, y);
    if (rutaConocida)
        Zona(dc, colorRuta, RadioX(vista.plano, d.rutaX), RadioY(vista.plano, d.rutaY, vista.sigma), rop, gamma,
             vista.sigma, x, y);
    if (!vista.etiquetas || (!areaConocida && !rutaConocida))
        return;

    // Both labels share one anchor, on the product's turned X axis at the radius of the objective
    // with the higher lux.
    const int distancia = RadioX(vista.plano, areaMayor ? d.areaX : d.rutaX);
    // fmod keeps the sign of gamma, so a negative remainder is moved up a full turn: -pi/2 becomes
    // 3pi/2, as Alineacion expects.
    double g = std::fmod(gamma, 2 * std::numbers::pi);
    if (g < 0)
        g += 2 * std::numbers::pi;
    const Punto en = Gira({distancia, 0}, gamma, vista.sigma, x, y);
    reports::TipoFuente fuente("Arial", 12, 0);
    fuente.Selecciona(dc);
    const int fondo = dc.PonModoFondo(plataforma::TRANSPARENT);
    const plataforma::Color texto = dc.PonColorTexto(kCoberturaTexto);
    const unsigned alineacion = dc.AlineacionTexto();
    // The two labels take their codes from tables shifted by two quadrants, so they differ at
    // every angle although the anchor is the same: at g = 0 one gets 8 and the other 2.
    const bool rutaMasExigente = o.luxPlano <= o.luxRecorridos;
    if (areaConocida) {
        dc.PonAlineacionTexto(rutaMasExigente ? Alineacion(g, {8, 10, 2, 0}) : Alineacion(g, {2, 0, 8, 10}));
        dc.EscribeTexto(en.x, en.y, plataforma::FormatoC("%.2lf lx.", o.luxPlano));
    }
    // When both X distances coincide, the area's label stands alone.
    if (rutaConocida && d.rutaX != d.areaX) {
        dc.PonAlineacionTexto(rutaMasExigente ? Alineacion(g, {2, 0, 8, 10}) : Alineacion(g, {8, 10, 2, 0}));
        dc.EscribeTexto(en.x, en.y, plataforma::FormatoC("%.2lf lx.", o.luxRecorridos));
    }
    // The caller's alignment, colour and background mode are put back by hand, as no level was
    // saved for the labels.
    dc.PonAlineacionTexto(alineacion);
    dc.PonColorTexto(texto);
    dc.PonModoFondo(fondo);
    fuente.Libera();
}

} // namespace planedit
