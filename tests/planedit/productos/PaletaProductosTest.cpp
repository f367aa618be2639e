/*
 * Drives the palette by choosing products, typing and clicking, and checks that its edits, the
 * placed products, their rows and the messages agree. The palette cases run on PaletaReal with an
 * open window, while the placement-mode cases build just the dialog. A modal dialog holds up the
 * call that opens it, so those tests queue a zero timer beforehand; it fires inside the dialog's
 * own event loop and presses the key there.
 */
#include "EntornoPaleta.h"

#include "gui/OpcionesCortadas.h"

#include "mainwindow/objetivos/TFormObj.h"
#include "mainwindow/objetivos/TFrameObj.h"
#include "planedit/TFormModoUbic.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>

namespace planedit::prueba {
namespace {

TEST_F(PaletaReal, ShowsTheChosenProduct)
{
    const struct {
        const char* referencia;
        const char* codigo;
        uint16_t tipo;
        double alfa;
        // The reference is split at its first plus sign: "SIGNO+KIT+2" gives "SIGNO" and "KIT+2".
        // Without a plus sign the second part is empty.
        const char* base;
        const char* resto;
        bool rojo;
        // An angle of 0 checks the ceiling option and AlfaPared the wall one; 1.5 is neither, so
        // both stay unchecked. The strip option is enabled for BAL, the kind 4 product.
        bool techo, pared, orientable, tramo;
    } casos[] = {
        {"LUM-A", "L1", 0, 0.0, "LUM-A", "", false, true, false, true, false},
        {"SIGNO+KIT+2", "K1", 0, common::AlfaPared, "SIGNO", "KIT+2", false, false, true, true, false},
        {"LUM-A", "L1", 0, 1.5, "LUM-A", "", false, false, false, true, false},
        {"VIEJA", "V1", 0, 0.0, "VIEJA", "", true, true, false, true, false},
        {"SOLO", "S1", 1, 0.0, "SOLO", "", false, true, false, false, false},
        {"BAL", "B1", 4, 0.0, "BAL", "", false, true, false, false, true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.referencia);
        // Choosing has to refresh the palette by itself, since the loop makes no call to
        // ActualizaPaleta.
        Elige(c.referencia, c.codigo, c.tipo, c.alfa);
        // isVisibleTo asks whether the image would show if the palette did, so the result does not
        // depend on the palette being on screen.
        EXPECT_TRUE(pal->ImgProducto->isVisibleTo(pal));
        EXPECT_EQ(pal->LbRefBase->text(), c.base);
        EXPECT_EQ(pal->LbRefResto->text(), c.resto);
        EXPECT_EQ(pal->LbRefBase->palette().color(QPalette::WindowText), c.rojo ? QColor(Qt::red) : QColor(Qt::black));
        EXPECT_EQ(pal->LbRefBase->toolTip().endsWith(QString::fromStdString(Texto(566))), c.rojo);
        EXPECT_EQ(pal->bitbtVerFicha->isEnabled(), !c.rojo);
        EXPECT_EQ(pal->rbTecho->isChecked(), c.techo);
        EXPECT_EQ(pal->rbPared->isChecked(), c.pared);
        EXPECT_EQ(pal->gbOrientacion->isEnabled(), c.orientable);
        EXPECT_EQ(pal->rbTramo->isEnabled(), c.tramo);
        EXPECT_EQ(pal->EdAltura->text(), "2.50");
    }
    // Showing never wrote: the placed-products table is untouched.
    EXPECT_EQ(FilasColocados(), 0);

    QuitaProductoElegido();
    pal->ActualizaPaleta();
    EXPECT_EQ(pal->PanelDibujo->text(), QString::fromStdString(Texto(561)));
    EXPECT_FALSE(pal->GBReferencia->isEnabled());
    EXPECT_FALSE(pal->edX->isEnabled());
    EXPECT_TRUE(pal->edX->text().isEmpty());
}

// The options read whole beside their boxes in Spanish and in English, "En Tramo (u)"
// before the units box too.
TEST_F(PaletaReal, EveryOptionShowsItsWholeText)
{
    // Before a product is chosen the product's panel asks for one in words.
    EXPECT_EQ(OpcionesCortadas(*pal, [this] { pal->ActualizaTextos(); }), std::vector<std::string>{});
    // BAL is used because it enables the strip option, whose text sits next to the units box.
    Elige("BAL", "B1", 4);
    // The position checks are inside the callback so that they run each time the texts are
    // renewed, after the new ones are in place.
    const std::vector<std::string> cortadas = OpcionesCortadas(*pal, [this] {
        pal->ActualizaTextos();
        EXPECT_LE(pal->rbTramo->geometry().right(), pal->edTramoUnidades->geometry().left());
        EXPECT_LE(pal->edTramoUnidades->geometry().right(), pal->gbUbicar->width());
    });
    EXPECT_EQ(cortadas, std::vector<std::string>{});
    // The end of a strip being placed.
    pal->MuestraFin(true);
    EXPECT_EQ(OpcionesCortadas(*pal, [this] { pal->ActualizaTextos(); }), std::vector<std::string>{});
    pal->MuestraFin(false);
}

TEST_F(PaletaReal, TypedXMovesEverySelectedProduct)
{
    common::ProductoColocado* a = Coloca(2, 2);
    common::ProductoColocado* b = Coloca(3, 3);
    ASSERT_TRUE(a && b);
    GuionDialogos guion;
    // A decimal comma is read like a point: "2,5" moves both products to x = 2.5 and the edit is
    // rewritten as "2.50".
    Escribe(pal->edX, "2,5");
    for (common::ProductoColocado* p : {a, b}) {
        EXPECT_EQ(p->x, 2.5);
        EXPECT_DOUBLE_EQ(Fila("CoordenadaX", *p), 2.5);
    }
    EXPECT_EQ(pal->edX->text(), "2.50");
    EXPECT_TRUE(guion->mensajes.empty());

    Escribe(pal->edX, "abc");
    // Text that is no number gives one message and returns the focus to the edit, and the earlier
    // 2.5 stays in memory and in the row.
    ASSERT_EQ(guion->mensajes.size(), 1u);
    EXPECT_EQ(guion->mensajes[0].texto, Texto(573));
    EXPECT_EQ(guion->mensajes[0].titulo, Texto(21));
    EXPECT_TRUE(pal->edX->hasFocus());
    EXPECT_EQ(a->x, 2.5);
    EXPECT_DOUBLE_EQ(Fila("CoordenadaX", *a), 2.5);
}

TEST_F(PaletaReal, AFailedWriteStopsAtTheProductItFailedOn)
{
    common::ProductoColocado* p[] = {Coloca(2, 2), Coloca(3, 3), Coloca(4, 4)};
    ASSERT_TRUE(p[0] && p[1] && p[2]);
    int n = 0;
    db().PonInyectorFallos([&n](std::string_view sql) {
        // The && skips the counter for other statements, so n counts these updates alone and the
        // second one fails. A third would pass if it were tried, which makes the unchanged third
        // product proof that the loop stopped.
        return sql.find("UPDATE PRODUCTOSUTILIZADOS") != std::string_view::npos && ++n == 2;
    });
    GuionDialogos guion;
    Escribe(pal->edY, "1.25");
    db().PonInyectorFallos({});
    const double antes[] = {2, 3, 4};
    EXPECT_EQ(p[0]->y, 1.25);
    EXPECT_DOUBLE_EQ(Fila("CoordenadaY", *p[0]), 1.25);
    for (int i : {1, 2}) {
        // The products were placed through whole pixels, so the expected y is that pixel's value
        // in metres and not exactly 3 or 4. The row holds the same value rounded to six decimals.
        EXPECT_DOUBLE_EQ(p[i]->y, plano ? common::PixelAMundoY(plano, Pixel(antes[i], antes[i]).y()) : 0);
        EXPECT_DOUBLE_EQ(Fila("CoordenadaY", *p[i]),
                         projectdb::SeisDecimales(p[i]->y));
    }
    ASSERT_EQ(guion->mensajes.size(), 1u);
    EXPECT_NE(guion->mensajes[0].texto.find(projectdb::kNombreMdbProyecto), std::string::npos);
}

TEST_F(PaletaReal, StripUnitsAreReadDown)
{
    Elige("BAL", "B1", 4);
    pal->MarcaTramo(true);
    GuionDialogos guion;
    // A fraction is cut off, not rounded and not refused: "3.7" becomes 3 without a message.
    Escribe(pal->edTramoUnidades, "3.7");
    EXPECT_EQ(pal->edTramoUnidades->text(), "3");
    EXPECT_EQ(pal->LeeUnidadesTramo(), 3);
    EXPECT_TRUE(guion->mensajes.empty());
    for (const char* malo : {"-1", "x"}) {
        SCOPED_TRACE(malo);
        guion->mensajes.clear();
        Escribe(pal->edTramoUnidades, malo);
        ASSERT_EQ(guion->mensajes.size(), 1u);
        EXPECT_EQ(guion->mensajes[0].texto, Texto(1106));
        EXPECT_TRUE(pal->edTramoUnidades->hasFocus());
    }
    // The edit still holds the refused "x", which reads as -1.
    EXPECT_EQ(pal->LeeUnidadesTramo(), -1);
}

TEST_F(PaletaReal, TheChoiceIsLookedUpByCodesAndReference)
{
    // Shares its reference with LUM-A but has another code and kind, so a search by reference
    // alone could return the wrong product.
    const int gemela = FilaProducto("LUM-A", "L2", 0, 3);
    modulo.CargaBaseProductos();
    (void)gemela;
    PeticionEleccion pedida;
    PonElectorProductos([&pedida](const PeticionEleccion& p) {
        pedida = p;
        // The answer carries just the code and the reference, so the kind 3 checked below must
        // come from looking the product up.
        return ProductoEscogido{true, std::string("L2"), std::string("LUM-A")};
    });
    pal->BtMas->click();
    const common::ProductoColocado* elegido = ProductoElegido();
    ASSERT_NE(elegido, nullptr);
    EXPECT_EQ(elegido->codigo, std::optional<std::string>("L2"));
    EXPECT_EQ(elegido->tipo, 3);
    // The height comes from the plan's ceiling, unlike the fixed 2.5 that Elige gives.
    EXPECT_EQ(elegido->z, plano->alturaTecho);
    EXPECT_EQ(pedida.restriccion, RestriccionEleccion::Ninguna);
    EXPECT_EQ(ventana->Modo(), ModoColocando);
}

// The objectives of the plan from the palette: an accept saves the project and, with the
// coverage shown, works the chosen luminaire's zones out again under the new objectives.
TEST_F(PaletaReal, ObjectivesFromThePaletteRecomputeTheCoverage)
{
    // Comes before the choice so that the luminaire already has photometry from which coverage
    // zones can be worked out.
    DaFotometria();
    int guardados = 0;
    Principal().guardarProClick = [&guardados] { ++guardados; };
    Elige("LUM-A", "L1", 0);
    ASSERT_TRUE(pal->ChBCobertura->isEnabled());
    pal->ChBCobertura->click();
    ASSERT_TRUE(pal->VerCobertura());
    const DistanciasCobertura antes = ventana->Distancias();
    ASSERT_GT(antes.areaX, 0);

    const struct {
        const char* que;
        Qt::Key tecla;
        double luxPlano;
        int guardados;
    } casos[] = {{"cancelled", Qt::Key_Escape, 0.5, 0}, {"accepted", Qt::Key_Return, 0.25, 1}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        bool visto = false;
        // Queued before the click, since click does not return until the dialog has closed.
        QTimer::singleShot(0, pal, [&] {
            auto* d = dynamic_cast<mainwindow::TFormObj*>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            visto = true;
            d->frameObj1->edLxPlano->setFocus();
            d->frameObj1->edLxPlano->setText("0.25");
            QTest::keyClick(d, c.tecla);
        });
        pal->BtObjetivos->click();
        // Shows that the timer found the dialog; without it the cancelled round could pass with no
        // dialog opened.
        EXPECT_TRUE(visto);
        EXPECT_EQ(common::ObtenObjetivosPlano()->luxPlano, c.luxPlano);
        EXPECT_EQ(guardados, c.guardados);
    }
    // A lower objective reaches farther; the routes' zone stays as it was.
    EXPECT_GT(ventana->Distancias().areaX, antes.areaX);
    // The dialog changed just the floor objective, so the route distance must be exactly equal.
    EXPECT_EQ(ventana->Distancias().rutaX, antes.rutaX);
}

// The placement-mode question: each case types a quantity, picks an option and presses a key.
TEST(ModoUbicacion, AcceptsAndRefuses)
{
    common::RestableceTextos();
    const struct {
        bool independiente;
        const char* cantidad;
        Qt::Key tecla;
        // What exec returns: 1 for accepted, 2 for cancelled, and 0 when the dialog refused and
        // the test closed it with done(0).
        int resultado;
        // What Cantidad reads afterwards: "2.9" and "2,9" give 2, and text that is no number gives
        // -1. "-0.5" reads as 0 and is refused all the same, so a reading of 0 does not prove the
        // input was accepted.
        int leida;
        bool aviso;
    } casos[] = {
        {false, "2.9", Qt::Key_Return, 1, 2, false},
        {false, "2,9", Qt::Key_Return, 1, 2, false},
        {false, "", Qt::Key_Return, 0, -1, true},
        {false, "-0.5", Qt::Key_Return, 0, 0, true},
        {true, "", Qt::Key_Return, 1, -1, false},
        {false, "abc", Qt::Key_Escape, 2, -1, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.cantidad) + (c.independiente ? " alone" : " strip"));
        GuionDialogos guion;
        TFormModoUbic d(nullptr);
        d.MuestraModo(c.independiente, -1);
        EXPECT_EQ(d.edCantidad->isEnabled(), !c.independiente);
        int resultado = 0;
        QTimer::singleShot(0, &d, [&] {
            if (!c.independiente)
                QTest::keyClicks(d.edCantidad, c.cantidad);
            QTest::keyClick(&d, c.tecla);
            // Still visible means the input was refused. The focus must be back on the quantity,
            // and the dialog has to be closed here or exec would not return.
            if (d.isVisible()) {
                EXPECT_EQ(d.focusWidget(), d.edCantidad);
                d.done(0);
            }
        });
        resultado = d.exec();
        EXPECT_EQ(resultado, c.resultado);
        EXPECT_EQ(d.Cantidad(), c.leida);
        ASSERT_EQ(guion->mensajes.size(), c.aviso ? 1u : 0u);
        if (c.aviso) {
            EXPECT_EQ(guion->mensajes[0].texto, common::TextoPorId(1106));
        }
    }
}

TEST(ModoUbicacion, ShowsThePalettesChoice)
{
    TFormModoUbic d(nullptr);
    d.MuestraModo(false, 7);
    EXPECT_TRUE(d.rbTramo->isChecked());
    EXPECT_EQ(d.edCantidad->text(), "7");
    // The same dialog is shown a second time, so this also checks that the earlier 7 is cleared;
    // -1 stands for no quantity.
    d.MuestraModo(true, -1);
    EXPECT_TRUE(d.rbIndependiente->isChecked());
    EXPECT_FALSE(d.edCantidad->isEnabled());
    EXPECT_TRUE(d.edCantidad->text().isEmpty());
}

} // namespace
} // namespace planedit::prueba
