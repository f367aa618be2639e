/*
 * Compares whole screenshots to check how the edit window keeps its picture. The window shows a
 * cached image, and temporary figures go over it through an overlay in exclusive-or mode. Drawing
 * a figure twice or repainting has to bring back the earlier picture exactly. The last test covers
 * the palette's frame around its current control.
 */
#include "planedit/base/TFormPaletaControl.h"
#include "planedit/base/TFormVenEdicion.h"
#include "reports/texto/DibujoGDI.h"

#include "PlanoFijo.h"

#include <gtest/gtest.h>

#include <QFrame>
#include <QImage>
#include <QPushButton>

using namespace planedit;

namespace {

// Both sides of a comparison pass through here, so they share one pixel format and differ only in
// content.
QImage Pantalla(TFormVenEdicion& v)
{
    return v.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace

TEST(VentanaBase, FiguraDosVecesEnLaSuperposicionDejaLaImagenIgual)
{
    PlanoFijo f;
    TFormVenEdicion v(nullptr, QRect(0, 0, 200, 150));
    const QImage antes = Pantalla(v);

    reports::RectanguloROP(v.Superposicion(), 20, 20, 120, 90, kAmarillo, plataforma::R2_XORPEN);
    reports::LineaROP(v.Superposicion(), 5, 140, 190, 10, plataforma::ColorRGB(130, 130, 130),
                      plataforma::R2_XORPEN);
    const QImage conFiguras = Pantalla(v);
    EXPECT_NE(conFiguras, antes);
    // This pixel lies on the top edge of the rectangle, which runs from x = 20 to 120 at y = 20.
    EXPECT_NE(conFiguras.pixel(60, 20), antes.pixel(60, 20));

    // The figures are undone in the opposite order. Exclusive-or gives the same result in any
    // order, as long as each figure is drawn exactly twice.
    reports::LineaROP(v.Superposicion(), 5, 140, 190, 10, plataforma::ColorRGB(130, 130, 130),
                      plataforma::R2_XORPEN);
    reports::RectanguloROP(v.Superposicion(), 20, 20, 120, 90, kAmarillo, plataforma::R2_XORPEN);
    EXPECT_EQ(Pantalla(v), antes);
}

TEST(VentanaBase, RepintarVaciaLaSuperposicion)
{
    PlanoFijo f;
    TFormVenEdicion v(nullptr, QRect(0, 0, 200, 150));
    const QImage antes = Pantalla(v);
    reports::RectanguloROP(v.Superposicion(), 20, 20, 120, 90, kAmarillo, plataforma::R2_XORPEN);
    v.Repinta();
    EXPECT_EQ(Pantalla(v), antes);
}

// A repaint at the same size draws over the last picture's memory (fresh memory costs the
// first edits more than the drawing), and nothing of that picture remains; a new size takes
// an image of its own.
TEST(VentanaBase, RepintarDelMismoTamanoDibujaSobreLaMismaImagen)
{
    PlanoFijo f;
    TFormVenEdicion v(nullptr, QRect(0, 0, 200, 150));
    const QImage antes = Pantalla(v);
    // constBits reads the address without detaching the image, whereas bits could make a copy and
    // change the address being compared.
    const uchar* memoria = v.ImagenCache().constBits();
    v.DibujaEnCache([](ContextoDibujo& dc) { reports::RectanguloROP(dc, 20, 20, 120, 90, kAmarillo, plataforma::R2_COPYPEN); },
                    QRect(20, 20, 101, 71));
    ASSERT_NE(Pantalla(v), antes);

    v.Repinta();
    EXPECT_EQ(Pantalla(v), antes);
    EXPECT_EQ(v.ImagenCache().constBits(), memoria);

    v.resize(260, 180);
    EXPECT_EQ(Pantalla(v).size(), QSize(260, 180));
    EXPECT_EQ(v.ImagenCache().size(), QSize(260, 180));
}

TEST(PaletaBase, ElMarcoRodeaAlControlPorDebajo)
{
    TFormPaletaControl paleta(nullptr);
    auto* boton = new QPushButton(&paleta);
    boton->setGeometry(10, 20, 23, 23);
    paleta.PonBorde(boton);
    QFrame* borde = paleta.Borde();
    // The side is 1 + 23 + 2 = 26 pixels, starting one pixel left of and above the button.
    EXPECT_EQ(borde->geometry(), QRect(9, 19, 26, 26));
    EXPECT_FALSE(borde->isHidden());
    // The frame shows orange around the button: one pixel left and above, two right and below.
    paleta.resize(60, 60);
    const QImage imagen = paleta.grab().toImage();
    for (const QPoint p : {QPoint(9, 19), QPoint(34, 44)})
        EXPECT_EQ(imagen.pixelColor(p), QColor(255, 86, 30)) << p.x() << "," << p.y();
    paleta.QuitaBorde();
    EXPECT_TRUE(borde->isHidden());
}
