// The symbols of placed products: luminaires, only-placeable items, beacons and the
// unknown class, in the colour of their state, and the two live edits on the symbol.
#include "planedit/TFormVenProductos.h"

#include "common/Geometria.h"
#include "common/ProyectoActual.h"
#include "planedit/PaletaProductos.h"
#include "projectdb/BaseProductos.h"

#include <array>
#include <cmath>
#include <cstdlib>

namespace planedit {

using common::ObtenPlanoActual;
using common::Plano;
using common::ProductoColocado;
using plataforma::R2_COPYPEN;
using plataforma::R2_XORPEN;

namespace {

enum class Clase { Luminaria, SoloUbicable, Baliza, Desconocida };

const projectdb::Producto* ProductoDe(const ProductoColocado& p)
{
    projectdb::Texto codigo = p.codigo, referencia = p.referencia;
    return projectdb::BuscaProducto(codigo, referencia);
}

// Kinds 0, 3 and 5 share the luminaire symbol. A product without a base entry, kind 2 and any
// other value fall into the unknown class, so each placed product has some symbol.
Clase ClaseDe(const projectdb::Producto* producto)
{
    if (!producto)
        return Clase::Desconocida;
    switch (producto->TipoDpVelmo) {
    case 0:
    case 3:
    case 5:
        return Clase::Luminaria;
    case 1:
        return Clase::SoloUbicable;
    case 4:
        return Clase::Baliza;
    default:
        return Clase::Desconocida;
    }
}

// A pen and a solid brush of one colour in a mix mode; the context as it was after.
class Trazo {
public:
    // The context is saved in the initialiser list, before the pen and brush change, so the
    // destructor brings back the caller's. With ponRop false the mix mode already set in the
    // context stays in force, which erasing relies on.
    Trazo(ContextoDibujo& dc, Color c, int rop, bool ponRop = true) : dc_(dc), nivel_(dc.Guarda())
    {
        dc.PonPluma({plataforma::PS_SOLID, 1, c});
        dc.PonBrocha({plataforma::BS_SOLID, c});
        if (ponRop)
            dc.PonRop2(rop);
    }
    ~Trazo() { dc_.Restaura(nivel_); }
    // A copy would restore the same saved level twice.
    Trazo(const Trazo&) = delete;
    Trazo& operator=(const Trazo&) = delete;

private:
    ContextoDibujo& dc_;
    int nivel_;
};

// A world length in pixels: taking away the pixel of world 0 removes the plan's displacement and
// leaves the scale alone.
int32_t Px(const Plano* plano, double d)
{
    return common::MundoAPixelX(plano, d) - common::MundoAPixelX(plano, 0.0);
}

} // namespace

// Offsets turned by gamma in the window's y direction, then moved to the item's pixel.
static std::vector<Punto> GiraPuntos(const std::vector<std::array<double, 2>>& offsets, double gamma, int sigma,
                                     Punto centro)
{
    std::vector<Punto> out;
    out.reserve(offsets.size());
    const double c = std::cos(gamma), s = std::sin(gamma);
    // With gamma at 90 degrees the offset (10, 0) becomes (0, -10) when sigma is 1 and (0, 10)
    // when it is -1. The offset is rounded before the centre is added, so the symbol keeps one
    // shape wherever it stands.
    for (const auto& o : offsets)
        out.push_back({centro.x + static_cast<int32_t>(common::Redondea(o[0] * c + sigma * o[1] * s)),
                       centro.y + static_cast<int32_t>(common::Redondea(o[1] * c - sigma * o[0] * s))});
    return out;
}

// With borra the body and the tilt mark are painted black in the context's own mix mode and the
// rest is skipped: the label box and the cross lie within the body, so in copy mode its black fill
// covers them.
void TFormVenProductos::DibujaLuminaria(ContextoDibujo& dc, const ProductoColocado& p, int rop, Color color,
                                        bool borra) const
{
    const Plano* plano = ObtenPlanoActual();
    // The world width of six pixels sets the smallest symbol: the half width is 0.165 units or six
    // pixels, whichever is larger. At 0.01 units per pixel w6 is 0.06 and s stays 1; at 0.05 it is
    // 0.3, s is about 1.82 and the half width comes to six pixels.
    const double w6 = std::abs(common::PixelAMundoX(plano, 6) - common::PixelAMundoX(plano, 0));
    const double s = w6 <= 0.165 ? 1.0 : w6 / 0.165;
    const double hw = Px(plano, s * 0.165);
    const double hh = Px(plano, s * 0.0475);
    const Punto centro{common::MundoAPixelX(plano, p.x), common::MundoAPixelY(plano, p.y)};
    const int sigma = DireccionY();
    // The first corner is repeated to close the outline. Points 0 to 3 go round the body, and the
    // red cross below depends on that order for its diagonals.
    const std::vector<Punto> contorno =
        GiraPuntos({{-hw, -hh}, {-hw, hh}, {hw, hh}, {hw, -hh}, {-hw, -hh}}, p.gamma, sigma, centro);
    const Color c = borra ? kNegro : color;
    {
        Trazo t(dc, c, rop, !borra);
        dc.Poligono(contorno);
        if (p.alfa == 0.0) {
            // A black pixel changes nothing under exclusive-or.
            if (dc.Rop2() != R2_XORPEN)
                dc.RellenaRectangulo({centro.x, centro.y, centro.x + 1, centro.y + 1}, {plataforma::BS_SOLID, kNegro});
        } else {
            // The line is the tilt seen from above: 30 degrees give half the body's width, 90 the
            // whole of it. It leaves the centre at right angles to the long side, towards positive
            // world y when gamma is 0.
            const double l = 2.0 * s * 0.165 * std::sin(p.alfa);
            dc.MueveA(centro.x, centro.y);
            dc.LineaA(common::MundoAPixelX(plano, p.x - l * std::sin(p.gamma)),
                      common::MundoAPixelY(plano, p.y + l * std::cos(p.gamma)));
        }
    }
    if (borra)
        return;
    const projectdb::Producto* producto = ProductoDe(p);
    // Either the base entry or the placed item can ask for the label. The green box is filled and
    // drawn two pixels inside the body, so a rim in the state colour remains.
    if ((producto && producto->ConRotulo) || p.rotulo) {
        Trazo t(dc, kVerdeRotulo, rop);
        dc.Poligono(GiraPuntos({{-(hw - 2), -(hh - 2)}, {-(hw - 2), hh - 2}, {hw - 2, hh - 2}, {hw - 2, -(hh - 2)},
                                {-(hw - 2), -(hh - 2)}},
                               p.gamma, sigma, centro));
    }
    // Both diagonals in red mark an item that cannot enter the calculation.
    if (!projectdb::EsColocadoCalculable(&p)) {
        Trazo t(dc, kRojo, rop);
        dc.MueveA(contorno[0].x, contorno[0].y);
        dc.LineaA(contorno[2].x, contorno[2].y);
        dc.MueveA(contorno[1].x, contorno[1].y);
        dc.LineaA(contorno[3].x, contorno[3].y);
    }
}

void TFormVenProductos::DibujaSimbolo(ContextoDibujo& dc, const ProductoColocado& p, int rop, Color color) const
{
    const Plano* plano = ObtenPlanoActual();
    const Punto c{common::MundoAPixelX(plano, p.x), common::MundoAPixelY(plano, p.y)};
    switch (ClaseDe(ProductoDe(p))) {
    case Clase::Luminaria:
        DibujaLuminaria(dc, p, rop, color, false);
        break;
    case Clase::SoloUbicable: {
        // True size, but at least 5 pixels so the cross stays visible when zoomed out. The halves
        // are whole numbers: 5 pixels reach 2 to each side.
        const int d = std::max(Px(plano, 0.11), 5);
        Trazo t(dc, color, rop);
        dc.MueveA(c.x - d / 2, c.y - d / 2);
        dc.LineaA(c.x + d / 2, c.y + d / 2);
        dc.MueveA(c.x + d / 2, c.y - d / 2);
        dc.LineaA(c.x - d / 2, c.y + d / 2);
        break;
    }
    case Clase::Baliza: {
        const int d = std::max(Px(plano, 0.1), 5);
        Trazo t(dc, color, rop);
        dc.Elipse({c.x - d / 2, c.y - d / 2, c.x + d / 2, c.y + d / 2});
        break;
    }
    case Clase::Desconocida: {
        {
            Trazo t(dc, color, rop);
            // The square has a fixed size in pixels and does not follow the zoom.
            dc.Polilinea({{c.x - 6, c.y - 6}, {c.x + 6, c.y - 6}, {c.x + 6, c.y + 6}, {c.x - 6, c.y + 6}, {c.x - 6, c.y - 6}});
        }
        // Left out under exclusive-or, so the moving symbol is just the square, which a second
        // drawing takes away again.
        if (rop != R2_XORPEN) {
            const int nivel = dc.Guarda();
            plataforma::FuenteLogica f;
            f.alto = 12;
            f.peso = 700;
            f.nombre = "Arial";
            dc.PonFuente(f);
            dc.PonColorTexto(color);
            dc.PonModoFondo(plataforma::TRANSPARENT);
            dc.PonAlineacionTexto(plataforma::TA_CENTER | plataforma::TA_TOP);
            dc.EscribeTexto(c.x, c.y - 6, "?");
            dc.Restaura(nivel);
        }
        break;
    }
    }
}

void TFormVenProductos::DibujaSimboloEstado(ContextoDibujo& dc, const ProductoColocado& p, int rop, bool actual) const
{
    Color color = kBlanco;
    // The current product is known by its address, so p must be the very object actual_ points to;
    // an equal copy would come out white.
    if (actual && &p == actual_)
        color = rop == R2_XORPEN ? kAmarilloXor : kAmarillo;
    DibujaSimbolo(dc, p, rop, color);
}

// Paints black over the symbol in the mix mode the context already has. Luminaires take the
// erasing path of DibujaLuminaria; drawn the normal way they would get their green box and red
// cross again.
void TFormVenProductos::BorraSimbolo(ContextoDibujo& dc, const ProductoColocado& p) const
{
    if (ClaseDe(ProductoDe(p)) == Clase::Luminaria)
        DibujaLuminaria(dc, p, dc.Rop2(), kNegro, true);
    else
        DibujaSimbolo(dc, p, dc.Rop2(), kNegro);
}

// The first drawing removes the symbol at the old place and the second shows it at the new one.
// This works only if the symbol is already on the screen in exclusive-or and in the same colour,
// as DibujaProductos leaves it in ModoMoviendo.
void TFormVenProductos::MueveSimbolo(ContextoDibujo& dc, int x, int y)
{
    if (!actual_)
        return;
    const Plano* plano = ObtenPlanoActual();
    DibujaSimboloEstado(dc, *actual_, R2_XORPEN, true);
    actual_->x = common::PixelAMundoX(plano, x);
    actual_->y = common::PixelAMundoY(plano, y);
    DibujaSimboloEstado(dc, *actual_, R2_XORPEN, true);
}

// The angle to the pointer in whole steps of 5 degrees (1 with the fine flag).
double GammaDeGrados(double grados, bool fino)
{
    // The rounding is done in degrees, before the change to radians: 45 degrees give about 0.785.
    return common::RedondeaAMultiplo(grados, fino ? 1.0 : 5.0) * common::kRadianesPorGrado;
}

double GammaHacia(double x, double y, double px, double py, bool fino)
{
    // A pointer exactly on the item gives no direction, so the angle is 0. Both points are in
    // world units; a pointer straight towards positive y gives 90 degrees.
    const double a = (px == x && py == y) ? 0.0 : std::atan2(py - y, px - x);
    return GammaDeGrados(a * common::kGradosPorRadian, fino);
}

// The same pair of exclusive-or drawings as in MueveSimbolo, with gamma changed between them. The
// blue must be the one DibujaProductos uses in ModoOrientando, or the first drawing would leave a
// trace.
void TFormVenProductos::OrientaLuminaria(ContextoDibujo& dc, ProductoColocado& p, bool fino, int x, int y)
{
    const Plano* plano = ObtenPlanoActual();
    DibujaLuminaria(dc, p, R2_XORPEN, kAzulOrientacion, false);
    p.gamma = GammaHacia(p.x, p.y, common::PixelAMundoX(plano, x), common::PixelAMundoY(plano, y), fino);
    DibujaLuminaria(dc, p, R2_XORPEN, kAzulOrientacion, false);
}

// Draws one kind per call, so the caller's order of calls decides which kinds lie on top. Products
// without a base entry match no kind and are left to DibujaDesconocidos.
void TFormVenProductos::DibujaProductos(ContextoDibujo& dc, int tipo) const
{
    const Plano* plano = ObtenPlanoActual();
    if (!plano)
        return;
    // In these modes the current product is put down in exclusive-or, so that the live edits can
    // lift it again without repainting the plan.
    const bool enMovimiento = modo_ == ModoMoviendo || modo_ == ModoOrientando;
    for (const ProductoColocado& p : plano->productos) {
        const projectdb::Producto* producto = ProductoDe(p);
        if (!producto || producto->TipoDpVelmo != tipo)
            continue;
        const bool esActual = &p == actual_;
        const int rop = esActual && enMovimiento ? R2_XORPEN : R2_COPYPEN;
        if (tipo == 0 || tipo == 3 || tipo == 5) {
            if (esActual) {
                // Its zones first, under the symbol; while placing they go with the product in hand.
                if (modo_ != ModoColocando && ConCobertura(&p))
                    DibujaCoberturaDe(dc, p);
                const bool orienta = modo_ == ModoOrientacion || modo_ == ModoOrientando;
                const Color color = orienta ? kAzulOrientacion : rop == R2_XORPEN ? kAmarilloXor : kAmarillo;
                DibujaLuminaria(dc, p, rop, color, false);
            } else {
                DibujaLuminaria(dc, p, rop, kBlanco, false);
            }
        } else {
            DibujaSimboloEstado(dc, p, rop, esActual);
        }
    }
    // The selection is painted in a second pass, over the white symbols of the first. The current
    // product is skipped to keep its own colour and mix mode.
    for (const ProductoColocado& q : seleccion_) {
        const ProductoColocado* p = &q;
        if (p == actual_)
            continue;
        const projectdb::Producto* producto = ProductoDe(*p);
        if (producto && producto->TipoDpVelmo == tipo)
            DibujaSimbolo(dc, *p, R2_COPYPEN, kAmarillo);
    }
}

void TFormVenProductos::DibujaDesconocidos(ContextoDibujo& dc) const
{
    const Plano* plano = ObtenPlanoActual();
    if (!plano)
        return;
    const bool enMovimiento = modo_ == ModoMoviendo || modo_ == ModoOrientando;
    // Kind 2 counts as unknown for the selection, not for the plan's own products.
    auto desconocido = [](const projectdb::Producto* producto, bool conTipo2) {
        return !producto || producto->TipoDpVelmo > 5 || (conTipo2 && producto->TipoDpVelmo == 2);
    };
    for (const ProductoColocado& p : plano->productos) {
        if (!desconocido(ProductoDe(p), false))
            continue;
        const bool esActual = &p == actual_;
        DibujaSimboloEstado(dc, p, esActual && enMovimiento ? R2_XORPEN : R2_COPYPEN, esActual);
    }
    for (const ProductoColocado& p : seleccion_)
        if (desconocido(ProductoDe(p), true))
            DibujaSimbolo(dc, p, R2_COPYPEN, kAmarillo);
}

} // namespace planedit
