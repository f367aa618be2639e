#pragma once

#include "plataforma/dibujo/ContextoDibujo.h"

#include <QPainter>

class QImage;

namespace plataforma {

// A context that paints on a Qt paint device in device pixels; the mapping
// happens here, so text stays upright whatever the direction of the axes.
class ContextoPintor : public ContextoDibujo {
public:
    void LineaA(int32_t x, int32_t y) override;
    void Polilinea(const std::vector<Punto>& puntos) override;
    void Polilineas(const std::vector<Punto>& puntos, const std::vector<int32_t>& cuentas) override;
    void Poligono(const std::vector<Punto>& puntos) override;
    void DibujaRectangulo(const Rectangulo& r) override;
    void Elipse(const Rectangulo& r) override;
    void Arco(const Rectangulo& r, Punto inicio, Punto fin) override;
    void RellenaRectangulo(const Rectangulo& r, const Brocha& b) override;
    void RellenaRegion(const Region& region, const Brocha& b) override;
    void EscribeTexto(int32_t x, int32_t y, std::string_view texto) override;
    void EstiraImagen(const QImage& imagen, const Rectangulo& destino) override;

protected:
    ContextoPintor() = default;
    QPainter& Pintor() { return pintor_; }

private:
    // Sets the painter from the state for one call.
    bool Prepara(bool conPluma, bool conBrocha, bool conRop);
    // The open line through the device points (whole pixels, any distance away).
    void Trazo(const std::vector<QPointF>& puntos);
    // The device points of the logical points [desde, hasta), on whole pixels, into `d`.
    void PuntosTrazo(const Punto* desde, const Punto* hasta, std::vector<QPointF>& d) const;
    // Whether thin lines are set pixel by pixel (thin solid pens on an image).
    bool PixelAPixel() const;
    // The pixels of the open line through the device points that fall inside `dentro`.
    void PixelesTrazo(const std::vector<QPointF>& puntos, const QRect& dentro, QPolygon& pixeles) const;
    // What the device shows, in the painter's coordinates.
    QRectF Visible() const;
    QRect RectanguloDispositivo(const Rectangulo& r) const;
    QPolygon PuntosDispositivo(const std::vector<Punto>& puntos) const;

    QPainter pintor_;
    // The clip path last given to the painter (device units).
    std::optional<QPainterPath> recorteAplicado_;
};

// A context on an image: the screen's drawing (plan windows paint from a cached
// image) and the tests. XOR is exact here: drawing a figure twice restores every pixel.
class ContextoImagen : public ContextoPintor {
public:
    explicit ContextoImagen(QImage& imagen);
    ~ContextoImagen() override;

    double PuntosPorPulgadaX() const override { return dpiX_; }
    double PuntosPorPulgadaY() const override { return dpiY_; }

private:
    double dpiX_;
    double dpiY_;
};

} // namespace plataforma
