/*
 * Checks TFormEscala through its own widgets: text goes into edLongitud key by key, a button or
 * key ends the dialog, and the outcome is read from result(), LongitudNueva() and FactorEscala().
 * The fourth constructor argument is the present length, and the factor is the new length divided
 * by it. Accepting gives result 1, cancelling gives 2, and a refused text leaves the dialog open
 * with a message, which a GuionDialogos made beforehand records. The texts come from a shared
 * table, which the language test replaces and then puts back.
 */
#include "mainwindow/formas/TFormEscala.h"

#include "common/ModuloIdioma.h"
#include "common/Textos.h"
#include "core/DialogosGuion.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <cmath>
#include <filesystem>

using mainwindow::TFormEscala;

namespace {

constexpr const char* kNoEsNumero = "Valor incorrecto.\nTiene que ser un valor numérico.";

// Types `texto` over the length and presses Aceptar, as a person would.
void Acepta(TFormEscala& f, const QString& texto)
{
    // The field opens with the present length in it. Selecting and deleting it first means that an
    // empty `texto`, which sends no key, really tests an empty field.
    f.edLongitud->selectAll();
    QTest::keyClick(f.edLongitud, Qt::Key_Backspace);
    QTest::keyClicks(f.edLongitud, texto);
    QTest::mouseClick(f.bitbtAceptar, Qt::LeftButton);
}

} // namespace

TEST(FormEscala, ShowsThePresentLengthWithTwoDecimals)
{
    common::RestableceTextos();
    TFormEscala f(nullptr, nullptr, nullptr, 12.3456);
    EXPECT_EQ(f.edLongitud->text(), "12.35");
    EXPECT_EQ(f.windowTitle(), "Ajuste de escala");
}

TEST(FormEscala, TypedLengthsAreAcceptedOrRefusedWithTheirMessage)
{
    common::RestableceTextos();
    struct Caso {
        const char* texto;
        const char* mensaje; // nullptr: accepted
        double longitud;
    };
    const Caso casos[] = {
        {"25,5", nullptr, 25.5},
        {"25.5", nullptr, 25.5},
        {" 7 ", nullptr, 7.0},
        {"7 m", kNoEsNumero, 0},
        {"25,5x", kNoEsNumero, 0},
        {"-3", kNoEsNumero, 0},
        {"", kNoEsNumero, 0},
        {"abc", kNoEsNumero, 0},
        {"inf", kNoEsNumero, 0},
        {"nan", kNoEsNumero, 0},
        {"1e999", kNoEsNumero, 0},
        // A factor of 0 would put every point of the plan on its origin.
        {"0", "Valor incorrecto.\nTiene que ser un valor numérico y mayor que 0.", 0},
        {"0,00", "Valor incorrecto.\nTiene que ser un valor numérico y mayor que 0.", 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        GuionDialogos guion;
        TFormEscala f(nullptr, nullptr, nullptr, 12.3456);
        f.open();
        QApplication::setActiveWindow(&f);
        Acepta(f, QString::fromUtf8(c.texto));
        if (c.mensaje == nullptr) {
            EXPECT_TRUE(guion->mensajes.empty());
            EXPECT_FALSE(f.isVisible());
            EXPECT_EQ(f.result(), 1);
            EXPECT_EQ(f.LongitudNueva(), c.longitud);
            // Compared exactly: the factor comes from the full 12.3456 and not from the 12.35 on
            // show, so "25,5" has to give 25.5 / 12.3456.
            EXPECT_EQ(f.FactorEscala(), c.longitud / 12.3456);
        } else {
            ASSERT_EQ(guion->mensajes.size(), 1u);
            EXPECT_EQ(guion->mensajes[0].texto, c.mensaje);
            EXPECT_EQ(guion->mensajes[0].titulo, "ERROR");
            EXPECT_EQ(guion->mensajes[0].Icono(), plataforma::MB_ICONEXCLAMATION);
            EXPECT_TRUE(f.isVisible()) << "the dialog stays open";
            EXPECT_EQ(f.LongitudNueva(), 0);
            EXPECT_EQ(QApplication::focusWidget(), f.edLongitud);
            // The refusal left the dialog open, so it is closed by hand before the next case makes
            // its own.
            f.done(2);
        }
    }
}

TEST(FormEscala, TheNotANumberMessageFollowsTheLanguage)
{
    auto ingles = common::ModuloFicheroIdioma::Carga(std::filesystem::path(VELMO_BIN_DIR) / "velmo_en.lng");
    ASSERT_TRUE(ingles);
    common::CargaTextos(*ingles);
    GuionDialogos guion;
    TFormEscala f(nullptr, nullptr, nullptr, 4.0);
    f.open();
    Acepta(f, "abc");
    // Put back before the ASSERT below, which returns from the test when it fails and would leave
    // the English texts to the tests that follow.
    common::RestableceTextos();
    ASSERT_EQ(guion->mensajes.size(), 1u);
    EXPECT_EQ(guion->mensajes[0].texto, "Wrong value.\nIt must be a numeric value.");
    EXPECT_EQ(guion->mensajes[0].titulo, "ERROR");
}

TEST(FormEscala, CancelAndEscapeGiveResultTwoAndNoLength)
{
    for (const bool escape : {false, true}) {
        TFormEscala f(nullptr, nullptr, nullptr, 4.0);
        f.open();
        // Something is typed before leaving, so that the 0 expected from LongitudNueva() shows the
        // edit was dropped.
        QTest::keyClicks(f.edLongitud, "9");
        if (escape)
            QTest::keyClick(&f, Qt::Key_Escape);
        else
            QTest::mouseClick(f.bitbtCancelar, Qt::LeftButton);
        EXPECT_FALSE(f.isVisible());
        EXPECT_EQ(f.result(), 2);
        EXPECT_EQ(f.LongitudNueva(), 0);
    }
}

TEST(FormEscala, EnterAcceptsThroughTheDefaultButton)
{
    TFormEscala f(nullptr, nullptr, nullptr, 4.0);
    f.open();
    f.edLongitud->selectAll();
    QTest::keyClicks(f.edLongitud, "8");
    QTest::keyClick(f.edLongitud, Qt::Key_Return);
    EXPECT_EQ(f.result(), 1);
    EXPECT_EQ(f.FactorEscala(), 2.0);
}
