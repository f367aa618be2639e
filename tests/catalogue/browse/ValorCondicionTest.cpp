/*
 * Sets condition texts of various lengths on the value dialog, shows it and reads the resulting
 * geometry, checking that long texts get room and that short ones keep the fixed 283-pixel width.
 */
#include "catalogue/browse/TValorCondicion.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

using catalogue::TValorCondicion;

TEST(ValorCondicion, TheWholeConditionShowsBeforeTheValueFieldInsideTheDialog)
{
    struct Caso {
        QString condicion;
        bool ancho; // wider than the dialog's own layout
    };
    const Caso casos[] = {
        {"IP =", false},
        {"Flujo en emergencia (lm) >=", true},
        {"Referencia del producto Contiene... ", true},
        {QString(49, 'W') + " <=", true},
    };
    for (const Caso& c : casos) {
        // A fresh dialog per case, so no width carries over from the previous text.
        TValorCondicion d;
        d.lblCondicion->setText(c.condicion);
        d.show();
        const QRect etiqueta = d.lblCondicion->geometry();
        const QRect valor = d.edValorCondicion->geometry();
        EXPECT_GE(etiqueta.width(), d.lblCondicion->fontMetrics().horizontalAdvance(c.condicion)) << c.condicion.toStdString();
        EXPECT_GE(etiqueta.left(), 0);
        // QRect::right() is left + width - 1, so a label at 10 that is 50 wide ends at 59 and the
        // field may start at 60.
        EXPECT_GT(valor.left(), etiqueta.right()) << c.condicion.toStdString();
        EXPECT_LE(valor.right(), d.width());
        EXPECT_LE(d.btnCancelarValorCondicion->geometry().right(), d.width());
        EXPECT_EQ(d.height(), 149);
        if (!c.ancho)
            EXPECT_EQ(d.width(), 283);
        EXPECT_EQ(d.minimumSize(), d.maximumSize()); // still refuses every resize
        d.hide();
    }
}

TEST(ValorCondicion, AShortConditionAfterALongOneGivesTheDialogItsOwnSizeBack)
{
    TValorCondicion d;
    d.lblCondicion->setText(QString(40, 'W') + " >=");
    d.show();
    // Hiding first matters: show() on a visible dialog does nothing, so the second text would not
    // get a new showing.
    d.hide();
    d.lblCondicion->setText("IP =");
    d.show();
    EXPECT_EQ(d.width(), 283);
    EXPECT_EQ(d.edValorCondicion->geometry().left(), 168);
    d.hide();
}
