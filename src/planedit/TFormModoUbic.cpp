/*
 * Offers a choice between two ways of placing, with a quantity that matters only for the strip. A
 * caller fills the dialog with MuestraModo and, after a result of 1, reads the radio buttons and
 * Cantidad. The quantity box is enabled and judged only while the strip is chosen.
 */
#include "planedit/TFormModoUbic.h"

#include "common/Textos.h"
#include "planedit/ServiciosProductos.h"
#include "planedit/base/Controles.h"
#include "plataforma/ui/TextoEdit.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <cmath>
#include <optional>

namespace planedit {

TFormModoUbic::TFormModoUbic(QWidget* owner) : DialogoEdicion(owner)
{
    setObjectName("FormModoUbic");
    setFixedSize(220, 150);
    gbUbicar = new QGroupBox(this);
    gbUbicar->setGeometry(8, 6, 204, 66);
    rbTramo = new QRadioButton(gbUbicar);
    rbTramo->setObjectName("rbTramo");
    rbTramo->setGeometry(10, 20, 188, 18);
    rbTramo->setChecked(true);
    rbIndependiente = new QRadioButton(gbUbicar);
    rbIndependiente->setObjectName("rbIndependiente");
    rbIndependiente->setGeometry(10, 42, 188, 18);
    lbCantidad = new QLabel(this);
    lbCantidad->setGeometry(12, 82, 80, 20);
    edCantidad = new QLineEdit(this);
    edCantidad->setObjectName("edCantidad");
    edCantidad->setGeometry(96, 81, 60, 22);
    bitbtAceptar = new QPushButton(this);
    bitbtAceptar->setObjectName("bitbtAceptar");
    bitbtAceptar->setGeometry(30, 116, 75, 25);
    bitbtCancelar = new QPushButton(this);
    bitbtCancelar->setObjectName("bitbtCancelar");
    bitbtCancelar->setGeometry(115, 116, 75, 25);
    Botones(bitbtAceptar, bitbtCancelar);
    ActualizaTextos();

    // clicked is sent for the user's choice but not for setChecked, so MuestraModo does not move
    // the focus through here and has to call ActivaCantidad itself.
    connect(rbTramo, &QRadioButton::clicked, this, [this] {
        ActivaCantidad(true);
        edCantidad->selectAll();
        edCantidad->setFocus();
    });
    connect(rbIndependiente, &QRadioButton::clicked, this, [this] { ActivaCantidad(false); });
}

void TFormModoUbic::ActualizaTextos()
{
    setWindowTitle(Texto(1101));
    gbUbicar->setTitle(Texto(1102));
    lbCantidad->setText(Texto(1103));
    rbTramo->setText(Texto(1104));
    rbIndependiente->setText(Texto(1105));
    bitbtAceptar->setText(Texto(486));
    bitbtAceptar->setToolTip(Texto(486));
    bitbtCancelar->setText(Texto(488));
    bitbtCancelar->setToolTip(Texto(488));
}

void TFormModoUbic::ActivaCantidad(bool activa)
{
    lbCantidad->setEnabled(activa);
    edCantidad->setEnabled(activa);
}

void TFormModoUbic::MuestraModo(bool independiente, int unidades)
{
    (independiente ? rbIndependiente : rbTramo)->setChecked(true);
    ActivaCantidad(!independiente);
    // A negative count leaves the box empty, which Acepta refuses for a strip; 0 is shown and
    // accepted.
    edCantidad->setText(unidades < 0 ? QString() : QString::number(unidades));
}

// 3.7 gives 3. A typed -1 gives the same result as unreadable text, but once a strip is accepted
// Acepta has ruled out both. For a beacon placed alone, -1 can still come back.
int TFormModoUbic::Cantidad() const
{
    const std::optional<double> v = plataforma::LeeNumeroEdit(edCantidad->text());
    return v ? static_cast<int>(std::trunc(*v)) : -1;
}

void TFormModoUbic::Acepta()
{
    // The text is parsed in either mode, but a bad quantity counts only for a strip: an empty box
    // does not stop a beacon placed alone.
    if (const std::optional<double> v = plataforma::LeeNumeroEdit(edCantidad->text());
        rbTramo->isChecked() && (!v || *v < 0)) {
        Rechaza(edCantidad, 1106);
        return;
    }
    done(1);
}

void TFormModoUbic::showEvent(QShowEvent* e)
{
    DialogoEdicion::showEvent(e);
    // With the number selected, the first key typed replaces it. When the beacon is placed alone
    // the box is disabled and is left without the focus.
    if (rbTramo->isChecked()) {
        edCantidad->setFocus();
        edCantidad->selectAll();
    }
}

} // namespace planedit
