/*
 * Checks the mapping between plan coordinates and pixels, and the building, measuring, picking and
 * moving of plan elements. Most tests start a Plano with NuevoPlano; those that look at mapped
 * pixels then call AjustaVentanaPlano, which sets the scale and origin the mapping depends on.
 * Elements hold world points and a separate list of pixels, so many checks look at both and at
 * whether they still agree. The element under construction and the finder of the selected element
 * live outside any Plano, so the test that uses them also puts them back.
 */
#include "common/Geometria.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <vector>

namespace common {
namespace {

// Builds an element from world points only; its pixels stay empty until something computes them.
// The list takes ownership of a heap copy of each point.
std::unique_ptr<ElementoPlano> Polilinea(std::initializer_list<PuntoElemento> puntos, int16_t tipo = ElementoMuro,
                                         uint16_t cerrado = 0)
{
    auto e = std::make_unique<ElementoPlano>();
    e->tipo = tipo;
    e->cerrado = cerrado;
    for (PuntoElemento p : puntos)
        e->puntos.InsertaFinalLista(std::make_unique<PuntoElemento>(p));
    // The count is stored apart from the list, so whoever adds or removes points has to keep the
    // two equal.
    e->numPuntos = static_cast<int16_t>(puntos.size());
    return e;
}

std::vector<PuntoElemento> Puntos(const ElementoPlano& e) { return {e.puntos.begin(), e.puntos.end()}; }

TEST(Geometria, RoundingHelpers)
{
    struct Caso {
        double x, esperado;
    };
    // Halves go up, towards plus infinity, and not away from zero: 2.5 gives 3 but -2.5 gives -2,
    // and -0.5 gives 0.
    for (Caso c : {Caso{2.5, 3}, {-2.5, -2}, {2.49, 2}, {-2.51, -3}, {0.0, 0}, {-0.5, 0}, {7.0, 7}})
        EXPECT_EQ(Redondea(c.x), c.esperado) << c.x;

    struct CasoMultiplo {
        double (*f)(double, double);
        double x, paso, esperado;
    };
    // A step of zero returns the value untouched. Truncation goes towards minus infinity, so -0.1
    // with step 0.5 gives -0.5, and the sign of the step does not matter. In the nearest-multiple
    // cases 0.74 / 0.5 is 1.48, which goes to 1 step, hence 0.5.
    const CasoMultiplo casos[] = {
        {RedondeaAMultiplo, 1.5, 1.0, 1.0}, // an exact half goes down
        {RedondeaAMultiplo, 1.51, 1.0, 2.0},
        {RedondeaAMultiplo, -1.5, 1.0, -2.0},
        {RedondeaAMultiplo, 0.74, 0.5, 0.5},
        {RedondeaAMultiplo, 3.3, 0.0, 3.3},
        {RedondeaArribaAMultiplo, 2.0, 0.5, 2.0},
        {RedondeaArribaAMultiplo, 2.1, 0.5, 2.5},
        {RedondeaArribaAMultiplo, -2.1, 0.5, -2.0},
        {RedondeaArribaAMultiplo, 3.3, 0.0, 3.3},
        {TruncaAMultiplo, 2.9, 0.5, 2.5},
        {TruncaAMultiplo, 2.9, -0.5, 2.5},
        {TruncaAMultiplo, -0.1, 0.5, -0.5},
        {TruncaAMultiplo, 3.3, 0.0, 3.3},
    };
    for (const CasoMultiplo& c : casos)
        EXPECT_DOUBLE_EQ(c.f(c.x, c.paso), c.esperado) << c.x << " " << c.paso;
}

TEST(Geometria, FittingANewPlanAndMappingBothWays)
{
    Plano p;
    NuevoPlano(nullptr, &p);
    AjustaVentanaPlano(&p, 0, 0, 600, 800);
    EXPECT_EQ(p.signoY, 1);
    // Four pixels are kept back from each dimension. The width gives 596 pixels for 20 units and
    // sets the scale; of the 796 usable rows 200 are spare, and half of them, 100, becomes the
    // vertical origin.
    EXPECT_DOUBLE_EQ(p.escala, 20.0 / 596);
    EXPECT_EQ(p.origenX, 0);
    EXPECT_EQ(p.origenY, 100);
    EXPECT_EQ(MundoAPixelX(&p, p.xMin), p.origenX);
    EXPECT_EQ(MundoAPixelY(&p, p.yMax), p.origenY);
    for (double v : {-1.0, 0.0, 3.33, 12.7, 19.0}) {
        // Pixels are whole numbers, so the round trip can only be exact to within the world size
        // of one pixel, which is the scale.
        EXPECT_NEAR(PixelAMundoX(&p, MundoAPixelX(&p, v)), v, p.escala) << v;
        EXPECT_NEAR(PixelAMundoY(&p, MundoAPixelY(&p, v)), v, p.escala) << v;
    }
    EXPECT_GT(MundoAPixelY(&p, 1.0), MundoAPixelY(&p, 2.0));

    // a wide rectangle: the height limits and x is centred; rows grow upward
    AjustaVentanaPlano(&p, 0, 400, 1000, 0);
    // Passing the vertical limits in reverse order, 400 then 0, flips the sign. The height leaves
    // 396 pixels for 20 units, and the 600 spare columns put the horizontal origin at 300.
    EXPECT_EQ(p.signoY, -1);
    EXPECT_DOUBLE_EQ(p.escala, 20.0 / 396);
    EXPECT_EQ(p.origenY, 400);
    EXPECT_EQ(p.origenX, 0 + Redondea((996 - 396) * 0.5));
    EXPECT_GT(MundoAPixelY(&p, 2.0), MundoAPixelY(&p, 1.0));
    EXPECT_NEAR(PixelAMundoY(&p, MundoAPixelY(&p, 5.0)), 5.0, p.escala);
}

TEST(Geometria, FarCoordinatesClampInsteadOfOverflowing)
{
    // Map coordinates in millimetres put points billions of pixels away.
    Plano p;
    NuevoPlano(nullptr, &p);
    AjustaVentanaPlano(&p, 0, 0, 600, 800);
    // At 20/596 units per pixel, 4.0e7 lands about 1.19e9 pixels away, which a 32-bit integer
    // still holds, but 1.0e12 lands near 3e13, which it does not. Converting an out-of-range
    // double to an integer is undefined in C++, so the limit has to be applied before the
    // conversion.
    for (double v : {4.0e7, 1.0e12, 1.0e300}) {
        EXPECT_GT(MundoAPixelX(&p, v), 900'000'000) << v;
        EXPECT_LT(MundoAPixelX(&p, -v), -900'000'000) << v;
        EXPECT_LT(MundoAPixelY(&p, v), -900'000'000) << v;
    }
    // NaN compares false with any bound, so clamping alone would not catch it; the result is the
    // origin.
    EXPECT_EQ(MundoAPixelX(&p, std::nan("")), p.origenX);
}

TEST(Geometria, ExtentScaleAndShift)
{
    Plano p;
    NuevoPlano(nullptr, &p);
    double l[4];
    LimitesPlano(&p, l);
    // The four limits come in the order xMin, yMax, xMax, yMin. With no elements they are the
    // plan's own window.
    EXPECT_EQ(std::vector<double>(l, l + 4), std::vector<double>({-1, 19, 19, -1}));

    p.elementos.InsertaFinalLista(Polilinea({{3, 4}}));
    LimitesPlano(&p, l);
    // A lone point has no extent, so each upper limit is pushed out by 0.01 to keep width and
    // height above zero.
    EXPECT_EQ(std::vector<double>(l, l + 4), std::vector<double>({3, 4 + 0.01, 3 + 0.01, 4}));

    auto capa = std::make_unique<CapaDXF>();
    capa->visible = 0;
    p.elementos.InsertaFinalLista(Polilinea({{-50, -50}, {50, 50}}, ElementoFondoDXF));
    p.elementos.UltimoLista()->capa = capa.get();
    p.elementos.InsertaFinalLista(Polilinea({{0, 0}, {10, 2}}));
    LimitesPlano(&p, l);
    // The element on the hidden layer is left out, which leaves (3, 4), (0, 0) and (10, 2).
    // Passing false to CalculaLimitesPlano below brings it back in and the limits grow to 50 each
    // way.
    EXPECT_EQ(std::vector<double>(l, l + 4), std::vector<double>({0, 4, 10, 0}));
    CalculaLimitesPlano(&p, l, false);
    EXPECT_EQ(std::vector<double>(l, l + 4), std::vector<double>({-50, 50, 50, -50}));

    EscalaElementosPlano(&p, 2.0);
    EXPECT_EQ(Puntos(*p.elementos.PrimeroLista()), std::vector<PuntoElemento>({{6, 8}}));
    EXPECT_EQ(p.escala, 0.04);
    EXPECT_EQ(p.xMax, 38.0);
    DesplazaElementosPlano(&p, 1.0, 2.0);
    // The shift is subtracted: (3, 4) doubled is (6, 8), and less (1, 2) it is (5, 6). The window
    // follows in the same way, its xMin going from -1 to -2 and then to -3.
    EXPECT_EQ(Puntos(*p.elementos.PrimeroLista()), std::vector<PuntoElemento>({{5, 6}}));
    EXPECT_EQ(std::make_tuple(p.xMin, p.yMax, p.xMax, p.yMin), std::make_tuple(-3.0, 36.0, 37.0, -4.0));

    Plano vacio;
    NuevoPlano(nullptr, &vacio);
    // Without elements neither call changes the plan: scale and window keep the values from
    // NuevoPlano.
    EscalaElementosPlano(&vacio, 2.0);
    DesplazaElementosPlano(&vacio, 1.0, 1.0);
    EXPECT_EQ(vacio.escala, 0.02);
    EXPECT_EQ(vacio.xMin, -1.0);
}

// A report keeps the pixel positions made for a view while its points are fixed; whatever
// moved the points or the view since has them made again.
TEST(Geometria, PixelsOfAnUnchangedViewAreKeptOnlyWhileNothingMoved)
{
    // Maps the points afresh, bypassing any stored pixels, and repeats the first pixel at the end,
    // since stored pixels close the outline even for an open element. The element needs at least
    // one point.
    const auto esperados = [](const Plano& p, const ElementoPlano& e) {
        std::vector<PuntoPixel> v;
        for (const PuntoElemento& q : e.puntos)
            v.push_back({MundoAPixelX(&p, q.x), MundoAPixelY(&p, q.y)});
        v.push_back(v.front());
        return v;
    };
    // The fijos flag says whether a PuntosFijos object is alive while the change happens and while
    // the pixels are refreshed afterwards.
    struct Caso {
        const char* nombre;
        std::function<void(Plano&, ElementoPlano&)> cambio;
        bool fijos;
    };
    const Caso casos[] = {
        {"zoom", [](Plano& p, ElementoPlano&) { AjustaVentanaPlano(&p, 0, 0, 300, 200); }, true},
        // a drag moves the pixels by whole pixels, not as the points map
        {"drag", [](Plano&, ElementoPlano& e) { MueveElemento(e, 1.0, 0.5, 3, 0); }, true},
        {"last point dropped",
         [](Plano&, ElementoPlano& e) {
             e.puntos.QuitaUltimoLista();
             --e.numPuntos;
         },
         true},
        {"point edited then refreshed",
         [](Plano& p, ElementoPlano& e) {
             e.puntos.PrimeroLista()->x += 2.0;
             ActualizaPixelesElemento(&p, &e);
         },
         true},
        {"plan scaled", [](Plano& p, ElementoPlano&) { EscalaElementosPlano(&p, 3.0); }, true},
        {"point edited after a report",
         [](Plano&, ElementoPlano& e) {
             { const PuntosFijos informe; }
             // The inner scope has already ended the fixed period, so a direct edit with no call
             // to refresh the element must still be seen by the next ActualizaPixelesPlano.
             e.puntos.PrimeroLista()->y -= 4.0;
         },
         false},
    };
    for (const Caso& c : casos) {
        Plano p;
        NuevoPlano(nullptr, &p);
        p.elementos.InsertaFinalLista(Polilinea({{1.3, 2.7}, {7.9, 2.1}, {4.4, 9.6}}));
        ElementoPlano& e = *p.elementos.PrimeroLista();
        AjustaVentanaPlano(&p, 0, 0, 601, 799);
        // This first pass fills the pixels before the points are declared fixed, so the second
        // pass has earlier results it could wrongly reuse.
        ActualizaPixelesPlano(&p);
        // The optional starts the fixed period only for the cases that ask for it, and keeps it
        // open until the end of the iteration, past the second refresh.
        std::optional<PuntosFijos> informe;
        if (c.fijos)
            informe.emplace();
        c.cambio(p, e);
        ActualizaPixelesPlano(&p);
        EXPECT_EQ(e.pixeles, esperados(p, e)) << c.nombre;
    }
}

TEST(Geometria, ShapesHaveTheirPointsAndPixels)
{
    Plano p;
    NuevoPlano(nullptr, &p);
    AjustaVentanaPlano(&p, 0, 0, 600, 800);

    auto r = CreaElementoRectangulo(&p, ElementoArea, 0, 0, 2, 1);
    EXPECT_EQ(r->numPuntos, 4);
    EXPECT_EQ(r->cerrado, 1);
    EXPECT_EQ(Puntos(*r), std::vector<PuntoElemento>({{0, 0}, {0, 1}, {2, 1}, {2, 0}}));
    ASSERT_EQ(r->pixeles.size(), 5u);
    // Points and pixels run round the rectangle in opposite directions: the second point is (0,
    // 1), while the second pixel is that of (2, 0). Do not pair them by index here.
    EXPECT_EQ(r->pixeles[1], (PuntoPixel{MundoAPixelX(&p, 2), MundoAPixelY(&p, 0)}));
    EXPECT_EQ(r->pixeles[4], r->pixeles[0]);

    struct CasoCirculo {
        int radioPixeles;
        int puntos;
    };
    // The last four numbers are the centre and rim in pixels. Steps of 10 degrees give 36
    // segments, and the first point repeated at the end makes 37. With a pixel radius of 0 the
    // count is still 37.
    for (CasoCirculo c : {CasoCirculo{100, 37}, {1, 37}, {0, 37}}) {
        auto e = CreaElementoCirculo(&p, ElementoObstaculo, 5, 5, 6, 5, 10, 10, 10 + c.radioPixeles, 10);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->numPuntos, c.puntos) << c.radioPixeles;
        EXPECT_EQ(e->puntos.NumElementosLista(), c.puntos);
        EXPECT_EQ(e->pixeles.size(), static_cast<size_t>(c.puntos + 1));
        PuntoElemento primero = *e->puntos.begin(), ultimo = *std::prev(e->puntos.end());
        EXPECT_NEAR(primero.x, ultimo.x, 1e-9);
        EXPECT_NEAR(primero.y, ultimo.y, 1e-9);
    }
    // a pixel radius of 0.1 (through the mapping fallback) gives a 30-degree step
    Plano lejano = p;
    lejano.xMin = 1000.0;
    auto pequeno = CreaElementoCirculo(&lejano, ElementoObstaculo, 0, 0, 1, 0, 5, 5, 5, 5);
    ASSERT_NE(pequeno, nullptr);
    // 360 / 30 is 12 steps, plus the repeated first point.
    EXPECT_EQ(pequeno->numPuntos, 13);
    // The world radius decides here: 0.0005 is refused although the pixel radius is 50.
    EXPECT_EQ(CreaElementoCirculo(&p, ElementoObstaculo, 0, 0, 0.0005, 0, 0, 0, 50, 0), nullptr);

    struct CasoArco {
        double a1, a2;
        int segmentos;
    };
    // A start beyond the end wraps through zero, so 350 to 80 spans 90 degrees and gets the same
    // 10 segments as 0 to 90. Equal angles still give 2 segments. There is one more point than
    // segments, and one more pixel than points, because the first pixel is repeated although the
    // arc is open.
    for (CasoArco c : {CasoArco{0, 90, 10}, {30, 30, 2}, {350, 80, 10}, {0, 360, 37}}) {
        auto a = CreaElementoArco(&p, ElementoMuro, 0, 0, 2, c.a1, c.a2);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->numPuntos, c.segmentos + 1) << c.a1 << " " << c.a2;
        EXPECT_EQ(a->pixeles.size(), static_cast<size_t>(c.segmentos + 2));
        EXPECT_EQ(a->cerrado, 0);
    }
    EXPECT_EQ(CreaElementoArco(&p, ElementoMuro, 0, 0, 0.0009, 0, 90), nullptr);
}

TEST(Geometria, DistancesAndPositionsAlongElements)
{
    auto e = Polilinea({{0, 0}, {4, 0}, {4, 3}});
    EXPECT_DOUBLE_EQ(LongitudElemento(e.get()), 7.0);
    e->cerrado = 1;
    // The segment from (4, 3) back to (0, 0) would add 5 and make 12.
    EXPECT_DOUBLE_EQ(LongitudElemento(e.get()), 7.0); // closing segment not included

    struct Caso {
        double x, y, abierta, cerrada;
    };
    // The closing side lies on 3x - 4y = 0, so (2, 1) is |6 - 4| / 5 = 0.4 from it but 1 from the
    // nearest open side. For (-3, 0) the nearest place is the vertex (0, 0) in both cases.
    for (Caso c : {Caso{2, 1, 1, 0.4}, {-3, 0, 3, 3}, {2, 2, 2, 0.4}, {4, 0, 0, 0}}) {
        double p[2] = {c.x, c.y};
        e->cerrado = 0;
        EXPECT_NEAR(DistanciaPuntoElemento(p, e.get()), c.abierta, 1e-12) << c.x << "," << c.y;
        e->cerrado = 1;
        EXPECT_NEAR(DistanciaPuntoElemento(p, e.get()), c.cerrada, 1e-12) << c.x << "," << c.y;
    }
    double p[2] = {0, 0};
    // A single point forms no segment, and -1 tells this apart from a real distance.
    EXPECT_EQ(DistanciaPuntoElemento(p, Polilinea({{1, 1}}).get()), -1.0);

    double out[2];
    EXPECT_EQ(PuntoADistancia(e.get(), 0.0, out), 0);
    EXPECT_EQ(std::vector<double>(out, out + 2), std::vector<double>({0, 0}));
    EXPECT_EQ(PuntoADistancia(e.get(), 4.0, out), 0); // a vertex: start of the next segment
    EXPECT_EQ(std::vector<double>(out, out + 2), std::vector<double>({4, 0}));
    // The first side uses up 4 of the 5.5, and the remaining 1.5 goes up the second.
    EXPECT_EQ(PuntoADistancia(e.get(), 5.5, out), 0);
    EXPECT_EQ(std::vector<double>(out, out + 2), std::vector<double>({4, 1.5}));
    // The full length counts as past the end, so no position is found even though the element is
    // marked closed at this point.
    EXPECT_EQ(PuntoADistancia(e.get(), 7.0, out), 1);
}

TEST(Geometria, PickingKindsAndTheElementUnderConstruction)
{
    Plano p;
    NuevoPlano(nullptr, &p); // window 20 m wide: tolerance 1 m
    CapaDXF oculta;
    oculta.visible = 0;
    p.elementos.InsertaFinalLista(Polilinea({{0, 5}, {10, 5}}, ElementoFondoDXF));
    p.elementos.UltimoLista()->capa = &oculta;
    p.elementos.InsertaFinalLista(Polilinea({{0, 5.5}, {10, 5.5}}, ElementoMuro));
    p.elementos.InsertaFinalLista(Polilinea({{0, 4.5}, {10, 4.5}}, ElementoArea));
    p.elementos.InsertaFinalLista(Polilinea({{0, 9}, {10, 9}}, ElementoMuro));

    double punto[2] = {5, 5};
    // The hidden element passes exactly through the point but is skipped. The next two are both
    // 0.5 away, inside the tolerance, so list order decides; positions count from 1.
    EXPECT_EQ(ElementoEnPunto(&p, punto), p.elementos.EnesimoLista(2)); // tie: the earlier wins
    double lejos[2] = {5, 7.01};
    // The nearest visible elements are 1.51 and 1.99 away, beyond the tolerance of 1.
    EXPECT_EQ(ElementoEnPunto(&p, lejos), nullptr);

    EXPECT_EQ(NumElementosTipo(&p.elementos, ElementoMuro), 2);
    EXPECT_EQ(ElementoTipo(&p.elementos, ElementoMuro, 2), p.elementos.EnesimoLista(4));
    EXPECT_EQ(ElementoTipo(&p.elementos, ElementoMuro, 3), nullptr);
    EXPECT_EQ(IndiceElementoTipo(&p.elementos, p.elementos.EnesimoLista(4)), 2);
    auto fuera = Polilinea({}, ElementoMuro);
    // For an element that is not in the list, the result is the number of elements of its type, so
    // 2 here does not prove membership.
    EXPECT_EQ(IndiceElementoTipo(&p.elementos, fuera.get()), 2);
    fuera->tipo = ElementoPedestal;
    EXPECT_EQ(IndiceElementoTipo(&p.elementos, fuera.get()), 0);

    // Each call gives a point in world and in pixel coordinates. TerminaElementoEnConstruccion
    // hands the element over to the caller and clears the shared state, after which adding a point
    // fails with -1.
    ASSERT_EQ(IniciaElementoEnConstruccion(ElementoRecorrido, 1, 1, 10, 20), 0);
    ASSERT_EQ(AgregaPuntoEnConstruccion(2, 2, 30, 40), 0);
    auto hecho = TerminaElementoEnConstruccion();
    EXPECT_EQ(ElementoEnConstruccion(), nullptr);
    EXPECT_EQ(AgregaPuntoEnConstruccion(3, 3, 0, 0), -1);
    EXPECT_EQ(hecho->numPuntos, 2);
    EXPECT_EQ(hecho->pixeles, std::vector<PuntoPixel>({{10, 20}, {30, 40}, {10, 20}}));

    // The finder captures a local variable by reference, so it has to be removed before hecho is
    // destroyed. The copy is taken before the move and therefore shows only its own shift, (1, 1)
    // to (2, 1), with pixels moved by 5 columns.
    PonBuscadorElementoSeleccionado([&] { return hecho.get(); });
    auto copia = CopiaElementoSeleccionado(1, 0, 5, 0);
    MueveElementoSeleccionado(0, 1, 0, 5);
    PonBuscadorElementoSeleccionado(nullptr);
    EXPECT_EQ(Puntos(*copia), std::vector<PuntoElemento>({{2, 1}, {3, 2}}));
    EXPECT_EQ(copia->pixeles, std::vector<PuntoPixel>({{15, 20}, {35, 40}, {15, 20}}));
    EXPECT_EQ(copia->capa, nullptr);
    EXPECT_EQ(Puntos(*hecho), std::vector<PuntoElemento>({{1, 2}, {2, 3}}));
    EXPECT_EQ(hecho->pixeles.back(), (PuntoPixel{10, 25}));
    EXPECT_EQ(CopiaElementoSeleccionado(0, 0, 0, 0), nullptr);
}

} // namespace
} // namespace common
