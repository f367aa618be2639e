// Symbols against checked-in pictures, exclusive-or figures that undo themselves, and the
// beacons spread along a strip.
#include "EntornoProductos.h"

#include "plataforma/dibujo/ContextoPintor.h"

#include <QImage>

#include <cstdlib>

namespace planedit::prueba {
namespace {

using DibujoProductos = EntornoProductos;

// Records the beacons' bounding boxes as it draws them.
class ContextoCirculos : public plataforma::ContextoImagen {
public:
    using ContextoImagen::ContextoImagen;
    // The box is stored before the base class draws it, so the picture is unchanged and circulos
    // keeps the drawing order.
    void Elipse(const plataforma::Rectangulo& r) override
    {
        circulos.push_back(r);
        ContextoImagen::Elipse(r);
    }
    std::vector<plataforma::Rectangulo> circulos;
};

// The sheet of every symbol class in every state: a row per class and state, a column per
// turn and tilt.
QImage HojaSimbolos(TFormVenProductos& v, common::Plano* plano)
{
    struct Clase {
        const char* ref;
        const char* cod;
        uint16_t tipo;
        int16_t rotulo;
    };
    // The codes match products of the test base, and the type and label flag are given apart, so
    // the sheet covers a different type in each of its six rows of classes.
    const Clase clases[] = {{"LUM-A", "L1", 0, 0}, {"NOCALC", "N1", 3, 1}, {"CENT", "C1", 5, 0},
                            {"SOLO", "S1", 1, 0},  {"BAL", "B1", 4, 0},    {"RARO", "R9", 9, 0}};
    const double gammas[] = {0, 30, 90, 135, -45};
    const double alfas[] = {0, 90};
    const int paso = 40;
    // Ten columns come from two tilts by five turns and eighteen rows from six classes by three
    // states. At 40 pixels a cell the sheet is 400 by 720.
    QImage hoja(paso * 10, paso * 18, QImage::Format_RGB32);
    hoja.fill(Qt::black);
    plataforma::ContextoImagen dc(hoja);
    int fila = 0;
    for (const Clase& c : clases) {
        for (int estado = 0; estado < 3; ++estado, ++fila) {
            int columna = 0;
            for (double alfa : alfas)
                for (double gamma : gammas) {
                    common::ProductoColocado p;
                    p.referencia = c.ref;
                    p.codigo = c.cod;
                    p.tipo = c.tipo;
                    p.rotulo = c.rotulo;
                    p.alfa = alfa * common::kRadianesPorGrado;
                    p.gamma = gamma * common::kRadianesPorGrado;
                    const int px = paso / 2 + paso * columna++, py = paso / 2 + paso * fila;
                    // Each cell centre, at 20, 60, 100 and so on, is turned back into world
                    // coordinates, because the symbol is drawn from the product's position. The
                    // view must therefore be set before the sheet is made.
                    p.x = common::PixelAMundoX(plano, px);
                    p.y = common::PixelAMundoY(plano, py);
                    // normal, selected (yellow), orienting (azure)
                    const plataforma::Color color = estado == 0 ? kBlanco : estado == 1 ? kAmarillo : kAzulOrientacion;
                    v.DibujaSimbolo(dc, p, plataforma::R2_COPYPEN, color);
                }
        }
    }
    return hoja;
}

TEST_F(DibujoProductos, SymbolsMatchTheirPictures)
{
    for (bool yArriba : {false, true}) {
        SCOPED_TRACE(yArriba ? "y up" : "y down");
        plataforma::Rectangulo r{0, 0, ventana->width(), ventana->height()};
        // Swapping top and bottom reverses the vertical axis, so the same symbols are also checked
        // with y growing upwards.
        if (yArriba)
            std::swap(r.arriba, r.abajo);
        plano->xMin = 0;
        plano->xMax = 8;
        plano->yMin = 0;
        plano->yMax = 6;
        ventana->AjustaVistaRect(r);
        const QImage hoja = HojaSimbolos(*ventana, plano);
        const QString fichero =
            QString(VELMO_TEST_DATA) + (yArriba ? "/simbolos_y_arriba.png" : "/simbolos.png");
        // With this variable set the picture is written first and then compared with itself, so
        // such a run renews the references and tests nothing else.
        if (std::getenv("VELMO_ESCRIBE_REFERENCIAS"))
            hoja.save(fichero);
        const QImage referencia(fichero);
        ASSERT_FALSE(referencia.isNull()) << fichero.toStdString();
        // QImage takes images of different formats as unequal, so the loaded file is brought to
        // the sheet's format first.
        EXPECT_EQ(hoja, referencia.convertToFormat(QImage::Format_RGB32));
    }
}

// The calculation areas are filled black over the form's silver, so they show where the
// luminaires may go.
TEST_F(DibujoProductos, AreasStandOutFromTheFormColour)
{
    const QImage pantalla = ventana->grab().toImage();
    const auto color = [&](double x, double y) { return pantalla.pixelColor(Pixel(x, y)); };
    EXPECT_EQ(color(11.5, 6.5), QColor(192, 192, 192)) << "beside the areas";
    EXPECT_EQ(color(5.5, 4.5), QColor(Qt::black)) << "in the calculation area";
    EXPECT_NE(color(13.5, 2.5), QColor(192, 192, 192)) << "on the pedestal";
}

TEST_F(DibujoProductos, ADragUndoesItselfBitForBitAlsoAcrossARepaint)
{
    Elige("LUM-A", "L1", 0);
    ventana->ColocaProductoElegido();
    Pulsa(Pixel(5, 4));
    Suelta(Pixel(5, 4));
    Tecla(Qt::Key_Escape);
    const QPoint a = Pixel(5, 4);
    Pulsa(a);
    Arrastra(a + QPoint(1, 0));
    ASSERT_EQ(ventana->Modo(), ModoMoviendo);
    // The move is started and brought back to its origin before the first picture, so both
    // pictures are taken in ModoMoviendo with the figure in the same place.
    Arrastra(a);
    const QImage inicio = ventana->grab().toImage();
    Arrastra(a + QPoint(40, 25));
    EXPECT_NE(ventana->grab().toImage(), inicio);
    Arrastra(a);
    EXPECT_EQ(ventana->grab().toImage(), inicio);

    Arrastra(a + QPoint(40, 25));
    // The repaint happens with the figure away from its origin. It has to be drawn again as part
    // of the repaint, or the next exclusive-or would leave a trace instead of erasing it.
    ventana->Repinta();
    ventana->grab();
    Arrastra(a);
    EXPECT_EQ(ventana->grab().toImage(), inicio);
    Suelta(a);
}

TEST_F(DibujoProductos, BeaconsSpreadAlongTheStrip)
{
    plano->xMin = 0;
    plano->xMax = 10;
    plano->yMin = 0;
    plano->yMax = 8;
    plataforma::Rectangulo r{0, 0, 500, 400};
    ventana->AjustaVistaRect(r);
    // Draws a level strip from x = 1 with the given length and returns the centre of each recorded
    // circle as a distance from the strip's start, hence the 1 subtracted.
    auto centrosX = [&](int unidades, double largo) {
        QImage img(600, 500, QImage::Format_RGB32);
        ContextoCirculos dc(img);
        const std::vector<Punto> puntos = {{common::MundoAPixelX(plano, 1), common::MundoAPixelY(plano, 2)},
                                           {common::MundoAPixelX(plano, 1 + largo), common::MundoAPixelY(plano, 2)}};
        ventana->DibujaBalizasTramo(dc, plataforma::R2_COPYPEN, kMagentaTramo, unidades, puntos);
        std::vector<double> xs;
        for (const plataforma::Rectangulo& c : dc.circulos)
            xs.push_back(common::PixelAMundoX(plano, (c.izquierda + c.derecha) / 2) - 1);
        return xs;
    };
    // Ten units across 500 pixels make about 0.02 per pixel, so the tolerance of two pixels below
    // is about 0.04.
    const double m = common::PixelAMundoX(plano, 1) - common::PixelAMundoX(plano, 0); // one pixel
    struct Caso {
        int unidades;
        double largo;
        std::vector<double> esperado;
    };
    // Five beacons on 4.0 stand 4 / (5 - 1) = 1 apart, with one at each end. Eleven on 0.5 would
    // be 0.05 apart, so fewer are drawn, 0.2 apart, and the end still gets its own. On a strip
    // without length three units give one circle and a single unit gives none.
    const Caso casos[] = {{5, 4.0, {0, 1, 2, 3, 4}}, {11, 0.5, {0, 0.2, 0.4, 0.5}}, {1, 3.0, {0}}, {0, 3.0, {}},
                          {3, 0.0, {0}}, {1, 0.0, {}}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.unidades << " on " << c.largo);
        const std::vector<double> xs = centrosX(c.unidades, c.largo);
        // The count is asserted first because the loop below indexes both lists together.
        ASSERT_EQ(xs.size(), c.esperado.size());
        for (size_t i = 0; i < xs.size(); ++i)
            EXPECT_NEAR(xs[i], c.esperado[i], 2 * m);
    }
}

} // namespace
} // namespace planedit::prueba
