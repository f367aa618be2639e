/*
 * Exercises picking, moving, copying and deleting plan elements and safety items, and the
 * illuminance checks over those items. The selections, the element under construction and the
 * current plan are shared state outside the plan object, so many of the functions take no plan and
 * act on whatever was selected or installed last. Each test therefore starts and ends by
 * forgetting that state through the fixture, and fills it through the same calls the editor
 * offers. Elements and safety items have separate selections, and deleting something has to take
 * it out of its plan and its selection together.
 */
#include "planedit/base/PuntosSeguridad.h"
#include "planedit/base/Seleccion.h"
#include "planedit/base/TFormVenEdicion.h"

#include "common/Geometria.h"
#include "common/ProyectoActual.h"

#include "PlanoFijo.h"

#include <gtest/gtest.h>

using namespace planedit;

namespace {

// A plan and clean selections; 1 cm per pixel, (0, 0) at pixel (0, 500), y up.
struct Selecciones : ::testing::Test {
    Selecciones()
    {
        // This empties the selections but leaves the plan of f in use, since the tests go on
        // working with it.
        OlvidaPlanoActual();
        f.Mapeo(0, 5, 10, 0, 0.01);
    }
    // The body runs before f is destroyed, so the selections drop their pointers while the
    // elements still exist.
    ~Selecciones() override { OlvidaPlanoActual(); }
    PlanoFijo f;
};

} // namespace

TEST_F(Selecciones, RectangleSelectionSkipsHiddenLayersTakesTheBorderAndAddsNothingTwice)
{
    auto* area = f.Rectangulo(common::ElementoArea, 1, 1, 3, 3);
    auto* borde = f.Elemento(common::ElementoMuro, {{0, 0}, {4, 4}}, false); // on the border
    f.Elemento(common::ElementoFondoDXF, {{2, 2}, {3, 2}}, false, f.Capa("OCULTA", false, true));
    auto* visible = f.Elemento(common::ElementoFondoDXF, {{2, 1}, {3, 1}}, false, f.Capa("VISTA", true, true));
    f.Rectangulo(common::ElementoObstaculo, 3, 3, 5, 5); // partly outside
    // The order is left, top, right, bottom in metres, with y growing upward.
    const double r[4] = {0, 4, 4, 0};

    EXPECT_EQ(SeleccionaEnRectangulo(f.plano, r), 3);
    // The same three elements qualify again, so nothing is added and the count stays at 3.
    EXPECT_EQ(AgregaSeleccionRectangulo(f.plano, r), 0);
    EXPECT_EQ(NumSeleccionados(), 3);
    for (auto* e : {area, borde, visible})
        EXPECT_EQ(EstaSeleccionado(e, ListaSeleccion()), 1);
    // With three elements selected there is no single selected one. SeleccionaElemento then
    // replaces the whole selection, and area becomes the answer.
    EXPECT_EQ(ElementoSeleccionado(), nullptr);
    EXPECT_EQ(SeleccionaElemento(area), 1);
    EXPECT_EQ(ElementoSeleccionado(), area);
    // The model's move of the selected element finds it through the selection.
    common::MueveElementoSeleccionado(1, 0, 100, 0);
    EXPECT_EQ(area->puntos.PrimeroLista()->x, 2);
}

// Template lines live apart from the elements; the one the user picks, or those a
// rectangle takes, become elements of their own, layer and all, and select as before.
TEST_F(Selecciones, PickedTemplateLinesBecomeElementsOfTheirLayer)
{
    common::CapaDXF* oculta = f.Capa("OCULTA", false, true);
    common::CapaDXF* vista = f.Capa("VISTA", true, true);
    f.LineaPlantilla({{1, 1}, {2, 1}, {2, 2}}, true, vista);
    f.LineaPlantilla({{1, 3}, {3, 3}}, false, oculta);
    f.LineaPlantilla({{6, 1}, {7, 1}}, false, vista);
    f.LineaPlantilla({{6, 2}, {9, 2}}, false);
    f.Rectangulo(common::ElementoArea, 0, 0, 0.5, 0.5);

    // One pixel away from the hidden line at y = 3. A hidden layer is not picked, so the line has
    // to stay in the template.
    const double enOculta[2] = {2, 3.01};
    EXPECT_EQ(common::ElementoEnPunto(f.plano, enOculta), nullptr);
    EXPECT_EQ(f.plano->plantilla.lineas.size(), 4u);

    // The closing segment of the closed line is nearest.
    const double cierre[2] = {1.4, 1.5};
    common::ElementoPlano* e = common::ElementoEnPunto(f.plano, cierre);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->tipo, common::ElementoFondoDXF);
    EXPECT_EQ(e->capa, vista);
    EXPECT_EQ(e->cerrado, 1);
    EXPECT_EQ(e->numPuntos, 3);
    // A closed element has one pixel more than it has points, because the first is repeated at the
    // end.
    EXPECT_EQ(e->pixeles.size(), 4u);
    EXPECT_EQ(f.plano->plantilla.lineas.size(), 3u);
    // The second pick finds the element made by the first one, so the line is not converted twice.
    EXPECT_EQ(common::ElementoEnPunto(f.plano, cierre), e);

    const double r[4] = {5, 3, 10, 0};
    EXPECT_EQ(SeleccionaEnRectangulo(f.plano, r), 2);
    EXPECT_EQ(f.plano->plantilla.lineas.size(), 1u); // the hidden one
    // One element came from the pick and two from the rectangle. The area is of another type and
    // does not count.
    EXPECT_EQ(common::NumElementosTipo(&f.plano->elementos, common::ElementoFondoDXF), 3);
    // What stays in the template keeps its points.
    const common::LineaPlantilla& queda = f.plano->plantilla.lineas.front();
    EXPECT_EQ(queda.capa, oculta);
    EXPECT_EQ(f.plano->plantilla.Puntos(queda)[1], (common::PuntoElemento{3, 3}));
    // The lines share one array of points, which goes from 3 + 2 + 2 + 2 = 9 down to 2. The
    // remaining line must still reach its own points after the others are taken out.
    EXPECT_EQ(f.plano->plantilla.puntos.size(), 2u);
}

TEST_F(Selecciones, ATriangleLosingVerticesLeavesThePlanAndTheSelection)
{
    auto* t = f.Elemento(common::ElementoArea, {{0, 0}, {2, 0}, {1, 1}});
    SeleccionaElemento(t);
    EXPECT_EQ(QuitaPuntoElemento(f.plano, t, t->puntos.PrimeroLista()), 1);
    // A closed area survives with two points, and it stays selected. Only the next removal, which
    // would leave one, takes it out of the plan.
    EXPECT_EQ(t->numPuntos, 2);
    EXPECT_EQ(f.plano->elementos.NumElementosLista(), 1);
    EXPECT_EQ(ElementoSeleccionado(), t);

    // This point belongs to no element, so nothing is removed and the result is 0.
    const common::PuntoElemento ajeno{0, 0};
    EXPECT_EQ(QuitaPuntoElemento(f.plano, t, &ajeno), 0);

    // From here on t has left the plan, so the test looks only at the list and the selection and
    // does not use the pointer again.
    EXPECT_EQ(QuitaPuntoElemento(f.plano, t, t->puntos.PrimeroLista()), 1);
    EXPECT_EQ(f.plano->elementos.NumElementosLista(), 0);
    EXPECT_EQ(NumSeleccionados(), 0);
    EXPECT_EQ(ElementoSeleccionado(), nullptr);
    // Moving "the selected element" afterwards finds nothing to touch.
    common::MueveElementoSeleccionado(1, 1, 1, 1);
}

TEST_F(Selecciones, DeletingSelectedRoutesCountsThemDownToZero)
{
    auto* r1 = f.Elemento(common::ElementoRecorrido, {{0, 0}, {1, 0}}, false);
    auto* r2 = f.Elemento(common::ElementoRecorrido, {{0, 1}, {1, 1}}, false);
    f.Rectangulo(common::ElementoArea, 0, 0, 5, 5);
    // The counter is set to 1 although two routes are in the list. Taking one off for each deleted
    // route would end at -1, and the expected result is 0.
    f.plano->numRecorridos = 1;
    CambiaSeleccionElemento(r1);
    CambiaSeleccionElemento(r2);
    EXPECT_EQ(BorraSeleccionados(f.plano), 1);
    EXPECT_EQ(f.plano->numRecorridos, 0);
    EXPECT_EQ(f.plano->elementos.NumElementosLista(), 1);
    EXPECT_EQ(NumSeleccionados(), 0);
    // With nothing selected the call reports 0 and leaves the area in place.
    EXPECT_EQ(BorraSeleccionados(f.plano), 0);
}

TEST_F(Selecciones, TakingBackTheOnlyVertexDropsTheElementUnderConstruction)
{
    // Nothing is under construction yet, which gives -1 and differs from the 0 returned when the
    // last vertex goes.
    EXPECT_EQ(QuitaUltimoPunto(nullptr, nullptr), -1);
    common::IniciaElementoEnConstruccion(common::ElementoRecorrido, 1, 1, 100, 400);
    common::AgregaPuntoEnConstruccion(2, 1, 200, 400);
    double p[2];
    plataforma::Punto px;
    // The outputs receive the vertex that is now the last, (1, 1) at pixel (100, 400), and not the
    // removed (2, 1). A rubber line can go on from there.
    EXPECT_EQ(QuitaUltimoPunto(p, &px), 1);
    EXPECT_EQ(p[0], 1);
    EXPECT_EQ(px, (plataforma::Punto{100, 400}));
    EXPECT_EQ(QuitaUltimoPunto(p, &px), 0);
    EXPECT_EQ(ObtenElementoEnConstruccion(), nullptr);
}

// The reach is 7 pixels on either axis, both ends included. Item a is at pixel (100, 400) and b at
// (105, 400), so x = 104 is nearer to b but within reach of both, and list order decides. At x =
// 112 a is 12 pixels away and only b, at 7, is left.
TEST_F(Selecciones, SafetyItemHitAtSevenPixelsMissAtEight)
{
    auto* a = f.Punto(common::PuntoBIE, 1, 1);     // pixel (100, 400)
    auto* b = f.Punto(common::PuntoPrueba, 1.05, 1); // overlaps a
    EXPECT_EQ(PtoSeguridadEnPixel(93, 400), a);
    EXPECT_EQ(PtoSeguridadEnPixel(92, 400), nullptr);
    EXPECT_EQ(PtoSeguridadEnPixel(100, 407), a);
    EXPECT_EQ(PtoSeguridadEnPixel(100, 408), nullptr);
    EXPECT_EQ(PtoSeguridadEnPixel(104, 400), a); // the earlier in the list wins
    EXPECT_EQ(PtoSeguridadEnPixel(112, 400), b);
}

TEST_F(Selecciones, MovesAndCopiesRoundToCentimetresWithOneItemSelected)
{
    auto* a = f.Punto(common::PuntoBIE, 1.0, 2.0);
    auto* b = f.Punto(common::PuntoExtintor, 3.0, 2.0);
    SeleccionaPtoSeguridad(a);
    MuevePtoSeleccionado(0.004, 0);
    // 1.0 + 0.004 = 1.004 rounds back to 1.00, so a move of less than half a centimetre has no
    // effect.
    EXPECT_DOUBLE_EQ(a->x, 1.00);
    MuevePtoSeleccionado(0.006, 0);
    EXPECT_DOUBLE_EQ(a->x, 1.01);
    a->lux = 7;
    // The copy is handed to the caller and does not enter the plan's list, as the count of 1 after
    // the deletion below confirms. Its position is rounded like a move: 1.01 + 0.5 = 1.51 and
    // 2.004 gives 2.00.
    auto copia = CopiaPtoSeleccionado(0.5, 0.004);
    ASSERT_TRUE(copia);
    EXPECT_DOUBLE_EQ(copia->x, 1.51);
    EXPECT_DOUBLE_EQ(copia->y, 2.0);
    // An illuminance belongs to the place where it was calculated, so the copy starts at -1, the
    // value for not calculated.
    EXPECT_EQ(copia->lux, -1.0);

    // Two items are now selected. Moving and copying work on exactly one, so neither item moves
    // and the copy comes back empty.
    CambiaSeleccionPtoSeguridad(b);
    MuevePtoSeleccionado(1, 1);
    EXPECT_DOUBLE_EQ(a->x, 1.01);
    EXPECT_DOUBLE_EQ(b->x, 3.0);
    EXPECT_FALSE(CopiaPtoSeleccionado(1, 1));

    const double r[4] = {0, 5, 2, 0};
    // The rectangle replaces the earlier selection: b at x = 3 lies outside it and is dropped, and
    // only a at (1.01, 2) remains.
    EXPECT_EQ(SeleccionaPtosRectangulo(r), 1);
    EXPECT_EQ(PtoSeguridadSeleccionado(), a);
    EXPECT_EQ(BorraPtosSeleccionados(), 1);
    EXPECT_EQ(f.plano->puntosSeguridad.NumElementosLista(), 1);
    EXPECT_EQ(NumPtosSeleccionados(), 0);
}

TEST_F(Selecciones, LowestIlluminanceAndObjectives)
{
    struct Item {
        int tipo;
        double lux, objetivo;
    };
    struct Caso {
        const char* nombre;
        // An objective of -1 means there is none. An item with -1 falls back on the plan's value,
        // and if that is -1 too the item meets.
        double objetivoPlano;
        std::vector<Item> items;
        double luxMin;
        bool cumplen;
    };
    // Type 3 is the test point, which counts neither for the minimum nor for compliance. In the
    // case with own objectives, 3 lx meets its own 3 although the plan asks for 5, while 8 lx
    // fails its own 9. In the last case the minimum is 3514.92, so a search starting from a fixed
    // ceiling of 1000 would give a wrong answer.
    const Caso casos[] = {
        {"only test points", 5, {{3, 0.5, 10}, {3, 1, -1}}, -1.0, true},
        {"no objective anywhere", -1, {{0, 0.2, -1}}, 0.2, true},
        {"equal to the plan's objective", 5, {{0, 5, -1}, {1, 9, -1}}, 5, true},
        {"below the plan's objective", 5, {{0, 4.99, -1}, {3, 0, -1}}, 4.99, false},
        {"own objective first", 5, {{2, 3, 3}, {0, 8, 9}}, 3, false},
        {"not calculated", 5, {{0, -1, -1}, {0, 8, -1}}, -1, false},
        {"above every objective", -1, {{0, 1200, -1}}, 1200, true},
        {"every point above 1000 lx", 5, {{0, 3999.96, -1}, {1, 3514.92, -1}, {3, 0, -1}, {2, 3600, -1}}, 3514.92,
         true},
    };
    for (const Caso& c : casos) {
        // The two functions checked below take no plan, so they depend on this new plan being the
        // current one during the pass.
        PlanoFijo g;
        g.plano->objetivos->luxPuntosSeguridad = c.objetivoPlano;
        for (const Item& i : c.items)
            g.Punto(i.tipo, 0, 0, i.lux, i.objetivo);
        EXPECT_DOUBLE_EQ(LuxMinPtosSeguridad(), c.luxMin) << c.nombre;
        EXPECT_EQ(PtosSeguridadCumplen(), c.cumplen) << c.nombre;
    }
    PlanoFijo g;
    // The value's colour: a test point always meets; equal to the objective meets.
    const ColoresLux colores;
    EXPECT_EQ(ColorValorLux(*g.Punto(common::PuntoPrueba, 0, 0, 0, 10), colores), colores.cumple);
    EXPECT_EQ(ColorValorLux(*g.Punto(common::PuntoBIE, 0, 0, 10, 10), colores), colores.cumple);
    EXPECT_EQ(ColorValorLux(*g.Punto(common::PuntoBIE, 0, 0, 9.99, 10), colores), colores.noCumple);
    EXPECT_TRUE(HayPtoSeguridadTipo(common::PuntoPrueba));
    EXPECT_FALSE(HayPtoSeguridadTipo(common::PuntoExtintor));
}

TEST_F(Selecciones, NewItemsTakeThePlanHeightsAndForgettingThePlanEmptiesEverything)
{
    f.plano->alturaPuntosSeguridad = 1.7;
    f.plano->objetivos->alturaPlano1 = 0.85;
    auto p = NuevoPtoSeguridad(common::PuntoExtintor, 1.234, 5.678);
    EXPECT_DOUBLE_EQ(p->h, 1.7);
    EXPECT_DOUBLE_EQ(p->x, 1.23);
    EXPECT_DOUBLE_EQ(p->y, 5.68);
    // A test point takes the height of the calculation plane, 0.85, and the extinguisher above
    // takes the height for safety items, 1.7.
    EXPECT_DOUBLE_EQ(NuevoPtoSeguridad(common::PuntoPrueba, 0, 0)->h, 0.85);

    int olvidos = 0;
    AnadeOlvidoPlano([&olvidos] { ++olvidos; });
    // One element and one safety item are selected and an area is begun, so that forgetting the
    // plan has something of each kind to empty.
    SeleccionaElemento(f.Rectangulo(common::ElementoArea, 0, 0, 1, 1));
    SeleccionaPtoSeguridad(f.Punto(common::PuntoBIE, 1, 1));
    common::IniciaElementoEnConstruccion(common::ElementoArea, 0, 0, 0, 0);
    OlvidaPlanoActual();
    EXPECT_EQ(NumSeleccionados(), 0);
    EXPECT_EQ(NumPtosSeleccionados(), 0);
    EXPECT_EQ(ObtenElementoEnConstruccion(), nullptr);
    EXPECT_EQ(olvidos, 1);
}
