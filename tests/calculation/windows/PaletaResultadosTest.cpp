/*
 * Drives the results palette through simulated mouse clicks and key events and checks what each
 * leaves in the shared state: the display mode, the plane shown, the grid step and whether the
 * grids of both planes are valid. A click that calculates runs to its end before it returns, so
 * input meant to arrive meanwhile is queued beforehand, as posted events or zero-delay timers.
 * Dialog answers are likewise scripted before the click that raises the question. The state checks
 * come after the click and cover the palette's widgets as well as the grids.
 */
#include "EntornoResultados.h"

#include "calculation/windows/TFormResul.h"
#include "plataforma/base/Numeros.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

namespace calculation::prueba {
namespace {

using Paleta = EntornoResultados;

// Closes the results summary as soon as it opens, noting that it did.
struct VigiaResumen {
    // Polls every 20 ms instead of waiting for a call, because a modal dialog keeps the test
    // inside the click that opened it; the timer still fires in the dialog's own event loop.
    VigiaResumen()
    {
        QObject::connect(&reloj, &QTimer::timeout, [this] {
            // The cast gives null both when no modal widget is active and when it is another kind
            // of dialog, so other dialogs stay open.
            if (auto* r = dynamic_cast<TFormResul*>(QApplication::activeModalWidget())) {
                abierto = true;
                // Ending the dialog lets the click that opened it return; without this the test
                // would hang there.
                r->reject();
            }
        });
        reloj.start(20);
    }
    QTimer reloj;
    bool abierto = false;
};

TEST_F(Paleta, ResolutionListsTheAllowedStepsAndAChoiceOnlyInvalidates)
{
    // A reference, not a copy: the reads of t1 after the click and the choice see the grid as it
    // is then.
    const Trama& t1 = *TramaPlano1();
    QStringList esperado;
    for (int i = t1.indicePasoMinimo; i <= t1.indicePasoMaximo; ++i)
        esperado << QString::fromStdString(plataforma::FormatoC("%3.2f", PasosTrama[i]));
    QStringList lista;
    for (int i = 0; i < paleta->cbResolucion->count(); ++i)
        lista << paleta->cbResolucion->itemText(i);
    EXPECT_EQ(lista, esperado);
    // Row 0 of the list is the smallest allowed step, so a row is the step's index less
    // indicePasoMinimo: with a minimum of 3, index 5 is row 2.
    EXPECT_EQ(paleta->cbResolucion->currentIndex(), t1.indicePaso - t1.indicePasoMinimo);

    QTest::mouseClick(paleta->bitbtCalcular, Qt::LeftButton);
    ASSERT_TRUE(Valido());
    // Picks a row other than the current one, so that the choice really changes the step; the
    // check below it needs a list of at least two rows.
    const int otro = paleta->cbResolucion->currentIndex() == 0 ? 1 : 0;
    ASSERT_LT(otro, paleta->cbResolucion->count());
    // Qt emits activated only for a user's choice, not for setCurrentIndex, so the signal is
    // raised by hand.
    emit paleta->cbResolucion->activated(otro);
    EXPECT_EQ(TramaPlano1()->indicePaso, t1.indicePasoMinimo + otro);
    EXPECT_EQ(TramaPlano2()->indicePaso, TramaPlano1()->indicePaso);
    EXPECT_FALSE(Valido());
    EXPECT_FALSE(paleta->shCalcular->isVisibleTo(paleta));
    EXPECT_EQ(paleta->bitbtCalcular->toolTip().toStdString(), common::TextoPorId(716));
}

TEST_F(Paleta, OneHeightLeavesTheSecondPlaneDisabled)
{
    // Asks for plane 2 while the plan has one height; refreshing the palette must bring the shown
    // plane back to 1.
    PonAlturaVisualizada(2);
    paleta->ActualizaPaleta();
    EXPECT_TRUE(paleta->rbTramas->isChecked());
    EXPECT_EQ(paleta->rbAltura2->text().toStdString(), common::TextoPorId(359));
    EXPECT_FALSE(paleta->rbAltura2->isEnabled());
    EXPECT_TRUE(paleta->rbAltura1->isChecked());
    EXPECT_EQ(ObtenAlturaVisualizada(), 1u);
}

TEST_F(Paleta, RoutesForcePlaneOneAndGridsGiveTheChoiceBack)
{
    DosAlturas(1.0);
    // Starts from plane 2, since from plane 1 the switch to routes would have nothing to force.
    QTest::mouseClick(paleta->rbAltura2, Qt::LeftButton);
    ASSERT_EQ(ObtenAlturaVisualizada(), 2u);

    QTest::mouseClick(paleta->rbRecorridos, Qt::LeftButton);
    EXPECT_EQ(ObtenModoVisualizacion(), ModoRecorridos);
    EXPECT_EQ(ObtenAlturaVisualizada(), 1u);
    EXPECT_TRUE(paleta->rbAltura1->isChecked());
    EXPECT_FALSE(paleta->panelAlturas->isEnabled());
    EXPECT_FALSE(paleta->chbPSeguridad->isEnabled());
    EXPECT_TRUE(Valido()) << "a mode click calculates what is not valid";

    QTest::mouseClick(paleta->rbTramas, Qt::LeftButton);
    EXPECT_EQ(ObtenModoVisualizacion(), ModoTramas);
    EXPECT_FALSE(paleta->rbRecorridos->isChecked()) << "one mode button checked";
    EXPECT_TRUE(paleta->rbAltura2->isEnabled());
    EXPECT_TRUE(paleta->chbPSeguridad->isEnabled());

    // The safety-points box toggles the setting; cuts disable it.
    QTest::mouseClick(paleta->chbPSeguridad, Qt::LeftButton);
    EXPECT_EQ(ObtenVerPuntosSeguridad(), 0);
    EXPECT_FALSE(paleta->chbPSeguridad->isChecked());
    QTest::mouseClick(paleta->rbCortes, Qt::LeftButton);
    EXPECT_FALSE(paleta->chbPSeguridad->isEnabled());
    EXPECT_TRUE(paleta->rbAltura2->isEnabled());
}

TEST_F(Paleta, CalculateMakesBothGridsValid)
{
    DosAlturas(1.0);
    // Shows that the grids start out invalid, so their validity afterwards comes from the click.
    ASSERT_FALSE(Valido());
    QTest::mouseClick(paleta->bitbtCalcular, Qt::LeftButton);
    EXPECT_TRUE(TramaValida(*TramaPlano1()));
    EXPECT_TRUE(TramaValida(*TramaPlano2()));
    EXPECT_TRUE(paleta->shCalcular->isVisibleTo(paleta));
    EXPECT_EQ(paleta->bitbtCalcular->toolTip().toStdString(), common::TextoPorId(715));
    EXPECT_FALSE(paleta->lbCancelar->isVisibleTo(paleta));
}

TEST_F(Paleta, EscapeBeforeTheClickCancelsAndDropsQueuedInput)
{
    DosAlturas(1.0);
    GuionDialogos guion;
    // The answer is queued now because the question appears while the click below is still
    // running.
    guion->Responde(plataforma::IDYES);
    bool temporizador = false;
    QTimer::singleShot(0, [&] { temporizador = true; });
    // Posted events wait in the queue until something processes events, here the calculation
    // started by the click. Qt takes ownership of them and deletes them after delivery.
    QCoreApplication::postEvent(ventana, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    const QPoint centro = paleta->rbIsolux->rect().center();
    QCoreApplication::postEvent(paleta->rbIsolux, new QMouseEvent(QEvent::MouseButtonPress, centro, paleta->rbIsolux->mapToGlobal(centro), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(paleta->rbIsolux, new QMouseEvent(QEvent::MouseButtonRelease, centro, paleta->rbIsolux->mapToGlobal(centro), Qt::LeftButton, Qt::NoButton, Qt::NoModifier));

    QTest::mouseClick(paleta->bitbtCalcular, Qt::LeftButton);
    EXPECT_TRUE(temporizador) << "timers run during the calculation";
    ASSERT_EQ(guion->mensajes.size(), 1u);
    EXPECT_EQ(guion->mensajes[0].texto, common::TextoPorId(30));
    EXPECT_FALSE(TramaValida(*TramaPlano1()));
    EXPECT_FALSE(TramaValida(*TramaPlano2()));
    EXPECT_FALSE(paleta->lbCancelar->isVisibleTo(paleta));
    // Delivers whatever is still queued: had the press and release on rbIsolux survived, the mode
    // would change here.
    QCoreApplication::processEvents();
    EXPECT_EQ(ObtenModoVisualizacion(), ModoTramas) << "a click queued during the calculation was dropped";

    // Summary: cancelled again, so nothing opens.
    guion->Responde(plataforma::IDYES);
    // Also keeps the test from blocking if the summary did open.
    VigiaResumen resumen;
    QCoreApplication::postEvent(ventana, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    QTest::mouseClick(paleta->btResultados, Qt::LeftButton);
    EXPECT_FALSE(resumen.abierto);
    EXPECT_FALSE(Valido());
}


// A key from the keyboard comes to the program's window before any widget sees it, and
// comes while the grids are calculated: ESC then asks whether to stop, stops on Yes and goes
// on on No, whether the palette's button or the summary started the calculation.
TEST_F(Paleta, EscapeFromTheKeyboardDuringTheCalculationAsksAndStopsOnYes)
{
    DosAlturas(1.0);
    // The handle is null until the widget has a native window. A key sent to this QWindow takes
    // the path of real keyboard input, unlike one posted straight to a widget.
    QWindow* ventanaSistema = panel->windowHandle();
    ASSERT_NE(ventanaSistema, nullptr);
    // One row per starting button and answer. Yes leaves the grids invalid and opens nothing; No
    // completes the calculation, and the summary opens only if its own button started it.
    const struct {
        const char* nombre;
        QPushButton* boton;
        int respuesta;
        bool calculado, resumen;
    } casos[] = {
        {"Calcular, Yes", paleta->bitbtCalcular, plataforma::IDYES, false, false},
        {"Calcular, No", paleta->bitbtCalcular, plataforma::IDNO, true, false},
        {"Resumen, Yes", paleta->btResultados, plataforma::IDYES, false, false},
        {"Resumen, No", paleta->btResultados, plataforma::IDNO, true, true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        // A case answered No leaves both grids valid, so each case invalidates them first to give
        // its click something to calculate.
        InvalidaTrama(*TramaPlano1());
        InvalidaTrama(*TramaPlano2());
        GuionDialogos guion;
        guion->Responde(c.respuesta);
        VigiaResumen resumen;
        bool pulsada = false;
        // With zero delay the timer fires the first time the calculation processes events, so the
        // key lands in the middle of it.
        QTimer::singleShot(0, [&] {
            pulsada = true;
            QTest::keyClick(ventanaSistema, Qt::Key_Escape);
        });
        QTest::mouseClick(c.boton, Qt::LeftButton);
        // Without the key press no question would be asked, and the checks below would say nothing
        // about ESC.
        ASSERT_TRUE(pulsada) << "the key came during the calculation";
        ASSERT_EQ(guion->mensajes.size(), 1u);
        EXPECT_EQ(guion->mensajes[0].texto, common::TextoPorId(30));
        EXPECT_EQ(guion->mensajes[0].titulo, common::TextoPorId(29));
        EXPECT_EQ(Valido(), c.calculado);
        EXPECT_EQ(resumen.abierto, c.resumen);
        EXPECT_FALSE(paleta->lbCancelar->isVisibleTo(paleta));
    }
}

} // namespace
} // namespace calculation::prueba
