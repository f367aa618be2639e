/*
 * Exercises the dialog that edits a plan's isolux levels, by typing, deleting and accepting, and
 * checks the list shown, the messages raised and what the plan stores. The plan holds the levels
 * as comma-separated text closed by a zero, so "0.0" alone is a custom list with no values, while
 * null means the default levels. Accepting writes that text or null back to the plan, and
 * reopening the dialog must select the matching mode.
 */
#include "EntornoResultados.h"

#include "calculation/Isolux.h"
#include "calculation/windows/TFormValoresIsolux.h"
#include "plataforma/base/Numeros.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace calculation::prueba {
namespace {

using ValoresIsolux = EntornoResultados;

// Returns the lines as text, so comparisons cover the one-decimal format and the order as well as
// the values.
QStringList Lineas(const TFormValoresIsolux& d)
{
    QStringList l;
    for (int i = 0; i < d.lbValores->count(); ++i)
        l << d.lbValores->item(i)->text();
    return l;
}

TEST_F(ValoresIsolux, TypedValuesAreRoundedSortedAndChecked)
{
    common::PonValoresIsolux(plano, "0.0");
    TFormValoresIsolux d(nullptr, plano);
    ASSERT_TRUE(d.rbPersonalizar->isChecked());
    ASSERT_TRUE(d.Valores().empty());
    GuionDialogos guion;
    struct Caso {
        const char* texto;
        int mensaje;  // 0 none
        QStringList lista;
    };
    // The rounding message quotes the value as typed, 2.25, not the 2.2 that enters the list.
    const std::string redondeo = plataforma::FormatoC(common::TextoPorId(732).c_str(), 2.25);
    // The cases build on one another: each list includes what earlier ones added, so their order
    // matters. 2.25 is stored as 2.2 with message 732; 2.50 equals the 2.5 already there and adds
    // nothing, silently. 0.04, which would round to 0.0, is refused with 733, as are text,
    // infinity and trailing characters. A decimal comma and surrounding blanks are accepted.
    for (const Caso& c : {Caso{"2,5", 0, {"2.5"}}, Caso{"2.25", 732, {"2.2", "2.5"}}, Caso{"2.50", 0, {"2.2", "2.5"}},
                          Caso{"25", 0, {"2.2", "2.5", "25.0"}}, Caso{"0.04", 733, {"2.2", "2.5", "25.0"}},
                          Caso{"abc", 733, {"2.2", "2.5", "25.0"}}, Caso{"inf", 733, {"2.2", "2.5", "25.0"}},
                          Caso{"0,5x", 733, {"2.2", "2.5", "25.0"}}, Caso{" 0,5 ", 0, {"0.5", "2.2", "2.5", "25.0"}},
                          Caso{"1e20", 0, {"0.5", "2.2", "2.5", "25.0", "100000000000000000000.0"}}}) {
        guion->mensajes.clear();
        d.edValor->setText(c.texto);
        QTest::keyClick(d.edValor, Qt::Key_Return);
        EXPECT_EQ(Lineas(d), c.lista) << c.texto;
        if (c.mensaje == 0) {
            EXPECT_TRUE(guion->mensajes.empty()) << c.texto;
            EXPECT_TRUE(d.edValor->text().isEmpty()) << c.texto;
        } else {
            // Stops the test here, because front() on an empty list is undefined.
            ASSERT_FALSE(guion->mensajes.empty()) << c.texto;
            EXPECT_EQ(guion->mensajes.front().texto,
                      c.mensaje == 732 ? redondeo : common::TextoPorId(c.mensaje)) << c.texto;
            // A refused entry stays in the field, wholly selected, so that typing replaces it.
            if (c.mensaje == 733) {
                EXPECT_EQ(d.edValor->selectedText(), c.texto);
            }
        }
    }
}

TEST_F(ValoresIsolux, DeletingLinesAndDefaultMode)
{
    common::PonValoresIsolux(plano, "1.0,2.0,3.0,0.00");
    LiberaValoresIsolux();
    LeeValoresIsolux("1.0,2.0,3.0,0.00");
    TFormValoresIsolux d(nullptr, plano);
    ASSERT_EQ(Lineas(d), (QStringList{"1.0", "2.0", "3.0"}));
    d.lbValores->setCurrentRow(2);
    QTest::keyClick(d.lbValores, Qt::Key_Delete);
    EXPECT_EQ(Lineas(d), (QStringList{"1.0", "2.0"}));
    EXPECT_EQ(d.lbValores->currentRow(), 1) << "the line before the deleted last one";
    // Neither call selects a line first: each relies on the previous deletion having moved the
    // selection to a remaining line, row 1 and then row 0.
    d.bitbtBorrarClick();
    d.bitbtBorrarClick();
    EXPECT_TRUE(Lineas(d).isEmpty());
    EXPECT_EQ(d.lbValores->currentRow(), -1);

    QTest::mouseClick(d.rbDefecto, Qt::LeftButton);
    EXPECT_EQ(d.Valores().size(), 13u);
    EXPECT_FALSE(d.edValor->isEnabled());
    // Selects a line so that Delete has a target and the unchanged count is due to the mode.
    d.lbValores->setCurrentRow(0);
    QTest::keyClick(d.lbValores, Qt::Key_Delete);
    EXPECT_EQ(d.Valores().size(), 13u) << "Delete does nothing in default mode";
}

TEST_F(ValoresIsolux, AcceptStoresTheTextAndPreparesTheCurves)
{
    // The grids must be valid before accepting, since the check on isolux.preparada below concerns
    // a valid grid.
    QTest::mouseClick(paleta->bitbtCalcular, Qt::LeftButton);
    ASSERT_TRUE(Valido());
    // Cleared so that the 1 expected later can only come from accepting the dialog.
    plano->modificado = 0;
    {
        TFormValoresIsolux d(nullptr, plano);
        EXPECT_TRUE(d.rbDefecto->isChecked());
        QTest::mouseClick(d.rbPersonalizar, Qt::LeftButton);
        GuionDialogos guion;
        guion->Responde(plataforma::IDYES);
        d.bitbtBorrarTodosClick();
        d.bitbtAceptarClick();
    }
    ASSERT_NE(common::ObtenValoresIsolux(plano), nullptr);
    EXPECT_EQ(*common::ObtenValoresIsolux(plano), "0.0");
    EXPECT_EQ(plano->modificado, 1);
    EXPECT_NE(TramaPlano1()->isolux.preparada, 0u) << "the valid grid's curves are prepared again";
    {
        TFormValoresIsolux d(nullptr, plano);
        // An emptied custom list must reopen as custom, not fall back to the defaults.
        EXPECT_TRUE(d.rbPersonalizar->isChecked());
        EXPECT_TRUE(d.Valores().empty());
        QTest::mouseClick(d.rbDefecto, Qt::LeftButton);
        d.bitbtAceptarClick();
    }
    EXPECT_EQ(common::ObtenValoresIsolux(plano), nullptr);
}

} // namespace
} // namespace calculation::prueba
