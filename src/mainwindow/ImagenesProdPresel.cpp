/*
 * Paints the small pictures of the product lists with QPainter, so no image files are loaded. The
 * public functions each start from a transparent canvas of fixed size, draw on it and return it.
 * Two helpers draw the tick and the forbidden sign at a given horizontal offset, which lets one
 * picture hold both side by side. A null pixmap means that there is nothing to show.
 */
#include "mainwindow/ImagenesProdPresel.h"

#include "plataforma/base/Texto1252.h"

#include <QPainter>
#include <QPainterPath>

namespace mainwindow {

namespace {

QPixmap Lienzo(int ancho, int alto)
{
    QPixmap p(ancho, alto);
    // A new QPixmap has undefined pixels, so without this fill the background would be noise.
    p.fill(Qt::transparent);
    return p;
}

void DibujaOk(QPainter& g, int x)
{
    g.setPen(Qt::NoPen);
    g.setBrush(QColor(40, 160, 60));
    g.drawEllipse(x, 0, 14, 14);
    g.setPen(QPen(Qt::white, 2));
    g.drawPolyline(QPolygon({QPoint(x + 3, 7), QPoint(x + 6, 10), QPoint(x + 11, 4)}));
}

void DibujaProhibido(QPainter& g, int x)
{
    g.setPen(QPen(QColor(210, 30, 30), 2));
    g.setBrush(Qt::white);
    // The circle spans 1 to 13, so with the 2-pixel pen it reaches 0 to 14 and stays inside a
    // 15-pixel cell.
    g.drawEllipse(x + 1, 1, 12, 12);
    g.drawLine(x + 3, 11, x + 11, 3);
}

} // namespace

QPixmap ImagenCalculable(std::string_view calculable)
{
    using plataforma::IgualesSinMayusculas;
    const bool si = IgualesSinMayusculas(calculable, "SI");
    const bool no = IgualesSinMayusculas(calculable, "NO");
    const bool sino = IgualesSinMayusculas(calculable, "SINO");
    if (!si && !no && !sino)
        return {};
    // "SINO" takes three cells of 15 pixels: the tick at 0, the slash in the middle one and the
    // forbidden sign at 30.
    QPixmap p = Lienzo(sino ? 45 : 15, 15);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    if (si)
        DibujaOk(g, 0);
    else if (no)
        DibujaProhibido(g, 0);
    else {
        DibujaOk(g, 0);
        g.setPen(QPen(Qt::darkGray, 1));
        g.drawLine(22, 12, 26, 2);
        DibujaProhibido(g, 30);
    }
    return p;
}

QPixmap ImagenTipoProducto(int tipo)
{
    if (tipo == 1 || tipo == 2)
        return {};
    if (tipo == 0 || tipo == 3 || tipo == 5) {
        QPixmap p = Lienzo(50, 18);
        QPainter g(&p);
        g.setPen(QPen(QColor(60, 60, 60), 1));
        g.setBrush(QColor(250, 250, 250));
        g.drawRoundedRect(6, 4, 38, 10, 3, 3);
        g.setBrush(QColor(60, 170, 80));
        g.drawRect(21, 7, 8, 4);
        return p;
    }
    if (tipo == 4) {
        QPixmap p = Lienzo(50, 18);
        QPainter g(&p);
        g.setRenderHint(QPainter::Antialiasing);
        g.setPen(QPen(QColor(90, 90, 90), 1));
        g.drawLine(2, 9, 47, 9);
        g.setPen(Qt::NoPen);
        g.setBrush(QColor(240, 180, 20));
        // Five lamps, at x = 5, 15, 25, 35 and 45; the last one ends at 48, inside the 50-pixel
        // canvas.
        for (int x = 5; x < 48; x += 10)
            g.drawEllipse(QPoint(x, 9), 3, 3);
        return p;
    }
    // Any other number, a negative one included, gets the question mark instead of a null picture.
    QPixmap p = Lienzo(15, 15);
    QPainter g(&p);
    g.setPen(QPen(QColor(60, 60, 60), 1));
    g.setBrush(QColor(255, 255, 200));
    g.drawRect(0, 0, 14, 14);
    QFont f = g.font();
    f.setPixelSize(11);
    f.setBold(true);
    g.setFont(f);
    g.drawText(QRect(0, 0, 15, 15), Qt::AlignCenter, QStringLiteral("?"));
    return p;
}

QPixmap ImagenFlechaOrden(bool ascendente)
{
    QPixmap p = Lienzo(11, 11);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(Qt::NoPen);
    g.setBrush(QColor(40, 40, 40));
    // Ascending puts the tip at the top (5, 1), descending at the bottom (5, 9).
    if (ascendente)
        g.drawPolygon(QPolygon({QPoint(5, 1), QPoint(10, 9), QPoint(0, 9)}));
    else
        g.drawPolygon(QPolygon({QPoint(0, 1), QPoint(10, 1), QPoint(5, 9)}));
    return p;
}

QIcon ImagenGuardarLista()
{
    QPixmap p = Lienzo(18, 18);
    QPainter g(&p);
    g.setPen(QPen(QColor(30, 60, 120), 1));
    g.setBrush(QColor(70, 110, 190));
    g.drawRect(1, 1, 15, 15);
    g.setBrush(Qt::white);
    g.drawRect(4, 1, 9, 6);
    g.setBrush(QColor(200, 200, 200));
    g.drawRect(4, 10, 9, 6);
    return QIcon(p);
}

} // namespace mainwindow
