#pragma once

#include "planedit/OrdenesEditor.h"
#include "planedit/base/AreaTrabajo.h"

#include <QRect>
#include <QWidget>

#include <memory>
#include <string>

class QLabel;

namespace common {
struct EntradaPlano;
struct Plano;
}
namespace reports {
class Informe;
class InformeRTF;
}

namespace planedit {

class BarraAyuda;
class TFormHerramientas;
class TFormPalEdicionPlano;
class TFormPaletaControl;
class TFormVenEdicion;
class VistasInformeTrabajo;

// The work area: fills the main window's work panel with the title strip, the
// three plan windows (one shown at a time), the mode tabs with the palettes and
// the status bar. One per program, registered as the AreaTrabajo while it lives.
class TFormTrabajo : public QWidget, public AreaTrabajo {
public:
    // Distances of the plan-window rectangle from the right and bottom edges.
    static constexpr int kMargenDerecho = 135;
    static constexpr int kMargenInferior = 21;

    explicit TFormTrabajo(QWidget* owner);
    ~TFormTrabajo() override;

    // AreaTrabajo
    QWidget* Ventana() override { return this; }
    void PonTextoPanel(int panel, const std::string& texto) override;
    void PonAviso(std::function<std::string()> texto) override;
    std::string TextoPanel(int panel) const override;
    void LimpiaBarraAyuda() override;
    void PonTitulo(const std::string& titulo) override;
    uint32_t VerRejilla() const override { return verRejilla_; }
    void PonVerRejilla(bool ver) override { verRejilla_ = ver ? 1 : 0; }
    uint32_t VerPlantillaDXF() const override { return verPlantillaDXF_; }
    void PonVerPlantillaDXF(bool ver) override { verPlantillaDXF_ = ver ? 1 : 0; }
    uint8_t VistaActual() const override { return vista_; }
    TFormPaletaControl* PaletaActual() const override;
    TFormVenEdicion* VentanaActual() const override { return ventanaActual_; }
    void MuestraVenRecintos() override;
    void MuestraVenProductos() override;
    // Nothing when the results are already shown.
    void MuestraVenResultados() override;

    void ActualizaTextos();
    // The work area and its plan windows drawn again from the plan and the message table
    // (the windows draw texts of their own, such as the route graph's title).
    void Repinta();
    // Deletes the selected elements and safety items (asking first when more than one).
    void BorraSeleccionados();
    void IniciaRutaEvacuacion();
    void ColocaPtoSeguridad();
    void ColocaCuadroElectrico();
    void ColocaPtoTest();
    // Reads a DXF drawing chosen by the user into the plan as its template.
    void ImportaDXF();
    // The DXF layers dialog over the plan-editing window.
    void VerCapasDXF();
    // Writes the plan with its results as a DXF drawing chosen by the user.
    void ExportaDXF();

    // The report of the plan or of the whole project, printed or as an RTF document.
    void ImprimePlano(common::Plano* plano);
    void ImprimeProyecto();
    void ExportaPlanoRTF(common::Plano* plano);
    void ExportaProyectoRTF();
    // One plan of the project's list (null: the current plan as it is) opened, calculated
    // and reported: 0 done or nothing to report, -1 it cannot be opened or (printed) its
    // calculation is not valid, -2 (RTF) its calculation was cancelled.
    int DibujaPaginasPlano(reports::Informe& informe, const common::EntradaPlano* entrada);
    int GeneraRTFPlano(reports::InformeRTF& documento, const common::EntradaPlano* entrada);

    // The geometry editor's commands, filled by the editor.
    OrdenesEditor& Editor() { return ordenes_; }

    TFormVenEdicion* VenRecintos() const { return venRecintos_; }
    TFormVenEdicion* VenProductos() const { return venProductos_; }
    TFormVenEdicion* VenResultados() const { return venResultados_; }
    TFormPalEdicionPlano* PalEdicionPlano() const { return palEdicionPlano_; }
    TFormPaletaControl* PaletaProductos() const { return paletaProductos_; }
    TFormPaletaControl* PaletaResultados() const { return paletaResultados_; }
    TFormHerramientas* Herramientas() const { return herramientas_; }
    BarraAyuda* stbarAyuda() const { return stbarAyuda_; }
    QLabel* pnlNombrePlano() const { return pnlNombrePlano_; }
    // The plan windows' place in the work area.
    QRect RectVentanas() const { return rectVentanas_; }

protected:
    void resizeEvent(QResizeEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    struct PasoVista;
    void MuestraVista(const PasoVista& paso);
    void CalculaRectVentanas();
    void ColocaPtoDeTipo(int tipo, int mensaje);
    void DaFocoVentana();

    QLabel* pnlNombrePlano_;
    BarraAyuda* stbarAyuda_ = nullptr;
    QRect rectVentanas_;
    uint8_t vista_ = 0;
    TFormHerramientas* herramientas_ = nullptr;
    TFormVenEdicion* ventanaActual_ = nullptr;
    uint32_t verRejilla_ = 0;
    uint32_t verPlantillaDXF_ = 0;

    TFormVenEdicion* venRecintos_ = nullptr;
    TFormVenEdicion* venProductos_ = nullptr;
    TFormVenEdicion* venResultados_ = nullptr;
    TFormPalEdicionPlano* palEdicionPlano_ = nullptr;
    TFormPaletaControl* paletaProductos_ = nullptr;
    TFormPaletaControl* paletaResultados_ = nullptr;
    OrdenesEditor ordenes_;
    bool focoPendiente_ = false;
    // What made the prompt shown, while it came from the message table.
    std::function<std::string()> aviso_;
    // Installed for the report sections while the work area lives.
    std::unique_ptr<VistasInformeTrabajo> vistasInforme_;
};

// The program's work area; null while there is none.
TFormTrabajo* ObtenFormTrabajo();

} // namespace planedit
