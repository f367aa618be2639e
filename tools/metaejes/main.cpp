// Draws the figure of the placement axes and angles: a plan seen from the ceiling with
// the X and Y axes and the turn gamma of the luminaire's long axis, and a side view
// with the room's Z axis, the mounting normal at alpha from it and the self-turn beta
// about that normal. The Greek letters are strokes, so no font is needed to show them.
#include "plataforma/dibujo/GrabadorWMF.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <vector>

using namespace plataforma;

namespace {

constexpr double kPi = 3.14159265358979323846;

Punto P(double x, double y) { return {static_cast<int32_t>(std::lround(x)), static_cast<int32_t>(std::lround(y))}; }

// Strokes of the letters in a 40 x 40 box on the baseline, the tails below it.
const std::vector<Punto> kGamma = {{0, 8}, {8, 0}, {16, 10}, {20, 40}, {17, 56}, {21, 62}, {25, 56}, {22, 40}, {38, 0}};
const std::vector<Punto> kAlfa = {{38, 4}, {28, 30}, {18, 39}, {6, 35}, {1, 22}, {7, 8}, {18, 2}, {28, 12}, {40, 40}};
const std::vector<Punto> kBeta = {{6, 60}, {6, -14}, {13, -22}, {25, -22}, {31, -12}, {28, 0}, {16, 6},
                                  {30, 12}, {35, 26}, {29, 38}, {16, 41}, {6, 35}};

void Letra(GrabadorWMF& g, const std::vector<Punto>& trazos, double x, double y)
{
    std::vector<Punto> p;
    for (const Punto& t : trazos)
        p.push_back(P(x + t.x, y - 40 + t.y));
    g.Polilinea(p);
}

void Flecha(GrabadorWMF& g, double x1, double y1, double x2, double y2)
{
    g.MueveA(P(x1, y1).x, P(x1, y1).y);
    g.LineaA(P(x2, y2).x, P(x2, y2).y);
    const double a = std::atan2(y2 - y1, x2 - x1);
    for (double d : {2.7, -2.7}) {
        g.MueveA(P(x2, y2).x, P(x2, y2).y);
        g.LineaA(P(x2 + 30 * std::cos(a + d), y2 + 30 * std::sin(a + d)).x,
                 P(x2 + 30 * std::cos(a + d), y2 + 30 * std::sin(a + d)).y);
    }
}

// An arc of radius r about (cx, cy) from angle a1 to a2 (degrees, counter-clockwise on
// the page, y down), as a polyline.
void ArcoGrados(GrabadorWMF& g, double cx, double cy, double r, double a1, double a2)
{
    std::vector<Punto> p;
    for (int i = 0; i <= 24; ++i) {
        const double a = (a1 + (a2 - a1) * i / 24) * kPi / 180;
        p.push_back(P(cx + r * std::cos(a), cy - r * std::sin(a)));
    }
    g.Polilinea(p);
}

void Texto(GrabadorWMF& g, int32_t x, int32_t y, const char* t)
{
    g.EscribeTexto(x, y, t);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "uso: %s velmo_es_recursos/METAEJES\n", argv[0]);
        return 2;
    }
    GrabadorWMF g;
    g.PonModoMapeo(MM_ANISOTROPIC);
    g.PonOrigenVentana(0, 0);
    g.PonExtensionVentana(830, 1100);
    g.PonModoFondo(TRANSPARENT);
    g.PonAlineacionTexto(TA_BASELINE | TA_LEFT);
    FuenteLogica f;
    f.nombre = "Arial";
    f.alto = -48;
    f.peso = 700;
    g.PonFuente(f);
    const Pluma negra{PS_SOLID, 3, ColorRGB(0, 0, 0)};
    const Pluma fina{PS_SOLID, 1, ColorRGB(0, 0, 0)};
    const Pluma trazos{PS_DASH, 1, ColorRGB(0, 0, 0)};
    const Pluma roja{PS_SOLID, 3, ColorRGB(200, 0, 0)};
    g.PonBrocha({BS_NULL, 0});

    // Plan seen from the ceiling.
    g.PonPluma(negra);
    Flecha(g, 100, 470, 760, 470);
    Flecha(g, 100, 470, 100, 60);
    Texto(g, 770, 485, "X");
    Texto(g, 80, 45, "Y");
    const double cx = 420, cy = 300, gamma = 30 * kPi / 180;
    auto gira = [&](double x, double y) {
        return P(cx + x * std::cos(gamma) + y * std::sin(gamma), cy - x * std::sin(gamma) + y * std::cos(gamma));
    };
    g.Poligono({gira(-150, -40), gira(150, -40), gira(150, 40), gira(-150, 40)});
    g.PonPluma(trazos);
    g.MueveA(P(cx - 60, cy).x, cy);
    g.LineaA(P(cx + 300, cy).x, cy);
    g.MueveA(gira(-230, 0).x, gira(-230, 0).y);
    g.LineaA(gira(300, 0).x, gira(300, 0).y);
    g.PonPluma(roja);
    ArcoGrados(g, cx, cy, 230, 0, 30);
    Letra(g, kGamma, cx + 250, cy - 40);

    // Side view: floor, the room's Z axis, a mounting normal at alpha from it.
    g.PonPluma(negra);
    g.MueveA(60, 1050);
    g.LineaA(780, 1050);
    Flecha(g, 100, 1050, 100, 580);
    Texto(g, 80, 565, "Z");
    const double px = 470, py = 960, alfa = 50 * kPi / 180;
    const double nx = std::sin(alfa), ny = -std::cos(alfa);
    // The mounting surface and the luminaire on it, square to the normal.
    g.MueveA(P(px - 170 * ny, py + 170 * nx).x, P(px - 170 * ny, py + 170 * nx).y);
    g.LineaA(P(px + 170 * ny, py - 170 * nx).x, P(px + 170 * ny, py - 170 * nx).y);
    g.Poligono({P(px - 90 * ny, py + 90 * nx), P(px + 90 * ny, py - 90 * nx),
                P(px + 90 * ny + 40 * nx, py - 90 * nx + 40 * ny), P(px - 90 * ny + 40 * nx, py + 90 * nx + 40 * ny)});
    Flecha(g, px + 40 * nx, py + 40 * ny, px + 340 * nx, py + 340 * ny);
    g.PonPluma(trazos);
    g.MueveA(static_cast<int32_t>(px), static_cast<int32_t>(py));
    g.LineaA(static_cast<int32_t>(px), static_cast<int32_t>(py - 360));
    g.PonPluma(roja);
    ArcoGrados(g, px, py, 250, 40, 90);
    Letra(g, kAlfa, px + 40, py - 270);
    // The self-turn about the normal, near its tip.
    const double tx = px + 280 * nx, ty = py + 280 * ny;
    std::vector<Punto> giro;
    for (int i = 0; i <= 30; ++i) {
        const double a = (20 + 300.0 * i / 30) * kPi / 180;
        const double u = 70 * std::cos(a), v = 25 * std::sin(a);
        giro.push_back(P(tx - u * ny + v * nx, ty + u * nx + v * ny));
    }
    g.Polilinea(giro);
    Flecha(g, giro[28].x, giro[28].y, giro[30].x, giro[30].y);
    Letra(g, kBeta, tx + 90, ty - 10);

    g.PonPluma(fina);
    std::ofstream fichero(argv[1], std::ios::binary);
    const std::string bytes = g.Termina().bytes;
    fichero.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!fichero) {
        std::fprintf(stderr, "%s: no se puede escribir %s\n", argv[0], argv[1]);
        return 1;
    }
    return 0;
}
