#pragma once

#include "gui/ComparaImagenes.h"
#include "plataforma/dibujo/ContextoPintor.h"
#include "plataforma/dibujo/Metafichero.h"
#include "plataforma/dibujo/Reproductor.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QRect>

// A recorded picture played at one pixel a tenth of a millimetre with 2 cm of sheet around
// its frame: everything drawn lies inside the frame, where a word processor, which clips
// the picture to it, shows it. Something is drawn.
inline void TintaDentroDelMarco(const plataforma::MetaficheroMejorado& m)
{
    const plataforma::MarcoMetafichero f = m.Marco();
    constexpr int margen = 200;
    const QRect destino(QPoint(margen, margen),
                        QPoint(margen + (f.derecha - f.izquierda) / 10 - 1, margen + (f.abajo - f.arriba) / 10 - 1));
    QImage img(destino.width() + 2 * margen, destino.height() + 2 * margen, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        plataforma::ContextoImagen dc(img);
        ASSERT_TRUE(plataforma::ReproduceMetaficheroMejorado(
            dc, m, {destino.left(), destino.top(), destino.right() + 1, destino.bottom() + 1}));
    }
    const QRect tinta = Tinta(img);
    ASSERT_TRUE(tinta.isValid());
    // One pixel for the glyphs' smoothed edges.
    EXPECT_TRUE(destino.adjusted(-1, -1, 1, 1).contains(tinta))
        << "drawn " << tinta.left() - margen << ".." << tinta.right() - margen << " x " << tinta.top() - margen
        << ".." << tinta.bottom() - margen << ", frame 0.." << destino.width() - 1 << " x 0.."
        << destino.height() - 1 << " (tenths of a millimetre)";
}
