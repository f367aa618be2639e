#pragma once

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace reports {

// The report options dialog every report command shows first: which parts the report
// holds, and the observations note. Created with the project variant; the caller then
// chooses the variant with PonInformePlano and runs it: exec() gives 1 after Aceptar
// (options and observations stored) and 2 after Cancelar (nothing stored). The options
// are then read with OpcionesInforme::Actual.
class TFormConfInforme : public QDialog {
public:
    static constexpr int Aceptado = 1;
    static constexpr int Cancelado = 2;

    explicit TFormConfInforme(QWidget* owner);

    void PonInformePlano(bool plano);
    bool InformePlano() const { return plano_; }

    void bitbtAceptarClick();
    void bitbtCancelarClick();
    void reject() override { bitbtCancelarClick(); }

    QCheckBox* chbCabecera;
    QCheckBox* chbNotaAdicional;
    QGroupBox* gbObservaciones;
    QCheckBox* chbDatosCalculados;
    QCheckBox* chbObservaciones;
    QPlainTextEdit* memoObservaciones;
    QCheckBox* chbDefAngulos;
    QCheckBox* chbNotaQVX;
    QCheckBox* chbListadoPlanos;
    QGroupBox* gbListadoPlano;
    QCheckBox* chbDisenoAlumbrado;
    QGroupBox* gbDisenoAlumbrado;
    QCheckBox* chbPlanoSituacionProductos;
    QCheckBox* chPresupuestoPlano;
    QCheckBox* chbAntipanico;
    QGroupBox* gbAntipanico;
    QCheckBox* chbPlanoTramas;
    QCheckBox* chbIsolux;
    QWidget* pnlResultVolum;
    QCheckBox* chbResultadoVolumetrico;
    QCheckBox* chbEvacuacion;
    QGroupBox* gbEvacuacion;
    QCheckBox* chbRecorrido;
    QCheckBox* chbPuntosSeguridad;
    QCheckBox* chbPresupuestoProy;
    QCheckBox* chbFichasTecnicas;
    QPushButton* bitbtAceptar;
    QPushButton* bitbtCancelar;

private:
    void FormCreate();
    // Which boxes may be changed, from the boxes' ticks and the variant; run after
    // every change of a tick, by the user or the program.
    void AplicaReglas();

    bool plano_ = false;
    bool fichasPosibles_ = true; // the catalogue can give the technical sheets
};

} // namespace reports
