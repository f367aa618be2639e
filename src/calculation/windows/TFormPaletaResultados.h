#pragma once

#include "planedit/base/TFormPaletaControl.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace calculation {

// The results palette: calculation resolution and launch, what the results window draws,
// and the objectives, isolux levels and summary.
class TFormPaletaResultados : public planedit::TFormPaletaControl {
public:
    explicit TFormPaletaResultados(QWidget* padre);

    void ActualizaPaleta() override;
    void ActualizaTextos() override;

    // Calculates the grids in use that are not valid.
    void Calcula();
    void MuestraTramas();
    void MuestraIsolux();
    void MuestraCortes();
    void MuestraRecorridos();

    QWidget* Panel1;
    QPushButton* btObjetivos;
    QLabel* lbResolucion;
    QComboBox* cbResolucion;
    QFrame* shCalcular;
    QPushButton* bitbtCalcular;
    QGroupBox* gbResultados;
    QWidget* panelAlturas;
    QRadioButton* rbAltura1;
    QRadioButton* rbAltura2;
    QRadioButton* rbTramas;
    QRadioButton* rbIsolux;
    QPushButton* btValoresIsolux;
    QRadioButton* rbCortes;
    QRadioButton* rbRecorridos;
    QCheckBox* chbPSeguridad;
    QPushButton* btResultados;
    QPushButton* bitbtImprimirInforme;
    QPushButton* bitbtExportarInforme;
    QPushButton* bitbtExportarDXF;
    QLabel* lbCancelar;

private:
    void bitbtCalcularClick();
    void VistaClick(void (TFormPaletaResultados::*muestra)());
    void rbTramasClick();
    void rbIsoluxClick();
    void rbCortesClick();
    void rbRecorridosClick();
    void cbResolucionChange(int indice);
    void rbAlturaClick(uint32_t plano);
    void chbPSeguridadClick();
    void btObjetivosClick();
    void btValoresIsoluxClick();
    void btResultadosClick();

    void MarcaCalculo();
    void MarcaModo();
    bool CambiaModo(uint8_t modo, QRadioButton* boton);
    void RefrescaVentana(bool foco);

    // Without a second height its option shows a text of the message table, which a change
    // of language must set again.
    bool segundaAltura_ = false;
};

} // namespace calculation
