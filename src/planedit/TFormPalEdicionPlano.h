#pragma once

#include "planedit/base/TFormPaletaControl.h"

class QAbstractButton;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace planedit {

struct OrdenesEditor;
class TFormVenEdicion;

// The plan-editing palette: creation, safety-item, zoom, origin and scale buttons,
// DXF template import and layers, display boxes and the three height edits.
class TFormPalEdicionPlano : public TFormPaletaControl {
public:
    // `hoja` is the tab sheet that holds the palette; `ventana` the plan-editing
    // window that takes the focus after a command.
    TFormPalEdicionPlano(QWidget* hoja, OrdenesEditor& ordenes, TFormVenEdicion* ventana);

    void ActualizaPaleta() override;
    void ActualizaTextos() override;

    void ActivaControlesDXF();
    void DesactivaControlesDXF();
    void MarcaPlantillaDXF(bool marcar);
    void MarcaRejilla(bool marcar);
    // Shows the finish button beside (or, for obstacles, below) the creation button in use.
    void PonBotonFin(QWidget* boton);
    void QuitaBotonFin();

    void edAlturaTechoExit();
    void edPedestalAlturaExit();
    void edPtoSegAlturaExit();

    QWidget* Panel1;
    QPushButton* BtObjetivos;
    QWidget* paLupas;
    QToolButton* bitbtLupaMas;
    QToolButton* bitbtLupaIgual;
    QToolButton* bitbtCoord;
    QToolButton* bitbtEscalar;
    QGroupBox* gbAltura;
    QLineEdit* edAlturaTecho;
    QLabel* Label1;
    QGroupBox* gbObstaculos;
    QToolButton* bitbtObsRectangulo;
    QToolButton* bitbtObsCirculo;
    QToolButton* bitbtObsPoligono;
    QToolButton* bitbtObsLinea;
    QLabel* lbImportDXF;
    QPushButton* btImportarDXF;
    QPushButton* btCapasDXF;
    QGroupBox* gbAreaCalculo;
    QLabel* lbSuelo;
    QToolButton* bitbtRecRectangulo;
    QToolButton* bitbtRecCirculo;
    QToolButton* bitbtRecPoligono;
    QLabel* lbPedestal;
    QLineEdit* edPedestalAltura;
    QToolButton* bitbtPedRectangulo;
    QToolButton* bitbtPedCirculo;
    QToolButton* bitbtPedPoligono;
    QGroupBox* gbInsertar;
    QToolButton* bitbtPtoSeguridad;
    QLabel* lbPSeguridad;
    QLineEdit* edPtoSegAltura;
    QToolButton* bitbtCuadroElectrico;
    QToolButton* bitbtRutaEvacuacion;
    QGroupBox* gbPlantillaDXF;
    QCheckBox* chbPlantillaDXF;
    QPushButton* btVerDXF;
    QCheckBox* chbGrid;
    QPushButton* bitbtFin;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void Crea();
    void Conecta();
    void FocoVentana();
    void Creacion(int tipo, int forma);
    void PtoSeguridad(int tipo, int mensaje);
    void CapasDXF(QAbstractButton* boton);
    // The exit of a height edit: false when the text was refused.
    bool SalidaEdit(QLineEdit* edit);
    // True when valid (stored and the plan marked modified when it changed).
    bool SalidaAltura(QLineEdit* edit, double& valorPlano, bool ceroValido, const char* tituloError);

    OrdenesEditor& ordenes_;
    TFormVenEdicion* ventana_;
    // Set while an edit's refusal shows: the focus leaving for the message box must
    // not validate again.
    bool validando_ = false;
};

} // namespace planedit
