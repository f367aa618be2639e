/*
 * Checks the drawing helpers by painting into small in-memory images and reading the pixels back,
 * and checks formatted messages through a scripted dialog. The XOR tests rest on one property:
 * drawing the same figure twice restores the background, so they compare the image with a copy
 * taken earlier. The others compare pixels with positions worked out by hand. Apart from the XOR
 * loop, the image tests close the drawing context in a block before they look at the image.
 */
#include "core/CarpetaTemporalTest.h"
#include "core/DialogosGuion.h"
#include "plataforma/dibujo/ContextoPintor.h"
#include "plataforma/dibujo/GrabadorWMF.h"
#include "plataforma/base/ModuloRecursos.h"
#include "reports/texto/DibujoGDI.h"
#include "reports/texto/MensajeF.h"

#include <gtest/gtest.h>

#include <QImage>

#include <functional>

using namespace reports;
using namespace plataforma;

namespace {

// Since 7 and 5 are odd, no two columns and no two rows share a colour within 256 pixels, so a
// figure restored in the wrong place shows up in the comparison.
QImage Fondo(int lado)
{
    QImage img(lado, lado, QImage::Format_RGB32);
    for (int y = 0; y < lado; ++y)
        for (int x = 0; x < lado; ++x)
            img.setPixel(x, y, qRgb((x * 7) % 256, (y * 5) % 256, 90));
    return img;
}

} // namespace

TEST(DibujoGDI, XorRubberBandsDrawnTwiceDisappear)
{
    const std::function<void(ContextoDibujo&)> figuras[] = {
        [](ContextoDibujo& dc) { LineaROP(dc, 3, 4, 40, 30, ColorRGB(255, 0, 0), R2_XORPEN); },
        [](ContextoDibujo& dc) { RectanguloROP(dc, 5, 5, 30, 20, ColorRGB(0, 255, 0), R2_XORPEN); },
        [](ContextoDibujo& dc) { CirculoROP(dc, 25, 25, 35, 30, ColorRGB(0, 0, 255), R2_XORPEN); },
        [](ContextoDibujo& dc) {
            PolilineaGrosorROP(dc, {{2, 2}, {30, 10}, {10, 40}}, ColorRGB(9, 9, 9), 3, R2_XORPEN);
        },
        [](ContextoDibujo& dc) {
            RectanguloRellenoROP(dc, 8, 8, 30, 30, ColorRGB(200, 100, 0), R2_XORPEN);
        },
        [](ContextoDibujo& dc) {
            SegmentoMedidaROP(dc, {10, 10}, {40, 35}, ColorRGB(255, 255, 255), R2_XORPEN);
        },
    };
    for (size_t i = 0; i < std::size(figuras); ++i) {
        QImage img = Fondo(50);
        const QImage antes = img.copy();
        ContextoImagen dc(img);
        figuras[i](dc);
        // Without this check a helper that drew nothing would pass the comparison after the second
        // drawing.
        EXPECT_NE(img, antes) << i;
        figuras[i](dc);
        EXPECT_EQ(img, antes) << i;
        // The helper must put back the raster operation and the pen it found, or later drawing in
        // the same context would come out in XOR.
        EXPECT_EQ(dc.Rop2(), R2_COPYPEN) << i;
        EXPECT_EQ(dc.PlumaActual(), Pluma{}) << i;
    }
}

TEST(DibujoGDI, RectangleCornersUnderXor)
{
    QImage img(20, 20, QImage::Format_RGB32);
    img.fill(qRgb(0, 0, 0));
    {
        ContextoImagen dc(img);
        RectanguloROP(dc, 2, 2, 10, 8, ColorRGB(255, 255, 255), R2_XORPEN);
    }
    // Four lines without their ends: two corners drawn twice, two never.
    for (const QPoint esquina : {QPoint(2, 2), QPoint(10, 8), QPoint(2, 8), QPoint(10, 2)})
        EXPECT_EQ(img.pixel(esquina), qRgb(0, 0, 0)) << esquina.x() << "," << esquina.y();
    // White over black gives white once and black again the second time, so corners drawn twice
    // look the same as corners never drawn. Points inside an edge are drawn once and stay white.
    EXPECT_EQ(img.pixel(2, 5), qRgb(255, 255, 255));
    EXPECT_EQ(img.pixel(6, 8), qRgb(255, 255, 255));
}

TEST(DibujoGDI, MeasuringSegmentOfNoLengthLeavesNothing)
{
    QImage img = Fondo(30);
    const QImage antes = img.copy();
    {
        ContextoImagen dc(img);
        // Both ends are the same point, so the segment has no direction from which to work out its
        // end marks.
        SegmentoMedidaROP(dc, {15, 15}, {15, 15}, ColorRGB(255, 0, 0), R2_XORPEN);
    }
    EXPECT_EQ(img, antes);
}

TEST(DibujoGDI, CircleRadiusIsTheWholePartOfTheDistance)
{
    QImage img(30, 30, QImage::Format_RGB32);
    img.fill(qRgb(255, 255, 255));
    {
        ContextoImagen dc(img);
        CirculoROP(dc, 15, 15, 18, 17, 0, R2_COPYPEN); // distance 3.6: radius 3
    }
    // Starts as a null rectangle, which takes no part in a union, so it grows into the exact
    // bounds of the inked pixels.
    QRect tinta;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x)
            if (img.pixel(x, y) != qRgb(255, 255, 255))
                tinta |= QRect(x, y, 1, 1);
    // 15 - 3 = 12 on the left and at the top. On the right either 17 or 18 is accepted, which
    // leaves open whether the ellipse includes the far edge of its box.
    EXPECT_EQ(tinta.left(), 12);
    EXPECT_EQ(tinta.top(), 12);
    EXPECT_LE(tinta.right(), 18);
    EXPECT_GE(tinta.right(), 17);
}

TEST(DibujoGDI, Marco3DPixelByPixel)
{
    QImage img(12, 12, QImage::Format_RGB32);
    img.fill(qRgb(255, 0, 0));
    {
        ContextoImagen dc(img);
        Marco3D(dc, 0, 0, 10, 10, ColorRGB(128, 128, 128), true);
    }
    // Expected: the grey square, then the edges in their order, each up to but excluding 8.
    QRgb esperado[12][12];
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x)
            esperado[y][x] = x < 10 && y < 10 ? qRgb(128, 128, 128) : qRgb(255, 0, 0);
    const QRgb negro = qRgb(0, 0, 0), blanco = qRgb(255, 255, 255);
    // The order matters where lines cross, since later ones overwrite earlier ones. The pixel at x
    // 1, y 0 turns white with the second line and black with the third; the one at x 0, y 1 ends
    // white. The 2 x 2 block at 8 and 9 is reached by no line and stays grey.
    const struct {
        bool vertical;
        int en;
        QRgb color;
    } lineas[] = {{true, 0, negro},  {true, 1, blanco},  {false, 0, negro}, {false, 1, blanco},
                  {false, 8, negro}, {false, 9, blanco}, {true, 8, negro},  {true, 9, blanco}};
    for (const auto& l : lineas)
        for (int i = 0; i < 8; ++i)
            (l.vertical ? esperado[i][l.en] : esperado[l.en][i]) = l.color;
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x)
            EXPECT_EQ(img.pixel(x, y), esperado[y][x]) << x << "," << y;
}

TEST(DibujoGDI, MetafileResourceFillsTheInsetRectangle)
{
    GrabadorWMF wmf;
    wmf.PonModoMapeo(MM_ANISOTROPIC);
    wmf.PonExtensionVentana(100, 100);
    // Without a pen only the brush marks the image, so the black area is exactly the polygon,
    // which covers the whole window.
    wmf.PonPluma({PS_NULL, 0, 0});
    wmf.PonBrocha({BS_SOLID, 0});
    wmf.Poligono({{0, 0}, {100, 0}, {100, 100}, {0, 100}});
    CarpetaTemporalTest dir;
    // The file's name in the module folder is the resource name used for the lookup below.
    dir.Escribe("modulo/METAEJES", wmf.Termina().bytes);
    dir.Escribe("modulo/TEXTO", "no es un metafichero");
    const ModuloRecursos modulo(dir / "modulo");

    QImage img(80, 80, QImage::Format_RGB32);
    img.fill(qRgb(255, 255, 255));
    {
        ContextoImagen dc(img);
        EXPECT_EQ(DibujaMetafileRecurso(modulo, dc, {10, 10, 61, 61}, "NOHAY"), 0);
        EXPECT_EQ(DibujaMetafileRecurso(modulo, dc, {10, 10, 61, 61}, "TEXTO"), 0);
        ASSERT_NE(DibujaMetafileRecurso(modulo, dc, {10, 10, 61, 61}, "METAEJES"), 0);
        // The metafile sets an anisotropic mode while it plays; the caller must get its own mode
        // back.
        EXPECT_EQ(dc.ModoMapeo(), MM_TEXT);
    }
    EXPECT_EQ(img.pixel(10, 10), qRgb(255, 255, 255));
    EXPECT_EQ(img.pixel(11, 11), qRgb(0, 0, 0));
    EXPECT_EQ(img.pixel(58, 58), qRgb(0, 0, 0));
    EXPECT_EQ(img.pixel(59, 59), qRgb(255, 255, 255));
}

TEST(DibujoGDI, FormattedMessageGoesThroughTheDialogs)
{
    GuionDialogos guion;
    guion->Responde(IDOK);
    EXPECT_EQ(MensajeF(MB_OK, "", "Faltan %d bytes en %s", 20, "DATOS"), IDOK);
    ASSERT_EQ(guion->mensajes.size(), 1u);
    EXPECT_EQ(guion->mensajes[0].texto, "Faltan 20 bytes en DATOS");
    // In UTF-8 the ñ takes two bytes, so the text is 256 bytes long. Keeping 255 would leave only
    // the first half of the ñ, so the expected result stops at 254.
    MensajeF(MB_OK, "t", "%s", (std::string(254, 'a') + "ñ").c_str());
    EXPECT_EQ(guion->mensajes[1].texto, std::string(254, 'a')); // never half a character
}
