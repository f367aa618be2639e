#pragma once

#include "plataforma/dibujo/ContextoPintor.h"

#include <QRect>

#include <functional>

namespace planedit {

// The overlay of a plan window: an image context that reports the device box of every
// figure drawn on it, so the window repaints only that box.
class ContextoSuperpuesto : public plataforma::ContextoImagen {
public:
    ContextoSuperpuesto(QImage& imagen, std::function<void(const QRect&)> alDibujar);

    void LineaA(int32_t x, int32_t y) override;
    void Polilinea(const std::vector<plataforma::Punto>& puntos) override;
    void Poligono(const std::vector<plataforma::Punto>& puntos) override;
    void DibujaRectangulo(const plataforma::Rectangulo& r) override;
    void Elipse(const plataforma::Rectangulo& r) override;
    void Arco(const plataforma::Rectangulo& r, plataforma::Punto inicio, plataforma::Punto fin) override;
    void RellenaRectangulo(const plataforma::Rectangulo& r, const plataforma::Brocha& b) override;
    void RellenaRegion(const plataforma::Region& region, const plataforma::Brocha& b) override;
    void EnmarcaRegion(const plataforma::Region& region, const plataforma::Brocha& b, int32_t ancho,
                       int32_t alto) override;
    void EscribeTexto(int32_t x, int32_t y, std::string_view texto) override;

private:
    void Marca(const std::vector<plataforma::Punto>& logicos);
    void MarcaDispositivo(const QRectF& r);

    QImage& imagen_;
    std::function<void(const QRect&)> alDibujar_;
};

} // namespace planedit
