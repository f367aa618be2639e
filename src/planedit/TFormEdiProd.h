#pragma once

#include "planedit/DialogoEdicion.h"
#include "projectdb/ModuloDatos.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace planedit {

class TFormVenProductos;

// Edits the product selected in the placement window: reference, sign and central supply,
// position, height and the three angles. Ends with 1 when written, 2 when cancelled and
// 7 after the sheet button; a refused write leaves the product as it was and the dialog open.
class TFormEdiProd : public DialogoEdicion {
public:
    TFormEdiProd(QWidget* owner, TFormVenProductos* ventana);

    void ActualizaTextos();
    void MuestraProducto();

    QGroupBox* gbReferencia;
    QLabel* imgProducto;
    QLabel* lbRef;
    QPushButton* btCambiarRef;
    QToolButton* bitbtFicha;
    QCheckBox* chbRotulo;
    QCheckBox* chbTramo;
    QCheckBox* chbCentralizada;
    QGroupBox* gbPosicion;
    QLineEdit* edX;
    QLineEdit* edY;
    QLineEdit* edZ;
    QLabel* lbZTitulo;
    QGroupBox* gbOrientacion;
    QLineEdit* edGamma;
    QLineEdit* edAlfa;
    QLineEdit* edBeta;
    QToolButton* spbtAyuda;
    QPushButton* BitBtnAceptar;
    QPushButton* BitBtnCancelar;

protected:
    void Acepta() override;

private:
    bool AlfaNoValido();
    void CambiaReferencia();
    void Angulos(const common::ProductoColocado* p, bool orientable);
    // The edit's value: the stored one while its text is the one shown, else the typed
    // number (divided for degrees); the stored one when it does not read.
    double Valor(const QLineEdit* edit, double guardado, bool grados) const;

    TFormVenProductos* ventana_;
    projectdb::Texto nuevaRef_;
    projectdb::Texto nuevosCodigos_;
    bool cambiada_ = false;
    // The texts as shown, so that an unchanged edit keeps the stored value to the bit.
    QString mostrado_[6];
};

// Degrees typed by the user to radians: 90 gives the wall angle exactly.
double GradosARadianes(double grados);

} // namespace planedit
