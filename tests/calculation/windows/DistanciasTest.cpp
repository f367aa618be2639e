#include "EntornoResultados.h"

#include "calculation/windows/TFormDistancias.h"
#include "plataforma/base/Numeros.h"

#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace calculation::prueba {
namespace {

class Distancias : public EntornoResultados {
protected:
    void Abre()
    {
        d = FormDistancias(panel.get());
        ASSERT_NE(d, nullptr);
        d->CalculaReferencia(std::nullopt, std::string("UNI"), true);
        d->show();
    }
    void Sale(QLineEdit* e, const QString& texto, Qt::FocusReason razon = Qt::TabFocusReason)
    {
        e->setText(texto);
        QFocusEvent sale(QEvent::FocusOut, razon);
        QApplication::sendEvent(e, &sale);
    }
    TFormDistancias* d = nullptr;
};

TEST_F(Distancias, FiguresFromThePlanAndOneViewerAtATime)
{
    plano->objetivos->factorMantenimiento = 0.875;
    Abre();
    EXPECT_EQ(FormDistancias(panel.get()), d);
    EXPECT_EQ(d->edFacMan->text(), "0.875");
    EXPECT_EQ(d->edAltura->text(), "2.50");
    EXPECT_TRUE(d->lbdx1->text().endsWith(" m.")) << d->lbdx1->text().toStdString();
    EXPECT_TRUE(d->lbdy2->isVisibleTo(d));
    EXPECT_FALSE(d->AvisaErrores());
    trabajo->MuestraVenRecintos();
    EXPECT_EQ(ObtenFormDistancias(), nullptr) << "a view switch deletes the viewer";
}

// The objective labels stand left of their fields: each shows its whole text.
TEST_F(Distancias, ObjectiveLabelsShowTheirWholeText)
{
    Abre();
    for (QLabel* l : {d->lbAltura, d->lbPlanoMedida, d->lbLxMin, d->lbUnifor, d->lbFacMan}) {
        const QString texto = l->text();
        if (l->wordWrap())
            EXPECT_LE(l->heightForWidth(l->width()), l->height()) << texto.toStdString();
        else
            EXPECT_LE(l->sizeHint().width(), l->width()) << texto.toStdString();
    }
}

TEST_F(Distancias, EditsTakeCommasAndRefuseWhatCannotBeCalculated)
{
    Abre();
    GuionDialogos guion;
    d->bitbtModificar->click();
    Sale(d->edLxMin, "2,5");
    EXPECT_EQ(d->edLxMin->text(), "2.5");
    EXPECT_TRUE(guion->mensajes.empty());
    Sale(d->edPlanoMedida, "2,50");
    ASSERT_EQ(guion->mensajes.size(), 1u);
    EXPECT_EQ(guion->mensajes[0].texto, plataforma::FormatoC(common::TextoPorId(464).c_str(),
                                                             common::TextoPorId(456).c_str(), common::TextoPorId(457).c_str()));
    // Leaving because another window became active checks nothing.
    guion->mensajes.clear();
    Sale(d->edLxMin, "", Qt::ActiveWindowFocusReason);
    EXPECT_TRUE(guion->mensajes.empty());

    // The factor: a comma is a decimal point; above 1 it is refused at Aceptar.
    d->edPlanoMedida->setText("0.00");
    d->edLxMin->setText("1");
    d->edFacMan->setText("1,5");
    d->bitbtAceptar->click();
    ASSERT_EQ(guion->mensajes.size(), 1u);
    EXPECT_EQ(guion->mensajes[0].texto, common::TextoPorId(1184));
    EXPECT_TRUE(d->bitbtModificar->isHidden()) << "still editing";
    d->edFacMan->setText("0,8");
    d->bitbtAceptar->click();
    EXPECT_EQ(d->edFacMan->text(), "0.800");
    EXPECT_TRUE(d->lbdx1->text().endsWith(" m."));
}

TEST_F(Distancias, EmptyMinimumAndEqualHeightsAreExplained)
{
    Abre();
    GuionDialogos guion;
    d->edLxMin->clear();
    d->CalculaReferencia(std::nullopt, std::string("UNI"), false);
    EXPECT_EQ(d->lbdx1->text(), "-----");
    EXPECT_EQ(d->lbValorSuperficie->text(), "-----");
    EXPECT_TRUE(d->AvisaErrores());
    ASSERT_EQ(guion->mensajes.size(), 1u);
    EXPECT_EQ(guion->mensajes[0].texto, common::TextoPorId(463));

    guion->mensajes.clear();
    d->edLxMin->setText("1");
    d->edPlanoMedida->setText("2.5");
    d->CalculaReferencia(std::nullopt, std::string("UNI"), false);
    EXPECT_EQ(d->lbdy1->text(), "-----");
    EXPECT_TRUE(d->AvisaErrores());
    ASSERT_EQ(guion->mensajes.size(), 1u);
    EXPECT_NE(guion->mensajes[0].texto.find(common::TextoPorId(456)), std::string::npos);
}

TEST_F(Distancias, CancelKeepsThreeDecimalsAndAWallHidesTheYSpacing)
{
    plano->objetivos->factorMantenimiento = 0.875;
    Abre();
    const QString dx = d->lbdx1->text();
    d->bitbtModificar->click();
    d->edFacMan->setText("0.5");
    d->rbPared->setChecked(true);
    d->bitbtCancelar->click();
    EXPECT_EQ(d->edFacMan->text(), "0.875");
    EXPECT_TRUE(d->rbTecho->isChecked());
    EXPECT_EQ(d->lbdx1->text(), dx) << "the figures stay";

    d->bitbtModificar->click();
    d->rbPared->setChecked(true);
    d->bitbtAceptar->click();
    EXPECT_FALSE(d->lbdy2->isVisibleTo(d));
}

} // namespace
} // namespace calculation::prueba
