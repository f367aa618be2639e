#include "planedit/TFormModoUbic.h"

#include "common/Cadenas.h"
#include "common/Textos.h"
#include "plataforma/base/Dialogos.h"
#include "plataforma/base/Numeros.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <cmath>
#include <optional>

namespace planedit {

namespace {

QString T(int id)
{
    return QString::fromStdString(common::TextoPorId(id));
}

} // namespace

TFormModoUbic::TFormModoUbic(QWidget* owner) : QDialog(owner)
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
    for (QPushButton* b : {bitbtAceptar, bitbtCancelar})
        b->setAutoDefault(false);
    ActualizaTextos();

    connect(rbTramo, &QRadioButton::clicked, this, [this] {
        ActivaCantidad(true);
        edCantidad->selectAll();
        edCantidad->setFocus();
    });
    connect(rbIndependiente, &QRadioButton::clicked, this, [this] { ActivaCantidad(false); });
    connect(bitbtAceptar, &QPushButton::clicked, this, [this] { Acepta(); });
    connect(bitbtCancelar, &QPushButton::clicked, this, [this] { done(2); });
}

void TFormModoUbic::ActualizaTextos()
{
    setWindowTitle(T(1101));
    gbUbicar->setTitle(T(1102));
    lbCantidad->setText(T(1103));
    rbTramo->setText(T(1104));
    rbIndependiente->setText(T(1105));
    bitbtAceptar->setText(T(486));
    bitbtAceptar->setToolTip(T(486));
    bitbtCancelar->setText(T(488));
    bitbtCancelar->setToolTip(T(488));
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
    edCantidad->setText(unidades < 0 ? QString() : QString::number(unidades));
}

namespace {

std::optional<double> Numero(const QLineEdit* edit)
{
    std::string t = edit->text().toStdString();
    common::CambiaCaracter(t, ',', '.');
    if (!common::EsNumero(t))
        return std::nullopt;
    return plataforma::ValorRealC(t);
}

} // namespace

int TFormModoUbic::Cantidad() const
{
    const std::optional<double> v = Numero(edCantidad);
    return v ? static_cast<int>(std::trunc(*v)) : -1;
}

void TFormModoUbic::Acepta()
{
    if (const std::optional<double> v = Numero(edCantidad); rbTramo->isChecked() && (!v || *v < 0)) {
        plataforma::CajaMensaje(common::TextoPorId(1106), common::TextoPorId(21), plataforma::MB_ICONEXCLAMATION);
        edCantidad->setFocus();
        edCantidad->selectAll();
        return;
    }
    done(1);
}

void TFormModoUbic::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (rbTramo->isChecked()) {
        edCantidad->setFocus();
        edCantidad->selectAll();
    }
}

void TFormModoUbic::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        Acepta();
        return;
    case Qt::Key_Escape:
        done(2);
        return;
    default:
        QDialog::keyPressEvent(e);
    }
}

} // namespace planedit
