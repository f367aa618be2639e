/*
 * Asks for the true length of a reference segment, from which the caller gets a scale factor. The
 * constructor shows the present length, the accept handler passes the typed text through
 * LeeLongitud, and only a valid value is stored and closes the dialog with 1. FactorEscala is
 * meaningful only after that result, since the new length is 0 until then.
 */
#include "mainwindow/formas/TFormEscala.h"

#include "common/Textos.h"
#include "plataforma/base/Dialogos.h"
#include "plataforma/base/Numeros.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace mainwindow {

// Writes `valor` only when it returns Valida. A negative number counts as NoNumero, so -3 gets the
// "not a number" message and 0 the NoPositiva one.
LecturaLongitud LeeLongitud(const QString& texto, double& valor)
{
    const std::optional<double> v = plataforma::LeeNumeroTecleado(texto.toStdString());
    if (!v || *v < 0)
        return LecturaLongitud::NoNumero;
    if (*v == 0)
        return LecturaLongitud::NoPositiva;
    valor = *v;
    return LecturaLongitud::Valida;
}

TFormEscala::TFormEscala(QWidget* owner, const QPoint*, const QPoint*, double longitud)
    : QDialog(owner), longitudActual_(longitud)
{
    setObjectName("FormEscala");
    lbTexto = new QLabel(this);
    edLongitud = new QLineEdit(this);
    edLongitud->setObjectName("edLongitud");
    bitbtAceptar = new QPushButton(this);
    bitbtAceptar->setObjectName("bitbtAceptar");
    bitbtAceptar->setDefault(true);
    bitbtCancelar = new QPushButton(this);
    bitbtCancelar->setObjectName("bitbtCancelar");

    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(bitbtAceptar);
    botones->addWidget(bitbtCancelar);
    auto* columna = new QVBoxLayout(this);
    columna->addWidget(lbTexto);
    columna->addWidget(edLongitud);
    columna->addLayout(botones);

    connect(bitbtAceptar, &QPushButton::clicked, this, [this] { bitbtAceptarClick(); });
    connect(bitbtCancelar, &QPushButton::clicked, this, [this] { bitbtCancelarClick(); });

    // The edit shows two decimals, but longitudActual_ keeps the full value, and the factor
    // divides by that one.
    edLongitud->setText(QString::fromStdString(plataforma::FormatoC("%.2lf", longitud)));
    ActualizaTextos();
}

void TFormEscala::ActualizaTextos()
{
    auto t = [](int id) { return QString::fromStdString(common::TextoPorId(id)); };
    setWindowTitle(t(834));
    lbTexto->setText(t(835));
    bitbtAceptar->setText(t(486));
    bitbtAceptar->setToolTip(t(486));
    bitbtCancelar->setText(t(488));
    bitbtCancelar->setToolTip(t(488));
}

void TFormEscala::bitbtAceptarClick()
{
    double v = 0;
    switch (LeeLongitud(edLongitud->text(), v)) {
    case LecturaLongitud::Valida:
        // Stored before closing, so that FactorEscala can be read afterwards: a present length of
        // 4 and a typed 10 give 2.5.
        longitudNueva_ = v;
        done(1);
        return;
    case LecturaLongitud::NoPositiva:
        plataforma::CajaMensaje(common::TextoPorId(626), common::TextoPorId(21), plataforma::MB_ICONEXCLAMATION);
        break;
    case LecturaLongitud::NoNumero:
        // The table's text, so that it follows the language as the other edits' messages do.
        plataforma::CajaMensaje(common::TextoPorId(common::kTextoNoEsNumero), common::TextoPorId(21),
                                plataforma::MB_ICONWARNING);
        break;
    }
    // After either message the dialog stays open for another try.
    edLongitud->setFocus();
}

void TFormEscala::bitbtCancelarClick()
{
    // reject() is routed here, so Escape also ends with 2 instead of Qt's usual 0.
    done(2);
}

} // namespace mainwindow
