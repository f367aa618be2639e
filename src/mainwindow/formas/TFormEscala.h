#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace mainwindow {

// The scale dialog: shows the present length of a reference segment and takes
// the true one. Modal result 1 after a valid length, 2 on cancel.
class TFormEscala : public QDialog {
public:
    // `a` and `b` are the segment's ends in pixels (not used by the dialog).
    TFormEscala(QWidget* owner, const QPoint* a, const QPoint* b, double longitud);

    double FactorEscala() const { return longitudNueva_ / longitudActual_; }
    double LongitudNueva() const { return longitudNueva_; }

    void ActualizaTextos();
    void bitbtAceptarClick();
    void bitbtCancelarClick();
    void reject() override { bitbtCancelarClick(); }

    QLabel* lbTexto;
    QLineEdit* edLongitud;
    QPushButton* bitbtAceptar;
    QPushButton* bitbtCancelar;

private:
    double longitudActual_;
    double longitudNueva_ = 0;
};

// The length typed in the scale dialog ("," read as "."): the value when it
// is a finite number above 0. A length of 0 would collapse the plan onto
// its origin.
enum class LecturaLongitud { Valida, NoNumero, NoPositiva };
LecturaLongitud LeeLongitud(const QString& texto, double& valor);

} // namespace mainwindow
