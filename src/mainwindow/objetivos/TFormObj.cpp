/*
 * Shows the objectives frame in a modal dialog and applies its values where the destination says.
 * Accepting, by button or Enter, runs one handler that checks the values, applies them and closes
 * with 1; the Cancel button and Escape close with 2. For the plan, the opening function calls
 * GuardarProClick only after a result of 1.
 */
#include "mainwindow/objetivos/TFormObj.h"

#include "common/ProyectoActual.h"
#include "common/Textos.h"
#include "planedit/base/EnganchesPrincipal.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace mainwindow {

TFormObj::TFormObj(QWidget* owner, common::Objetivos* registro, DestinoObjetivos destino)
    : QDialog(owner), destino_(destino)
{
    setObjectName("FormObj");
    setFixedSize(304, 510);
    QFont letra("Verdana");
    letra.setPointSize(8);
    setFont(letra);
    frameObj1 = new TFrameObj(this);
    frameObj1->setGeometry(2, 20, 300, 470);
    for (QWidget* w : std::initializer_list<QWidget*>{frameObj1->edNombre, frameObj1->lbNombre, frameObj1->bitbtModif,
                                                      frameObj1->bitbtPredefinidos})
        w->hide();
    frameObj1->bitbtModif->setProperty("ocultoPorAnfitrion", true);
    connect(frameObj1->bitbtAceptar, &QPushButton::clicked, this, [this] { frameObj1bitbtAceptarClick(); });
    connect(frameObj1->bitbtCancelar, &QPushButton::clicked, this, [this] { done(2); });
    frameObj1->AsignaObjetivos(registro, destino);
    ActualizaTextos();
}

void TFormObj::ActualizaTextos()
{
    setWindowTitle(QString::fromStdString(common::TextoPorId(999)));
    frameObj1->ActualizaTextos();
}

void TFormObj::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    frameObj1->PonModoEdicion(true);
}

void TFormObj::keyPressEvent(QKeyEvent* e)
{
    // These keys are taken before QDialog sees them: Enter then does not depend on a default
    // button, and Escape gives 2 instead of the 0 of QDialog's own reject.
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        frameObj1bitbtAceptarClick();
        break;
    case Qt::Key_Escape:
        done(2);
        break;
    default:
        QDialog::keyPressEvent(e);
    }
}

void TFormObj::frameObj1bitbtAceptarClick()
{
    // Enter accepts without the edit losing its focus: every value is checked here too.
    if (!frameObj1->CompruebaValores())
        return;
    // A destination other than these two applies nothing and still closes with 1.
    if (destino_ == DestinoPlano)
        frameObj1->AplicaObjetivos();
    else if (destino_ == DestinoProyecto)
        frameObj1->AplicaObjetivosProyecto();
    // Closing comes last, so when exec returns 1 the values have already been applied.
    done(1);
}

bool AbreObjetivosPlano(QWidget* owner)
{
    common::Objetivos* registro = common::ObtenObjetivosPlano();
    // With no plan objectives there is nothing to edit, and the dialog is not built.
    if (!registro)
        return false;
    TFormObj dialogo(owner, registro, DestinoPlano);
    // Closing the window from its frame gives 0, which counts as a cancel just like 2.
    if (dialogo.exec() != 1)
        return false;
    planedit::GuardarProClick();
    return true;
}

} // namespace mainwindow
