/*
 * Checks the boxes that enclose a plan and the arrow head drawn at the end of a route. Small
 * helpers fill a Plano with elements, safety points and products, and the expected figures are
 * worked out by hand. A box is four numbers in the order left, top, right, bottom, with y growing
 * upwards, so the second is the largest y and the fourth the smallest.
 */
#include "common/ExtensionPlano.h"

#include <gtest/gtest.h>

#include <cmath>

namespace common {
namespace {

// Keeps numPuntos equal to the length of the point list. The layer is stored as a plain pointer
// that the plan does not own, so the caller must keep it alive while the plan is in use.
void Elemento(Plano& p, int16_t tipo, std::initializer_list<PuntoElemento> puntos, CapaDXF* capa = nullptr)
{
    auto e = std::make_unique<ElementoPlano>();
    e->tipo = tipo;
    e->capa = capa;
    for (PuntoElemento q : puntos)
        e->puntos.InsertaFinalLista(std::make_unique<PuntoElemento>(q));
    e->numPuntos = static_cast<int16_t>(puntos.size());
    p.elementos.InsertaFinalLista(std::move(e));
}

void Punto(Plano& p, double x, double y)
{
    p.puntosSeguridad.InsertaFinalLista(CreaPuntoSeguridad(0, x, y, 1.2));
}

void Producto(Plano& p, double x, double y)
{
    auto q = CreaProductoColocado();
    q->x = x;
    q->y = y;
    p.productos.InsertaFinalLista(std::move(q));
}

TEST(ExtensionPlano, SafetyItemsOutsideTheElementsWidenTheBoxBeforeTheMargin)
{
    Plano p;
    Elemento(p, ElementoArea, {{0, 0}, {10, 0}, {10, 5}, {0, 5}});
    double e[4];
    ExtensionPlano(&p, e);
    // The area is 10 wide, so the margin is 0.5 on the four sides: the top goes from 5 to 5.5.
    EXPECT_DOUBLE_EQ(e[0], -0.5);
    EXPECT_DOUBLE_EQ(e[1], 5.5);
    EXPECT_DOUBLE_EQ(e[2], 10.5);
    EXPECT_DOUBLE_EQ(e[3], -0.5);

    Punto(p, 20, -2);
    ExtensionPlano(&p, e);
    // The margin is 5 % of the widened width, vertically too.
    EXPECT_DOUBLE_EQ(e[0], -1.0);
    // The point at (20, -2) makes the width 20 and the margin 1: the top is 5 + 1 and the bottom
    // -2 - 1.
    EXPECT_DOUBLE_EQ(e[1], 6.0);
    EXPECT_DOUBLE_EQ(e[2], 21.0);
    EXPECT_DOUBLE_EQ(e[3], -3.0);
}

TEST(ExtensionPlano, TotalExtentTakesProductsWithoutMarginAndSkipsHiddenLayers)
{
    Plano p;
    CapaDXF oculta;
    oculta.visible = 0;
    Elemento(p, ElementoArea, {{0, 0}, {10, 0}, {10, 5}, {0, 5}});
    Elemento(p, ElementoFondoDXF, {{-100, -100}, {100, 100}}, &oculta);
    Punto(p, 20, -2);
    Producto(p, -5, 8);
    double e[4];
    ExtensionTotal(&p, e);
    // The product gives the left and top sides, the safety point the right and bottom ones. The
    // background reaching 100 is on a hidden layer and does not count.
    EXPECT_DOUBLE_EQ(e[0], -5.0);
    EXPECT_DOUBLE_EQ(e[1], 8.0);
    EXPECT_DOUBLE_EQ(e[2], 20.0);
    EXPECT_DOUBLE_EQ(e[3], -2.0);
}

TEST(ExtensionPlano, LimitsOfEmptyListsLeaveTheBoxAlone)
{
    Plano p;
    // Four different values, so that a write to any side of the box would show.
    double caja[4] = {1, 2, 3, 4};
    LimitesPtosSeguridad(&p, caja);
    LimitesColocados(&p, caja);
    EXPECT_EQ(caja[0], 1);
    EXPECT_EQ(caja[1], 2);
    EXPECT_EQ(caja[2], 3);
    EXPECT_EQ(caja[3], 4);
}

TEST(ExtensionPlano, ArrowHeadTakesTheLastDistinctPoint)
{
    // With size 1 a wing ends c behind the tip and s to one side, measured along the arrow's
    // direction. Pointing east from (10, 0) that gives (10 - c, s) and (10 - c, -s); pointing
    // north the two offsets change places.
    const double c = std::cos(kMedioAnguloFlecha), s = std::sin(kMedioAnguloFlecha);
    struct Caso {
        const char* nombre;
        std::initializer_list<PuntoElemento> puntos;
        PuntoElemento fin, ala1, ala2;
    };
    const Caso casos[] = {
        {"east", {{0, 0}, {10, 0}}, {10, 0}, {10 - c, s}, {10 - c, -s}},
        {"repeated last point", {{0, 0}, {10, 0}, {10, 0}}, {10, 0}, {10 - c, s}, {10 - c, -s}},
        {"north", {{5, 0}, {5, 4}, {5, 4}, {5, 4}}, {5, 4}, {5 - s, 4 - c}, {5 + s, 4 - c}},
        // Every point equal: angle 0, the wings to the left of the end point.
        {"all equal", {{3, 3}, {3, 3}, {3, 3}}, {3, 3}, {3 - c, 3 + s}, {3 - c, 3 - s}},
    };
    for (const Caso& k : casos) {
        Plano p;
        Elemento(p, ElementoRecorrido, k.puntos);
        std::array<PuntoElemento, 3> out;
        ASSERT_TRUE(PuntaFlechaMundo(out, p.elementos.PrimeroLista(), 1.0)) << k.nombre;
        // The result goes wing, tip, wing, so the three points can be joined in order.
        EXPECT_NEAR(out[0].x, k.ala1.x, 1e-12) << k.nombre;
        EXPECT_NEAR(out[0].y, k.ala1.y, 1e-12) << k.nombre;
        EXPECT_EQ(out[1], k.fin) << k.nombre;
        EXPECT_NEAR(out[2].x, k.ala2.x, 1e-12) << k.nombre;
        EXPECT_NEAR(out[2].y, k.ala2.y, 1e-12) << k.nombre;
    }
    Plano p;
    // A single point gives no arrow, unlike several equal points, which give one with angle 0.
    Elemento(p, ElementoRecorrido, {{1, 1}});
    std::array<PuntoElemento, 3> out;
    EXPECT_FALSE(PuntaFlechaMundo(out, p.elementos.PrimeroLista(), 1.0));
    EXPECT_FALSE(PuntaFlechaMundo(out, nullptr, 1.0));
}

} // namespace
} // namespace common
