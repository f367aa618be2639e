#include "plataforma/dibujo/ContextoPintor.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPaintEngine>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <optional>
#include <string>
#include <tuple>
#include <unordered_map>
#include <utility>

namespace plataforma {

namespace {

QColor Qc(Color c)
{
    return QColor(RojoDe(c), VerdeDe(c), AzulDe(c));
}

// Device points of lines stay in 64 bits: a picture's coordinates times its scale reach
// far beyond an int. Within this bound the differences of two coordinates, and their
// products, still fit.
constexpr double kLejos = 1 << 30;

struct Punto64 {
    int64_t x;
    int64_t y;
};

// A device point on the whole pixel the system's rounding gives.
QPointF Redondeado(QPointF p)
{
    return {std::round(p.x()), std::round(p.y())};
}

Punto64 Redondea64(QPointF p)
{
    return {std::llround(p.x()), std::llround(p.y())};
}

// The part of the segment a-b inside the rectangle (Liang-Barsky), none when it misses it.
std::optional<std::pair<QPointF, QPointF>> Recorta(QPointF a, QPointF b, const QRectF& r)
{
    if (!std::isfinite(a.x()) || !std::isfinite(a.y()) || !std::isfinite(b.x()) || !std::isfinite(b.y()))
        return std::nullopt;
    double t0 = 0, t1 = 1;
    const double d[2] = {b.x() - a.x(), b.y() - a.y()};
    const double bajo[2] = {a.x() - r.left(), a.y() - r.top()};
    const double alto[2] = {r.right() - a.x(), r.bottom() - a.y()};
    for (int eje = 0; eje < 2; ++eje) {
        for (const auto& [p, q] : {std::pair{-d[eje], bajo[eje]}, std::pair{d[eje], alto[eje]}}) {
            if (p == 0) {
                if (q < 0)
                    return std::nullopt;
            } else if (p < 0) {
                t0 = std::max(t0, q / p);
            } else {
                t1 = std::min(t1, q / p);
            }
        }
    }
    if (!(t0 <= t1))
        return std::nullopt;
    const QPointF ab = b - a;
    return std::pair{t0 > 0 ? a + t0 * ab : a, t1 < 1 ? a + t1 * ab : b};
}

int64_t DivisionSuelo(int64_t a, int64_t b)
{
    return a / b - (a % b != 0 && a < 0 ? 1 : 0);
}

int64_t DivisionTecho(int64_t a, int64_t b)
{
    return a / b + (a % b != 0 && a > 0 ? 1 : 0);
}

// The pixels of a one-pixel line from a up to b, b left out (as the system's lines are,
// whatever their direction), that fall inside `r`. Stepping along the longer axis, step k
// lies round(k * short / long) along the shorter one (halves towards the start): the
// pixels inside are found from the steps that reach the rectangle, so a line costs what it
// shows. Coordinates within kLejos / 2.
void Pixeles(Punto64 a, Punto64 b, const QRect& r, QPolygon& salida)
{
    const int64_t dx = b.x - a.x, dy = b.y - a.y;
    const bool xMayor = std::abs(dx) >= std::abs(dy);
    const int64_t largo = std::max(std::abs(dx), std::abs(dy));
    const int64_t corto = std::min(std::abs(dx), std::abs(dy));
    if (largo == 0 || r.isEmpty())
        return;
    const int64_t sMayor = (xMayor ? dx : dy) < 0 ? -1 : 1;
    const int64_t sMenor = (xMayor ? dy : dx) < 0 ? -1 : 1;
    const int64_t m0 = xMayor ? a.x : a.y, n0 = xMayor ? a.y : a.x;
    const int64_t mBajo = xMayor ? r.left() : r.top(), mAlto = xMayor ? r.right() : r.bottom();
    const int64_t nBajo = xMayor ? r.top() : r.left(), nAlto = xMayor ? r.bottom() : r.right();
    // The steps whose longer coordinate lies inside, then whose shorter one does.
    int64_t k0 = std::max<int64_t>(0, sMayor > 0 ? mBajo - m0 : m0 - mAlto);
    int64_t k1 = std::min(largo - 1, sMayor > 0 ? mAlto - m0 : m0 - mBajo);
    const int64_t j0 = std::max<int64_t>(0, sMenor > 0 ? nBajo - n0 : n0 - nAlto);
    const int64_t j1 = std::min(corto, sMenor > 0 ? nAlto - n0 : n0 - nBajo);
    if (k0 > k1 || j0 > j1)
        return;
    const int64_t mitad = largo / 2;
    if (corto > 0) {
        k0 = std::max(k0, DivisionTecho(j0 * largo - mitad, corto));
        k1 = std::min(k1, DivisionSuelo((j1 + 1) * largo - mitad - 1, corto));
    }
    for (int64_t k = k0; k <= k1; ++k) {
        const int64_t m = m0 + sMayor * k;
        const int64_t n = n0 + sMenor * ((k * corto + mitad) / largo);
        salida << (xMayor ? QPoint(static_cast<int>(m), static_cast<int>(n))
                          : QPoint(static_cast<int>(n), static_cast<int>(m)));
    }
}

// The pixels that a wide solid line sets on an image, by the line's shape (its points
// relative to the first) and the pen: the plan of a whole building brings tens of thousands
// of short walls of few shapes, and stroking each one (its round joins and caps) costs far
// more than setting its pixels. A line moved by whole pixels sets the same pixels moved, so
// each shape is stroked once, by the same painter call, on a canvas of its own.
class Sellos {
public:
    // Lines whose points lie within this many pixels of each other, pens up to this width.
    static constexpr int kTamano = 64;
    static constexpr int kAnchoMaximo = 16;

    // The pixels of the line through `puntos` (relative to its first point) with `pluma`.
    const std::vector<QPoint>& Sello(const QPolygon& relativos, const QPen& pluma)
    {
        std::string clave;
        clave.reserve(16 + relativos.size() * 8);
        auto anade = [&clave](int v) { clave.append(reinterpret_cast<const char*>(&v), sizeof v); };
        anade(pluma.width());
        anade(pluma.capStyle());
        anade(pluma.joinStyle());
        for (const QPoint& p : relativos) {
            anade(p.x());
            anade(p.y());
        }
        if (const auto it = sellos_.find(clave); it != sellos_.end())
            return it->second;
        std::vector<QPoint> sello = Estampa(relativos, pluma);
        // What is kept stays bounded whatever shapes come (a drawing read from outside).
        if (guardados_ + sello.size() > kMaximoPixeles) {
            sellos_.clear();
            guardados_ = 0;
        }
        guardados_ += sello.size();
        return sellos_.emplace(std::move(clave), std::move(sello)).first->second;
    }

private:
    static constexpr size_t kMaximoPixeles = 1 << 20;
    // The canvas holds a line of kTamano around its first point at the middle, with its pen.
    static constexpr int kMedio = kTamano + kAnchoMaximo;
    static constexpr int kLado = 2 * kMedio;

    std::vector<QPoint> Estampa(const QPolygon& relativos, const QPen& pluma)
    {
        // Only the line's box on the canvas is cleared and read: most lines are a few pixels.
        const int margen = pluma.width() + 2;
        const QRect caja =
            relativos.boundingRect().adjusted(-margen, -margen, margen, margen).translated(kMedio, kMedio) & lienzo_.rect();
        for (int y = caja.top(); y <= caja.bottom(); ++y) {
            auto* fila = reinterpret_cast<uint32_t*>(lienzo_.scanLine(y));
            std::fill(fila + caja.left(), fila + caja.right() + 1, 0u);
        }
        {
            QPainter p(&lienzo_);
            QPen blanca = pluma;
            blanca.setColor(Qt::white);
            p.setPen(blanca);
            p.drawPolyline(relativos.translated(kMedio, kMedio));
        }
        std::vector<QPoint> pixeles;
        for (int y = caja.top(); y <= caja.bottom(); ++y) {
            const auto* fila = reinterpret_cast<const uint32_t*>(lienzo_.constScanLine(y));
            for (int x = caja.left(); x <= caja.right(); ++x)
                if (fila[x] & 0x00ffffffu)
                    pixeles.emplace_back(x - kMedio, y - kMedio);
        }
        return pixeles;
    }

    QImage lienzo_{kLado, kLado, QImage::Format_RGB32};
    std::unordered_map<std::string, std::vector<QPoint>> sellos_;
    size_t guardados_ = 0;
};

// One set of stamps per drawing thread, kept from paint to paint.
Sellos& SellosDelHilo()
{
    thread_local Sellos sellos;
    return sellos;
}

} // namespace

QRectF ContextoPintor::Visible() const
{
    const QPaintDevice* d = pintor_.device();
    return pintor_.combinedTransform().inverted().mapRect(QRectF(0, 0, d->width(), d->height()));
}

bool ContextoPintor::PixelAPixel() const
{
    // On an image, thin solid lines are set pixel by pixel so that each segment keeps
    // its start and leaves out its end; elsewhere (paper, PDF) they stay vector lines.
    const QPen pen = pintor_.pen();
    return pen.style() == Qt::SolidLine && pen.width() == 0 && pintor_.paintEngine()->type() == QPaintEngine::Raster;
}

void ContextoPintor::PixelesTrazo(const std::vector<QPointF>& puntos, const QRect& dentro, QPolygon& pixeles) const
{
    const QRectF cerca(-kLejos / 2, -kLejos / 2, kLejos, kLejos);
    auto cercano = [](QPointF p) { return std::fabs(p.x()) <= kLejos / 2 && std::fabs(p.y()) <= kLejos / 2; };
    for (size_t i = 1; i < puntos.size(); ++i) {
        QPointF a = puntos[i - 1], b = puntos[i];
        // A far end (or one that is no number) is first brought in along the line, well
        // away from what shows.
        if (!cercano(a) || !cercano(b)) {
            const auto r = Recorta(a, b, cerca);
            if (!r)
                continue;
            std::tie(a, b) = *r;
        }
        Pixeles(Redondea64(a), Redondea64(b), dentro, pixeles);
    }
}

void ContextoPintor::Trazo(const std::vector<QPointF>& puntos)
{
    if (PixelAPixel()) {
        QPolygon pixeles;
        PixelesTrazo(puntos, Visible().toAlignedRect(), pixeles);
        if (!pixeles.isEmpty())
            pintor_.drawPoints(pixeles);
        return;
    }
    const QPen pen = pintor_.pen();
    // Vector lines are cut to a margin around what shows: a pen's width, a dash pattern and
    // the joins lie within it, and a segment far outside is not drawn at all.
    const QRectF visible = Visible();
    const double margen = std::max(visible.width(), visible.height()) + pen.widthF();
    const QRectF cerca = visible.adjusted(-margen, -margen, margen, margen);
    QPolygon tramo;
    auto dibuja = [&] {
        if (tramo.size() > 1)
            pintor_.drawPolyline(tramo);
        tramo.clear();
    };
    auto punto = [](QPointF p) {
        return QPoint(static_cast<int>(std::lround(p.x())), static_cast<int>(std::lround(p.y())));
    };
    for (size_t i = 1; i < puntos.size(); ++i) {
        const auto r = Recorta(puntos[i - 1], puntos[i], cerca);
        if (!r) {
            dibuja();
            continue;
        }
        if (tramo.isEmpty() || r->first != puntos[i - 1]) {
            dibuja();
            tramo << punto(r->first);
        }
        tramo << punto(r->second);
        if (r->second != puntos[i])
            dibuja();
    }
    dibuja();
}

bool ContextoPintor::Prepara(bool conPluma, bool conBrocha, bool conRop)
{
    if (!pintor_.isActive())
        return false;
    // Every setter marks the painter's state as changed even when it is not, and a PDF
    // writes the whole state again for each figure: set only what differs.
    if (pintor_.testRenderHint(QPainter::Antialiasing))
        pintor_.setRenderHint(QPainter::Antialiasing, false);
    const auto& e = E();
    // Setting a clip path rasterizes it again: a figure-by-figure drawing (the grey grid's
    // thousands of cells) spent most of its time there, so the path goes in only when it changed.
    if (e.recorte) {
        if (!pintor_.hasClipping() || recorteAplicado_ != e.recorte) {
            pintor_.setClipPath(*e.recorte);
            recorteAplicado_ = e.recorte;
        }
    } else if (pintor_.hasClipping()) {
        pintor_.setClipping(false);
    }

    QColor color = Qc(e.pluma.color);
    QColor colorBrocha = Qc(e.brocha.color);
    auto modo = QPainter::CompositionMode_SourceOver;
    if (conRop) {
        const bool rop = pintor_.paintEngine()->hasFeature(QPaintEngine::RasterOpModes);
        switch (e.rop2) {
        case R2_XORPEN:
            if (rop)
                modo = QPainter::RasterOp_SourceXorDestination;
            break;
        case R2_NOT:
            if (rop)
                modo = QPainter::RasterOp_NotDestination;
            break;
        case R2_BLACK:
            color = colorBrocha = Qt::black;
            break;
        case R2_WHITE:
            color = colorBrocha = Qt::white;
            break;
        default:
            break;
        }
    }
    if (pintor_.compositionMode() != modo)
        pintor_.setCompositionMode(modo);

    if (conPluma && e.pluma.estilo != PS_NULL) {
        QPen pen(color);
        // The widest pen Qt takes: a wider one it refuses and draws one pixel
        // wide. A pen that wide covers whatever shows anyway.
        constexpr double kAnchoMaximo = 32767;
        double ancho = e.pluma.ancho * std::fabs(EscalaX() * AjusteDispositivo().m11());
        if (!(ancho < kAnchoMaximo))
            ancho = kAnchoMaximo;
        const int w = e.pluma.ancho <= 1 ? 0 : std::max(1, static_cast<int>(std::lround(ancho)));
        if (w <= 1) {
            // One device pixel, end point excluded as on the system's lines.
            pen.setWidth(0);
            pen.setCapStyle(Qt::FlatCap);
        } else {
            pen.setWidth(w);
            pen.setCapStyle(Qt::RoundCap);
            pen.setJoinStyle(Qt::RoundJoin);
        }
        if (e.pluma.estilo == PS_DASH)
            pen.setStyle(Qt::DashLine);
        else if (e.pluma.estilo == PS_DOT)
            pen.setStyle(Qt::DotLine);
        pintor_.setPen(pen);
    } else {
        pintor_.setPen(Qt::NoPen);
    }
    const QBrush brocha = conBrocha && e.brocha.estilo != BS_NULL ? QBrush(colorBrocha) : QBrush(Qt::NoBrush);
    if (pintor_.brush() != brocha)
        pintor_.setBrush(brocha);
    return true;
}

QRect ContextoPintor::RectanguloDispositivo(const Rectangulo& r) const
{
    const Punto a = LogicoADispositivo({r.izquierda, r.arriba});
    const Punto b = LogicoADispositivo({r.derecha, r.abajo});
    return QRect(QPoint(std::min(a.x, b.x), std::min(a.y, b.y)),
                 QPoint(std::max(a.x, b.x) - 1, std::max(a.y, b.y) - 1));
}

QPolygon ContextoPintor::PuntosDispositivo(const std::vector<Punto>& puntos) const
{
    QPolygon pol;
    pol.reserve(static_cast<qsizetype>(puntos.size()));
    for (const auto& p : puntos) {
        const Punto d = LogicoADispositivo(p);
        pol << QPoint(d.x, d.y);
    }
    return pol;
}

void ContextoPintor::LineaA(int32_t x, int32_t y)
{
    const QPointF a = Redondeado(LogicoADispositivoF(Posicion().x, Posicion().y));
    const QPointF b = Redondeado(LogicoADispositivoF(x, y));
    MueveA(x, y);
    if (!Prepara(true, false, true) || a == b)
        return;
    Trazo({a, b});
}

void ContextoPintor::PuntosTrazo(const Punto* desde, const Punto* hasta, std::vector<QPointF>& d) const
{
    d.clear();
    for (const Punto* p = desde; p != hasta; ++p)
        d.push_back(Redondeado(LogicoADispositivoF(p->x, p->y)));
}

void ContextoPintor::Polilinea(const std::vector<Punto>& puntos)
{
    if (puntos.size() < 2 || !Prepara(true, false, true))
        return;
    std::vector<QPointF> d;
    PuntosTrazo(puntos.data(), puntos.data() + puntos.size(), d);
    Trazo(d);
}

void ContextoPintor::Polilineas(const std::vector<Punto>& puntos, const std::vector<int32_t>& cuentas)
{
    if (!Prepara(true, false, true))
        return;
    const bool pixelAPixel = PixelAPixel();
    const QRect dentro = Visible().toAlignedRect();
    const QPen pluma = pintor_.pen();
    // A wide line that lies whole on an image with nothing over it (no clipping, no raster
    // operation, no transform) is set from the stamp of its shape; a line that cannot reach
    // what shows is not drawn at all.
    const bool conSellos = !pixelAPixel && pluma.style() == Qt::SolidLine && pluma.width() >= 2
        && pluma.width() <= Sellos::kAnchoMaximo && pintor_.paintEngine()->type() == QPaintEngine::Raster
        && pintor_.compositionMode() == QPainter::CompositionMode_SourceOver && !pintor_.hasClipping()
        && pintor_.combinedTransform().type() == QTransform::TxNone;
    const int alcance = pluma.width() / 2 + 2;
    const QRect enteraDentro = dentro.adjusted(alcance, alcance, -alcance, -alcance);
    // On an image every line's pixels go to it in one call.
    QPolygon pixeles;
    std::vector<QPointF> d;
    QPolygon relativos;
    RecorreLineas(puntos, cuentas, [&](const Punto* desde, const Punto* hasta) {
        if (hasta - desde < 2)
            return;
        PuntosTrazo(desde, hasta, d);
        if (pixelAPixel) {
            PixelesTrazo(d, dentro, pixeles);
            return;
        }
        if (conSellos) {
            double x0 = d.front().x(), x1 = x0, y0 = d.front().y(), y1 = y0;
            for (const QPointF& p : d) {
                x0 = std::min(x0, p.x());
                x1 = std::max(x1, p.x());
                y0 = std::min(y0, p.y());
                y1 = std::max(y1, p.y());
            }
            if (x1 < dentro.left() - alcance || x0 > dentro.right() + alcance || y1 < dentro.top() - alcance
                || y0 > dentro.bottom() + alcance)
                return;
            if (x1 - x0 <= Sellos::kTamano && y1 - y0 <= Sellos::kTamano && x0 >= enteraDentro.left()
                && x1 <= enteraDentro.right() && y0 >= enteraDentro.top() && y1 <= enteraDentro.bottom()) {
                const QPoint origen = d.front().toPoint();
                relativos.clear();
                for (const QPointF& p : d)
                    relativos << p.toPoint() - origen;
                for (const QPoint& p : SellosDelHilo().Sello(relativos, pluma))
                    pixeles << p + origen;
                return;
            }
        }
        Trazo(d);
    });
    if (pixeles.isEmpty())
        return;
    if (pixelAPixel) {
        pintor_.drawPoints(pixeles);
        return;
    }
    pintor_.setPen(QPen(pluma.color(), 0));
    pintor_.drawPoints(pixeles);
    pintor_.setPen(pluma);
}

void ContextoPintor::Poligono(const std::vector<Punto>& puntos)
{
    if (puntos.size() < 2 || !Prepara(true, true, true))
        return;
    pintor_.drawPolygon(PuntosDispositivo(puntos),
                        E().rellenoPoligono == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
}

void ContextoPintor::DibujaRectangulo(const Rectangulo& r)
{
    const QRect d = RectanguloDispositivo(r);
    if (d.isEmpty() || !pintor_.isActive())
        return;
    const bool conPluma = E().pluma.estilo != PS_NULL;
    // On paper a solid outline two or more units wide covers the edge the brush leaves out
    // on images, so one figure fills and outlines (half the figures in a PDF).
    if (conPluma && pintor_.paintEngine()->type() == QPaintEngine::Pdf && Prepara(true, true, true)
        && pintor_.pen().style() == Qt::SolidLine && pintor_.pen().width() > 1) {
        pintor_.drawRect(d);
        return;
    }
    Prepara(false, true, true);
    // The brush fills inside the outline, so that no pixel is painted twice.
    const QRect dentro = conPluma ? d.adjusted(1, 1, -1, -1) : d;
    if (!dentro.isEmpty() && pintor_.brush().style() != Qt::NoBrush)
        pintor_.drawRect(dentro);
    // A one-pixel outline of a QRect is drawn one pixel wider and taller than the QRect.
    if (conPluma && Prepara(true, false, true))
        pintor_.drawRect(pintor_.pen().width() <= 1 ? d.adjusted(0, 0, -1, -1) : d);
}

void ContextoPintor::Elipse(const Rectangulo& r)
{
    const QRect d = RectanguloDispositivo(r);
    if (d.isEmpty() || !Prepara(true, true, true))
        return;
    pintor_.drawEllipse(d);
}

void ContextoPintor::Arco(const Rectangulo& r, Punto inicio, Punto fin)
{
    const QRect d = RectanguloDispositivo(r);
    if (d.isEmpty() || !Prepara(true, false, true))
        return;
    const QPointF c = QRectF(d).adjusted(0, 0, 1, 1).center();
    auto angulo = [&](Punto p) {
        const QPointF q = LogicoADispositivoF(p.x, p.y);
        return std::atan2(-(q.y() - c.y()), q.x() - c.x()) * 180.0 / std::numbers::pi;
    };
    const double a0 = angulo(inicio);
    double barrido = angulo(fin) - a0;
    while (barrido <= 0)
        barrido += 360.0;
    if (inicio == fin)
        barrido = 360.0;
    pintor_.drawArc(d, static_cast<int>(std::lround(a0 * 16)),
                    static_cast<int>(std::lround(barrido * 16)));
}

void ContextoPintor::RellenaRectangulo(const Rectangulo& r, const Brocha& b)
{
    const QRect d = RectanguloDispositivo(r);
    if (d.isEmpty() || b.estilo == BS_NULL || !Prepara(false, false, false))
        return;
    pintor_.fillRect(d, Qc(b.color));
}

void ContextoPintor::RellenaRegion(const Region& region, const Brocha& b)
{
    if (b.estilo == BS_NULL || !Prepara(false, false, false))
        return;
    pintor_.fillPath(CaminoDispositivo(region.Camino()), Qc(b.color));
}

void ContextoPintor::EstiraImagen(const QImage& imagen, const Rectangulo& destino)
{
    if (imagen.isNull() || !Prepara(false, false, false))
        return;
    const QRect d = RectanguloDispositivo(destino);
    if (d.isEmpty())
        return;
    pintor_.setRenderHint(QPainter::SmoothPixmapTransform, true);
    pintor_.drawImage(QRectF(d.left(), d.top(), d.width(), d.height()), imagen);
    pintor_.setRenderHint(QPainter::SmoothPixmapTransform, false);
}

void ContextoPintor::EscribeTexto(int32_t x, int32_t y, std::string_view texto)
{
    if (texto.empty() || !Prepara(false, false, false))
        return;
    const auto& e = E();
    QFont fuente = FuenteDispositivo();
    // A glyph larger than twice what the device shows (or than a page at printing
    // resolution) cannot be read, and its picture alone could take gigabytes.
    const QRectF visible = Visible();
    const double lado = std::min(4096.0, 2 * std::max(visible.width(), visible.height()));
    if (fuente.pixelSize() * std::max(1.0, fuente.stretch() / 100.0) > lado)
        return;
    const QFontMetricsF m(fuente);
    const double ancho = AnchoDispositivo(texto);
    const double asc = std::lround(m.ascent());
    const double desc = std::lround(m.descent());
    const QPointF p = LogicoADispositivoF(x, y);
    double x0 = p.x();
    if ((e.alineacion & TA_CENTER) == TA_CENTER)
        x0 -= ancho / 2;
    else if (e.alineacion & TA_RIGHT)
        x0 -= ancho;
    double base = p.y() + asc;
    if ((e.alineacion & TA_BASELINE) == TA_BASELINE)
        base = p.y();
    else if (e.alineacion & TA_BOTTOM)
        base = p.y() - desc;
    const QString q = QString::fromUtf8(texto.data(), static_cast<qsizetype>(texto.size()));
    // Escapement in tenths of a degree, counter-clockwise as seen, around the reference point.
    pintor_.save();
    pintor_.translate(p);
    if (e.fuente.escape != 0)
        pintor_.rotate(-e.fuente.escape / 10.0);
    x0 -= p.x();
    base -= p.y();
    if (e.modoFondo == OPAQUE)
        pintor_.fillRect(QRectF(x0, base - asc, ancho, asc + desc), Qc(e.colorFondo));
    if (e.cortesJustificacion > 0) {
        const double extra = e.extraJustificacion * std::fabs(EscalaX() * AjusteDispositivo().m11());
        fuente.setWordSpacing(extra / e.cortesJustificacion);
    }
    pintor_.setFont(fuente);
    pintor_.setPen(Qc(e.colorTexto));
    pintor_.setRenderHint(QPainter::TextAntialiasing, true);
    pintor_.drawText(QPointF(x0, base), q);
    pintor_.restore();
}

ContextoImagen::ContextoImagen(QImage& imagen)
    : dpiX_(imagen.dotsPerMeterX() > 0 ? imagen.dotsPerMeterX() * 0.0254 : 96.0)
    , dpiY_(imagen.dotsPerMeterY() > 0 ? imagen.dotsPerMeterY() * 0.0254 : 96.0)
{
    Pintor().begin(&imagen);
}

ContextoImagen::~ContextoImagen()
{
    if (Pintor().isActive())
        Pintor().end();
}

} // namespace plataforma
