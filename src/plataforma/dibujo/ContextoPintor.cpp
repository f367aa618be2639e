#include "plataforma/dibujo/ContextoPintor.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPaintEngine>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace plataforma {

namespace {

QColor Qc(Color c)
{
    return QColor(RojoDe(c), VerdeDe(c), AzulDe(c));
}

// The pixels of a one-pixel line from a up to b, b left out (as the system's lines
// are, whatever their direction).
void Pixeles(QPoint a, QPoint b, QPolygon& salida)
{
    const int dx = std::abs(b.x() - a.x()), sx = a.x() < b.x() ? 1 : -1;
    const int dy = -std::abs(b.y() - a.y()), sy = a.y() < b.y() ? 1 : -1;
    int err = dx + dy;
    int x = a.x(), y = a.y();
    while (x != b.x() || y != b.y()) {
        salida << QPoint(x, y);
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
}

} // namespace

void ContextoPintor::Trazo(const QPolygon& puntos)
{
    // On an image, thin solid lines are set pixel by pixel so that each segment keeps
    // its start and leaves out its end; elsewhere (paper, PDF) they stay vector lines.
    const QPen pen = pintor_.pen();
    if (pen.style() == Qt::SolidLine && pen.width() == 0
        && pintor_.paintEngine()->type() == QPaintEngine::Raster) {
        QPolygon pixeles;
        for (qsizetype i = 1; i < puntos.size(); ++i)
            Pixeles(puntos[i - 1], puntos[i], pixeles);
        if (!pixeles.isEmpty())
            pintor_.drawPoints(pixeles);
        return;
    }
    pintor_.drawPolyline(puntos);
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
        const double ancho = e.pluma.ancho * std::fabs(EscalaX() * AjusteDispositivo().m11());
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
    const Punto a = LogicoADispositivo(Posicion());
    const Punto b = LogicoADispositivo({x, y});
    MueveA(x, y);
    if (!Prepara(true, false, true) || a == b)
        return;
    Trazo(QPolygon({QPoint(a.x, a.y), QPoint(b.x, b.y)}));
}

void ContextoPintor::Polilinea(const std::vector<Punto>& puntos)
{
    if (puntos.size() < 2 || !Prepara(true, false, true))
        return;
    Trazo(PuntosDispositivo(puntos));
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
