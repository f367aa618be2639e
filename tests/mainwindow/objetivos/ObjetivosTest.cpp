/*
 * Checks objectives edited in two places: in the dialog on the current plan, and in the frame
 * alone on the stored sets. The dialog fixture gives the plan marker values, such as a safety
 * point with 77 lux, and marks both grids valid by hand, so a test can tell what an accepted edit
 * kept, invalidated or recomputed. The frame tests assign a copy of a set, change the edits and
 * compare the combo, the list in memory, the files or the messages.
 */
#include "calculation/Calculo.h"
#include "calculation/Trama.h"
#include "common/DatosGenerales.h"
#include "common/FicherosObjetivos.h"
#include "common/Geometria.h"
#include "common/ProyectoActual.h"
#include "common/Textos.h"
#include "mainwindow/objetivos/TFormObj.h"

#include "NormativasPrueba.h"

#include "core/CarpetaTemporalTest.h"
#include "core/DialogosGuion.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace mainwindow {
namespace {

// The objectives dialog on a current plan with one area, a safety point and both grids valid.
class Objetivos : public ::testing::Test {
protected:
    void SetUp() override
    {
        common::RestableceTextos();
        common::ReiniciaPlanoActual();
        plano = common::ObtenPlanoActual();
        plano->objetivos = common::ObjetivosIniciales();
        plano->objetivos->alturaPlano1 = 0.0;
        plano->objetivos->alturaPlano2 = 1.0;
        plano->objetivos->factorMantenimiento = 0.8;
        // Starts at 0 so that a test can tell a refused edit from an accepted one, which leaves it
        // non-zero.
        plano->modificado = 0;
        ASSERT_EQ(common::InsertaElementoPlano(common::CreaElementoRectangulo(plano, 0, 0.0, 0.0, 4.0, 4.0)), 0);
        auto s = common::CreaPuntoSeguridad(char(common::PuntoBIE), 2.0, 2.0, 1.2);
        // Taken before the move below empties s; the plan owns the point from then on.
        punto = s.get();
        ASSERT_EQ(common::InsertaPuntoSeguridadPlano(std::move(s)), 0);
        punto->lux = 77.0;
        ASSERT_TRUE(calculation::CreaTramasPrograma());
        for (calculation::Trama* t : {calculation::TramaPlano1(), calculation::TramaPlano2()})
            t->valida = 1;
        calculation::TramaPlano1()->estadistica.luxMinPlano = 3.25;
        dialogo = std::make_unique<TFormObj>(nullptr, common::ObtenObjetivosPlano(), DestinoPlano);
        dialogo->show();
        // Qt gives an edit the keyboard focus, which the tests ask for with hasFocus, only in the
        // active window.
        QApplication::setActiveWindow(dialogo.get());
        f = dialogo->frameObj1;
        antes = *plano->objetivos;
    }
    void TearDown() override
    {
        // The dialog was given the plan's objectives, so it goes before the grids and the plan are
        // reset.
        dialogo.reset();
        calculation::LiberaTramasPrograma();
        common::ReiniciaPlanoActual();
    }

    bool Valida(int n) const
    {
        return calculation::TramaValida(n == 1 ? *calculation::TramaPlano1() : *calculation::TramaPlano2());
    }
    // Focus goes first because the refusal test expects to find it still in this edit after Enter.
    void Escribe(QLineEdit* e, const char* texto)
    {
        e->setFocus();
        e->setText(texto);
    }
    void Enter() { QTest::keyClick(dialogo.get(), Qt::Key_Return); }

    common::Plano* plano = nullptr;
    common::PuntoSeguridad* punto = nullptr;
    std::unique_ptr<TFormObj> dialogo;
    TFrameObj* f = nullptr;
    common::Objetivos antes;
};

TEST_F(Objetivos, RefusedValuesAtEnterChangeNothing)
{
    struct Caso {
        QLineEdit* TFrameObj::*edit;
        const char* texto;
        int mensaje;
    };
    // 990 answers text that is no valid value: negative, empty, or with letters in it. A factor of
    // 1.5 gets 1184, and "1,5" gets it too because the comma is read as a point, while "0,5x"
    // fails on the x.
    for (const Caso& c : {Caso{&TFrameObj::edLxRecorrido, "-2", 990}, Caso{&TFrameObj::edAltura1, "", 990},
                          Caso{&TFrameObj::edFacMan, "1.5", 1184}, Caso{&TFrameObj::edLxPlano, "abc", 990},
                          Caso{&TFrameObj::edLxPlano, "0,5x", 990}, Caso{&TFrameObj::edLxPlano, "2.5 lx", 990},
                          Caso{&TFrameObj::edFacMan, "1,5", 1184}}) {
        GuionDialogos guion;
        // Puts the saved values back, so the bad text of the previous row is not checked again
        // with this one.
        f->MuestraObjetivos(&antes);
        Escribe(f->*c.edit, c.texto);
        Enter();
        ASSERT_EQ(guion->mensajes.size(), 1u) << c.texto;
        EXPECT_EQ(guion->mensajes[0].texto, common::TextoPorId(c.mensaje)) << c.texto;
        EXPECT_TRUE((f->*c.edit)->hasFocus()) << c.texto;
        EXPECT_TRUE(dialogo->isVisible()) << c.texto;
        EXPECT_EQ(*plano->objetivos, antes) << c.texto;
        EXPECT_EQ(plano->modificado, 0) << c.texto;
    }
}

TEST_F(Objetivos, LeavingAnEditChecksItButASwitchOfWindowDoesNot)
{
    GuionDialogos guion;
    Escribe(f->edFacMan, "1.5");
    // The two events differ only in their reason: losing the active window is ignored, moving on
    // with Tab runs the check.
    QFocusEvent desactiva(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(f->edFacMan, &desactiva);
    EXPECT_TRUE(guion->mensajes.empty());
    QFocusEvent sale(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(f->edFacMan, &sale);
    ASSERT_EQ(guion->mensajes.size(), 1u);
    EXPECT_EQ(guion->mensajes[0].texto, common::TextoPorId(1184));
    // Empty values other than the first height are "not given"; a decimal comma is a point.
    Escribe(f->edLumM2, "");
    Escribe(f->edLxPlano, " 0,5 ");
    Escribe(f->edFacMan, "0,75");
    Enter();
    EXPECT_EQ(plano->objetivos->lumenesM2, -1.0);
    EXPECT_EQ(plano->objetivos->luxPlano, 0.5);
    EXPECT_EQ(plano->objetivos->factorMantenimiento, 0.75);
}

TEST_F(Objetivos, CancelChangesNothing)
{
    Escribe(f->edLxRecorrido, "9");
    f->bitbtCancelar->click();
    EXPECT_EQ(dialogo->result(), 2);
    EXPECT_EQ(*plano->objetivos, antes);
    EXPECT_EQ(plano->modificado, 0);
    EXPECT_TRUE(Valida(1) && Valida(2));
}

// Only the route target changes, and neither the grids nor the point depend on it: both grids stay
// valid and the point keeps its 77 lux, yet the plan is marked as changed.
TEST_F(Objetivos, RouteLuxKeepsTheGridsAndMarksThePlan)
{
    Escribe(f->edLxRecorrido, "3");
    Enter();
    EXPECT_EQ(dialogo->result(), 1);
    EXPECT_EQ(plano->objetivos->luxRecorridos, 3.0);
    EXPECT_TRUE(Valida(1) && Valida(2));
    EXPECT_EQ(punto->lux, 77.0);
    EXPECT_NE(plano->modificado, 0);
}

TEST_F(Objetivos, FactorInvalidatesBothGridsAndRecomputesTheSafetyPoints)
{
    Escribe(f->edFacMan, "0.5");
    Enter();
    EXPECT_EQ(plano->objetivos->factorMantenimiento, 0.5);
    EXPECT_FALSE(Valida(1));
    EXPECT_FALSE(Valida(2));
    EXPECT_NE(punto->lux, 77.0);
}

// Unticking the box stores -1 as the second height, where 1.0 stood. Grid two loses its validity,
// grid one keeps it, and the plan's statistics take plane one's minimum, the 3.25 put there by
// SetUp.
TEST_F(Objetivos, DroppingTheSecondHeightCopiesPlaneOnesFigures)
{
    ASSERT_TRUE(f->chbAltura2->isChecked());
    QTest::mouseClick(f->chbAltura2, Qt::LeftButton);
    EXPECT_FALSE(f->chbAltura2->isChecked());
    Enter();
    EXPECT_EQ(plano->objetivos->alturaPlano2, -1.0);
    EXPECT_TRUE(Valida(1));
    EXPECT_FALSE(Valida(2));
    EXPECT_EQ(common::ObtenEstadisticaPlano()->luxMinPlano, 3.25);
}

// Predefined sets edited through the frame.
class Normativas : public NormativasPrueba {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(PonNormativas({"UNE", "CTE"}));
        marco = std::make_unique<TFrameObj>(nullptr);
    }
    void TearDown() override
    {
        marco.reset();
        NormativasPrueba::TearDown();
    }
    std::vector<std::string> Nombres() const
    {
        std::vector<std::string> n;
        for (const common::Objetivos& o : *datos->normativas)
            n.push_back(o.nombre);
        return n;
    }

    std::unique_ptr<TFrameObj> marco;
};

TEST_F(Normativas, TheComboShowsTheMatchingSetOrTheEmptyEntry)
{
    // A copy, so the edits below do not touch the stored set. The search ignores case: "une" finds
    // UNE.
    common::Objetivos copia = *BuscaNormativa("une");
    marco->AsignaObjetivos(&copia, DestinoProyecto);
    EXPECT_EQ(marco->cbNormativas->currentText(), "UNE");
    marco->PonModoEdicion(true);
    GuionDialogos guion;
    marco->edLxPlano->setText("0.75");
    QFocusEvent sale(QEvent::FocusOut, Qt::TabFocusReason);
    // The focus-out makes the frame take the new value and look for a matching set again; with
    // 0.75 there is none, so the empty entry shows.
    QApplication::sendEvent(marco->edLxPlano, &sale);
    EXPECT_EQ(marco->cbNormativas->currentText(), "") << "values changed away from the set";
}

TEST_F(Normativas, ModifiedSetMovesToTheEndAndTheTickedOneRewritesTheDefaults)
{
    common::Objetivos copia = *BuscaNormativa("CTE");
    marco->AsignaObjetivos(&copia, DestinoNuevos);
    marco->cbNormativas->hide();
    // "cte" and CTE count as the same name, so the list still has two sets, and the set for new
    // projects, named CTE, takes the new 0.9 in memory and in its file.
    marco->edNombre->setText("cte");
    marco->edLxPlano->setText("0.9");
    marco->GuardaNormativa();
    EXPECT_EQ(Nombres(), (std::vector<std::string>{"UNE", "cte"}));
    EXPECT_EQ(datos->objetivos->luxPlano, 0.9) << "the set for new projects follows it";
    EXPECT_EQ(common::LeeFicheroObjetivos().luxPlano, 0.9);
}

TEST_F(Normativas, FailedWritesOfTheSetListAreReported)
{
    // A folder stands where the set file should be, so opening it for writing fails whoever runs
    // the test.
    std::filesystem::create_directories(dir / "carpeta");
    common::PonFicheroNormativas(dir / "carpeta");
    GuionDialogos guion;
    common::Objetivos copia = *BuscaNormativa("UNE");
    marco->AsignaObjetivos(&copia, DestinoNuevos);
    marco->cbNormativas->hide();
    marco->GuardaNormativa();
    ASSERT_EQ(guion->mensajes.size(), 1u);
    EXPECT_EQ(guion->mensajes[0].texto, common::TextoPorId(35));
    EXPECT_EQ(guion->mensajes[0].titulo, common::TextoPorId(31));
    EXPECT_EQ(Nombres().size(), 2u) << "the set is not stored twice";

    // Cleared so that the count below belongs to the second save alone. Changing a stored set
    // fails with text 35, adding a new one with 34.
    guion->mensajes.clear();
    common::Objetivos nueva = common::ObjetivosIniciales();
    nueva.nombre = "";
    marco->AsignaObjetivos(&nueva, DestinoNuevos);
    marco->edNombre->setText("NUEVA");
    marco->GuardaNormativa();
    ASSERT_EQ(guion->mensajes.size(), 1u);
    EXPECT_EQ(guion->mensajes[0].texto, common::TextoPorId(34));
}

} // namespace
} // namespace mainwindow
