#include "plataforma/base/EscrituraAtomica.h"
#include "plataforma/dibujo/ContextoPintor.h"
#include "plataforma/dibujo/Reproductor.h"
#include "plataforma/dibujo/TablaObjetosWMF.h"

#include "gui/ComparaImagenes.h"

#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>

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

// The records of a standard metafile, built one after another.
class Registros {
public:
    Registros& Anade(uint16_t funcion, std::initializer_list<int32_t> parametros, int veces = 1)
    {
        std::string r;
        Palabra(r, 3 + parametros.size());
        Palabra(r, (3 + parametros.size()) >> 16);
        Palabra(r, funcion);
        for (const int32_t p : parametros)
            Palabra(r, static_cast<uint32_t>(p));
        for (int k = 0; k < veces; ++k)
            b_ += r;
        return *this;
    }
    Registros& Pluma(uint32_t color, int veces = 1)
    {
        return Anade(0x02FA, {PS_SOLID, 1, 0, static_cast<int32_t>(color & 0xFFFF), static_cast<int32_t>(color >> 16)},
                     veces);
    }
    // The file, with a header that counts `objetos` objects.
    std::string Fichero(int objetos) const
    {
        std::string h;
        for (const uint32_t w : {1u, 9u, 0x0300u, 0u, 0u, static_cast<uint32_t>(objetos), 0u, 0u, 0u})
            Palabra(h, w);
        std::string f = h + b_;
        Palabra(f, 3);
        Palabra(f, 0);
        Palabra(f, 0);
        return f;
    }

private:
    static void Palabra(std::string& s, uint32_t w)
    {
        s += static_cast<char>(w & 0xFF);
        s += static_cast<char>((w >> 8) & 0xFF);
    }
    std::string b_;
};

constexpr uint32_t kRojo = 0x0000FF, kVerde = 0x00FF00;

// A hundred thousand pens created and never deleted, in a table the header
// sizes for two: the first two are kept, the others find no place, so that
// selecting the third selects nothing and the red one stays.
std::string PlumasSinBorrar()
{
    return Registros()
        .Pluma(0)
        .Pluma(kRojo)
        .Pluma(kVerde, 100000 - 2)
        .Anade(0x012D, {1})
        .Anade(0x012D, {2})
        .Anade(0x0214, {0, 0})
        .Anade(0x0213, {99, 99})
        .Fichero(2);
}

// A million saved states, a red diagonal in the deepest one, and as many
// restores: a line drawn afterwards, along y = 10, has the pen of before the saves.
std::string MillonDeGuardados()
{
    return Registros()
        .Anade(0x001E, {}, 1000000)
        .Pluma(kRojo)
        .Anade(0x012D, {0})
        .Anade(0x0214, {0, 0})
        .Anade(0x0213, {99, 99})
        .Anade(0x0127, {-1}, 1000000)
        .Anade(0x0214, {10, 0}) // y before x
        .Anade(0x0213, {10, 99})
        .Fichero(1);
}

// Records the deepest level of saved states a picture reaches.
class ContextoMedido : public ContextoImagen {
public:
    using ContextoImagen::ContextoImagen;
    int Guarda() override
    {
        const int r = ContextoImagen::Guarda();
        maximo = std::max(maximo, NivelesGuardados());
        return r;
    }
    int maximo = 0;
};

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
// Objects never deleted and saved states never restored take a bounded table and depth.
TEST(MetaficheroAjeno, FarLinesDrawOnlyWhatShows)
{
    const struct {
        const char* fichero; // or what a picture built here holds
        std::string bytes;   // empty: the file's
        Forma forma;
        int lado;
        std::function<void(const QImage&)> comprueba;
    } casos[] = {
        // A frame of 1 x 1 stretched into 400 pixels: a hundred lines 26 million pixels long
        // along the diagonal.
        {"colocable_marco_1x1_100_lineas.wmf", {}, Estirado, 400,
         [](const QImage& img) {
             for (int k = 0; k < img.width(); ++k)
                 ASSERT_TRUE(Negro(img, k, k)) << k;
             EXPECT_EQ(Pintados(img), img.width());
         }},
        // Its own mapping scales lines through the origin by a thousand.
        {"escala_propia_lineas_largas.wmf", {}, Directo, 100,
         [](const QImage& img) {
             for (int k = 0; k < img.width(); ++k)
                 ASSERT_TRUE(Negro(img, k, k)) << k;
         }},
        // A polyline whose corners lie nearly a billion pixels away on either side.
        {"polilinea_lejana.wmf", {}, Directo, 100,
         [](const QImage& img) {
             for (int k = 0; k < img.width(); ++k)
                 ASSERT_TRUE(Negro(img, k, k)) << k;
         }},
        // One line up to y = -2^31 at one pixel a unit, and a diagonal from corner to corner of
        // the 32-bit plane.
        {"lineto_2_31.emf", {}, Mejorado, 100,
         [](const QImage& img) {
             for (int y = 0; y < img.height(); ++y)
                 ASSERT_TRUE(Negro(img, 50, y)) << y;
             EXPECT_EQ(Pintados(img), img.height());
         }},
        {"polilinea_lejana.emf", {}, Mejorado, 100,
         [](const QImage& img) {
             for (int k = 0; k < img.width(); ++k)
                 ASSERT_TRUE(Negro(img, k, k)) << k;
         }},
        // Advances whose sum passes 2^32: the text is still written.
        {"avances_enormes.emf", {}, Mejorado, 100, [](const QImage& img) { EXPECT_GT(Pintados(img), 0); }},
        // Letters 2^31 units high: no glyph of that size is made, nothing shows.
        {"fuente_enorme.emf", {}, Mejorado, 100, [](const QImage& img) { EXPECT_EQ(Pintados(img), 0); }},
        // A polyline record that claims half a billion points and holds none.
        {"polilinea_cuenta_enorme.emf", {}, Mejorado, 100, [](const QImage&) {}},
        {"100,000 pens never deleted", PlumasSinBorrar(), Directo, 100,
         [](const QImage& img) {
             for (int k = 1; k < img.width() - 1; ++k)
                 ASSERT_EQ(img.pixel(k, k), qRgb(255, 0, 0)) << k;
         }},
        {"a million saved states", MillonDeGuardados(), Directo, 100,
         [](const QImage& img) {
             EXPECT_EQ(img.pixel(50, 50), qRgb(255, 0, 0));
             EXPECT_TRUE(Negro(img, 50, 10));
         }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.fichero);
        const std::string bytes = c.bytes.empty() ? Lee(c.fichero) : c.bytes;
        ASSERT_FALSE(bytes.empty());
        QImage img(c.lado, c.lado, QImage::Format_RGB32);
        img.fill(Qt::white);
        int niveles = 0;
        {
            ContextoMedido dc(img);
            if (c.forma == Estirado)
                ASSERT_TRUE(ReproduceMetaficheroEstirado(dc, Metafichero{bytes}, {0, 0, c.lado, c.lado}));
            else if (c.forma == Directo)
                ASSERT_TRUE(ReproduceMetafichero(dc, Metafichero{bytes}));
            else
                ASSERT_TRUE(ReproduceMetaficheroMejorado(dc, MetaficheroMejorado{bytes}, {0, 0, c.lado, c.lado}));
            niveles = dc.maximo;
        }
        EXPECT_LE(niveles, ContextoDibujo::kMaxNivelesGuardados);
        c.comprueba(img);
    }
}

// The object table of a played metafile: a creation takes the lowest free
// index, a full table ignores it, and no header makes the table hold more
// entries than a 16-bit index can name.
TEST(MetaficheroAjeno, ObjectTableTakesTheLowestFreeIndexAndStaysBounded)
{
    TablaObjetosWMF<int> t(1 << 20);
    for (int k = 0; k < 100000; ++k)
        t.Crea(k);
    EXPECT_EQ(t.Tamano(), 65536u);
    ASSERT_NE(t.En(65535), nullptr);
    EXPECT_EQ(*t.En(65535), 65535);
    t.Borra(7);
    t.Borra(3);
    t.Borra(3);
    t.Borra(70000);
    EXPECT_EQ(t.En(3), nullptr);
    EXPECT_TRUE(t.Crea(-1));
    EXPECT_TRUE(t.Crea(-2));
    EXPECT_FALSE(t.Crea(-3));
    EXPECT_EQ(*t.En(3), -1);
    EXPECT_EQ(*t.En(7), -2);
    EXPECT_EQ(t.Tamano(), 65536u);
}
