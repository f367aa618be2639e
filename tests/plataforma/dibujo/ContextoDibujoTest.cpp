#include "plataforma/dibujo/ContextoPintor.h"
#include "plataforma/dibujo/GrabadorEMF.h"
#include "plataforma/dibujo/GrabadorWMF.h"
#include "plataforma/dibujo/Reproductor.h"

#include "gui/ComparaImagenes.h"

#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <functional>
#include <limits>
#include <random>
#include <tuple>

using namespace plataforma;

namespace {

QImage Imagen(int ancho, int alto, double dpi = 96.0)
{
    QImage img(ancho, alto, QImage::Format_RGB32);
    img.setDotsPerMeterX(static_cast<int>(std::lround(dpi / 0.0254)));
    img.setDotsPerMeterY(static_cast<int>(std::lround(dpi / 0.0254)));
    img.fill(qRgb(255, 255, 255));
    return img;
}

// A figure with every kind of primitive; the same routine serves every target.
void Trazos(ContextoDibujo& dc)
{
    dc.PonPluma({PS_SOLID, 1, ColorRGB(200, 0, 0)});
    dc.PonBrocha({BS_SOLID, ColorRGB(0, 0, 200)});
    dc.MueveA(5, 5);
    dc.LineaA(90, 20);
    dc.Polilinea({{10, 80}, {30, 40}, {50, 80}, {70, 40}});
    dc.DibujaRectangulo({60, 60, 90, 90});
    dc.Elipse({10, 30, 40, 50});
    dc.Arco({50, 5, 80, 35}, {80, 20}, {50, 20});
    dc.Poligono({{20, 90}, {40, 60}, {45, 95}});
}

void Figura(ContextoDibujo& dc)
{
    Trazos(dc);
    dc.RellenaRectangulo({2, 2, 8, 8}, {BS_SOLID, ColorRGB(0, 150, 0)});
    FuenteLogica f;
    f.nombre = "Arial";
    f.alto = -14;
    dc.PonFuente(f);
    dc.PonModoFondo(TRANSPARENT);
    dc.PonColorTexto(ColorRGB(0, 0, 0));
    dc.EscribeTexto(45, 40, "Prueba");
}

} // namespace

TEST(ContextoDibujo, MappingModesConvertBothWays)
{
    QImage img = Imagen(10, 10, 254.0); // one pixel a tenth of a millimetre
    ContextoImagen dc(img);
    EXPECT_EQ(dc.LogicoADispositivo({7, 9}), (Punto{7, 9}));
    dc.PonModoMapeo(MM_LOMETRIC);
    EXPECT_EQ(dc.LogicoADispositivo({100, -200}), (Punto{100, 200}));
    dc.PonOrigenVista(10, 20);
    EXPECT_EQ(dc.LogicoADispositivo({0, 0}), (Punto{10, 20}));
    const int nivel = dc.Guarda();
    dc.PonModoMapeo(MM_ANISOTROPIC);
    dc.PonExtensionVentana(100, 100);
    dc.PonExtensionVista(50, -200);
    dc.PonOrigenVentana(10, 10);
    EXPECT_EQ(dc.LogicoADispositivo({30, 20}), (Punto{20, 0}));
    EXPECT_EQ(dc.DispositivoALogico({20, 0}), (Punto{30, 20}));
    dc.PonPluma({PS_SOLID, 3, ColorRGB(1, 2, 3)});
    ASSERT_TRUE(dc.Restaura(nivel));
    EXPECT_EQ(dc.ModoMapeo(), MM_LOMETRIC);
    EXPECT_EQ(dc.PlumaActual(), Pluma{});
    EXPECT_EQ(dc.LogicoADispositivo({0, 0}), (Punto{10, 20}));
    EXPECT_FALSE(dc.Restaura(5));
}

TEST(ContextoDibujo, LinesAndRectanglesLeaveOutTheirEnd)
{
    QImage img = Imagen(12, 12);
    {
        ContextoImagen dc(img);
        dc.PonPluma({PS_SOLID, 0, 0});
        dc.MueveA(0, 0);
        dc.LineaA(0, 8);
        dc.PonBrocha({BS_NULL, 0});
        dc.DibujaRectangulo({3, 3, 8, 6});
    }
    EXPECT_TRUE(Negro(img, 0, 7));
    EXPECT_FALSE(Negro(img, 0, 8));
    EXPECT_EQ(Tinta(img.copy(2, 0, 10, 12)), QRect(1, 3, 5, 3));
}

TEST(ContextoDibujo, XorTwiceRestoresEveryPixel)
{
    QImage img = Imagen(100, 100);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
            img.setPixel(x, y, qRgb(x * 2, y * 2, (x * y) % 256));
    const QImage antes = img.copy();
    {
        ContextoImagen dc(img);
        dc.PonRop2(R2_XORPEN);
        Trazos(dc);
        EXPECT_NE(img, antes);
        Trazos(dc);
    }
    EXPECT_EQ(img, antes);
}

TEST(ContextoDibujo, LogfontHeightsOfBothSigns)
{
    QImage img = Imagen(10, 10);
    ContextoImagen dc(img);
    FuenteLogica f;
    f.nombre = "Times New Roman";
    f.alto = -100; // character height: the cell is taller
    dc.PonFuente(f);
    const auto caracter = dc.Metricas();
    EXPECT_NEAR(caracter.alto, 111, 2);
    f.alto = 100; // cell height
    dc.PonFuente(f);
    const auto celda = dc.Metricas();
    EXPECT_NEAR(celda.alto, 100, 1);
    EXPECT_EQ(celda.alto, celda.ascenso + celda.descenso);
    // In tenths of a millimetre on a 254-dpi image one unit is one pixel, y up.
    QImage fina = Imagen(10, 10, 254.0);
    ContextoImagen lo(fina);
    lo.PonModoMapeo(MM_LOMETRIC);
    lo.PonFuente(f);
    EXPECT_NEAR(lo.Metricas().alto, 100, 1);
    EXPECT_GT(lo.MideTexto("MMMM").ancho, lo.MideTexto("MM").ancho);
}

TEST(ContextoDibujo, HeightsAndWidthsAtTheEndsOfTheirRangeDrawAsTheLargest)
{
    // Sizes come from pictures made outside: the most negative one has no int magnitude.
    // Its font is the largest there is and its frame the widest pen, as for any height
    // or width beyond what shows; before, both came out as the thinnest.
    constexpr int32_t kMinimo = std::numeric_limits<int32_t>::min();
    QImage img = Imagen(40, 40);
    ContextoImagen dc(img);
    FuenteLogica f;
    f.nombre = "Times New Roman";
    f.alto = kMinimo;
    dc.PonFuente(f);
    const auto enorme = dc.Metricas().alto;
    f.alto = -1000000;
    dc.PonFuente(f);
    EXPECT_GE(enorme, dc.Metricas().alto);
    dc.EscribeTexto(0, 0, "M");
    dc.EnmarcaRegion(Region::Rectangular({10, 10, 30, 30}), Brocha{BS_SOLID, 0}, kMinimo, 1);
    EXPECT_EQ(qGray(img.pixel(1, 20)), 0);
}

TEST(ContextoDibujo, TextIsUprightWhenYGoesUp)
{
    QImage img = Imagen(200, 200, 254.0);
    {
        ContextoImagen dc(img);
        dc.PonModoMapeo(MM_LOMETRIC);
        FuenteLogica f;
        f.nombre = "Arial";
        f.alto = -120;
        dc.PonFuente(f);
        dc.PonModoFondo(TRANSPARENT);
        dc.PonAlineacionTexto(TA_BASELINE);
        dc.EscribeTexto(20, -150, "T");
    }
    const QRect t = Tinta(img);
    ASSERT_TRUE(t.isValid());
    EXPECT_LE(t.bottom(), 151); // above the baseline at device y 150
    auto fila = [&](int y) {
        int n = 0;
        for (int x = 0; x < img.width(); ++x)
            n += img.pixel(x, y) != qRgb(255, 255, 255);
        return n;
    };
    // The bar of the T is at its top.
    EXPECT_GT(fila(t.top() + 2), 3 * fila(t.bottom() - 2));
}

TEST(ContextoDibujo, RegionsFillUnionsAndClip)
{
    QImage img = Imagen(40, 40);
    {
        ContextoImagen dc(img);
        const Region a = Region::Rectangular({0, 0, 10, 10});
        const Region b = Region::Poligono({{20, 20}, {30, 20}, {30, 30}, {20, 30}});
        dc.RellenaRegion(Region::Union(a, b), {BS_SOLID, 0});
        dc.SeleccionaRecorte(&b);
        dc.RellenaRectangulo({0, 0, 40, 40}, {BS_SOLID, ColorRGB(255, 0, 0)});
        dc.SeleccionaRecorte(nullptr);
    }
    EXPECT_TRUE(Negro(img, 0, 0));
    EXPECT_TRUE(Negro(img, 9, 9));
    EXPECT_EQ(img.pixel(10, 10), qRgb(255, 255, 255));
    EXPECT_EQ(img.pixel(25, 25), qRgb(255, 0, 0)); // clipped fill inside
    EXPECT_EQ(img.pixel(35, 35), qRgb(255, 255, 255)); // and nothing outside
}

// The painter keeps the clip between figures: every change of the selected region, a
// restored state and its removal must still reach the next figure.
TEST(ContextoDibujo, ClippingFollowsEachChangeOfTheRegion)
{
    const QRgb rojo = qRgb(255, 0, 0), verde = qRgb(0, 255, 0), azul = qRgb(0, 0, 255);
    QImage img = Imagen(40, 40);
    {
        ContextoImagen dc(img);
        const Region a = Region::Rectangular({0, 0, 10, 10});
        const Region b = Region::Poligono({{20, 20}, {30, 20}, {30, 30}, {20, 30}});
        const Rectangulo todo{0, 0, 40, 40};
        dc.SeleccionaRecorte(&a);
        dc.RellenaRectangulo(todo, {BS_SOLID, ColorRGB(255, 0, 0)});
        dc.SeleccionaRecorte(&b);
        dc.RellenaRectangulo(todo, {BS_SOLID, ColorRGB(0, 255, 0)});
        dc.Guarda();
        dc.SeleccionaRecorte(&a);
        dc.RellenaRectangulo(todo, {BS_SOLID, ColorRGB(255, 0, 0)});
        dc.EscribeTexto(30, 30, "x");
        dc.Restaura();
        dc.PonBrocha({BS_SOLID, ColorRGB(0, 0, 255)});
        dc.PonPluma({PS_NULL, 1, 0});
        dc.DibujaRectangulo({0, 0, 25, 25});
        dc.SeleccionaRecorte(nullptr);
        dc.RellenaRectangulo({35, 35, 40, 40}, {BS_SOLID, 0});
    }
    EXPECT_EQ(img.pixel(5, 5), rojo) << "the later fills stay out of the first region";
    EXPECT_EQ(img.pixel(15, 15), qRgb(255, 255, 255));
    EXPECT_EQ(img.pixel(22, 22), azul) << "the restored state clips to the second region";
    EXPECT_EQ(img.pixel(27, 27), verde);
    EXPECT_TRUE(Negro(img, 37, 37)) << "no clipping once the region is removed";
}

TEST(ContextoDibujo, RecordedFiguresPlayBackAsDrawn)
{
    QImage directa = Imagen(100, 100);
    {
        ContextoImagen dc(directa);
        Figura(dc);
    }
    GrabadorWMF wmf;
    Figura(wmf);
    const Metafichero m = wmf.Termina();
    EXPECT_TRUE(EsMetafichero(m.bytes));
    EXPECT_EQ(m.bytes.size() % 2, 0u);
    EXPECT_EQ(static_cast<unsigned char>(m.bytes[6]) | static_cast<unsigned char>(m.bytes[7]) << 8,
              m.bytes.size() / 2);
    QImage deWmf = Imagen(100, 100);
    {
        ContextoImagen dc(deWmf);
        ASSERT_TRUE(ReproduceMetafichero(dc, m));
    }
    EXPECT_LE(PixelesSinPareja(directa, deWmf), 0);
    EXPECT_LE(PixelesSinPareja(deWmf, directa), 0);

    // 96 pixels are 2540 hundredths of a millimetre on the reference device.
    GrabadorEMF emf(MarcoMetafichero{0, 0, 2646, 2646});
    Figura(emf);
    const MetaficheroMejorado e = emf.Termina();
    EXPECT_EQ(e.Marco().derecha, 2646);
    QImage deEmf = Imagen(100, 100);
    {
        ContextoImagen dc(deEmf);
        ASSERT_TRUE(ReproduceMetaficheroMejorado(dc, e, {0, 0, 100, 100}));
    }
    EXPECT_LE(PixelesSinPareja(directa, deEmf), 0);
    EXPECT_LE(PixelesSinPareja(deEmf, directa), 0);
}

TEST(ContextoDibujo, RecordedPensAndBrushesComeBackByValue)
{
    // Fifty greys, each pen and brush chosen again and again in between the others.
    auto celdas = [](ContextoDibujo& dc) {
        for (int i = 0; i < 200; ++i) {
            const Color c = ColorRGB(5 * (i % 50), 5 * (i % 50), 255 - 5 * (i % 50));
            dc.PonPluma({PS_SOLID, 1, c});
            dc.PonBrocha({BS_SOLID, ColorRGB(255 - 5 * (i % 50), 0, 0)});
            const int32_t x = 5 * (i % 20), y = 5 * (i / 20);
            dc.DibujaRectangulo({x, y, x + 5, y + 5});
        }
    };
    QImage directa = Imagen(100, 100);
    {
        ContextoImagen dc(directa);
        celdas(dc);
    }
    GrabadorWMF wmf;
    celdas(wmf);
    QImage deWmf = Imagen(100, 100);
    {
        ContextoImagen dc(deWmf);
        ASSERT_TRUE(ReproduceMetafichero(dc, wmf.Termina()));
    }
    EXPECT_EQ(PixelesSinPareja(directa, deWmf), 0);
    EXPECT_EQ(PixelesSinPareja(deWmf, directa), 0);
}

TEST(ContextoDibujo, TextIsMeasuredInTheFontAndScaleOfTheMoment)
{
    QImage img = Imagen(400, 100);
    ContextoImagen dc(img);
    FuenteLogica f;
    f.nombre = "Arial";
    f.alto = -14;
    dc.PonFuente(f);
    const int32_t normal = dc.MideTexto("Prueba de ancho").ancho;
    f.peso = 700;
    dc.PonFuente(f);
    EXPECT_GT(dc.MideTexto("Prueba de ancho").ancho, normal);
    f.peso = 400;
    f.alto = -28;
    dc.PonFuente(f);
    EXPECT_NEAR(dc.MideTexto("Prueba de ancho").ancho, 2 * normal, 4);
    // The same logical font twice as large on the device: the same logical width.
    dc.PonModoMapeo(MM_ANISOTROPIC);
    dc.PonExtensionVentana(100, 100);
    dc.PonExtensionVista(200, 200);
    EXPECT_NEAR(dc.MideTexto("Prueba de ancho").ancho, 2 * normal, 4);
    f.alto = -14;
    dc.PonFuente(f);
    dc.PonModoMapeo(MM_TEXT);
    EXPECT_EQ(dc.MideTexto("Prueba de ancho").ancho, normal);
}

TEST(ContextoDibujo, EnhancedPictureScalesIntoItsDestination)
{
    GrabadorEMF emf;
    emf.PonModoMapeo(MM_LOMETRIC);
    emf.PonBrocha({BS_SOLID, 0});
    emf.PonPluma({PS_NULL, 0, 0});
    emf.Poligono({{0, 0}, {254, 0}, {254, -254}, {0, -254}}); // one inch square
    const MetaficheroMejorado e = emf.Termina();
    EXPECT_NEAR(e.Marco().derecha - e.Marco().izquierda, 2540, 30);
    QImage img = Imagen(60, 60);
    {
        ContextoImagen dc(img);
        ReproduceMetaficheroMejorado(dc, e, {10, 10, 50, 50});
    }
    const QRect t = Tinta(img);
    EXPECT_NEAR(t.left(), 10, 1);
    EXPECT_NEAR(t.right(), 49, 1);
    EXPECT_NEAR(t.bottom(), 49, 1);
}

// Texts whose reference point lies inside the frame but which reach out of it on one side,
// as axis labels do: the frame grows to hold the whole text, so that a reader clipping to
// the frame shows it all; a text inside leaves the frame as it was.
TEST(ContextoDibujo, EnhancedFrameGrowsToHoldEveryTextWhole)
{
    const MarcoMetafichero caja{0, 0, 5000, 3000}; // 500 x 300 tenths of a millimetre
    const struct {
        const char* nombre;
        unsigned alineacion;
        Punto p;
        bool sale;
    } casos[] = {
        {"left", TA_RIGHT | TA_BASELINE, {20, -150}, true},
        {"right", TA_LEFT | TA_BASELINE, {480, -150}, true},
        {"top", TA_CENTER | TA_BOTTOM, {250, -10}, true},
        {"bottom", TA_CENTER | TA_TOP, {250, -290}, true},
        {"inside", TA_CENTER | TA_BASELINE, {250, -150}, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        GrabadorEMF emf(caja);
        emf.PonModoMapeo(MM_LOMETRIC);
        FuenteLogica f;
        f.nombre = "Verdana";
        f.alto = 40;
        emf.PonFuente(f);
        emf.PonModoFondo(TRANSPARENT);
        emf.PonAlineacionTexto(c.alineacion);
        emf.EscribeTexto(c.p.x, c.p.y, "-10.0 Y (m.)");
        emf.AmpliaMarcoALoDibujado();
        const MetaficheroMejorado e = emf.Termina();
        const MarcoMetafichero m = e.Marco();
        EXPECT_EQ(std::tie(m.izquierda, m.arriba, m.derecha, m.abajo) ==
                      std::tie(caja.izquierda, caja.arriba, caja.derecha, caja.abajo),
                  !c.sale);
        // Played at one pixel a tenth of a millimetre, 10 mm of sheet around the frame.
        constexpr int margen = 100;
        const QRect destino(QPoint(margen + m.izquierda / 10, margen + m.arriba / 10),
                            QPoint(margen + m.derecha / 10 - 1, margen + m.abajo / 10 - 1));
        QImage img = Imagen(700, 500);
        {
            ContextoImagen dc(img);
            ASSERT_TRUE(ReproduceMetaficheroMejorado(
                dc, e, {destino.left(), destino.top(), destino.right() + 1, destino.bottom() + 1}));
        }
        const QRect tinta = Tinta(img);
        const QRect dentro(QPoint(margen, margen), QPoint(margen + 499, margen + 299));
        EXPECT_EQ(dentro.contains(tinta), !c.sale) << "the text reaches out of the box";
        EXPECT_TRUE(destino.adjusted(-1, -1, 1, 1).contains(tinta))
            << tinta.x() << "," << tinta.y() << " " << tinta.width() << "x" << tinta.height() << " in "
            << destino.x() << "," << destino.y() << " " << destino.width() << "x" << destino.height();
    }
}

// A report picture: 17.5 x 12.7 cm in tenths of a millimetre, played where it was drawn at
// 0.4 pixels a unit. The frame's top edge and the text lie off the pixel grid, the cells
// drawn after the frame cover its top edge: every colour lands in the same place.
TEST(ContextoDibujo, MetricPictureOffThePixelGridPlaysAsDrawn)
{
    auto figura = [](ContextoDibujo& dc) {
        dc.PonModoMapeo(MM_LOMETRIC);
        dc.EnmarcaRegion(Region::Rectangular({53, -184, 1601, -1201}), {BS_SOLID, 0}, 2, 2);
        for (int32_t y = -184; y > -1201; y -= 97)
            dc.RellenaRectangulo({53, y, 1601, std::max(y - 97, -1201)}, {BS_SOLID, ColorRGB(185, 185, 185)});
        FuenteLogica f;
        f.nombre = "Arial";
        f.alto = -43;
        dc.PonFuente(f);
        dc.PonModoFondo(TRANSPARENT);
        dc.PonAlineacionTexto(TA_RIGHT | TA_BOTTOM);
        dc.EscribeTexto(1697, -1233, "8.0 X (m.)");
    };
    QImage directa = Imagen(700, 508, 101.6);
    {
        ContextoImagen dc(directa);
        figura(dc);
    }
    GrabadorEMF emf(MarcoMetafichero{0, 0, 17500, 12700});
    figura(emf);
    QImage reproducida = Imagen(700, 508);
    {
        ContextoImagen dc(reproducida);
        ASSERT_TRUE(ReproduceMetaficheroMejorado(dc, emf.Termina(), {0, 0, 700, 508}));
    }
    EXPECT_EQ(qGray(directa.pixel(300, 480)), 0) << "the frame's bottom edge";
    EXPECT_EQ(PixelesSinPareja(directa, reproducida), 0);
    EXPECT_EQ(PixelesSinPareja(reproducida, directa), 0);
}

TEST(ContextoDibujo, EscapementTurnsTheTextCounterClockwise)
{
    QImage img = Imagen(120, 120);
    {
        ContextoImagen dc(img);
        FuenteLogica f;
        f.nombre = "Arial";
        f.alto = -40;
        f.escape = 900;
        dc.PonFuente(f);
        dc.PonModoFondo(TRANSPARENT);
        dc.PonAlineacionTexto(TA_BASELINE);
        dc.EscribeTexto(60, 110, "IIIIIIII");
    }
    const QRect t = Tinta(img);
    ASSERT_TRUE(t.isValid());
    EXPECT_GT(t.height(), 2 * t.width()); // the line of text runs upwards
    EXPECT_LE(t.bottom(), 110);
    EXPECT_LE(t.right(), 61); // the letters stand left of the baseline
}

TEST(ContextoDibujo, EnhancedPictureKeepsTheClippingOnlyUntilItIsRemoved)
{
    // A line inside a clipping rectangle, then one after the clipping is removed.
    auto figura = [](ContextoDibujo& dc) {
        dc.PonPluma({PS_SOLID, 1, 0});
        const Region region = Region::Rectangular({0, 0, 50, 100});
        dc.SeleccionaRecorte(&region);
        dc.MueveA(10, 20);
        dc.LineaA(90, 20);
        dc.SeleccionaRecorte(nullptr);
        dc.MueveA(10, 60);
        dc.LineaA(90, 60);
    };
    QImage directa = Imagen(100, 100);
    {
        ContextoImagen dc(directa);
        figura(dc);
    }
    GrabadorEMF emf(MarcoMetafichero{0, 0, 2646, 2646});
    figura(emf);
    QImage deEmf = Imagen(100, 100);
    {
        ContextoImagen dc(deEmf);
        ASSERT_TRUE(ReproduceMetaficheroMejorado(dc, emf.Termina(), {0, 0, 100, 100}));
    }
    EXPECT_EQ(qGray(directa.pixel(80, 20)), 255);
    EXPECT_EQ(qGray(directa.pixel(80, 60)), 0);
    EXPECT_EQ(PixelesSinPareja(directa, deEmf), 0);
    EXPECT_EQ(PixelesSinPareja(deEmf, directa), 0);
}

TEST(ContextoDibujo, RegionFrameWidthIsInLogicalUnits)
{
    // 2 logical units at 10 pixels a unit: a frame 20 pixels wide.
    QImage img = Imagen(200, 200);
    {
        ContextoImagen dc(img);
        dc.PonModoMapeo(MM_ANISOTROPIC);
        dc.PonExtensionVentana(20, 20);
        dc.PonExtensionVista(200, 200);
        dc.EnmarcaRegion(Region::Rectangular({5, 5, 15, 15}), Brocha{BS_SOLID, 0}, 2, 2);
    }
    EXPECT_EQ(qGray(img.pixel(100, 45)), 0);
    EXPECT_EQ(qGray(img.pixel(100, 55)), 0);
    EXPECT_EQ(qGray(img.pixel(100, 75)), 255);
}

// A picture that goes back to a saved state by its absolute level, played into a context
// that has saved states of its own: what follows still lands in the picture's frame.
TEST(ContextoDibujo, PicturesRestoreTheirOwnSavedStates)
{
    const auto dibuja = [](ContextoDibujo& dc) {
        dc.PonModoMapeo(MM_ANISOTROPIC);
        dc.PonExtensionVentana(100, 100);
        dc.PonExtensionVista(100, 100);
        const int nivel = dc.Guarda();
        dc.PonPluma({PS_SOLID, 1, ColorRGB(200, 0, 0)});
        dc.Guarda();
        dc.PonPluma({PS_SOLID, 1, ColorRGB(0, 0, 200)});
        dc.Restaura(nivel + 1);
        dc.MueveA(10, 20);
        dc.LineaA(90, 20);
        dc.Restaura(nivel);
        dc.MueveA(10, 50);
        dc.LineaA(90, 50);
    };
    GrabadorEMF emf(MarcoMetafichero{0, 0, 2646, 2646});
    dibuja(emf);
    GrabadorWMF wmf;
    wmf.PonOrigenVentana(0, 0);
    wmf.PonExtensionVentana(100, 100);
    dibuja(wmf);
    const MetaficheroMejorado e = emf.Termina();
    const Metafichero w = wmf.Termina();
    for (int caso = 0; caso < 2; ++caso) {
        SCOPED_TRACE(caso);
        QImage img = Imagen(200, 200);
        {
            ContextoImagen dc(img);
            dc.Guarda();
            // Twice the picture's size.
            if (caso == 0)
                ASSERT_TRUE(ReproduceMetaficheroMejorado(dc, e, {0, 0, 200, 200}));
            else
                ASSERT_TRUE(ReproduceMetaficheroEstirado(dc, w, {0, 0, 200, 200}));
        }
        EXPECT_EQ(img.pixel(100, 40), qRgb(200, 0, 0));
        EXPECT_TRUE(Negro(img, 100, 100));
        EXPECT_FALSE(Negro(img, 100, 50));
    }
}

// Saves past the deepest level are ignored and so are the restores that match
// them: the levels below come back as they were saved, and an absolute level
// still reaches its own state.
TEST(ContextoDibujo, SavedStatesStopAtTheirDeepestLevel)
{
    QImage img = Imagen(4, 4);
    ContextoImagen dc(img);
    constexpr int kMax = ContextoDibujo::kMaxNivelesGuardados;
    const auto color = [&] { return dc.PlumaActual().color; };
    for (int k = 1; k <= kMax + 10; ++k) {
        dc.PonPluma({PS_SOLID, 1, static_cast<Color>(k)});
        EXPECT_EQ(dc.Guarda(), k <= kMax ? k : 0) << k;
    }
    EXPECT_EQ(dc.NivelesGuardados(), kMax);
    dc.PonPluma({PS_SOLID, 1, 0});
    EXPECT_TRUE(dc.Restaura(-10)); // the ten ignored saves
    EXPECT_EQ(color(), 0u);
    EXPECT_EQ(dc.NivelesGuardados(), kMax);
    EXPECT_TRUE(dc.Restaura());
    EXPECT_EQ(color(), static_cast<Color>(kMax));
    EXPECT_TRUE(dc.Restaura(5));
    EXPECT_EQ(color(), 5u);
    EXPECT_EQ(dc.NivelesGuardados(), 4);

    // An absolute level forgets the ignored saves above it as well.
    while (dc.NivelesGuardados() < kMax)
        dc.Guarda();
    dc.Guarda();
    EXPECT_TRUE(dc.Restaura(2));
    EXPECT_EQ(color(), 2u);
    EXPECT_TRUE(dc.Restaura());
    EXPECT_EQ(color(), 1u);
    EXPECT_FALSE(dc.Restaura());
}

// A pen wider than Qt takes (32,767 device pixels) is drawn as wide as Qt
// allows, not refused and drawn one pixel wide.
TEST(ContextoDibujo, APenWiderThanQtTakesIsDrawnAtTheWidest)
{
    QImage img = Imagen(100, 100);
    {
        ContextoImagen dc(img);
        dc.PonModoMapeo(MM_ANISOTROPIC);
        dc.PonExtensionVentana(1, 1);
        dc.PonExtensionVista(1000, 1000);
        dc.PonOrigenVista(50, 50);
        dc.PonPluma({PS_SOLID, 40, 0}); // 40,000 device pixels
        dc.MueveA(0, -1);
        dc.LineaA(0, 1);
    }
    for (const auto& [x, y] : {std::pair{0, 0}, {99, 0}, {0, 99}, {99, 99}, {50, 50}})
        EXPECT_TRUE(Negro(img, x, y)) << x << "," << y;
}

// Wide lines that go to an image in one call are set pixel for pixel as each one drawn on
// its own: short lines of repeated shapes all over the image, lines across its edges, long
// lines and lines far outside, in pens of several widths.
TEST(ContextoDibujo, WideLinesInOneCallMatchEachDrawnAlone)
{
    std::mt19937 azar(7);
    auto entre = [&azar](int a, int b) { return std::uniform_int_distribution<int>(a, b)(azar); };
    for (const int ancho : {2, 3, 5}) {
        std::vector<Punto> puntos;
        std::vector<int32_t> cuentas;
        std::vector<QPolygon> formas;
        for (int i = 0; i < 12; ++i) {
            QPolygon forma;
            for (int k = entre(2, 6); k > 0; --k)
                forma << QPoint(entre(-8, 8), entre(-8, 8));
            formas.push_back(forma);
        }
        for (int i = 0; i < 600; ++i) {
            const QPolygon& forma = formas[static_cast<size_t>(i) % formas.size()];
            const QPoint en = i % 50 == 0 ? QPoint(entre(-3000, 3000), entre(-3000, 3000)) : QPoint(entre(-10, 310), entre(-10, 210));
            for (const QPoint& p : forma)
                puntos.push_back({p.x() + en.x(), p.y() + en.y()});
            if (i % 40 == 0)
                puntos.push_back({entre(-200, 500), entre(-200, 400)});
            cuentas.push_back(static_cast<int32_t>(forma.size() + (i % 40 == 0 ? 1 : 0)));
        }
        QImage hecha = Imagen(300, 200);
        {
            ContextoImagen dc(hecha);
            dc.PonPluma({PS_SOLID, ancho, ColorRGB(0, 0, 128)});
            dc.Polilineas(puntos, cuentas);
        }
        QImage esperada = Imagen(300, 200);
        {
            ContextoImagen dc(esperada);
            dc.PonPluma({PS_SOLID, ancho, ColorRGB(0, 0, 128)});
            auto p = puntos.begin();
            for (const int32_t n : cuentas) {
                dc.Polilinea({p, p + n});
                p += n;
            }
        }
        EXPECT_EQ(hecha, esperada) << "pen " << ancho;
    }
}
