#pragma once

#include "planedit/DialogoEdicion.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace planedit {

// Asks how a beacon is placed: in a strip of so many beacons, or alone.
// Ends with 1 (accepted) or 2 (cancelled).
class TFormModoUbic : public DialogoEdicion {
public:
    explicit TFormModoUbic(QWidget* owner);

    void ActualizaTextos();
    // Fills the dialog from the palette's choice and strip units (negative: none).
    void MuestraModo(bool independiente, int unidades);
    // The quantity truncated toward zero; -1 when it is not a number.
    int Cantidad() const;

    QGroupBox* gbUbicar;
    QRadioButton* rbTramo;
    QRadioButton* rbIndependiente;
    QLabel* lbCantidad;
    QLineEdit* edCantidad;
    QPushButton* bitbtAceptar;
    QPushButton* bitbtCancelar;

protected:
    void Acepta() override;
    void showEvent(QShowEvent* e) override;

private:
    void ActivaCantidad(bool activa);
};

} // namespace planedit
