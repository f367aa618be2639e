/*
 * Scales a label's pixmap at paint time, into the rectangle Destino works out, and never alters
 * the stored pixmap.
 */
#include "catalogue/documents/ImagenProporcional.h"

#include <QPainter>

namespace catalogue {

ImagenProporcional::ImagenProporcional(QWidget* padre)
    : QLabel(padre)
{
}

QRect ImagenProporcional::Destino() const
{
    const QPixmap imagen = pixmap();
    if (imagen.isNull())
        return {};
    const QRect marco = contentsRect();
    // A 400 by 200 picture in a 100 by 100 frame becomes 100 by 50, then is centred.
    QRect r(QPoint(0, 0), imagen.size().scaled(marco.size(), Qt::KeepAspectRatio));
    r.moveCenter(marco.center());
    return r;
}

void ImagenProporcional::paintEvent(QPaintEvent* evento)
{
    const QPixmap imagen = pixmap();
    if (imagen.isNull()) {
        // Without a picture the label paints itself as usual.
        QLabel::paintEvent(evento);
        return;
    }
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawPixmap(Destino(), imagen);
}

} // namespace catalogue
