// Hit tests, click, box and drag selection, the palette rows and the popup menus.
#include "EntornoProductos.h"

#include "common/Geometria.h"
#include "planedit/TFormVenRecintos.h"

#include <QMenu>

namespace planedit::prueba {
namespace {

// Test base whose helper puts products in place without any mouse gesture, so a test can choose
// reference, code and kind freely and start with nothing selected.
class SeleccionTablas : public EntornoProductos {
protected:
    // A product put straight into the plan list at the pixel.
    common::ProductoColocado* En(QPoint pixel, const std::string& ref = "LUM-A", const std::string& cod = "L1",
                                 uint16_t tipo = 0)
    {
        // The product goes both into the plan list, which takes ownership, and into the data
        // module. The raw pointer is read before the move, because p is empty afterwards, and
        // tests use it to compare identities. The check is an EXPECT because ASSERT cannot be used
        // in a function that returns a value.
        auto p = common::CreaProductoColocado();
        p->referencia = ref;
        p->codigo = cod;
        p->tipo = tipo;
        p->x = common::PixelAMundoX(plano, pixel.x());
        p->y = common::PixelAMundoY(plano, pixel.y());
        common::ProductoColocado* q = p.get();
        plano->productos.InsertaFinalLista(std::move(p));
        EXPECT_EQ(modulo.InsertaColocado(q, plano), 0);
        return q;
    }
};

TEST_F(SeleccionTablas, ProductHitTestTakesFifteenPixelsAndTheFirstOfEquals)
{
    // The reach is a circle with its rim included: (9, 12) and (15, 0) both lie at exactly 15,
    // (15, 1) at about 15.03 is out, and (11, 11) at about 15.56 is out although both its offsets
    // are under 15.
    const QPoint c(300, 300);
    common::ProductoColocado* p = En(c);
    struct Caso {
        QPoint desvio;
        bool acierta;
    };
    for (const Caso& k : {Caso{{9, 12}, true}, Caso{{15, 0}, true}, Caso{{15, 1}, false}, Caso{{11, 11}, false}})
        EXPECT_EQ(ventana->ColocadoCercano(c.x() + k.desvio.x(), c.y() + k.desvio.y()) == p, k.acierta)
            << k.desvio.x() << "," << k.desvio.y();
    // Exact comparison works here because 81 + 144 = 225, whose square root is exactly 15.
    EXPECT_EQ(ventana->DistanciaPixelColocado(c.x() + 9, c.y() + 12, *p), 15.0);

    // Both products lie 4 pixels from the point asked about, so distance cannot decide and the one
    // inserted first wins. The product at (300, 300) is far out of reach.
    common::ProductoColocado* izquierda = En(QPoint(200, 200) - QPoint(4, 0));
    common::ProductoColocado* derecha = En(QPoint(200, 200) + QPoint(4, 0));
    EXPECT_EQ(ventana->ColocadoCercano(200, 200), izquierda);
    (void)derecha;
}

TEST_F(SeleccionTablas, ClicksAndShiftClicks)
{
    common::ProductoColocado* a = En(Pixel(2, 2));
    common::ProductoColocado* b = En(Pixel(6, 2));
    Clic(Pixel(2, 2));
    EXPECT_EQ(ventana->ColocadoSeleccionado(), a);
    EXPECT_EQ(Aviso(), Texto(72));
    Clic(Pixel(6, 2), Qt::ShiftModifier);
    EXPECT_EQ(ventana->NumSeleccionados(), 2);
    // With two selected there is no single product to hand out, so the getter gives null while the
    // count says 2.
    EXPECT_EQ(ventana->ColocadoSeleccionado(), nullptr);
    EXPECT_EQ(ventana->Modo(), ModoMultiple);
    EXPECT_EQ(Aviso(), plataforma::FormatoC(Texto(258).c_str(), 2));
    Tecla(Qt::Key_Escape);
    EXPECT_EQ(ventana->NumSeleccionados(), 0);

    // A second Shift-click takes the only selected product out.
    Clic(Pixel(6, 2));
    // The product must be the one selected before the Shift-click, otherwise that click would add
    // it instead of removing it.
    ASSERT_EQ(ventana->ColocadoSeleccionado(), b);
    Clic(Pixel(6, 2), Qt::ShiftModifier);
    EXPECT_EQ(ventana->NumSeleccionados(), 0);
    EXPECT_EQ(ventana->ColocadoSeleccionado(), nullptr);

    // Empty ground without Shift empties everything and takes the safety item there.
    auto s = common::CreaPuntoSeguridad(common::PuntoBIE, 8, 6, 1.2);
    common::PuntoSeguridad* pto = s.get();
    common::InsertaPuntoSeguridadPlano(std::move(s));
    // A product is selected first, so that the click at (8, 6) has something to empty.
    Clic(Pixel(2, 2));
    Clic(Pixel(8, 6));
    EXPECT_EQ(ventana->NumSeleccionados(), 0);
    EXPECT_EQ(PtoSeguridadSeleccionado(), pto);
    EXPECT_EQ(Aviso(), Texto(1147));
}

TEST_F(SeleccionTablas, DoubleClickOnASafetyItemOpensItsDialog)
{
    auto s = common::CreaPuntoSeguridad(common::PuntoPrueba, 8, 6, 1.2);
    common::PuntoSeguridad* pto = s.get();
    common::InsertaPuntoSeguridadPlano(std::move(s));
    int abierto = 0;
    TFormVenRecintos::DialogoPtoSeguridad() = [&](QWidget*) { return ++abierto, 1; };
    // Cleared after the item is inserted, so the 1 checked below comes from the double click.
    plano->modificado = 0;
    DobleClic(Pixel(8, 6));
    // The lambda refers to the local counter, so it must be taken out before the test returns and
    // that counter dies.
    TFormVenRecintos::DialogoPtoSeguridad() = {};
    EXPECT_EQ(abierto, 1);
    EXPECT_EQ(PtoSeguridadSeleccionado(), pto);
    EXPECT_EQ(Aviso(), Texto(1149));
    EXPECT_EQ(plano->modificado, 1);
    EXPECT_EQ(ventana->Modo(), ModoInactivo);
}

TEST_F(SeleccionTablas, BoxesWithAndWithoutShift)
{
    common::ProductoColocado* a = En(Pixel(2, 2));
    En(Pixel(6, 6));
    const std::string dentro = TramoHecho(1, 5, 3, 5);
    TramoHecho(3, 7, 9, 7); // partly inside the box below: never taken
    // The first move of one pixel turns the press into a box, and the second stretches it to the
    // far corner. A failed ASSERT in here leaves only the lambda, not the test.
    auto caja = [&](QPointF desde, QPointF hasta, Qt::KeyboardModifiers mods = {}) {
        Pulsa(Pixel(desde.x(), desde.y()), mods);
        Arrastra(Pixel(desde.x(), desde.y()) + QPoint(1, 1), mods);
        ASSERT_EQ(ventana->Modo(), ModoGoma);
        Arrastra(Pixel(hasta.x(), hasta.y()), mods);
        Suelta(Pixel(hasta.x(), hasta.y()), mods);
    };
    // The box reaches x = 4 and y = 7.5: it holds the product at (2, 2) and the strip from x = 1
    // to 3, misses the product at (6, 6), and cuts the strip that runs from x = 3 to 9. One
    // product plus one strip is already a multiple selection.
    caja({0.5, 0.5}, {4, 7.5});
    EXPECT_EQ(ventana->SeleccionColocados().NumElementosLista(), 1);
    EXPECT_EQ(projectdb::NumTramosSeleccionados(), 1);
    EXPECT_EQ(projectdb::PrimerTramoSeleccionado(), dentro);
    EXPECT_EQ(ventana->Modo(), ModoMultiple);

    // With Shift a box that catches nothing keeps the old selection; without it empties it.
    caja({9.5, 0.5}, {9.8, 0.8}, Qt::ShiftModifier);
    EXPECT_EQ(ventana->NumSeleccionados(), 2);
    Tecla(Qt::Key_Escape);
    // This box stops at y = 3, short of the strip at y = 5, so one product is left and the notice
    // is the one a plain click gives.
    caja({0.5, 0.5}, {3, 3});
    EXPECT_EQ(ventana->ColocadoSeleccionado(), a);
    EXPECT_EQ(Aviso(), Texto(72));
    caja({9.5, 0.5}, {9.8, 0.8});
    EXPECT_EQ(ventana->NumSeleccionados(), 0);
}

TEST_F(SeleccionTablas, DraggingAnUnselectedProductDropsTheSelectionUnlessShiftIsHeld)
{
    common::ProductoColocado* a = En(Pixel(2, 2));
    common::ProductoColocado* b = En(Pixel(6, 2));
    const double ax = a->x;
    // The pass without Shift comes first because it leaves the first product where it was, which
    // the second pass relies on. The other product moves 20 pixels in each pass, so its pixel is
    // worked out again from its current position.
    for (bool shift : {false, true}) {
        SCOPED_TRACE(shift ? "shift" : "no shift");
        const Qt::KeyboardModifiers m = shift ? Qt::ShiftModifier : Qt::NoModifier;
        Clic(QPoint(common::MundoAPixelX(plano, a->x), common::MundoAPixelY(plano, a->y)));
        ASSERT_EQ(ventana->ColocadoSeleccionado(), a);
        const QPoint desde(common::MundoAPixelX(plano, b->x), common::MundoAPixelY(plano, b->y));
        Pulsa(desde, m);
        Arrastra(desde + QPoint(0, 1), m);
        ASSERT_EQ(ventana->Modo(), ModoMoviendo);
        EXPECT_EQ(ventana->NumSeleccionados(), shift ? 2 : 1);
        Arrastra(desde + QPoint(0, 20), m);
        Suelta(desde + QPoint(0, 20), m);
        // The drag is vertical, so y is what tells the passes apart: without Shift the first
        // product stays put, with Shift it travels along with the dragged one.
        EXPECT_EQ(a->x == ax && a->y == common::PixelAMundoY(plano, Pixel(2, 2).y()), !shift);
    }
}

TEST_F(SeleccionTablas, PaletteRowsFollowTheSelection)
{
    common::ProductoColocado* a = En(Pixel(2, 2));
    const std::string tramo = TramoHecho(1, 6, 4, 6);
    Elige("BAL", "B1", 4);
    struct Caso {
        const char* nombre;
        std::function<void()> gesto;
        std::vector<std::string> llamadas;
    };
    // The order of the cases matters, since each gesture starts from the state the one before
    // left. Rows 1 and 2 make the same click on empty ground, but the click on the luminaire in
    // between changes the chosen product, and so the calls expected.
    const std::vector<Caso> casos = {
        {"row 1: empty ground, a beacon chosen", [&] { Clic(Pixel(8, 3)); }, {"ActivaTramo 1", "ActivaIndependiente 1"}},
        {"row 4: one product", [&] { Clic(Pixel(2, 2)); },
         {"MarcaTramo 0", "ActivaTramo 0", "ActivaIndependiente 1", "MarcaIndependiente 1"}},
        {"row 2: empty ground, a luminaire chosen", [&] { Clic(Pixel(8, 3)); },
         {"ActivaTramo 0", "ActivaIndependiente 1", "MarcaIndependiente 1"}},
        {"row 7: a strip, whose count the units box shows", [&] { Clic(Pixel(2.5, 6)); },
         {"PonUnidadesTramo 3", "MarcaTramo 1", "ActivaTramo 1", "ActivaIndependiente 0", "MarcaIndependiente 0"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Emptied just before the gesture, so the comparison covers the calls of this gesture
        // alone, in their exact order.
        paleta.llamadas.clear();
        c.gesto();
        EXPECT_EQ(paleta.llamadas, c.llamadas);
    }
    // Row 4 made the clicked product the chosen one.
    (void)a;
}

TEST_F(SeleccionTablas, EachKindOpensItsOwnMenuOnlyWhenItIsTheSingleSelection)
{
    struct Caso {
        const char* ref;
        const char* cod;
        uint16_t tipo;
        const char* menu;
    };
    // The kind decides the menu, not the product: SOLO / S1 appears with kinds 1 and 2 and gets
    // two different menus. Kinds 2 and 9 share the menu for unknown ones.
    const Caso casos[] = {{"LUM-A", "L1", 0, "menLumCalc"},         {"SOLO", "S1", 1, "menuSoloUbicable"},
                          {"SOLO", "S1", 2, "menuDpDesconocido"},   {"NOCALC", "N1", 3, "menuLumNOCalc"},
                          {"BAL", "B1", 4, "menuBaliza"},           {"CENT", "C1", 5, "menuLumCentralizable"},
                          {"RARO", "R9", 9, "menuDpDesconocido"}};
    int i = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.menu);
        const QPoint pixel = Pixel(1 + i++, 3);
        En(pixel, c.ref, c.cod, c.tipo);
        ClicDerecho(pixel);
        // A right click does not select. From the second case on, the product of the case before
        // is still selected, and pointing at another one must not open a menu for either.
        EXPECT_EQ(ventana->MenuAbierto(), nullptr);
        Clic(pixel);
        ClicDerecho(pixel);
        ASSERT_NE(ventana->MenuAbierto(), nullptr);
        EXPECT_EQ(ventana->MenuAbierto()->objectName().toStdString(), c.menu);
        // Once hidden the menu no longer counts as open, which the null check of the next round
        // needs.
        ventana->MenuAbierto()->hide();
    }
    // Two selected: no product menu.
    Clic(Pixel(1, 3));
    Clic(Pixel(2, 3), Qt::ShiftModifier);
    ClicDerecho(Pixel(1, 3));
    EXPECT_EQ(ventana->MenuAbierto(), nullptr);
}

TEST_F(SeleccionTablas, CoverageItemFollowsThePaletteCheckBox)
{
    const QPoint pixel = Pixel(3, 3);
    En(pixel);
    struct Caso {
        bool activa, vista;
        int texto;
        bool habilitado;
    };
    // The item reads 1133 only when coverage is both active and shown. When it is inactive the
    // item falls back to 1132 and is disabled, even though the shown flag is still set.
    for (const Caso& c : {Caso{true, true, 1133, true}, Caso{true, false, 1132, true}, Caso{false, true, 1132, false}}) {
        paleta.coberturaActiva = c.activa;
        paleta.verCobertura = c.vista;
        Clic(pixel);
        ClicDerecho(pixel);
        ASSERT_NE(ventana->MenuAbierto(), nullptr);
        QAction* item = ventana->MenuAbierto()->findChild<QAction*>("menuLumCalcCoberGraf");
        EXPECT_EQ(item->text().toStdString(), Texto(c.texto));
        EXPECT_EQ(item->isEnabled(), c.habilitado);
        EXPECT_FALSE(item->icon().isNull());
        ventana->MenuAbierto()->hide();
    }
}

TEST(Orientacion, TurnsSnapToWholeStepsWithHalfStepsRoundingDown)
{
    struct Caso {
        double grados;
        bool fino;
        double esperado;
    };
    // The step is 5 degrees, or 1 when fine. Halves go towards minus infinity, not towards zero:
    // 2.5 gives 0 but -2.5 gives -5, and 7.5 in fine steps gives 7.
    const Caso casos[] = {{2.5, false, 0}, {2.6, false, 5}, {-2.5, false, -5}, {7.2, true, 7}, {7.5, true, 7},
                          {7.2, false, 5}, {90, false, 90}, {-135, false, -135}};
    for (const Caso& c : casos)
        EXPECT_EQ(GammaDeGrados(c.grados, c.fino), c.esperado * 0.0174532925199379) << c.grados;

    // Towards the pointer: straight up, down-left, and the pointer on the product.
    EXPECT_EQ(GammaHacia(1, 1, 1, 5, false), 90 * 0.0174532925199379);
    // From (1, 1) to (-2, -2) both offsets are -3, and the angle comes back as -135, not as 225.
    EXPECT_EQ(GammaHacia(1, 1, -2, -2, false), -135 * 0.0174532925199379);
    // 0.126 radians is about 7.22 degrees, which the fine step takes to 7.
    EXPECT_EQ(GammaHacia(1, 1, 1 + std::cos(0.126), 1 + std::sin(0.126), true), 7 * 0.0174532925199379);
    // With no offset there is no direction to follow, and the result is 0.
    EXPECT_EQ(GammaHacia(3, 4, 3, 4, false), 0.0);
}

} // namespace
} // namespace planedit::prueba
