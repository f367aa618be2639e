/*
 * Checks that a stretched WMF picture, or a plain image, fills exactly the rectangle it is given.
 * The helpers record a drawing in a 0..100 square, optionally put a placeable header in front of
 * it, and play it onto a white image. One player relies on a viewport set by hand and serves as
 * the reference; the other derives its scale from the picture's own frame. The tests compare the
 * two, or measure where the ink lands, including when no frame can be found.
 */
#include "plataforma/dibujo/ContextoPintor.h"
#include "plataforma/dibujo/GrabadorWMF.h"
#include "plataforma/dibujo/Reproductor.h"

#include "gui/ComparaImagenes.h"

#include <gtest/gtest.h>

#include <QImage>

using namespace plataforma;

namespace {

QImage Blanca(int ancho, int alto)
{
    QImage img(ancho, alto, QImage::Format_RGB32);
    // A QImage of a given size starts with undefined pixels, so the fill is needed before ink is
    // searched or pictures are compared.
    img.fill(qRgb(255, 255, 255));
    return img;
}

// A drawing in the logical square 0..100, as schemes and curves are recorded.
void Esquema(ContextoDibujo& dc)
{
    dc.PonPluma({PS_SOLID, 1, ColorRGB(200, 0, 0)});
    dc.PonBrocha({BS_SOLID, ColorRGB(0, 0, 200)});
    dc.MueveA(5, 5);
    dc.LineaA(90, 20);
    dc.DibujaRectangulo({60, 60, 90, 90});
    dc.Elipse({10, 30, 40, 50});
    dc.Poligono({{20, 90}, {40, 60}, {45, 95}});
    FuenteLogica f;
    f.nombre = "Arial";
    f.alto = -12;
    dc.PonFuente(f);
    dc.PonModoFondo(TRANSPARENT);
    dc.EscribeTexto(45, 35, "Lux");
}

Metafichero ConVentana()
{
    GrabadorWMF wmf;
    // The extents count only in a scalable mode, so the mode is recorded first. The window then
    // precedes the drawing and gives the picture its 0..100 frame.
    wmf.PonModoMapeo(MM_ANISOTROPIC);
    wmf.PonOrigenVentana(0, 0);
    wmf.PonExtensionVentana(100, 100);
    Esquema(wmf);
    return wmf.Termina();
}

// The placeable header (22 bytes) in front of a standard metafile.
Metafichero Colocable(const Metafichero& m, int16_t izq, int16_t arr, int16_t der, int16_t aba,
                      uint16_t porPulgada)
{
    // The first two words are the format's key, low word first. The casts keep the bit pattern of
    // negative edges.
    const uint16_t palabras[10] = {0xCDD7, 0x9AC6, 0, static_cast<uint16_t>(izq),
                                   static_cast<uint16_t>(arr), static_cast<uint16_t>(der),
                                   static_cast<uint16_t>(aba), porPulgada, 0, 0};
    uint16_t suma = 0;
    std::string b;
    for (const uint16_t w : palabras) {
        // The checksum is the XOR of the ten words before it. With a frame of 0, 0, 100, 100 and
        // 96 units an inch, the key gives 0x5711, the two 100s cancel out and 96 makes it 0x5771,
        // written as bytes 71 57.
        suma ^= w;
        b += static_cast<char>(w & 0xFF);
        b += static_cast<char>(w >> 8);
    }
    b += static_cast<char>(suma & 0xFF);
    b += static_cast<char>(suma >> 8);
    return {b + m.bytes};
}

// The metafile played as its records ask, with the viewport on the destination.
QImage Directa(const Metafichero& m, const QRect& destino)
{
    QImage img = Blanca(300, 200);
    ContextoImagen dc(img);
    // Only the viewport is set here; the window comes from the metafile's records. With a window
    // of 100 and a destination 200 x 150 at (20, 10), the point (90, 20) lands on pixel (200, 40).
    dc.PonModoMapeo(MM_ANISOTROPIC);
    dc.PonOrigenVista(destino.left(), destino.top());
    dc.PonExtensionVista(destino.width(), destino.height());
    EXPECT_TRUE(ReproduceMetafichero(dc, m));
    return img;
}

QImage Estirada(const Metafichero& m, const Rectangulo& destino)
{
    QImage img = Blanca(300, 200);
    ContextoImagen dc(img);
    EXPECT_TRUE(ReproduceMetaficheroEstirado(dc, m, destino));
    return img;
}

} // namespace

TEST(MetaficheroEstirado, FillsTheRectangleAsTheDirectPlay)
{
    const Metafichero m = ConVentana();
    // QRect takes a width and height, Rectangulo its edges: 20 + 200 = 220 and 10 + 150 = 160, so
    // both name the same area.
    const QImage directa = Directa(m, QRect(20, 10, 200, 150));
    // Two blank pictures would also match, so the reference must hold some ink.
    ASSERT_FALSE(Tinta(directa).isNull());

    // Frame from the window records.
    const QImage estirada = Estirada(m, {20, 10, 220, 160});
    EXPECT_EQ(PixelesSinPareja(directa, estirada), 0);
    EXPECT_EQ(PixelesSinPareja(estirada, directa), 0);

    // Frame from the placeable header, over records that set no window at all.
    GrabadorWMF sinVentana;
    Esquema(sinVentana);
    const Metafichero c = Colocable(sinVentana.Termina(), 0, 0, 100, 100, 96);
    const QImage deColocable = Estirada(c, {20, 10, 220, 160});
    EXPECT_EQ(PixelesSinPareja(directa, deColocable), 0);
    EXPECT_EQ(PixelesSinPareja(deColocable, directa), 0);
}

TEST(MetaficheroEstirado, HeaderFrameWinsOverWindowRecordsAndMapsItsCorners)
{
    // A header frame of the lower-right quarter: that quarter fills the destination.
    GrabadorWMF wmf;
    wmf.PonModoMapeo(MM_ANISOTROPIC);
    wmf.PonExtensionVentana(100, 100);
    wmf.PonBrocha({BS_SOLID, 0});
    // Without an outline the ink is the filled square alone, and its edges can be measured.
    wmf.PonPluma({PS_NULL, 0, 0});
    wmf.Poligono({{50, 50}, {100, 50}, {100, 100}, {50, 100}});
    const Metafichero c = Colocable(wmf.Termina(), 50, 50, 100, 100, 1440);
    const auto marco = MarcoMetaficheroWMF(c.bytes);
    ASSERT_TRUE(marco);
    EXPECT_EQ(marco->marco.izquierda, 50);
    EXPECT_EQ(marco->marco.abajo, 100);
    EXPECT_EQ(marco->unidadesPorPulgada, 1440);

    // The frame's 50 units stretch to 100 pixels across and 50 down. Had the 0..100 window won,
    // the square would start near (80, 65) instead of (30, 40). The right and bottom edges are
    // exclusive, hence 129 and 89.
    const QRect t = Tinta(Estirada(c, {30, 40, 130, 90}));
    EXPECT_NEAR(t.left(), 30, 1);
    EXPECT_NEAR(t.top(), 40, 1);
    EXPECT_NEAR(t.right(), 129, 1);
    EXPECT_NEAR(t.bottom(), 89, 1);
}

TEST(MetaficheroEstirado, NoFrameDrawsNothing)
{
    GrabadorWMF wmf; // no window records, no header
    Esquema(wmf);
    const Metafichero m = wmf.Termina();
    EXPECT_FALSE(MarcoMetaficheroWMF(m.bytes));
    QImage img = Blanca(50, 50);
    {
        ContextoImagen dc(img);
        EXPECT_FALSE(ReproduceMetaficheroEstirado(dc, m, {0, 0, 50, 50}));
        EXPECT_FALSE(ReproduceMetaficheroEstirado(dc, {"no es un metafichero"}, {0, 0, 50, 50}));
    }
    EXPECT_TRUE(Tinta(img).isNull());

    const auto marco = MarcoMetaficheroWMF(ConVentana().bytes);
    ASSERT_TRUE(marco);
    EXPECT_EQ(marco->marco.derecha, 100);
    // Window records give a frame but no units per inch, which is reported as 0.
    EXPECT_EQ(marco->unidadesPorPulgada, 0);
}

TEST(EstiraImagen, FillsTheRectangleWhateverTheMapping)
{
    QImage cuatro(2, 2, QImage::Format_RGB32);
    cuatro.setPixel(0, 0, qRgb(255, 0, 0));
    cuatro.setPixel(1, 0, qRgb(0, 255, 0));
    cuatro.setPixel(0, 1, qRgb(0, 0, 255));
    cuatro.setPixel(1, 1, qRgb(0, 0, 0));

    QImage img = Blanca(100, 100);
    {
        ContextoImagen dc(img);
        // Each source pixel becomes a 20 x 20 block. The points probed below lie five pixels or so
        // from the outer corners, well away from the seams between colours.
        dc.EstiraImagen(cuatro, {10, 20, 50, 60});
    }
    EXPECT_EQ(Tinta(img), QRect(10, 20, 40, 40));
    EXPECT_EQ(img.pixel(15, 25), qRgb(255, 0, 0));
    EXPECT_EQ(img.pixel(45, 25), qRgb(0, 255, 0));
    EXPECT_EQ(img.pixel(15, 55), qRgb(0, 0, 255));
    EXPECT_EQ(img.pixel(45, 55), qRgb(0, 0, 0));

    // Tenths of a millimetre with y up at 254 dpi: one unit per pixel, the top is the larger y.
    QImage lom = Blanca(100, 100);
    lom.setDotsPerMeterX(10000);
    lom.setDotsPerMeterY(10000);
    {
        ContextoImagen dc(lom);
        dc.PonModoMapeo(MM_LOMETRIC);
        dc.EstiraImagen(cuatro, {10, -20, 50, -60});
    }
    EXPECT_EQ(Tinta(lom), QRect(10, 20, 40, 40));
    // Red still at the top left shows that the upward y axis does not flip the image.
    EXPECT_EQ(lom.pixel(15, 25), qRgb(255, 0, 0));
}
