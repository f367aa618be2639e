// The coverage zones in the placement window: they go with the product while it is dragged,
// turned or placed, and what is on screen is always what a full repaint draws.
#include "EntornoProductos.h"

#include "planedit/CoberturaProductos.h"

#include <QCursor>
#include <QImage>

namespace planedit::prueba {
namespace {

// LUM-A throws its light along its own y axis, so a turn shows in its zones.
class CoberturaVentana : public EntornoProductos {
protected:
    void SetUp() override
    {
        EntornoProductos::SetUp();
        DaFotometria();
        paleta.verCobertura = true;
    }

    // The screen as it stands (the cache with the figures drawn over it since).
    QImage Pantalla() { return ventana->grab().toImage(); }
    // What a full repaint shows in the same state.
    QImage Repintada()
    {
        ventana->Repinta();
        return Pantalla();
    }
    // A pixel at (dx, dy) from the point is lit by a zone.
    static bool EnZona(const QImage& img, QPoint p, int dx = 0, int dy = 0)
    {
        return (img.pixel(p.x() + dx, p.y() + dy) & 0xffffff) != 0;
    }
    // The wider zone's half-axes in pixels.
    int RadioX() const { return Px(ventana->Distancias().areaX); }
    int RadioY() const { return Px(ventana->Distancias().areaY); }
    int Px(double metros) const { return common::MundoAPixelX(plano, metros) - common::MundoAPixelX(plano, 0); }
};

TEST_F(CoberturaVentana, ZonesFollowTheProductInHandWhilePlacing)
{
    Elige("LUM-A", "L1", 0);
    const QPoint a = Pixel(3, 4), b = Pixel(7, 4);
    QCursor::setPos(ventana->mapToGlobal(a));
    Tecla(Qt::Key_Insert);
    ASSERT_EQ(ventana->Modo(), ModoColocando);
    // Worked out as placing starts, before the first move.
    const DistanciasCobertura d = ventana->Distancias();
    ASSERT_GT(d.areaX, 0);
    ASSERT_GT(d.rutaX, 0);
    ASSERT_LT(d.areaX, d.areaY * 0.75);
    ASSERT_LT(RadioY(), b.x() - a.x());
    QImage img = Pantalla();
    EXPECT_TRUE(EnZona(img, a));
    EXPECT_FALSE(EnZona(img, b));

    for (QPoint p : {a + QPoint(30, 5), b + QPoint(-3, 2), b}) {
        Mueve(p);
        EXPECT_EQ(ProductoElegido()->x, common::PixelAMundoX(plano, p.x()));
    }
    img = Pantalla();
    EXPECT_FALSE(EnZona(img, a));
    EXPECT_TRUE(EnZona(img, b));
    EXPECT_EQ(img, Repintada());

    // Placed there, it keeps them as the current product, with their labels.
    Clic(b);
    ASSERT_EQ(plano->productos.NumElementosLista(), 1);
    ASSERT_EQ(ventana->ColocadoSeleccionado(), plano->productos.PrimeroLista());
    img = Pantalla();
    EXPECT_TRUE(EnZona(img, b, 0, RadioY() / 2));
    EXPECT_FALSE(EnZona(img, a, 0, RadioY() / 2));
}

TEST_F(CoberturaVentana, ZonesFollowADragAndATurn)
{
    Elige("LUM-A", "L1", 0);
    const QPoint a = Pixel(3, 4), b = Pixel(7, 5);
    QCursor::setPos(ventana->mapToGlobal(a));
    Tecla(Qt::Key_Insert);
    Clic(a);
    common::ProductoColocado* p = ventana->ColocadoSeleccionado();
    ASSERT_NE(p, nullptr);
    Tecla(Qt::Key_Escape);
    Clic(a);
    ASSERT_EQ(ventana->ColocadoSeleccionado(), p);
    const int r = RadioY();
    ASSERT_GT(r, 10);
    ASSERT_LT(RadioX(), r * 3 / 4);

    Pulsa(a);
    Arrastra(a + QPoint(1, 0));
    ASSERT_EQ(ventana->Modo(), ModoMoviendo);
    Pantalla();
    for (QPoint q : {a + QPoint(20, 10), b + QPoint(5, -5), b})
        Arrastra(q);
    QImage img = Pantalla();
    EXPECT_TRUE(EnZona(img, b, 0, r / 2));
    EXPECT_FALSE(EnZona(img, a, 0, r / 2));
    EXPECT_EQ(img, Repintada());
    Suelta(b);
    ASSERT_EQ(p->x, common::PixelAMundoX(plano, b.x()));

    // Turned a quarter, the long axis lies across.
    Clic(b);
    ASSERT_EQ(ventana->ColocadoSeleccionado(), p);
    img = Pantalla();
    EXPECT_TRUE(EnZona(img, b, 0, r * 3 / 4));
    EXPECT_FALSE(EnZona(img, b, r * 3 / 4, 0));
    Tecla(Qt::Key_O);
    Pulsa(b);
    ASSERT_EQ(ventana->Modo(), ModoOrientando);
    Pantalla();
    const QPoint arriba = Pixel(common::PixelAMundoX(plano, b.x()), common::PixelAMundoY(plano, b.y()) + 1);
    for (QPoint q : {b + QPoint(30, -10), arriba})
        Arrastra(q);
    EXPECT_EQ(p->gamma, 90 * 0.0174532925199379);
    img = Pantalla();
    EXPECT_EQ(img, Repintada());
    EXPECT_TRUE(EnZona(img, b, r * 3 / 4, 0));
    EXPECT_FALSE(EnZona(img, b, 0, r * 3 / 4));
    Suelta(arriba);
}

} // namespace
} // namespace planedit::prueba
