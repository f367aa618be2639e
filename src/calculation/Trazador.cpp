/*
 * Paints the zones of a plan into a byte raster and answers from it whether a point can be lit
 * from a luminaire. The constructor fixes the scale and origin that PixelX and PixelY use for
 * painting and for queries alike. DibujaPlano paints the figures layer by layer and then rebuilds
 * a table of running counts of blocking pixels. HayVisibilidadRapida uses that table to accept a
 * segment whose whole box is unblocked, and otherwise falls back to the pixel walk of
 * HayVisibilidad.
 */
#include "calculation/Trazador.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace calculation {

namespace {

// Pixel numbers far outside the raster are clamped: they only have to stay outside.
int AEntero(double v)
{
    // The negated test also sends NaN here, since converting it to int would be undefined.
    if (!(v > -1e9))
        return -1000000000;
    if (v > 1e9)
        return 1000000000;
    return static_cast<int>(v);
}

} // namespace

Trazador::Trazador(const Extension& limites)
    : clases_(static_cast<std::size_t>(kAncho) * kAlto, static_cast<std::uint8_t>(ClasePixel::kFuera))
{
    Extension e = limites;
    const double m = (e.xMax - e.xMin) * 0.05;
    e.xMin -= m;
    e.xMax += m;
    e.yMax += m;
    e.yMin -= m;

    // The plan window fitting on the raster's own fields, rectangle (0, 0, 600, 800).
    const int left = 0, top = 0, right = kAncho, bottom = kAlto;
    signoY_ = 1;
    // A border of 2 pixels on each side leaves 596 x 796 for fitting the plan.
    const int l = left + 2, r = right - 2, t = top + 2 * signoY_, b = bottom - 2 * signoY_;
    const double aspecto = std::fabs(static_cast<double>(r - l) / (b - t));
    double w = std::fabs(e.xMax - e.xMin);
    double h = std::fabs(e.yMax - e.yMin);
    if (w < 1e-108) {
        e.xMax = e.xMin + 1e-108;
        w = 1e-108;
    }
    if (h < 1e-108) {
        e.yMax = e.yMin + 1e-108;
        h = 1e-108;
    }
    // The tighter direction sets the scale, in metres per pixel, and the other one is centred. A
    // plan of 20 x 10 m grows to 22 x 12 with its margin; 22 / 12 exceeds 596 / 796, so the width
    // rules: 22 / 596 = 0.0369 m per pixel, and origenY_ comes to about 235.
    if (aspecto > w / h) {
        escala_ = std::fabs((e.yMin - e.yMax) / (b - t));
        origenY_ = static_cast<std::int16_t>(top);
        origenX_ = static_cast<std::int16_t>(left + AEntero(Redondea(((r - l) - (e.xMax - e.xMin) / escala_) * 0.5)));
    } else {
        escala_ = std::fabs((e.xMax - e.xMin) / (r - l));
        origenX_ = static_cast<std::int16_t>(left);
        origenY_ = static_cast<std::int16_t>(
            top + signoY_ * AEntero(Redondea((signoY_ * (b - t) - (e.yMax - e.yMin) / escala_) * 0.5)));
    }
    // PixelX and PixelY measure from this widened extent, so it has to be the same one the scale
    // was derived from.
    extension_ = e;
}

int Trazador::PixelX(double x) const
{
    return AEntero(Redondea((x - extension_.xMin) / escala_ + origenX_));
}

int Trazador::PixelY(double y) const
{
    // Rows grow downwards while y grows upwards, so the distance is taken from yMax.
    return origenY_ + signoY_ * AEntero(Redondea((extension_.yMax - y) / escala_));
}

ClasePixel Trazador::Clase(int columna, int fila) const
{
    // Answering kFuera here lets the sight walks step off the raster without a range check of
    // their own; kFuera blocks, so they end there.
    if (columna < 0 || columna >= kAncho || fila < 0 || fila >= kAlto)
        return ClasePixel::kFuera;
    return static_cast<ClasePixel>(clases_[static_cast<std::size_t>(fila) * kAncho + columna]);
}

bool Trazador::Visible(int columna, int fila) const
{
    const ClasePixel c = Clase(columna, fila);
    // Obstacles, walls and unpainted pixels all block; pedestals do not.
    return c == ClasePixel::kArea || c == ClasePixel::kPedestal;
}

void Trazador::Pon(int columna, int fila, ClasePixel clase)
{
    // Pixels off the raster are dropped silently, so Linea may draw a segment that is partly
    // outside.
    if (columna < 0 || columna >= kAncho || fila < 0 || fila >= kAlto)
        return;
    clases_[static_cast<std::size_t>(fila) * kAncho + columna] = static_cast<std::uint8_t>(clase);
}

void Trazador::DibujaPlano(const std::vector<FiguraPlano>& figuras)
{
    const struct {
        int tipo;
        ClasePixel clase;
        bool relleno;
    } capas[] = {{kAreaCalculo, ClasePixel::kArea, true},
                 {kPedestal, ClasePixel::kPedestal, true},
                 {kObstaculo, ClasePixel::kObstaculo, true},
                 {kPared, ClasePixel::kObstaculo, false}};
    // The outer loop runs over the layers, so what covers what does not depend on the order of the
    // figures. A kRecorrido figure matches no layer and leaves the raster unchanged.
    for (const auto& capa : capas) {
        for (const FiguraPlano& f : figuras) {
            if (f.tipo != capa.tipo || f.puntos.empty())
                continue;
            if (capa.relleno)
                Rellena(f.puntos, capa.clase);
            else
                Linea(f.puntos, capa.clase);
        }
    }
    // Has to follow the painting: CajaLibre would otherwise answer from the previous raster. Row 0
    // and column 0 stay 0, which spares the sums a special case at the edges.
    bloqueos_.assign(static_cast<std::size_t>(kAncho + 1) * (kAlto + 1), 0);
    for (int f = 0; f < kAlto; ++f)
        for (int c = 0; c < kAncho; ++c) {
            const auto i = [](int cc, int ff) { return static_cast<std::size_t>(ff) * (kAncho + 1) + cc; };
            // The count above and the count to the left both include the part above left, so that
            // part is subtracted once.
            bloqueos_[i(c + 1, f + 1)] = bloqueos_[i(c, f + 1)] + bloqueos_[i(c + 1, f)] - bloqueos_[i(c, f)] +
                                         (Visible(c, f) ? 0 : 1);
        }
}

bool Trazador::CajaLibre(int x0, int y0, int x1, int y1) const
{
    // Before the first DibujaPlano there is no table; false merely sends the caller to the walk.
    if (bloqueos_.empty())
        return false;
    const int c0 = std::min(x0, x1), c1 = std::max(x0, x1);
    const int f0 = std::min(y0, y1), f1 = std::max(y0, y1);
    if (c0 < 0 || f0 < 0 || c1 >= kAncho || f1 >= kAlto)
        return false;
    const auto i = [](int cc, int ff) { return static_cast<std::size_t>(ff) * (kAncho + 1) + cc; };
    // The four corners give the number of blocking pixels in the box, both ends included, at the
    // same cost for any size. For the single pixel (5, 7) the corners are (6, 8), (5, 8), (6, 7)
    // and (5, 7).
    return bloqueos_[i(c1 + 1, f1 + 1)] - bloqueos_[i(c0, f1 + 1)] - bloqueos_[i(c1 + 1, f0)] + bloqueos_[i(c0, f0)] == 0;
}

bool Trazador::HayVisibilidadRapida(double x, double y, double xl, double yl) const
{
    // Every pixel the walk visits lies in the box of its two ends.
    if (CajaLibre(PixelX(xl), PixelY(yl), PixelX(x), PixelY(y)))
        return true;
    // A blocking pixel in the box may lie off the segment, so here the walk has to decide.
    return HayVisibilidad(x, y, xl, yl);
}

void Trazador::Rellena(const std::vector<PuntoXY>& puntos, ClasePixel clase)
{
    if (puntos.size() < 3)
        return;
    std::vector<std::pair<double, double>> v;
    v.reserve(puntos.size());
    for (const PuntoXY& p : puntos)
        v.emplace_back(PixelX(p.x), PixelY(p.y));
    std::vector<double> cortes;
    for (int fila = 0; fila < kAlto; ++fila) {
        // Vertices sit on whole pixel numbers, so a scan line at .5 cannot pass through one, and
        // an edge that crosses it has yj different from yi, which keeps the division below
        // defined.
        const double yc = fila + 0.5;
        cortes.clear();
        // j starts at the last vertex, so the edge that closes the polygon is included without
        // repeating the first point.
        for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
            const auto [xi, yi] = v[i];
            const auto [xj, yj] = v[j];
            if ((yi <= yc) != (yj <= yc))
                cortes.push_back(xi + (yc - yi) * (xj - xi) / (yj - yi));
        }
        std::sort(cortes.begin(), cortes.end());
        for (std::size_t k = 0; k + 1 < cortes.size(); k += 2) {
            // Takes the pixels whose centre lies between the two cuts: cuts at 2.0 and 5.0 fill
            // columns 2, 3 and 4. Limiting the range to the raster keeps clamped far vertices from
            // causing huge loops.
            const int desde = std::max(0, AEntero(std::ceil(cortes[k] - 0.5)));
            const int hasta = std::min(kAncho, AEntero(std::ceil(cortes[k + 1] - 0.5)));
            for (int c = desde; c < hasta; ++c)
                Pon(c, fila, clase);
        }
    }
}

void Trazador::Linea(const std::vector<PuntoXY>& puntos, ClasePixel clase)
{
    auto punto = [&](int x, int y) {
        Pon(x, y, clase);
        Pon(x + 1, y, clase);
        Pon(x, y + 1, clase);
        Pon(x + 1, y + 1, clase);
    };
    // A polyline of a single point draws nothing.
    for (std::size_t i = 1; i < puntos.size(); ++i) {
        int x0 = PixelX(puntos[i - 1].x), y0 = PixelY(puntos[i - 1].y);
        const int x1 = PixelX(puntos[i].x), y1 = PixelY(puntos[i].y);
        // Clip hopeless segments: both ends beyond the same side of the raster.
        if ((x0 < -2 && x1 < -2) || (x0 > kAncho && x1 > kAncho) || (y0 < -2 && y1 < -2) ||
            (y0 > kAlto && y1 > kAlto))
            continue;
        const long dx = std::labs(static_cast<long>(x1) - x0), sx = x0 < x1 ? 1 : -1;
        // dy is kept negative, as this form of Bresenham's algorithm expects, so dx - dy below is
        // the sum of both lengths and bounds the number of steps.
        const long dy = -std::labs(static_cast<long>(y1) - y0), sy = y0 < y1 ? 1 : -1;
        long err = dx + dy;
        for (long pasos = 0; pasos <= dx - dy; ++pasos) {
            punto(x0, y0);
            if (x0 == x1 && y0 == y1)
                break;
            const long e2 = 2 * err;
            if (e2 >= dy) {
                err += dy;
                x0 += sx;
            }
            if (e2 <= dx) {
                err += dx;
                y0 += sy;
            }
        }
    }
}

bool Trazador::HayVisibilidad(double x, double y, double xl, double yl) const
{
    // The walk runs from the luminaire to the point, so its first pixel is the luminaire's own: a
    // luminaire in a blocking pixel lights nothing by this test.
    const int x0 = PixelX(xl), y0 = PixelY(yl);
    const int x1 = PixelX(x), y1 = PixelY(y);
    // Every walk below stops at its first pixel outside the raster, so it stays short.
    if (x0 == x1) {
        // A vertical segment has no finite slope and is walked apart, both ends included. It also
        // covers the case of both ends in one pixel.
        const int paso = y1 >= y0 ? 1 : -1;
        for (int f = y0;; f += paso) {
            if (!Visible(x0, f))
                return false;
            if (f == y1)
                return true;
        }
    }
    const double pendiente = (static_cast<double>(y1) - y0) / (static_cast<double>(x1) - x0);
    // Stepping along the longer axis visits one pixel per column or row without gaps. From (10,
    // 10) to (14, 12) the slope is 0.5 and the rows for columns 10 to 13 are 10, 10, 11, 11; the
    // loop ends before the pixel of the point itself.
    if (std::fabs(pendiente) <= 1) {
        const int paso = x1 > x0 ? 1 : -1;
        for (int c = x0; c != x1; c += paso)
            if (!Visible(c, AEntero(std::trunc(y0 + (c - x0) * pendiente))))
                return false;
    } else {
        const int paso = y1 > y0 ? 1 : -1;
        for (int f = y0; f != y1; f += paso)
            if (!Visible(AEntero(std::trunc((f - y0) / pendiente + x0)), f))
                return false;
    }
    return true;
}

bool Trazador::EnZonaCalculo(double x, double y) const
{
    // Applies the same test as the sight walks, so a point on an obstacle or wall is outside the
    // zone.
    return Visible(PixelX(x), PixelY(y));
}

} // namespace calculation
