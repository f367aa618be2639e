/*
 * Draws each palette glyph on a small transparent pixmap and returns it as an icon in the
 * requested colour. A common pen and brush are set first, and the cases that need another stroke
 * or no fill replace them before drawing. Coordinates are fixed pixels of the 17 by 17 square, so
 * changing its size means redoing every shape.
 */
#include "planedit/IconosPaleta.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace planedit {

QIcon IconoPaleta(Glifo glifo, const QColor& color)
{
    QPixmap px(17, 17);
    px.fill(Qt::transparent);
    QPainter p(&px);
    p.setRenderHint(QPainter::Antialiasing);
    // darker(150) divides the colour's brightness by 1.5, from 240 to 160 for example, which gives
    // filled shapes a visible edge.
    p.setPen(QPen(color.darker(150), 1.5));
    p.setBrush(color);
    auto letra = [&](const char* t) {
        QFont f("DejaVu Sans");
        f.setPixelSize(12);
        f.setBold(true);
        p.setFont(f);
        p.setPen(color);
        p.drawText(px.rect(), Qt::AlignCenter, t);
    };
    switch (glifo) {
    case Glifo::Rectangulo: p.drawRect(2, 4, 13, 9); break;
    case Glifo::Circulo: p.drawEllipse(2, 2, 13, 13); break;
    case Glifo::Poligono: {
        const QPointF v[] = {{2, 14}, {4, 3}, {11, 2}, {15, 9}, {9, 15}};
        p.drawPolygon(v, 5);
        break;
    }
    case Glifo::Linea: {
        p.setPen(QPen(color, 2.5));
        const QPointF v[] = {{2, 14}, {7, 4}, {15, 8}};
        p.drawPolyline(v, 3);
        break;
    }
    case Glifo::LupaMas:
    case Glifo::LupaIgual:
        // Without this the lens would be filled with the glyph's own colour and the sign inside it
        // would not show.
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(color, 1.5));
        p.drawEllipse(2, 2, 9, 9);
        p.setPen(QPen(color, 2.5));
        p.drawLine(10, 10, 15, 15);
        p.setPen(QPen(color, 1.2));
        if (glifo == Glifo::LupaMas) {
            p.drawLine(4, 6, 9, 6);
            p.drawLine(6, 4, 6, 9);
        } else {
            p.drawLine(4, 5, 9, 5);
            p.drawLine(4, 8, 9, 8);
        }
        break;
    case Glifo::Origen:
        p.setPen(QPen(color, 1.5));
        p.drawLine(3, 14, 3, 2);
        p.drawLine(3, 14, 15, 14);
        // The common brush is still in force, so the corner where the axes meet gets a solid dot.
        p.drawEllipse(QPointF(3, 14), 1.5, 1.5);
        break;
    case Glifo::Escala:
        p.setPen(QPen(color, 1.2));
        p.drawLine(1, 12, 16, 12);
        // The ticks fall at x = 1, 4, 7, 10, 13 and 16. Odd positions rise to y 7 and even ones to
        // y 9, so long and short marks alternate as on a ruler.
        for (int x = 1; x <= 16; x += 3)
            p.drawLine(x, 12, x, x % 2 ? 7 : 9);
        break;
    case Glifo::PtoSeguridad: letra("S"); break;
    case Glifo::CuadroElectrico: letra("E"); break;
    case Glifo::Ruta: letra("R"); break;
    }
    return QIcon(px);
}

} // namespace planedit
