#include "EntornoResultados.h"

#include "calculation/windows/TFormDistancias.h"
#include "plataforma/base/Numeros.h"
#include "plataforma/ui/DialogosQt.h"

#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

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

// A message box takes the activation from the window that shows it, as on a desktop.
class CajaQueActiva : public DialogosGuion {
public:
    explicit CajaQueActiva(QWidget* ventana) : ventana_(ventana) {}
    int Mensaje(std::string_view texto, std::string_view titulo, unsigned estilo) override
    {
        QEvent sale(QEvent::WindowDeactivate);
        QApplication::sendEvent(ventana_, &sale);
        return DialogosGuion::Mensaje(texto, titulo, estilo);
    }

private:
    QWidget* ventana_;
};

// Such a box in place of the seam for the scope.
struct ConCajaQueActiva {
    explicit ConCajaQueActiva(QWidget* ventana)
    {
        auto c = std::make_unique<CajaQueActiva>(ventana);
        caja = c.get();
        anterior = plataforma::InstalaDialogos(std::move(c));
    }
    ~ConCajaQueActiva() { plataforma::InstalaDialogos(std::move(anterior)); }
    CajaQueActiva* caja;
    std::unique_ptr<plataforma::Dialogos> anterior;
};

// After an entry check's message the user goes on editing what was typed; only leaving the
// viewer gives the edit up.
TEST_F(Distancias, AnEntryMessageKeepsWhatWasTyped)
{
    Abre();
    ConCajaQueActiva con(d);
    CajaQueActiva* guion = con.caja;
    d->bitbtModificar->click();
    d->edAltura->setText("2");
    d->edLxMin->setText("3");
    Sale(d->edPlanoMedida, "2");
    ASSERT_EQ(guion->mensajes.size(), 1u);
    EXPECT_TRUE(d->bitbtModificar->isHidden()) << "still editing after 464";
    EXPECT_EQ(d->edAltura->text(), "2");
    EXPECT_EQ(d->edPlanoMedida->text(), "2");
    EXPECT_EQ(d->edLxMin->text(), "3");

    Sale(d->edLxMin, "0");
    ASSERT_EQ(guion->mensajes.size(), 2u);
    EXPECT_EQ(guion->mensajes[1].texto, common::TextoPorId(461));
    EXPECT_TRUE(d->bitbtModificar->isHidden()) << "still editing after 461";
    EXPECT_EQ(d->edAltura->text(), "2");

    // Going to another window gives the edit up.
    QEvent sale(QEvent::WindowDeactivate);
    QApplication::sendEvent(d, &sale);
    EXPECT_FALSE(d->bitbtModificar->isHidden());
    EXPECT_EQ(d->edAltura->text(), "2.50");
}

// The program's own message box, answered with Return once shown.
class CajaModal : public DialogosGuion {
public:
    int Mensaje(std::string_view texto, std::string_view titulo, unsigned estilo) override
    {
        QTimer::singleShot(50, [] {
            if (QWidget* caja = QApplication::activeModalWidget())
                QTest::keyClick(caja, Qt::Key_Return);
        });
        real_.Mensaje(texto, titulo, estilo);
        return DialogosGuion::Mensaje(texto, titulo, estilo);
    }

private:
    plataforma::DialogosQt real_;
};

// The same bad entry is refused each time the edit is left with the keyboard, not only the first.
TEST_F(Distancias, EveryExitChecksTheEntry)
{
    Abre();
    d->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(d));
    auto caja = std::make_unique<CajaModal>();
    CajaModal* guion = caja.get();
    auto anterior = plataforma::InstalaDialogos(std::move(caja));
    d->bitbtModificar->click();
    d->edLxMin->setFocus();
    d->edLxMin->clear();
    QTest::keyClicks(d->edLxMin, "0");
    // After a person's pause, Tab goes to the viewer, active or not, as the next key would.
    auto tab = [this] {
        QTest::qWait(20);
        QTest::keyClick(d, Qt::Key_Tab);
    };
    for (size_t salida = 1; salida <= 3; ++salida) {
        tab();
        ASSERT_EQ(guion->mensajes.size(), salida) << "exit " << salida;
        EXPECT_EQ(guion->mensajes.back().texto, common::TextoPorId(461));
        for (int espera = 0; espera < 50 && QApplication::focusWidget() != d->edLxMin; ++espera)
            QTest::qWait(10);
        EXPECT_EQ(QApplication::focusWidget(), d->edLxMin) << "exit " << salida;
    }
    // What is not wholly a number is refused as well, and a good entry lets the edit go.
    d->edLxMin->setText("0,5x");
    tab();
    EXPECT_EQ(guion->mensajes.size(), 4u);
    d->edLxMin->setText(" 0,5 ");
    tab();
    EXPECT_EQ(guion->mensajes.size(), 4u);
    EXPECT_EQ(QApplication::focusWidget(), d->edUnif);
    d->bitbtAceptar->click();
    EXPECT_EQ(d->edLxMin->text().trimmed(), "0.5");
    EXPECT_TRUE(d->lbdx1->text().endsWith(" m.")) << d->lbdx1->text().toStdString();
    plataforma::InstalaDialogos(std::move(anterior));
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

// The plane's uniformity objective bounds the spacing. By hand, for 625 lm at 100 cd/klm
// 2.5 m above the plane, E(d) = 156.25 / (6.25 + d^2)^1.5 and 10 lx underneath; for 1 lx:
// without the objective 12.6 m apart (the midpoint keeps 2 x E(6.3) = 1.004 lx); with 4, the
// distance pass ends at 4.7 m where 10 / E(4.7) = 9.7, so its limit becomes 10 / 4 = 2.5 lx,
// reached up to 3.0 m; spacings from 6.0 m are walked until at 8.6 m the largest over the
// smallest is 10.22 / 2.54 = 4.02, so 8.5 m is the last that passed.
TEST_F(Distancias, TheUniformityObjectiveBoundsTheSpacing)
{
    escena->Producto("DIEZ", 625, "UNIF.FOT");
    plano->alturaTecho = 2.5;
    plano->objetivos->alturaPlano1 = 0;
    plano->objetivos->luxRecorridos = 1;
    plano->objetivos->factorMantenimiento = -1;
    const struct {
        double uniformidad;
        const char *distancia, *separacion;
    } casos[] = {{-1, "4.70 m.", "12.60 m."}, {4, "3.00 m.", "8.50 m."}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.uniformidad);
        plano->objetivos->uniformidadPlano = c.uniformidad;
        d = FormDistancias(panel.get());
        ASSERT_NE(d, nullptr);
        d->CalculaReferencia(std::nullopt, std::string("DIEZ"), true);
        EXPECT_EQ(d->lbdx1->text().toStdString(), c.distancia);
        EXPECT_EQ(d->lbdy1->text().toStdString(), c.distancia);
        EXPECT_EQ(d->lbdx2->text().toStdString(), c.separacion);
        EXPECT_EQ(d->lbdy2->text().toStdString(), c.separacion);
    }
}

} // namespace
} // namespace calculation::prueba
