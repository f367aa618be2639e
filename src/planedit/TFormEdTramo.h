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

// Edits the selected beacon strips: their beacon reference, number of beacons and note.
// Ends with 1 when written (or when only the note was refused), 2 when cancelled.
class TFormEdTramo : public DialogoEdicion {
public:
    explicit TFormEdTramo(QWidget* owner);

    void ActualizaTextos();
    // Fills the dialog from the palette's chosen product and from the count and note of
    // the first selected strip (the palette's units when none is selected).
    void MuestraTramo();

    QGroupBox* gbRef;
    QLabel* imgProducto;
    QLabel* lbRef;
    QPushButton* bitbtCambiar;
    QToolButton* bitbtFicha;
    QLabel* lbTitCant;
    QLineEdit* edCantidad;
    QCheckBox* chbNota;
    QGroupBox* gbNota;
    QLabel* lbTitTexto;
    QLineEdit* edNota;
    QPushButton* bitbtAceptar;
    QPushButton* bitbtCancelar;

protected:
    void Acepta() override;
    void showEvent(QShowEvent* e) override;

private:
    void Cambia();
    void MuestraReferencia();

    projectdb::Texto refTramo_;
    projectdb::Texto codigosTramo_;
};

} // namespace planedit
