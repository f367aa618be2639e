#include "planedit/base/PuntosSeguridad.h"
#include "planedit/base/Seleccion.h"
#include "planedit/base/TFormVenEdicion.h"
#include "plataforma/dibujo/ContextoPintor.h"

#include "PlanoFijo.h"
#include "gui/ContextoTextos.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <algorithm>
#include <cstdlib>
#include <string>

using namespace planedit;

namespace {

constexpr Color kGris = plataforma::ColorRGB(128, 128, 128);
constexpr Color kGranate = plataforma::ColorRGB(128, 0, 0);
constexpr Color kVerde = plataforma::ColorRGB(0, 160, 0);
constexpr Color kAzul = plataforma::ColorRGB(0, 0, 255);

// A window that draws the plan with the shared routines, as the plan windows do.
class VentanaPlano : public TFormVenEdicion {
public:
    using TFormVenEdicion::TFormVenEdicion;
    bool conTextos = true;

    void Dibuja(ContextoDibujo& dc, const Rectangulo&) override
    {
        DibujaAreasCalculo(dc);
        DibujaElementosTipo(dc, common::ElementoFondoDXF, false, false, kGris);
        DibujaElementosTipo(dc, common::ElementoObstaculo, false, true, kGranate);
        DibujaElementosTipo(dc, common::ElementoRecorrido, false, false, kVerde);
        DibujaElementosTipo(dc, common::ElementoMuro, false, false, kAzul);
        if (common::ElementoPlano* e = ElementoSeleccionado())
            DibujaElemento(dc, e, 2, plataforma::R2_COPYPEN, false, kAmarillo);
        for (const common::PuntoSeguridad& p : common::ObtenPlanoActual()->puntosSeguridad) {
            if (!conTextos && p.tipo == common::PuntoPrueba)
                continue;
            if (EstaSeleccionadoPto(&p, ListaPtosSeleccionados()))
                DibujaPtoSeguridadSel(dc, p);
            else
                DibujaPtoSeguridad(dc, p);
        }
        if (conTextos)
            DibujaEjes(dc, false);
    }
};

// Every element kind, DXF lines on the own, a foreign, a hidden and no layer, every
// safety-item kind, one element and one item selected. 10 pixels per metre, y up,
// (0, 20) at pixel (0, 0).
struct PlanoDibujo : ::testing::Test {
    PlanoDibujo()
    {
        OlvidaPlanoActual();
        f.Rectangulo(common::ElementoArea, 2, 2, 12, 12);
        f.Rectangulo(common::ElementoPedestal, 14, 4, 18, 8);
        obstaculo = f.Rectangulo(common::ElementoObstaculo, 5, 5, 7, 7);
        f.Elemento(common::ElementoRecorrido, {{2, 15}, {10, 15}, {10, 15}}, false);
        f.Elemento(common::ElementoMuro, {{20, 2}, {20, 18}}, false);
        f.LineaPlantilla({{22, 2}, {28, 2}}, false, f.Capa("VELMO", true, false));
        f.LineaPlantilla({{22, 5}, {28, 5}}, false, f.Capa("MUROS", true, true));
        f.LineaPlantilla({{22, 8}, {28, 8}}, false, f.Capa("COTAS", false, true));
        f.LineaPlantilla({{22, 11}, {28, 11}}, false);
        f.Punto(common::PuntoBIE, 5, 17);
        f.Punto(common::PuntoExtintor, 8, 17);
        f.Punto(common::PuntoCuadroElectrico, 11, 17);
        f.Punto(common::PuntoPrueba, 14, 17);
        SeleccionaPtoSeguridad(f.Punto(common::PuntoBIE, 17, 17));
        SeleccionaElemento(obstaculo);
        f.Mapeo(0, 20, 30, 0, 0.1);
    }
    ~PlanoDibujo() override { OlvidaPlanoActual(); }

    QImage Dibuja(bool conTextos)
    {
        VentanaPlano v(nullptr, QRect(0, 0, 300, 200));
        v.conTextos = conTextos;
        QImage img(300, 200, QImage::Format_RGB32);
        img.fill(QColor(192, 192, 192));
        plataforma::ContextoImagen dc(img);
        v.Dibuja(dc, Rectangulo{0, 0, 300, 200});
        return img;
    }

    PlanoFijo f;
    common::ElementoPlano* obstaculo = nullptr;
};

QRgb Rgb(Color c)
{
    return qRgb(plataforma::RojoDe(c), plataforma::VerdeDe(c), plataforma::AzulDe(c));
}

bool HayColorCerca(const QImage& img, int x, int y, Color c)
{
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if ((img.pixel(x + dx, y + dy) & 0xffffff) == (Rgb(c) & 0xffffff))
                return true;
    return false;
}

} // namespace

TEST_F(PlanoDibujo, SharedRoutinesPutEachFigureInItsColour)
{
    const QImage img = Dibuja(true);
    const QRgb fondo = qRgb(192, 192, 192);
    struct Caso {
        const char* que;
        int x, y;
        QRgb color;
    };
    const Caso casos[] = {
        {"area framed in black", 20, 100, Rgb(kNegro)},
        {"area not filled", 60, 100, fondo},
        {"pedestal framed", 140, 140, Rgb(kNegro)},
        {"obstacle filled", 60, 140, Rgb(kGranate)},
        {"own layer in orange", 250, 180, Rgb(kNaranja)},
        {"foreign layer in the colour passed", 250, 150, Rgb(kGris)},
        {"hidden layer not drawn", 250, 120, fondo},
        {"no layer in orange", 250, 90, Rgb(kNaranja)},
        {"safety point filled red", 50, 30, Rgb(kRojo)},
        {"extinguisher filled red", 80, 30, Rgb(kRojo)},
        {"electrical panel outlined", 107, 30, Rgb(kRojo)},
        {"electrical panel not filled", 108, 28, fondo},
        {"selected item in yellow", 170, 30, Rgb(kAmarillo)},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(img.pixel(c.x, c.y) & 0xffffff, c.color & 0xffffff) << c.que;

    EXPECT_TRUE(HayColorCerca(img, 60, 50, kVerde)) << "route";
    EXPECT_TRUE(HayColorCerca(img, 200, 100, kAzul)) << "wall";
    EXPECT_TRUE(HayColorCerca(img, 50, 130, kAmarillo)) << "selected element outlined over its fill";
    // The arrow head: wings 12 pixels back at 30 degrees from the last distinct point.
    EXPECT_TRUE(HayColorCerca(img, 91, 55, kVerde)) << "lower wing";
    EXPECT_TRUE(HayColorCerca(img, 91, 45, kVerde)) << "upper wing";
}

// Template lines keep the order the import gave them: where two cross, the one read first
// lies on top.
TEST_F(PlanoDibujo, WhereTemplateLinesCrossTheOneReadFirstLiesOnTop)
{
    f.LineaPlantilla({{23, 12}, {27, 16}}, false, f.Capa("PUERTAS", true, true));
    f.LineaPlantilla({{23, 16}, {27, 12}}, false);
    const QImage img = Dibuja(false);
    EXPECT_TRUE(HayColorCerca(img, 240, 50, kNaranja));
    EXPECT_TRUE(HayColorCerca(img, 240, 70, kGris));
    EXPECT_EQ(img.pixel(250, 60) & 0xffffff, Rgb(kGris) & 0xffffff);
}

TEST_F(PlanoDibujo, RenderingMatchesTheReferenceImage)
{
    const QImage img = Dibuja(false);
    const std::string ruta = std::string(VELMO_TEST_DATA) + "/plano_referencia.png";
    if (std::getenv("VELMO_ESCRIBE_REFERENCIA"))
        img.save(QString::fromStdString(ruta));
    QImage referencia(QString::fromStdString(ruta));
    ASSERT_FALSE(referencia.isNull()) << ruta;
    EXPECT_EQ(img, referencia.convertToFormat(QImage::Format_RGB32));
}

TEST_F(PlanoDibujo, ReportMarksNumberOnlyCalculatedKinds)
{
    VentanaPlano v(nullptr, QRect(0, 0, 300, 200));
    {
        QImage img(300, 200, QImage::Format_RGB32);
        plataforma::ContextoImagen dc(img);
        EXPECT_EQ(v.DibujaPtosSeguridadInforme(dc, ColoresLux{}), 4);
    }
    PlanoFijo soloPrueba;
    soloPrueba.Punto(common::PuntoPrueba, 1, 1);
    QImage img(300, 200, QImage::Format_RGB32);
    img.fill(Qt::white);
    const QImage antes = img.copy();
    {
        plataforma::ContextoImagen dc(img);
        EXPECT_EQ(v.DibujaPtosSeguridadInforme(dc, ColoresLux{}), 0);
    }
    EXPECT_EQ(img, antes);
}

namespace {

// The whole plan in view, as the results window and the report pictures show it.
common::Plano* PlanoEntero(const VentanaPlano& v)
{
    double e[4];
    v.ExtensionPlano(e);
    common::Plano* plano = common::ObtenPlanoActual();
    plano->xMin = e[0];
    plano->yMax = e[1];
    plano->xMax = e[2];
    plano->yMin = e[3];
    return plano;
}

std::vector<std::string> TextosEjes(int ancho, int alto)
{
    VentanaPlano v(nullptr, QRect(0, 0, ancho, alto));
    PlanoEntero(v);
    v.ActualizaVista();
    QImage img(ancho, alto, QImage::Format_RGB32);
    ContextoTextos dc(img);
    v.DibujaEjes(dc, false);
    return dc.textos;
}

} // namespace

TEST(EjesPlano, LabelsAreTheFirstAndLastTickOrTheExtentEndsWithoutGrid)
{
    PlanoFijo f;
    f.Rectangulo(common::ElementoArea, 10, 10, 200, 100); // extent 0.5 .. 209.5 x 0.5 .. 109.5
    using V = std::vector<std::string>;
    // One metre spans 14 pixels: ticks every metre, from 1 to 209 and 1 to 109.
    EXPECT_EQ(TextosEjes(3000, 1500), (V{"Y (m.)", "X (m.)", "1.0", "209.0", "1.0", "109.0"}));
    // Not even 25 metres span 11 pixels: no grid, only the extent's ends.
    EXPECT_EQ(TextosEjes(60, 40), (V{"Y (m.)", "X (m.)", "0.5", "209.5", "0.5", "109.5"}));
}

// Where one grid step spans few pixels, the first value and zero (or, without the grid, the
// extent's end and zero) stood close enough to run together ("-1.00.0"): no two values of an
// axis may meet, and the first and last values still show. On screen and in a report picture,
// whose logical y grows upwards and whose labels are larger.
TEST(EjesPlano, NeighbouringValuesDoNotRunTogether)
{
    struct Caso {
        const char* que;
        double abajo, hasta; // the area spans 0 .. hasta across and abajo .. hasta upwards
        int lado;            // the picture's side, logical units
        bool informe;
        std::string primeroX, primeroY, ultimo;
    };
    const Caso casos[] = {
        {"a metre every 12 pixels", 0, 30, 400, false, "-1.0", "-1.0", "31.0"},
        {"no grid, zero 11 pixels from the start across, 4 upwards", 20, 600, 250, false, "-30.0", "-10.0", "630.0"},
        {"report, a metre every 25 units", 0, 30, 825, true, "-1.0", "-1.0", "31.0"},
    };
    for (const Caso& c : casos) {
        PlanoFijo f;
        f.Rectangulo(common::ElementoArea, 0, c.abajo, c.hasta, c.hasta);
        VentanaPlano v(nullptr, QRect(0, 0, 400, 400));
        common::Plano* plano = PlanoEntero(v);
        QImage img(1000, 1000, QImage::Format_RGB32);
        ContextoTextos dc(img);
        if (c.informe) {
            dc.PonModoMapeo(plataforma::MM_LOMETRIC);
            dc.abajo = -1;
            // As the results window fits the plan to a report picture.
            common::AjustaVentanaPlano(plano, 0, 0, c.lado, -c.lado);
            v.PonDireccionY(plano->signoY);
            common::ActualizaPixelesPlano(plano);
        } else {
            v.resize(c.lado, c.lado);
            v.ActualizaVista();
        }
        v.DibujaEjes(dc, c.informe);
        // The x values are centred under their ticks, the y values right-aligned beside them.
        using Valores = std::vector<std::pair<std::string, QRect>>;
        Valores x, y;
        for (size_t i = 0; i < dc.textos.size(); ++i)
            if (dc.textos[i] != "X (m.)" && dc.textos[i] != "Y (m.)")
                (dc.alineaciones[i] == (plataforma::TA_CENTER | plataforma::TA_TOP) ? x : y)
                    .push_back({dc.textos[i], dc.cajas[i]});
        for (const Valores* eje : {&x, &y}) {
            const std::string que = std::string(c.que) + (eje == &x ? ", x" : ", y");
            for (const std::string& extremo : {eje == &x ? c.primeroX : c.primeroY, c.ultimo})
                EXPECT_TRUE(std::any_of(eje->begin(), eje->end(), [&](const auto& t) { return t.first == extremo; }))
                    << que << ": no " << extremo;
            for (size_t i = 0; i < eje->size(); ++i)
                for (size_t j = i + 1; j < eje->size(); ++j)
                    EXPECT_FALSE((*eje)[i].second.intersects((*eje)[j].second))
                        << que << ": " << (*eje)[i].first << " meets " << (*eje)[j].first;
        }
    }
}

TEST(EjesPlano, ZeroIsLabelledWhenTheAxisCrossesIt)
{
    PlanoFijo f;
    f.Rectangulo(common::ElementoArea, -10, -10, 10, 10);
    const auto textos = TextosEjes(600, 600);
    EXPECT_EQ(std::count(textos.begin(), textos.end(), "0.0"), 2);
}

TEST_F(PlanoDibujo, FilledKindsHaveNoOutlineAndOutlinesClose)
{
    VentanaPlano v(nullptr, QRect(0, 0, 300, 200));
    auto dibuja = [&v](bool relleno) {
        QImage img(300, 200, QImage::Format_RGB32);
        img.fill(Qt::white);
        plataforma::ContextoImagen dc(img);
        v.DibujaElementosTipo(dc, common::ElementoArea, false, relleno, kAzul);
        return img;
    };
    const QRgb azul = Rgb(kAzul) & 0xffffff, blanco = 0xffffff;
    const QImage lleno = dibuja(true), contorno = dibuja(false);
    // The area spans pixels 20..120 x 80..180; its closing side is the left one.
    EXPECT_EQ(lleno.pixel(60, 130) & 0xffffff, azul);
    EXPECT_EQ(lleno.pixel(120, 130) & 0xffffff, blanco);
    EXPECT_EQ(contorno.pixel(60, 130) & 0xffffff, blanco);
    EXPECT_EQ(contorno.pixel(120, 130) & 0xffffff, azul);
    EXPECT_EQ(contorno.pixel(20, 130) & 0xffffff, azul);
}
