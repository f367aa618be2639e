/*
 * Reads a count typed by the user: the constructor shows the reference and the current count, and
 * Acepta either stores the number and closes with 1 or refuses it without closing.
 */
#include "planedit/TFormModifUsadas.h"

#include "common/Textos.h"
#include "planedit/ServiciosProductos.h"
#include "planedit/base/Controles.h"
#include "plataforma/ui/TextoEdit.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace planedit {

// n goes only into the edit. unidades stays 0.0 until a value is accepted, so a caller should read
// it only after a result of 1.
TFormModifUsadas::TFormModifUsadas(QWidget* owner, const std::string&, const std::string& referencia, int n)
    : DialogoEdicion(owner)
{
    setObjectName("FormModifUsadas");
    setFixedSize(300, 130);
    lbTitRef = new QLabel(this);
    lbTitRef->setGeometry(12, 12, 130, 20);
    lbRef = new QLabel(QString::fromStdString(referencia), this);
    lbRef->setObjectName("lbRef");
    lbRef->setGeometry(146, 12, 146, 20);
    lbTitNum = new QLabel(this);
    lbTitNum->setGeometry(12, 44, 130, 20);
    edUsadas = new QLineEdit(QString::number(n), this);
    edUsadas->setObjectName("edUsadas");
    edUsadas->setGeometry(146, 42, 80, 22);
    // What is judged is what is shown: the accept reads at most 9 characters.
    edUsadas->setMaxLength(9);
    bitbtAceptar = new QPushButton(this);
    bitbtAceptar->setObjectName("bitbtAceptar");
    bitbtAceptar->setGeometry(60, 88, 80, 28);
    bitbtCancelar = new QPushButton(this);
    bitbtCancelar->setObjectName("bitbtCancelar");
    bitbtCancelar->setGeometry(160, 88, 80, 28);
    Botones(bitbtAceptar, bitbtCancelar);
    ActualizaTextos();
}

void TFormModifUsadas::ActualizaTextos()
{
    setWindowTitle(Texto(775));
    lbTitRef->setText(Texto(776));
    lbTitNum->setText(Texto(777));
    bitbtAceptar->setText(Texto(486));
    bitbtAceptar->setToolTip(Texto(486));
    bitbtCancelar->setText(Texto(488));
    bitbtCancelar->setToolTip(Texto(488));
}

void TFormModifUsadas::Acepta()
{
    // The cut at 9 characters must stay equal to the edit's maximum length, or the number read
    // could differ from the one on screen.
    const std::optional<double> v = plataforma::LeeNumeroEdit(edUsadas->text().left(9));
    // Zero is accepted, and a fraction is kept without rounding. Text that is no number and
    // negative values go on to the refusal.
    if (v && *v >= 0) {
        unidades = *v;
        done(1);
        return;
    }
    Rechaza(edUsadas, 774, 67);
}

} // namespace planedit
