#pragma once

#include "planedit/DialogoEdicion.h"

#include <string>

class QLabel;
class QLineEdit;
class QPushButton;

namespace planedit {

// Asks how many units of a preselected product are in the project without being placed.
// Ends with 1 (the count in `unidades`, 0 or more, maybe fractional) or 2.
class TFormModifUsadas : public DialogoEdicion {
public:
    TFormModifUsadas(QWidget* owner, const std::string& codigos, const std::string& referencia, int unidades);

    void ActualizaTextos();

    QLabel* lbTitRef;
    QLabel* lbRef;
    QLabel* lbTitNum;
    QLineEdit* edUsadas;
    QPushButton* bitbtAceptar;
    QPushButton* bitbtCancelar;
    double unidades = 0.0;

protected:
    void Acepta() override;
};

} // namespace planedit
