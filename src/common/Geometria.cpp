/*
 * Links the plan's world coordinates with window pixels and does the geometry of its elements:
 * limits, scaling, shifting, building shapes, measuring distances and finding what lies under a
 * point. An element keeps its points in world units beside a pixel array with one extra slot that
 * repeats the first point, and vistaPixeles records the view those pixels were computed for. Code
 * that changes points must therefore clear that record or recompute the pixels. The selection
 * finder, the element under construction and the PuntosFijos counter are shared by the whole
 * program and have no lock. Drawing a polyline goes through start, add and finish, in that order.
 */
#include "common/Geometria.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <numbers>

namespace common {

namespace {

constexpr double kPi = std::numbers::pi;

// Anything but a negative signoY counts as 1, a null plan included, so the result is always usable
// as a factor.
int SignoY(const Plano* p) { return p && p->signoY < 0 ? -1 : 1; }

// The pixel conversion runs for every point of every element: kept inline here.
inline double RedondeaEnLinea(double x)
{
    // Halves go up, towards positive infinity: 2.5 gives 3 and -2.5 gives -2.
    double f = std::floor(x);
    return x - f < 0.5 ? f : std::ceil(x);
}

// Drawings in millimetres or with map coordinates can land far outside any window:
// clamp instead of letting the conversion to int overflow.
inline int32_t PixelAcotado(int32_t origen, double desplazamiento)
{
    constexpr double kLimite = 1.0e9;
    // Only NaN differs from itself. It would pass through clamp unchanged, and converting it to
    // int is undefined, so the origin is returned instead. A zero scale with a zero offset
    // produces one.
    if (!(desplazamiento == desplazamiento))
        return origen;
    const double v = static_cast<double>(origen) + std::clamp(desplazamiento, -kLimite, kLimite);
    return static_cast<int32_t>(std::clamp(v, -kLimite, kLimite));
}

inline int32_t PixelX(const Plano& p, double x) { return PixelAcotado(p.origenX, RedondeaEnLinea((x - p.xMin) / p.escala)); }

inline int32_t PixelY(const Plano& p, double y)
{
    // World y is measured down from yMax. The sign is applied after rounding, so a flipped view is
    // the exact mirror image of the normal one.
    return PixelAcotado(p.origenY, SignoY(&p) * RedondeaEnLinea((p.yMax - y) / p.escala));
}

// Holds every plan value that PixelX and PixelY read; a new input to those conversions has to be
// added here too, or stale pixels would pass as current.
VistaPixeles VistaDe(const Plano& p) { return {p.xMin, p.yMax, p.escala, p.origenX, p.origenY, SignoY(&p)}; }

// Live PuntosFijos.
int nivelPuntosFijos = 0;

// The points an element's pixel array maps (it holds one more, the first again).
size_t PuntosMapeados(const ElementoPlano& e) { return e.numPuntos > 0 ? static_cast<size_t>(e.numPuntos) : 0; }

// Without a plan every point maps to (0, 0), which lets elements be built before there is a view.
PuntoPixel Pixel(const Plano* p, double x, double y)
{
    if (!p)
        return {0, 0};
    return {PixelX(*p, x), PixelY(*p, y)};
}

// Adds to the list only; numPuntos is left to the caller, and the pixel array depends on it.
void AgregaPunto(ElementoPlano& e, double x, double y)
{
    e.puntos.InsertaFinalLista(std::make_unique<PuntoElemento>(PuntoElemento{x, y}));
}

double Distancia(double ax, double ay, double bx, double by) { return std::hypot(bx - ax, by - ay); }

// The slope of a line rather than a direction: the result lies between -pi/2 and pi/2, and
// opposite directions give the same angle. Vertical lines are handled apart to avoid dividing by
// zero.
double Angulo(double dy, double dx) { return dx == 0.0 ? kPi / 2 : std::atan(dy / dx); }

double DistanciaSegmento(const double p[2], const PuntoElemento& a, const PuntoElemento& b)
{
    double dA = Distancia(p[0], p[1], a.x, a.y);
    double dB = Distancia(p[0], p[1], b.x, b.y);
    double L = Distancia(a.x, a.y, b.x, b.y);
    double delta = std::fabs(Angulo(p[1] - a.y, p[0] - a.x) - Angulo(b.y - a.y, b.x - a.x));
    double c = std::fabs(std::cos(delta));
    if (c * dA > L)
        return dB;
    if (c * dB > L)
        return dA;
    // Height of the triangle over the segment. For p (3, 4) and a segment from (0, 0) to (10, 0),
    // dA is 5 and the sine 0.8, so the distance is 4. Both angles come from Angulo, so delta stays
    // below pi and the sine is not negative.
    return std::sin(delta) * dA;
}

std::function<ElementoPlano*()>& Buscador()
{
    static std::function<ElementoPlano*()> b;
    return b;
}

// An empty finder means no selection; calling an empty std::function would throw.
ElementoPlano* Seleccionado() { return Buscador() ? Buscador()() : nullptr; }

} // namespace

double Redondea(double x) { return RedondeaEnLinea(x); }

// Goes down, not towards zero: -7 with a step of 5 gives -10. The sign of the step does not
// matter, and a step of zero returns x as it came.
double TruncaAMultiplo(double x, double paso)
{
    if (paso == 0.0)
        return x;
    double a = std::fabs(paso);
    return std::floor(x / a) * a;
}

double RedondeaArribaAMultiplo(double x, double paso)
{
    if (paso == 0.0)
        return x;
    double q = x / paso;
    double f = std::floor(q);
    // An exact multiple stays where it is: with a step of 5, 10 gives 10 and 11 gives 15.
    return f == q ? f * paso : (f + 1) * paso;
}

double RedondeaAMultiplo(double x, double paso)
{
    if (paso == 0.0)
        return x;
    double q = std::floor(x / paso);
    double r = x - q * paso;
    // An exact half goes down here, unlike in Redondea: 7.5 with a step of 5 gives 5.
    return r <= paso / 2 ? q * paso : (q + 1) * paso;
}

int32_t MundoAPixelX(const Plano* p, double x) { return p ? PixelX(*p, x) : 0; }

int32_t MundoAPixelY(const Plano* p, double y) { return p ? PixelY(*p, y) : 0; }

double PixelAMundoX(const Plano* p, int32_t px)
{
    if (!p)
        return 0.0;
    return (px - p->origenX) * p->escala + p->xMin;
}

// Inverse of PixelY up to its rounding. Multiplying by the sign again undoes it, since it is 1 or
// -1.
double PixelAMundoY(const Plano* p, int32_t py)
{
    if (!p)
        return 0.0;
    return p->yMax - SignoY(p) * (py - p->origenY) * p->escala;
}

// Sets scale, origin and vertical sign so that the plan's limits fit the window with their
// proportions kept. The pixel arrays are not touched; ActualizaPixelesPlano has to run afterwards.
void AjustaVentanaPlano(Plano* p, int32_t izquierda, int32_t arriba, int32_t derecha, int32_t abajo)
{
    if (!p)
        return;
    // A window whose bottom is numerically below its top has its y axis pointing up, and the sign
    // records that.
    int signo = abajo - arriba < 0 ? -1 : 1;
    p->signoY = signo;
    // The scale is computed for a rectangle two pixels smaller on each side. If that leaves no
    // width or height, one pixel is used so that the divisions below stay valid.
    double l = izquierda + 2, r = derecha - 2, t = arriba + 2 * signo, b = abajo - 2 * signo;
    if (b == t)
        b = t + 1;
    if (r == l)
        r = l + 1;
    double aspecto = std::fabs((r - l) / (b - t));
    double w = std::fabs(p->xMax - p->xMin);
    double h = std::fabs(p->yMax - p->yMin);
    // A plan without width or height gets a tiny one, so that w / h never divides by zero.
    if (w < 1e-108) {
        p->xMax = p->xMin + 1e-108;
        w = 1e-108;
    }
    if (h < 1e-108) {
        p->yMax = p->yMin + 1e-108;
        h = 1e-108;
    }
    int32_t ox, oy;
    // The window is wider in proportion than the plan, so the height decides the scale, in world
    // units per pixel, and the plan is centred across. A window of 204 by 104 leaves 200 by 100; a
    // plan of 100 by 100 then gets scale 1 and an origin shifted (200 - 100) / 2 = 50 pixels. The
    // other branch does the same with the axes exchanged.
    if (aspecto > w / h) {
        p->escala = std::fabs((p->yMin - p->yMax) / (b - t));
        oy = arriba;
        ox = izquierda + static_cast<int32_t>(Redondea(((r - l) - (p->xMax - p->xMin) / p->escala) * 0.5));
    } else {
        p->escala = std::fabs((p->xMax - p->xMin) / (r - l));
        ox = izquierda;
        oy = arriba + signo * static_cast<int32_t>(Redondea((signo * (b - t) - (p->yMax - p->yMin) / p->escala) * 0.5));
    }
    p->origenX = static_cast<int16_t>(ox);
    p->origenY = static_cast<int16_t>(oy);
}

// Rebuilds the pixel array from the points. Its size follows numPuntos, not the list: points
// beyond that count are ignored, and slots without a point keep the default pixel.
void ActualizaPixelesElemento(const Plano* p, ElementoPlano* e)
{
    if (!e)
        return;
    const size_t n = PuntosMapeados(*e);
    e->pixeles.assign(n + 1, PuntoPixel{});
    size_t i = 0;
    for (const PuntoElemento& q : e->puntos) {
        if (i >= n)
            break;
        e->pixeles[i++] = Pixel(p, q.x, q.y);
    }
    e->pixeles[n] = e->pixeles[0];
    // Notes the view the pixels belong to, so that ActualizaPixelesPlano can recognise them as
    // current. Without a plan there is no view to note.
    if (p)
        e->vistaPixeles = VistaDe(*p);
    else
        e->vistaPixeles.reset();
}

void ActualizaPixelesPlano(Plano* p)
{
    if (!p)
        return;
    const bool fijos = nivelPuntosFijos > 0;
    const VistaPixeles vista = VistaDe(*p);
    for (ElementoPlano& e : p->elementos) {
        // Pixels are reused only while a PuntosFijos exists, because a matching view says nothing
        // about points edited since. During that time, code that alters points must reset
        // vistaPixeles, as MueveElemento and CambiaPuntosPlano do.
        if (fijos && e.vistaPixeles == vista && e.pixeles.size() == PuntosMapeados(e) + 1)
            continue;
        ActualizaPixelesElemento(p, &e);
    }
}

// A counter instead of a flag, so that nested objects work: reuse ends when the last one is
// destroyed.
PuntosFijos::PuntosFijos() { ++nivelPuntosFijos; }

PuntosFijos::~PuntosFijos() { --nivelPuntosFijos; }

namespace {

// Extent of the points of the elements and template lines `cuenta` accepts.
template <class Cuenta, class CuentaLinea>
void LimitesElementos(const Plano* p, double limites[4], Cuenta cuenta, CuentaLinea cuentaLinea)
{
    if (!p || !limites)
        return;
    // The order is left, top, right, bottom: xMin, yMax, xMax, yMin. The plan's own limits serve
    // as the answer when no point is accepted.
    limites[0] = p->xMin;
    limites[1] = p->yMax;
    limites[2] = p->xMax;
    limites[3] = p->yMin;
    double xMin = 1e8, yMax = -1e8, xMax = -1e8, yMin = 1e8;
    bool alguno = false;
    auto amplia = [&](const PuntoElemento& q) {
        alguno = true;
        if (q.x < xMin)
            xMin = q.x;
        if (q.x > xMax)
            xMax = q.x;
        if (q.y > yMax)
            yMax = q.y;
        if (q.y < yMin)
            yMin = q.y;
    };
    for (const ElementoPlano& e : p->elementos) {
        if (!cuenta(e))
            continue;
        for (const PuntoElemento& q : e.puntos)
            amplia(q);
    }
    for (const LineaPlantilla& l : p->plantilla.lineas) {
        if (!cuentaLinea(l))
            continue;
        const PuntoElemento* q = p->plantilla.Puntos(l);
        for (uint32_t i = 0; i < l.numPuntos; ++i)
            amplia(q[i]);
    }
    if (alguno) {
        limites[0] = xMin;
        limites[1] = yMax;
        limites[2] = xMax;
        limites[3] = yMin;
    }
    // Keeps a width and height that can be divided by: a lone point at (5, 5) gives 5 to 5.01 on
    // both axes.
    if (limites[2] - limites[0] < 0.0001)
        limites[2] = limites[0] + 0.01;
    if (limites[1] - limites[3] < 0.0001)
        limites[1] = limites[3] + 0.01;
}

} // namespace

// With saltaOcultas, an invisible layer excludes template lines and elements of type
// ElementoFondoDXF; elements of other types count in any case. An element or line without a layer
// is treated as visible.
void CalculaLimitesPlano(const Plano* p, double limites[4], bool saltaOcultas)
{
    const auto cuenta = [saltaOcultas](const auto& e) { return !(saltaOcultas && e.capa && !e.capa->visible); };
    LimitesElementos(
        p, limites, [&](const ElementoPlano& e) { return e.tipo != ElementoFondoDXF || cuenta(e); }, cuenta);
}

void LimitesCalculoPlano(const Plano* p, double limites[4])
{
    LimitesCalculoPlano(p, limites, [](const ElementoPlano&) {});
}

// Leaves out ElementoFondoDXF elements and the whole template. The visitor sees each counted
// element in list order during the same pass, just before its points are measured, which spares
// the caller a second loop. It is not called at all when the plan or the limits are null.
void LimitesCalculoPlano(const Plano* p, double limites[4], const std::function<void(const ElementoPlano&)>& visita)
{
    LimitesElementos(
        p, limites,
        [&visita](const ElementoPlano& e) {
            if (e.tipo == ElementoFondoDXF)
                return false;
            visita(e);
            return true;
        },
        [](const LineaPlantilla&) { return false; });
}

// Uses the same criterion as LimitesCalculoPlano, so it equals the number of visits made there.
int NumElementosCalculo(const Plano* p)
{
    if (!p)
        return 0;
    int n = 0;
    for (const ElementoPlano& e : p->elementos)
        n += e.tipo != ElementoFondoDXF ? 1 : 0;
    return n;
}

bool PlanoVacio(const Plano* p)
{
    return !p || (p->elementos.Vacia() && p->plantilla.SinLineas());
}

void LimitesPlano(const Plano* p, double limites[4]) { CalculaLimitesPlano(p, limites, true); }

namespace {

// Every point of the plan's elements and of its template.
template <class Cambio>
void CambiaPuntosPlano(Plano* p, Cambio cambio)
{
    for (ElementoPlano& e : p->elementos) {
        for (PuntoElemento& q : e.puntos)
            cambio(q);
        // The pixels no longer match the points, so the record of their view is dropped.
        e.vistaPixeles.reset();
    }
    // The template's lines share one array of points, so changing that array once reaches them
    // all.
    for (PuntoElemento& q : p->plantilla.puntos)
        cambio(q);
}

} // namespace

void EscalaElementosPlano(Plano* p, double factor)
{
    if (PlanoVacio(p))
        return;
    CambiaPuntosPlano(p, [factor](PuntoElemento& q) {
        q.x *= factor;
        q.y *= factor;
    });
    // Scale and limits grow with the points, so a positive factor leaves the picture where it was.
    // With factor 2, a point 20 units from xMin at scale 0.5 becomes 40 units at scale 1: 40
    // pixels both times.
    p->escala *= factor;
    p->xMin *= factor;
    p->yMax *= factor;
    p->xMax *= factor;
    p->yMin *= factor;
}

// Subtracts the offsets, so that the world point (dx, dy) becomes the origin. The limits move
// along and the scale needs no change, which keeps the pixel positions.
void DesplazaElementosPlano(Plano* p, double dx, double dy)
{
    if (PlanoVacio(p))
        return;
    CambiaPuntosPlano(p, [dx, dy](PuntoElemento& q) {
        q.x -= dx;
        q.y -= dy;
    });
    p->xMin -= dx;
    p->xMax -= dx;
    p->yMax -= dy;
    p->yMin -= dy;
}

std::unique_ptr<ElementoPlano> CreaElementoRectangulo(const Plano* p, char tipo, double x1, double y1, double x2,
                                                      double y2)
{
    auto e = std::make_unique<ElementoPlano>();
    e->tipo = tipo;
    e->cerrado = 1;
    e->numPuntos = 4;
    // each corner goes right after the first one
    AgregaPunto(*e, x1, y1);
    // The insertions that follow work from the list's current position, which has to be set first.
    e->puntos.PrimeroLista();
    e->puntos.InsertaTrasActualLista(std::make_unique<PuntoElemento>(PuntoElemento{x2, y1}));
    e->puntos.InsertaTrasActualLista(std::make_unique<PuntoElemento>(PuntoElemento{x2, y2}));
    e->puntos.InsertaTrasActualLista(std::make_unique<PuntoElemento>(PuntoElemento{x1, y2}));
    // Five entries for four corners: the first is repeated to close the outline, the length
    // ActualizaPixelesElemento also gives.
    e->pixeles = {Pixel(p, x1, y1), Pixel(p, x2, y1), Pixel(p, x2, y2), Pixel(p, x1, y2), Pixel(p, x1, y1)};
    return e;
}

// Fills a vector the caller can reuse, so that repeated calls need not allocate again. It takes
// the circle's centre and a point on it, both in world units and in pixels: the world pair gives
// the radius, the pixel pair how fine the steps are.
void PuntosCirculo(std::vector<PuntoElemento>& puntos, const Plano* p, double cx, double cy, double px, double py,
                   int32_t pcx, int32_t pcy, int32_t ppx, int32_t ppy)
{
    puntos.clear();
    double r = Distancia(cx, cy, px, py);
    double rp = Distancia(pcx, pcy, ppx, ppy);
    if (rp <= 0.001) {
        rp = MundoAPixelX(p, r);
        // Avoids a division by zero when the step is computed.
        if (rp < 0.001)
            rp = 0.1;
    }
    // A circle this small yields no points, and CreaElementoCirculo then returns null.
    if (r < 0.001)
        return;
    // Degrees between points. 3 / rp exceeds the minimum of 10 only when the pixel radius is below
    // 0.3, so circles of ordinary size get steps of 10 degrees.
    double paso = 3.0 / rp;
    if (paso < 10.0)
        paso = 10.0;
    paso = paso * kPi / 180.0;
    int n = static_cast<int>(2 * kPi / paso + 1);
    // A very small pixel radius leaves too few points for a shape: at 0.01 the step is 300 degrees
    // and n is 2. Steps of 60 degrees replace it.
    if (n < 6) {
        paso = kPi / 3;
        n = static_cast<int>(2 * kPi / paso + 1);
    }
    puntos.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        // Computed from the index so that rounding errors do not add up. The first point lies at
        // angle 0, not at (px, py).
        double a = i * paso;
        puntos.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
}

std::vector<PuntoElemento> PuntosCirculo(const Plano* p, double cx, double cy, double px, double py, int32_t pcx,
                                         int32_t pcy, int32_t ppx, int32_t ppy)
{
    std::vector<PuntoElemento> puntos;
    PuntosCirculo(puntos, p, cx, cy, px, py, pcx, pcy, ppx, ppy);
    return puntos;
}

void PuntosArco(std::vector<PuntoElemento>& puntos, double cx, double cy, double r, double a1, double a2)
{
    puntos.clear();
    // Angles are in degrees, and an end below the start means passing through 360: from 350 to 15
    // the sweep is 360 - 335 = 25.
    double barrido = a2 >= a1 ? a2 - a1 : 360.0 - (a1 - a2);
    if (r < 0.001)
        return;
    double inicio = a1 * kPi / 180.0;
    double barridoRad = barrido * kPi / 180.0;
    // Pieces of at most about 10 degrees, and at least two so that even a short arc has a middle
    // point. A sweep of 25 gives int(2.5 + 1) = 3 pieces, hence four points; dividing the sweep by
    // n puts the last one on the end angle.
    int n = static_cast<int>(barridoRad / (10.0 * kPi / 180.0) + 1);
    if (n < 2)
        n = 2;
    puntos.reserve(static_cast<size_t>(n) + 1);
    for (int i = 0; i <= n; ++i) {
        double a = inicio + i * barridoRad / n;
        puntos.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
}

std::vector<PuntoElemento> PuntosArco(double cx, double cy, double r, double a1, double a2)
{
    std::vector<PuntoElemento> puntos;
    PuntosArco(puntos, cx, cy, r, a1, a2);
    return puntos;
}

namespace {

// Common last step for circles and arcs. No points means no element, so callers of
// CreaElementoCirculo and CreaElementoArco must expect null.
std::unique_ptr<ElementoPlano> ElementoDePuntos(const Plano* p, char tipo, bool cerrado,
                                                const std::vector<PuntoElemento>& puntos)
{
    if (puntos.empty())
        return nullptr;
    auto e = std::make_unique<ElementoPlano>();
    e->tipo = tipo;
    e->cerrado = cerrado ? 1 : 0;
    e->numPuntos = static_cast<int16_t>(puntos.size());
    e->pixeles.reserve(puntos.size() + 1);
    for (const PuntoElemento& q : puntos) {
        AgregaPunto(*e, q.x, q.y);
        e->pixeles.push_back(Pixel(p, q.x, q.y));
    }
    e->pixeles.push_back(e->pixeles.front());
    return e;
}

} // namespace

std::unique_ptr<ElementoPlano> CreaElementoCirculo(const Plano* p, char tipo, double cx, double cy, double px,
                                                   double py, int32_t pcx, int32_t pcy, int32_t ppx, int32_t ppy)
{
    return ElementoDePuntos(p, tipo, true, PuntosCirculo(p, cx, cy, px, py, pcx, pcy, ppx, ppy));
}

std::unique_ptr<ElementoPlano> CreaElementoArco(const Plano* p, char tipo, double cx, double cy, double r,
                                                double a1, double a2)
{
    return ElementoDePuntos(p, tipo, false, PuntosArco(cx, cy, r, a1, a2));
}

// Empties the element in place; the object itself still belongs to its owner.
void LiberaElemento(ElementoPlano* e)
{
    if (!e)
        return;
    e->puntos.VaciaLista();
    e->pixeles.clear();
    e->vistaPixeles.reset();
}

// One element at most is under construction, and this pointer owns it. It is null before a start
// and after TerminaElementoEnConstruccion.
std::unique_ptr<ElementoPlano>& ElementoEnConstruccion()
{
    static std::unique_ptr<ElementoPlano> enConstruccion;
    return enConstruccion;
}

int IniciaElementoEnConstruccion(char tipo, double x, double y, int32_t px, int32_t py)
{
    auto e = std::make_unique<ElementoPlano>();
    e->tipo = tipo;
    // Room for a short polyline, so that growing point by point does not reallocate.
    e->pixeles.reserve(8);
    // An unfinished element from an earlier start is destroyed here.
    ElementoEnConstruccion() = std::move(e);
    return AgregaPuntoEnConstruccion(x, y, px, py);
}

// Returns -1 if no element has been started. The pixel position is taken as given, not derived
// from a plan.
int AgregaPuntoEnConstruccion(double x, double y, int32_t px, int32_t py)
{
    ElementoPlano* e = ElementoEnConstruccion().get();
    if (!e)
        return -1;
    AgregaPunto(*e, x, y);
    ++e->numPuntos;
    // Keeps one slot beyond the points. The new point takes what was the spare slot, and the new
    // spare one stays unset until TerminaElementoEnConstruccion copies the first pixel into it.
    e->pixeles.resize(static_cast<size_t>(e->numPuntos) + 1);
    e->pixeles[e->numPuntos - 1] = {px, py};
    return 0;
}

std::unique_ptr<ElementoPlano> TerminaElementoEnConstruccion()
{
    // Moving out leaves the shared pointer null, so a later point is refused until the next start.
    // The caller becomes the owner.
    std::unique_ptr<ElementoPlano> e = std::move(ElementoEnConstruccion());
    if (e && !e->pixeles.empty())
        e->pixeles.back() = e->pixeles.front();
    return e;
}

namespace {

// Distance from p to the polyline of the points (closed: with the segment back to the first).
template <class Puntos>
double DistanciaPolilinea(const double p[2], const Puntos& puntos, bool cerrado)
{
    double minima = 1e8;
    const PuntoElemento* anterior = nullptr;
    // Starting from the last point makes the closing segment the first one measured. The sequence
    // must not be empty, which both callers ensure by asking for two points or more.
    if (cerrado)
        anterior = &*std::prev(puntos.end());
    for (const PuntoElemento& q : puntos) {
        if (anterior) {
            double d = DistanciaSegmento(p, *anterior, q);
            if (d < minima)
                minima = d;
        }
        anterior = &q;
    }
    return minima;
}

} // namespace

// Returns -1 when there is nothing to measure, so test the sign before comparing distances.
double DistanciaPuntoElemento(const double p[2], const ElementoPlano* e)
{
    if (!p || !e || e->puntos.NumElementosLista() < 2)
        return -1.0;
    return DistanciaPolilinea(p, e->puntos, e->cerrado != 0);
}

// Adds up the segments between consecutive points; the one that closes a closed element is not
// included.
double LongitudElemento(const ElementoPlano* e)
{
    if (!e)
        return 0.0;
    double total = 0.0;
    const PuntoElemento* anterior = nullptr;
    for (const PuntoElemento& q : e->puntos) {
        if (anterior)
            total += Distancia(anterior->x, anterior->y, q.x, q.y);
        anterior = &q;
    }
    return total;
}

// Walks along the points until the accumulated length passes d, then interpolates within that
// segment. On (0, 0), (3, 0), (3, 4) with d = 5, the second segment takes the sum from 3 to 7, t
// is 2 and the result is (3, 2). It returns 1 with out untouched if the end is reached first, also
// when d equals the full length.
int PuntoADistancia(const ElementoPlano* e, double d, double out[2])
{
    if (!e || !out || e->puntos.NumElementosLista() < 2)
        return 1;
    double suma = 0.0;
    const PuntoElemento* a = nullptr;
    for (const PuntoElemento& b : e->puntos) {
        if (a) {
            double L = Distancia(a->x, a->y, b.x, b.y);
            suma += L;
            if (suma > d) {
                double t = d - (suma - L);
                out[0] = a->x + (b.x - a->x) * t / L;
                out[1] = a->y + (b.y - a->y) * t / L;
                return 0;
            }
        }
        a = &b;
    }
    return 1;
}

// Finds the nearest visible element or template line. Though the plan arrives as const, picking a
// template line modifies it: the line leaves the template and joins the plan's elements.
ElementoPlano* ElementoEnPunto(const Plano* p, const double punto[2])
{
    if (!p || !punto)
        return nullptr;
    // Five per cent of the plan's width: 10 units on a plan 200 wide.
    double tolerancia = (p->xMax - p->xMin) * 0.05;
    double minima = 1e8;
    const ElementoPlano* mejor = nullptr;
    for (const ElementoPlano& e : p->elementos) {
        if (e.capa && !e.capa->visible)
            continue;
        // Needed before measuring: the -1 returned for such elements would otherwise win as the
        // smallest distance.
        if (e.puntos.NumElementosLista() < 2)
            continue;
        double d = DistanciaPuntoElemento(punto, &e);
        if (d < minima) {
            minima = d;
            mejor = &e;
        }
    }
    // The template's lines come after the elements, as they did when they were elements.
    const LineaPlantilla* linea = nullptr;
    // Last read first, the order in which they are drawn.
    for (auto it = p->plantilla.lineas.rbegin(); it != p->plantilla.lineas.rend(); ++it) {
        const LineaPlantilla& l = *it;
        if ((l.capa && !l.capa->visible) || l.numPuntos < 2)
            continue;
        const PuntoElemento* q = p->plantilla.Puntos(l);
        const double d = DistanciaPolilinea(punto, std::span(q, l.numPuntos), l.cerrada != 0);
        // The strict comparison favours what was examined first, so a line at the same distance as
        // an element loses to it.
        if (d < minima) {
            minima = d;
            linea = &l;
        }
    }
    if (minima > tolerancia)
        return nullptr;
    // The line picked becomes an element of its own, which the editor can select and change.
    if (linea)
        return ElementosDePlantilla(const_cast<Plano*>(p), [linea](const LineaPlantilla& l) { return &l == linea; })
            .front();
    return const_cast<ElementoPlano*>(mejor);
}

// Turns the template lines that toma accepts into elements at the end of the plan's list, with
// their pixels computed for the current view. The pointers returned do not own anything; the
// elements belong to the plan.
std::vector<ElementoPlano*> ElementosDePlantilla(Plano* p, const std::function<bool(const LineaPlantilla&)>& toma)
{
    std::vector<ElementoPlano*> nuevos;
    if (!p)
        return nuevos;
    for (auto& e : p->plantilla.Extrae(toma)) {
        ActualizaPixelesElemento(p, e.get());
        // Has to come before the next statement, which gives up ownership and leaves e null.
        nuevos.push_back(e.get());
        p->elementos.InsertaFinalLista(std::move(e));
    }
    return nuevos;
}

void PonBuscadorElementoSeleccionado(std::function<ElementoPlano*()> buscador) { Buscador() = std::move(buscador); }

// Carries over the count, type, closed flag, points and pixels, and nothing else. The new element
// belongs to the caller and is in no list yet.
std::unique_ptr<ElementoPlano> CopiaElemento(const ElementoPlano& s, double dx, double dy, int32_t dpx, int32_t dpy)
{
    auto e = std::make_unique<ElementoPlano>();
    e->numPuntos = s.numPuntos;
    e->tipo = s.tipo;
    e->cerrado = s.cerrado;
    for (const PuntoElemento& q : s.puntos)
        AgregaPunto(*e, q.x + dx, q.y + dy);
    e->pixeles = s.pixeles;
    for (PuntoPixel& px : e->pixeles) {
        px.x += dpx;
        px.y += dpy;
    }
    // The source may have no pixels yet; one slot makes front and back valid.
    if (e->pixeles.empty())
        e->pixeles.resize(1);
    e->pixeles.back() = e->pixeles.front();
    return e;
}

// World and pixel offsets are given separately and should describe the same shift. Clearing the
// view makes the next ActualizaPixelesPlano recompute the pixels exactly, even while a PuntosFijos
// exists.
void MueveElemento(ElementoPlano& e, double dx, double dy, int32_t dpx, int32_t dpy)
{
    for (PuntoElemento& q : e.puntos) {
        q.x += dx;
        q.y += dy;
    }
    for (PuntoPixel& px : e.pixeles) {
        px.x += dpx;
        px.y += dpy;
    }
    e.vistaPixeles.reset();
}

// Null when nothing is selected.
std::unique_ptr<ElementoPlano> CopiaElementoSeleccionado(double dx, double dy, int32_t dpx, int32_t dpy)
{
    ElementoPlano* s = Seleccionado();
    return s ? CopiaElemento(*s, dx, dy, dpx, dpy) : nullptr;
}

void MueveElementoSeleccionado(double dx, double dy, int32_t dpx, int32_t dpy)
{
    if (ElementoPlano* s = Seleccionado())
        MueveElemento(*s, dx, dy, dpx, dpy);
}

int NumElementosTipo(const Lista<ElementoPlano>* elementos, int tipo)
{
    int n = 0;
    if (elementos)
        for (const ElementoPlano& e : *elementos)
            n += e.tipo == tipo;
    return n;
}

// n counts from 1 among the elements of that type, and it goes down only on a match because the
// type is tested first.
ElementoPlano* ElementoTipo(Lista<ElementoPlano>* elementos, int tipo, int n)
{
    if (!elementos || n < 1)
        return nullptr;
    for (ElementoPlano& e : *elementos)
        if (e.tipo == tipo && --n == 0)
            return &e;
    return nullptr;
}

// Inverse of ElementoTipo: the second element of a type gives 2. An element that is not in the
// list gives the number of elements of its type, so the result alone does not prove that it was
// found.
int IndiceElementoTipo(const Lista<ElementoPlano>* elementos, const ElementoPlano* e)
{
    if (!elementos || !e)
        return 0;
    int n = 0;
    for (const ElementoPlano& x : *elementos) {
        if (x.tipo == e->tipo)
            ++n;
        if (&x == e)
            return n;
    }
    return n;
}

} // namespace common
