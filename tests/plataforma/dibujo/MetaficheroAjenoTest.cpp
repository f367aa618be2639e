#include "plataforma/base/EscrituraAtomica.h"
#include "plataforma/dibujo/ContextoPintor.h"
#include "plataforma/dibujo/Reproductor.h"

#include "gui/ComparaImagenes.h"

#include <gtest/gtest.h>

#include <QImage>

#include <filesystem>
#include <functional>

using namespace plataforma;

namespace {

std::string Lee(const std::string& nombre)
{
    std::string bytes;
    LeeFichero(std::filesystem::path(VELMO_TEST_DATA) / "metaficheros" / nombre, bytes);
    return bytes;
}

// How a picture is played: stretched as the catalogue shows a metafile, where it was drawn,
// or as an enhanced one into its destination.
enum Forma { Estirado, Directo, Mejorado };

// Pixels not left white.
int Pintados(const QImage& img)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += img.pixel(x, y) != qRgb(255, 255, 255);
    return n;
}

} // namespace

// Pictures from outside whose lines reach millions of pixels, or beyond what an int holds,
// once scaled: each plays what falls on the image, and no more (before, every line was set
// pixel by pixel along its whole length, minutes and gigabytes for a few hundred bytes).
TEST(MetaficheroAjeno, FarLinesDrawOnlyWhatShows)
{
    const struct {
        const char* fichero;
        Forma forma;
        int lado;
        std::function<void(const QImage&)> comprueba;
    } casos[] = {
        // A frame of 1 x 1 stretched into 400 pixels: a hundred lines 26 million pixels long
        // along the diagonal.
        {"colocable_marco_1x1_100_lineas.wmf", Estirado, 400,
         [](const QImage& img) {
             for (int k = 0; k < img.width(); ++k)
                 ASSERT_TRUE(Negro(img, k, k)) << k;
             EXPECT_EQ(Pintados(img), img.width());
         }},
        // Its own mapping scales lines through the origin by a thousand.
        {"escala_propia_lineas_largas.wmf", Directo, 100,
         [](const QImage& img) {
             for (int k = 0; k < img.width(); ++k)
                 ASSERT_TRUE(Negro(img, k, k)) << k;
         }},
        // A polyline whose corners lie nearly a billion pixels away on either side.
        {"polilinea_lejana.wmf", Directo, 100,
         [](const QImage& img) {
             for (int k = 0; k < img.width(); ++k)
                 ASSERT_TRUE(Negro(img, k, k)) << k;
         }},
        // One line up to y = -2^31 at one pixel a unit, and a diagonal from corner to corner of
        // the 32-bit plane.
        {"lineto_2_31.emf", Mejorado, 100,
         [](const QImage& img) {
             for (int y = 0; y < img.height(); ++y)
                 ASSERT_TRUE(Negro(img, 50, y)) << y;
             EXPECT_EQ(Pintados(img), img.height());
         }},
        {"polilinea_lejana.emf", Mejorado, 100,
         [](const QImage& img) {
             for (int k = 0; k < img.width(); ++k)
                 ASSERT_TRUE(Negro(img, k, k)) << k;
         }},
        // Advances whose sum passes 2^32: the text is still written.
        {"avances_enormes.emf", Mejorado, 100, [](const QImage& img) { EXPECT_GT(Pintados(img), 0); }},
        // Letters 2^31 units high: no glyph of that size is made, nothing shows.
        {"fuente_enorme.emf", Mejorado, 100, [](const QImage& img) { EXPECT_EQ(Pintados(img), 0); }},
        // A polyline record that claims half a billion points and holds none.
        {"polilinea_cuenta_enorme.emf", Mejorado, 100, [](const QImage&) {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.fichero);
        const std::string bytes = Lee(c.fichero);
        ASSERT_FALSE(bytes.empty());
        QImage img(c.lado, c.lado, QImage::Format_RGB32);
        img.fill(Qt::white);
        {
            ContextoImagen dc(img);
            if (c.forma == Estirado)
                ASSERT_TRUE(ReproduceMetaficheroEstirado(dc, Metafichero{bytes}, {0, 0, c.lado, c.lado}));
            else if (c.forma == Directo)
                ASSERT_TRUE(ReproduceMetafichero(dc, Metafichero{bytes}));
            else
                ASSERT_TRUE(ReproduceMetaficheroMejorado(dc, MetaficheroMejorado{bytes}, {0, 0, c.lado, c.lado}));
        }
        c.comprueba(img);
    }
}
