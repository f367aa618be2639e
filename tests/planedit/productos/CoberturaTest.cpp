/*
 * Covers the coverage zones of a luminaire from their outline to the finished picture.
 * CalculaDistanciasCobertura turns photometry and the plan's objectives into half-axes in metres,
 * PoligonoCobertura builds an outline from half-axes in pixels, and DibujaCobertura paints the
 * zones with their labels. A distance of -1 means that the zone is unknown and is carried through
 * each step. The drawing tests supply distances by hand, so they need no catalogue, and look at
 * single pixels, recorded texts or a stored reference image.
 */
#include "../base/PlanoFijo.h"
#include "calculo/EscenaCalculo.h"

#include "calculation/ContextoActual.h"
#include "common/Objetivos.h"
#include "planedit/CoberturaProductos.h"
#include "plataforma/dibujo/ContextoPintor.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cmath>
#include <numbers>

namespace planedit {
namespace {

using plataforma::Punto;

// The axis points are at indices 0, 11, 22, 33 and 44, with ten points between each pair. Only the
// first quadrant is calculated from angles; the others repeat it in reverse order with a sign
// changed, so p[12] mirrors p[10].
TEST(PoligonoCobertura, FortyFivePointsMirroredByQuadrant)
{
    const std::vector<Punto> p = PoligonoCobertura(100, 50);
    ASSERT_EQ(p.size(), 45u);
    EXPECT_EQ(p[0], (Punto{100, 0}));
    EXPECT_EQ(p[11], (Punto{0, -50}));
    EXPECT_EQ(p[22], (Punto{-100, 0}));
    EXPECT_EQ(p[33], (Punto{0, 50}));
    EXPECT_EQ(p[44], p[0]);
    // First point: radius 100 at 90/11 degrees, truncated; the radius falls linearly to the last.
    EXPECT_EQ(p[1], (Punto{98, -14}));
    const double t = 10 * 90.0 / 11 * 0.0174532925199379;
    // The tenth point has radius (100 + 450) / 10 = 55 at about 81.8 degrees. Truncation toward
    // zero gives (7, -54).
    const double r = (1 * 100 + 9 * 50) / 10.0;
    EXPECT_EQ(p[10], (Punto{static_cast<int32_t>(r * std::cos(t)), static_cast<int32_t>(-r * std::sin(t))}));
    for (int k = 0; k < 10; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(p[12 + k], (Punto{-p[10 - k].x, p[10 - k].y}));
        EXPECT_EQ(p[23 + k], (Punto{p[21 - k].x, -p[21 - k].y}));
        EXPECT_EQ(p[34 + k], (Punto{-p[32 - k].x, p[32 - k].y}));
    }
}

TEST(PoligonoCobertura, DegenerateRadii)
{
    // When one radius is zero or negative, the outline shrinks to a line of two points along the
    // other axis. With neither radius positive there is nothing to draw.
    EXPECT_EQ(PoligonoCobertura(0, 30), (std::vector<Punto>{{0, -30}, {0, 30}}));
    EXPECT_EQ(PoligonoCobertura(40, -1), (std::vector<Punto>{{-40, 0}, {40, 0}}));
    EXPECT_TRUE(PoligonoCobertura(0, 0).empty());
    EXPECT_TRUE(PoligonoCobertura(-1, -1).empty());
}

// A context that writes down the texts and their alignment.
class ContextoEtiquetas : public plataforma::ContextoImagen {
public:
    using ContextoImagen::ContextoImagen;
    struct Texto {
        Punto en;
        std::string texto;
        unsigned alineacion;
    };
    std::vector<Texto> textos;
    void EscribeTexto(int32_t x, int32_t y, std::string_view texto) override
    {
        // The alignment is state of the context and not an argument, so it has to be read at the
        // moment of writing.
        textos.push_back({{x, y}, std::string(texto), AlineacionTexto()});
        ContextoImagen::EscribeTexto(x, y, texto);
    }
};

// A 20 x 15 m plan fitted into 400 x 300 pixels, rows growing downward.
class Cobertura : public ::testing::Test {
protected:
    void SetUp() override
    {
        fijo.Rectangulo(common::ElementoArea, 0, 0, 20, 15);
        // Must follow the rectangle, because the view is fitted to what the plan contains. The
        // sign copied below is a result of this fit.
        common::AjustaVentanaPlano(fijo.plano, 0, 0, 400, 300);
        vista.plano = fijo.plano;
        vista.sigma = fijo.plano->signoY;
        objetivos.luxPlano = 0.5;
        objetivos.luxRecorridos = 1.0;
    }
    QImage Dibuja(const DistanciasCobertura& d, double gamma, bool etiquetas,
                  std::vector<ContextoEtiquetas::Texto>* textos = nullptr)
    {
        QImage img(400, 300, QImage::Format_RGB32);
        img.fill(Qt::black);
        ContextoEtiquetas dc(img);
        vista.etiquetas = etiquetas;
        // The row comes before the column here: the centre is x = 200, y = 150, which is where the
        // tests read pixel (200, 150).
        DibujaCobertura(dc, plataforma::R2_COPYPEN, 150, 200, gamma, d, objetivos, vista);
        if (textos)
            *textos = dc.textos;
        return img;
    }
    int Px(double metros) const
    {
        // The difference of two converted positions leaves out the origin of the view, so the
        // result is a length in pixels.
        return common::MundoAPixelX(fijo.plano, metros) - common::MundoAPixelX(fijo.plano, 0);
    }
    static QRgb Rgb(plataforma::Color c)
    {
        return qRgb(plataforma::RojoDe(c), plataforma::VerdeDe(c), plataforma::AzulDe(c));
    }

    PlanoFijo fijo;
    VistaCobertura vista;
    common::Objetivos objetivos;
};

TEST_F(Cobertura, DistancesUnderThePlansObjectives)
{
    EscenaCalculo escena;
    // The installed function refers to the local scene, so it has to be removed at the end of the
    // test, before the scene is destroyed.
    calculation::InstalaCarpetaCatalogo([&escena] { return escena.dir.Ruta().string(); });
    common::Objetivos& o = *common::ObtenObjetivosPlano();
    o.luxPlano = 0.5;
    o.luxRecorridos = 1.0;
    o.alturaPlano1 = 0.0;
    const DistanciasCobertura d = CalculaDistanciasCobertura("UNI", false, 2.5, 0, 0, 0);
    EXPECT_GT(d.rutaX, 0);
    EXPECT_GT(d.rutaY, 0);
    // The area asks for 0.5 lx and the route for 1.0, and the lower value is still reached farther
    // out, so the area zone is the larger one.
    EXPECT_GT(d.areaX, d.rutaX);
    EXPECT_GT(d.areaY, d.rutaY);

    const auto desconocidas = [](const DistanciasCobertura& c) {
        return c.areaX == -1 && c.areaY == -1 && c.rutaX == -1 && c.rutaY == -1;
    };
    // Mounted at 0.0 with the plane also at 0.0, there is no height to light from, so all four
    // distances are unknown.
    EXPECT_TRUE(desconocidas(CalculaDistanciasCobertura("UNI", false, 0.0, 0, 0, 0))) << "at the plane's height";
    EXPECT_TRUE(desconocidas(CalculaDistanciasCobertura("SINFOTO", false, 2.5, 0, 0, 0))) << "no photometry";
    EXPECT_TRUE(desconocidas(CalculaDistanciasCobertura("NADA", false, 2.5, 0, 0, 0))) << "no product";
    o.luxRecorridos = 0.0;
    // A route objective of 0 switches off that zone only. The area distances must not change with
    // it.
    const DistanciasCobertura sinRuta = CalculaDistanciasCobertura("UNI", false, 2.5, 0, 0, 0);
    EXPECT_EQ(sinRuta.rutaX, -1);
    EXPECT_EQ(sinRuta.rutaY, -1);
    EXPECT_EQ(sinRuta.areaX, d.areaX);
    calculation::InstalaCarpetaCatalogo({});
}

TEST_F(Cobertura, ColoursAndLabelsByTheObjectives)
{
    // The order is area x, area y, route x, route y, in metres.
    const DistanciasCobertura ambas{6, 4, 3, 2};
    const DistanciasCobertura mismaX{6, 4, 6, 2};
    const DistanciasCobertura sinRuta{6, 4, -1, -1}; // lux 0 for routes
    const DistanciasCobertura nada{-1, -1, -1, -1};  // mounted at the plane's height
    const struct {
        const char* que;
        const DistanciasCobertura& d;
        QRgb centro, anillo;
        std::vector<std::string> etiquetas;
    } casos[] = {
        {"route stricter: dark inside light", ambas, Rgb(kCoberturaOscura), Rgb(kCoberturaClara),
         {"0.50 lx.", "1.00 lx."}},
        {"equal x distances: one label", mismaX, Rgb(kCoberturaOscura), Rgb(kCoberturaClara), {"0.50 lx."}},
        {"one zone known: light", sinRuta, Rgb(kCoberturaClara), Rgb(kCoberturaClara), {"0.50 lx."}},
        {"none known: nothing", nada, qRgb(0, 0, 0), qRgb(0, 0, 0), {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        std::vector<ContextoEtiquetas::Texto> textos;
        const QImage img = Dibuja(c.d, 0.0, true, &textos);
        EXPECT_EQ(img.pixel(200, 150) & 0xffffff, c.centro & 0xffffff);
        // Three metres below the centre is beyond the route's y half-axis of 2 and within the
        // area's 4, so this pixel shows the outer zone alone.
        EXPECT_EQ(img.pixel(200, 150 + Px(3)) & 0xffffff, c.anillo & 0xffffff);
        ASSERT_EQ(textos.size(), c.etiquetas.size());
        for (size_t i = 0; i < textos.size(); ++i) {
            // Both labels share this point and only their alignment keeps them apart, as the next
            // test checks.
            EXPECT_EQ(textos[i].texto, c.etiquetas[i]);
            // At the end of the x half-axis of the stricter objective's zone (-1 pixel when unknown).
            EXPECT_EQ(textos[i].en, (Punto{200 + (c.d.rutaX > 0 ? Px(c.d.rutaX) : -1), 150}));
        }
    }
    // Labels are left out while a product is moved, placed or turned.
    std::vector<ContextoEtiquetas::Texto> textos;
    Dibuja(ambas, 0.0, false, &textos);
    EXPECT_TRUE(textos.empty());
}

TEST_F(Cobertura, LabelQuadrantsFollowGammaReducedToATurn)
{
    const DistanciasCobertura d{6, 4, 3, 2};
    const struct {
        double gamma;
        unsigned area, ruta;
    } casos[] = {
        {6.5, 8, 2},                       // 6.5 - 2 pi lies in the first quadrant
        {-std::numbers::pi / 4, 0, 10},    // as 7 pi / 4
        {2.0, 10, 0},
        {3.5, 2, 8},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.gamma);
        std::vector<ContextoEtiquetas::Texto> textos;
        Dibuja(d, c.gamma, true, &textos);
        ASSERT_EQ(textos.size(), 2u);
        EXPECT_EQ(textos[0].alineacion, c.area);
        EXPECT_EQ(textos[1].alineacion, c.ruta);
    }
    // With the area objective the stricter one the codes swap.
    objetivos.luxPlano = 2.0;
    std::vector<ContextoEtiquetas::Texto> textos;
    Dibuja(d, 0.1, true, &textos);
    ASSERT_EQ(textos.size(), 2u);
    EXPECT_EQ(textos[0].alineacion, 2u);
    EXPECT_EQ(textos[1].alineacion, 8u);
    EXPECT_EQ(textos[0].en, (Punto{200 + static_cast<int32_t>(common::Redondea(Px(6) * std::cos(0.1))),
                                    150 + static_cast<int32_t>(common::Redondea(-vista.sigma * Px(6) * std::sin(0.1)))}));
}

TEST_F(Cobertura, ExclusiveOrDrawsAndErases)
{
    QImage img(400, 300, QImage::Format_RGB32);
    img.fill(Qt::black);
    const QImage antes = img.copy();
    {
        plataforma::ContextoImagen dc(img);
        vista.etiquetas = false;
        DibujaCobertura(dc, plataforma::R2_XORPEN, 150, 200, 0.5, {6, 4, 3, 2}, objetivos, vista);
    }
    EXPECT_NE(img, antes);
    {
        plataforma::ContextoImagen dc(img);
        DibujaCobertura(dc, plataforma::R2_XORPEN, 150, 200, 0.5, {6, 4, 3, 2}, objetivos, vista);
    }
    EXPECT_EQ(img, antes);
}

TEST_F(Cobertura, BothZonesAtThirtyDegreesMatchTheReference)
{
    const QImage img = Dibuja({6, 4, 3, 2}, 30 * 0.0174532925199379, false);
    const std::string ruta = std::string(VELMO_TEST_DATA) + "/cobertura_referencia.png";
    // With this variable set, the picture just drawn becomes the reference before it is read back,
    // so such a run renews the file and does not test the drawing against the old one.
    if (std::getenv("VELMO_ESCRIBE_REFERENCIA"))
        img.save(QString::fromStdString(ruta));
    QImage referencia(QString::fromStdString(ruta));
    ASSERT_FALSE(referencia.isNull()) << ruta;
    // The comparison is exact, pixel by pixel. The loaded image is converted first because a PNG
    // may be read in a format other than the one drawn in.
    EXPECT_EQ(img, referencia.convertToFormat(QImage::Format_RGB32));
}

} // namespace
} // namespace planedit
