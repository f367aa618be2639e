#pragma once

#include "planedit/DialogoEdicion.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace common {
struct PuntoSeguridad;
}

namespace planedit {

// Edits the safety item selected alone: its kind, position, height of use and own minimum
// lux, and shows the lux last calculated. Ends with 1 (accepted) or 2 (cancelled).
class TFormEdPtoSeguridad : public DialogoEdicion {
public:
    explicit TFormEdPtoSeguridad(QWidget* owner);

    void ActualizaTextos();
    void MuestraPunto();
    // Clears the error flag and checks x, y, h and the minimum lux in this order.
    bool CompruebaValores();
    bool ValorErroneo() const { return valorErroneo_; }

    QLabel* lbTipo;
    QComboBox* cbTipo;
    QGroupBox* gbPosicion;
    QLineEdit* edX;
    QLineEdit* edY;
    QLineEdit* edH;
    QLabel* lbLuxMinTit;
    QLineEdit* edLxMin;
    QLabel* lbLxObtenidos;
    QLineEdit* edLxObtenidos;
    QPushButton* bitbtAceptar;
    QPushButton* bitbtCancelar;

protected:
    void Acepta() override;
    void showEvent(QShowEvent* e) override;

private:
    bool Comprueba(QLineEdit* edit);
    void CambiaTipo(int entrada);
    void PonTitulo(int tipo);

    common::PuntoSeguridad* punto_;
    bool valorErroneo_ = false;
};

// What both plan windows run on a double click or "Editar" of the safety item selected
// alone: the dialog, modal; its result (0 without a selected item). The caller marks the
// plan modified on 1.
int EditaPtoSeguridad(QWidget* owner);

} // namespace planedit
