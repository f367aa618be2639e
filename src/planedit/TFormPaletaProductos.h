#pragma once

#include "planedit/PaletaProductos.h"
#include "planedit/base/TFormPaletaControl.h"

#include <functional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace planedit {

class TFormVenProductos;

// The products palette beside the product placement window: the chosen product with its
// picture, reference and options, which also act on the products and strips selected on
// the plan; objectives, placed products, zoom, coverage, sheet and DXF template.
class TFormPaletaProductos : public TFormPaletaControl, public PaletaProductos {
public:
    // `hoja` is the tab sheet that holds the palette, `ventana` the placement window.
    TFormPaletaProductos(QWidget* hoja, TFormVenProductos* ventana);
    ~TFormPaletaProductos() override;

    void ActualizaPaleta() override;
    void ActualizaTextos() override;

    // PaletaProductos
    void MuestraProducto(const common::ProductoColocado& producto) override { Muestra(&producto); }
    void MarcaTramo(bool marca) override;
    void ActivaTramo(bool activa) override;
    void ActivaIndependiente(bool activa) override;
    void MarcaIndependiente(bool marca) override;
    void MarcaUbicacion(bool marca, bool pista) override;
    void MuestraFin(bool muestra) override;
    int LeeUnidadesTramo() override;
    void PonUnidadesTramo(int unidades) override;
    void PonCoordX(double x) override;
    void PonCoordY(double y) override;
    bool VerCobertura() const override;
    bool CoberturaActiva() const override;
    void PonVerCobertura(bool ver) override;
    bool DistanciaCoberturaActiva() const override;
    bool Centralizada() const override;
    void EditarProductoUbicado() override;
    void EditarTramoUbicado() override;
    void VerFicha() override;
    void DistanciaCobertura() override;
    void EligeProducto() override;
    std::optional<ModoUbicacion> PreguntaModoUbicacion() override;

    // Null shows the empty state.
    void Muestra(const common::ProductoColocado* p);
    bool EnTramo() const;
    bool Independiente() const;
    void ActivaPlantillaDXF();
    void MarcaPlantillaDXF(bool marca);

    // Handlers of the edits (on Enter), published for tests.
    void EdAlturaIntro();
    void EdCoordIntro(bool esX);
    void EdTramoUnidadesIntro();
    void CambiaReferencia();

    QWidget* PanelProductos;
    QPushButton* BtObjetivos;
    QPushButton* bitbtUbicadosPlano;
    QGroupBox* gbZoom;
    QToolButton* bitbtLupaMas;
    QToolButton* bitbtLupaIgual;
    QGroupBox* GBProducto;
    QPushButton* PanelDibujo;
    QLabel* ImgProducto;
    QPushButton* BtMas;
    QPushButton* bitbtFin;
    QGroupBox* GBReferencia;
    QLabel* LbRefBase;
    QLabel* LbRefResto;
    QCheckBox* ChBRotulo;
    QCheckBox* chbCentralizada;
    QToolButton* bitbtVerFicha;
    QPushButton* btCambiarRef;
    QGroupBox* gbPosicion;
    QLabel* lbX;
    QLineEdit* edX;
    QLabel* lbY;
    QLineEdit* edY;
    QLabel* LbAlturaTitulo;
    QLineEdit* EdAltura;
    QGroupBox* gbOrientacion;
    QRadioButton* rbTecho;
    QRadioButton* rbPared;
    QGroupBox* gbUbicar;
    QRadioButton* rbIndependiente;
    QRadioButton* rbTramo;
    QLineEdit* edTramoUnidades;
    QCheckBox* ChBCobertura;
    QPushButton* BtDistanciaCobertura;
    QGroupBox* gbDXF;
    QCheckBox* chbPlantillaDXF;
    QPushButton* btVerDXF;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void Crea();
    void Conecta();
    void MuestraVacio();
    void MuestraDXF();
    void FocoVentana();
    void NoNumerico(QLineEdit* edit, int mensaje);
    bool FijaEnSeleccion(double common::ProductoColocado::*campo, double valor,
                         const std::function<void(common::ProductoColocado&)>& calculable);
    void CambiaBandera(bool rotulo);
    void CambiaOrientacion(bool pared);
    void RecalculaCoberturaElegido();
    // A quarter of the placement window's size from its top left corner, on the screen.
    QPoint SitioDialogo() const;

    TFormVenProductos* ventana_;
};

} // namespace planedit
