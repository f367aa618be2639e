/*
 * Reports to a callback the device box a figure may touch, then hands the drawing itself to
 * ContextoImagen. Marca turns logical points into a device box; MarcaDispositivo widens it for the
 * pen and cuts it to the image. Regions and text skip the first step and report the whole image.
 * The callback runs before the pixels change, so it announces a box about to be painted.
 */
#include "planedit/base/ContextoSuperpuesto.h"

#include <QImage>
#include <QPolygonF>

#include <algorithm>

namespace planedit {

using plataforma::Punto;

ContextoSuperpuesto::ContextoSuperpuesto(QImage& imagen, std::function<void(const QRect&)> alDibujar)
    : ContextoImagen(imagen), imagen_(imagen), alDibujar_(std::move(alDibujar))
{
}

void ContextoSuperpuesto::Marca(const std::vector<Punto>& logicos)
{
    // No points means no report, though the caller still goes on to its base drawing.
    if (logicos.empty())
        return;
    QPolygonF dispositivo;
    for (const Punto& p : logicos)
        dispositivo << LogicoADispositivoF(p.x, p.y);
    // boundingRect orders the corners, so a flipped axis still gives a proper box.
    MarcaDispositivo(dispositivo.boundingRect());
}

void ContextoSuperpuesto::MarcaDispositivo(const QRectF& r)
{
    // The pen's width and the pixel the end points cover.
    const double ancho = std::max<double>(PlumaActual().ancho * std::abs(EscalaX()), 1.0);
    // A pen 3 wide at scale 2 gives 6 and a margin of 8; a pen of width 0 counts as 1 and gives 3.
    const int margen = static_cast<int>(ancho) + 2;
    const QRect caja = r.toAlignedRect().adjusted(-margen, -margen, margen, margen);
    // A figure wholly outside the image still calls back, with an empty box.
    if (alDibujar_)
        alDibujar_(caja.intersected(imagen_.rect()));
}

void ContextoSuperpuesto::LineaA(int32_t x, int32_t y)
{
    // The start point is read before the base call, which may move it.
    Marca({Posicion(), Punto{x, y}});
    ContextoImagen::LineaA(x, y);
}

void ContextoSuperpuesto::Polilinea(const std::vector<Punto>& puntos)
{
    Marca(puntos);
    ContextoImagen::Polilinea(puntos);
}

void ContextoSuperpuesto::Poligono(const std::vector<Punto>& puntos)
{
    Marca(puntos);
    ContextoImagen::Poligono(puntos);
}

void ContextoSuperpuesto::DibujaRectangulo(const plataforma::Rectangulo& r)
{
    Marca({{r.izquierda, r.arriba}, {r.derecha, r.abajo}});
    ContextoImagen::DibujaRectangulo(r);
}

void ContextoSuperpuesto::Elipse(const plataforma::Rectangulo& r)
{
    Marca({{r.izquierda, r.arriba}, {r.derecha, r.abajo}});
    ContextoImagen::Elipse(r);
}

void ContextoSuperpuesto::Arco(const plataforma::Rectangulo& r, Punto inicio, Punto fin)
{
    Marca({{r.izquierda, r.arriba}, {r.derecha, r.abajo}});
    ContextoImagen::Arco(r, inicio, fin);
}

void ContextoSuperpuesto::RellenaRectangulo(const plataforma::Rectangulo& r, const plataforma::Brocha& b)
{
    Marca({{r.izquierda, r.arriba}, {r.derecha, r.abajo}});
    ContextoImagen::RellenaRectangulo(r, b);
}

void ContextoSuperpuesto::RellenaRegion(const plataforma::Region& region, const plataforma::Brocha& b)
{
    MarcaDispositivo(QRectF(imagen_.rect()));
    ContextoImagen::RellenaRegion(region, b);
}

void ContextoSuperpuesto::EnmarcaRegion(const plataforma::Region& region, const plataforma::Brocha& b,
                                        int32_t ancho, int32_t alto)
{
    MarcaDispositivo(QRectF(imagen_.rect()));
    ContextoImagen::EnmarcaRegion(region, b, ancho, alto);
}

void ContextoSuperpuesto::EscribeTexto(int32_t x, int32_t y, std::string_view texto)
{
    MarcaDispositivo(QRectF(imagen_.rect()));
    ContextoImagen::EscribeTexto(x, y, texto);
}

} // namespace planedit
