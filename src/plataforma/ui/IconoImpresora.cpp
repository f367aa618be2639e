#include "plataforma/ui/IconoImpresora.h"

#include <QPainter>
#include <QPixmap>

namespace plataforma {

namespace {

// Drawn on a 24-unit grid and scaled: paper in the tray, the body, its slot and a
// green light, the printed sheet coming out at the front.
QPixmap Impresora(int lado)
{
    QPixmap p(lado, lado);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.scale(lado / 24.0, lado / 24.0);
    const QColor contorno(60, 60, 70);
    g.setPen(QPen(contorno, 1.2));
    g.setBrush(Qt::white);
    g.drawRect(QRectF(6.5, 2.5, 11, 7));
    g.setBrush(QColor(150, 155, 165));
    g.drawRoundedRect(QRectF(1.5, 8.5, 21, 9), 2, 2);
    g.setBrush(QColor(90, 95, 105));
    g.drawRect(QRectF(5.5, 14.5, 13, 2));
    g.setPen(Qt::NoPen);
    g.setBrush(QColor(60, 190, 80));
    g.drawEllipse(QRectF(17.5, 10.5, 2.5, 2.5));
    g.setPen(QPen(contorno, 1.2));
    g.setBrush(Qt::white);
    g.drawRect(QRectF(6.5, 15.5, 11, 7));
    g.setPen(QPen(QColor(120, 120, 130), 1));
    g.drawLine(QPointF(8.5, 18.5), QPointF(15.5, 18.5));
    g.drawLine(QPointF(8.5, 20.5), QPointF(13.5, 20.5));
    return p;
}

} // namespace

QIcon IconoImpresora()
{
    QIcon icono;
    for (int lado : {16, 24, 32})
        icono.addPixmap(Impresora(lado));
    return icono;
}

} // namespace plataforma
