#pragma once

#include <QMainWindow>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QSplitter;
class QTabWidget;
class QToolButton;
class QWidget;

namespace planedit {
class TFormTrabajo;
}

namespace reports {
class TFramePortadaInforme;
}

namespace mainwindow {

class TFrameLstPlanos;
class TFrameObj;
class TFrameProdPresel;

// Velmo's main window: the project tab (tool bar, identification, cover,
// objectives, plan and product lists) and the plans tab (plan search panel
// and the work area), the main menu, the language menu and the project
// commands. One instance lives from start-up to the end of the program.
class TFormPrincipal : public QMainWindow {
public:
    explicit TFormPrincipal(QWidget* parent = nullptr);
    ~TFormPrincipal() override;

    void CargaPestanaProyecto();
    void ActualizaListas();
    void RecargaProductosPresel();
    void ReabrePanelBusqueda();

    // Project commands.
    void NuevoProClick();
    void AbrirProClick();
    void GuardarProClick();
    void GuardarcomoProClick();
    void BorrarProClick();
    // The folder of the project, chosen or created; nothing when cancelled.
    std::optional<std::filesystem::path> ElegirCrearDir();
    void ActSalirExecute();
    // Budget commands.
    void ActExportPresuProyExecute();
    void ActExportPresuProyFIEBDCExecute();
    void ActExportPresuProyTEXTOExecute();
    void ActExportPresuProyRTFExecute();

    // Zones of the project tab.
    void PonBorde(QWidget* zona);
    void QuitaBorde();
    void ActivaZonasPestanaProyecto(bool activar);
    bool HayZonaActivadaEnPestanaProyecto() const;
    void InicializaDatosPanelIdentifProy();
    void pnlIdentifProyEdita(bool edita);

    // Texts and languages.
    void ConstruyeMenuIdiomas();
    void ActualizaTextos();
    void accionEligeIdiomaExecute(QAction* item);

    void pnlBusquedabitbtDesplegarClick();
    bool MuestraPestanaPlanos() const;
    void MuestraPestanaProyecto();
    void ActivaPestanaPlanos();

    TFrameLstPlanos* FrameLstPlanos1() const { return frameLstPlanos1_; }
    reports::TFramePortadaInforme* FramePortadaInforme1() const { return framePortadaInforme1_; }
    TFrameObj* FrameObjProy() const { return frameObjProy_; }
    // Binds the objectives zone to the current project's objectives again, in view mode.
    void AsignaObjetivosProyecto();
    TFrameProdPresel* FrameProdPresel1() const { return frameProdPresel1_; }
    TFrameLstPlanos* FrameLstPlanos2() const { return frameLstPlanos2_; }
    planedit::TFormTrabajo* Trabajo() const { return trabajo_; }

    // One entry of the text table: a widget or action, the message id and
    // what the text goes into.
    enum class Destino { Texto, Pista, TextoYPista, TituloPestana };
    struct EntradaTexto {
        QObject* objeto;
        int id;
        Destino destino;
    };
    const std::vector<EntradaTexto>& TablaTextos() const { return textos_; }

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    // The folder of the project, and whether the choice made it.
    struct CarpetaElegida {
        std::filesystem::path ruta;
        bool creada = false;
    };
    std::optional<CarpetaElegida> EligeCarpetaProyecto();
    void ConstruyeMenus();
    void ConstruyePestanaProyecto(QWidget* pagina);
    void ConstruyePestanaPlanos(QWidget* pagina);
    QAction* Accion(const char* nombre);
    void Texto(QObject* o, int id, Destino d = Destino::Texto);
    void RefrescaCarpetaIdentif();

    void pestanasChanging(int nueva, bool& permitir);
    void pestanasChange(int actual);
    void ActualizaPistaDesplegar();
    void PonAnchoBusqueda(int ancho);

    void pnlIdentifProybitbtModifClick();
    void pnlIdentifProybitbtAceptarClick();
    void pnlIdentifProybitbtCancelarClick();
    void FramePortadaInforme1bitbtModifClick();
    void FramePortadaInforme1bitbtAceptarClick();
    void FramePortadaInforme1bitbtCancelarClick();
    void frameObjProybitbtModifClick();
    void frameObjProybitbtAceptarClick();
    void frameObjProybitbtCancelarClick();
    void EnvuelveFrameLstPlanos1();
    void EnvuelveFrameProdPresel1();

    void ActualizaTextosMenus();
    void ActualizaTextosPestanaProyecto();
    void ActualizaTextosPestanaPlanos();


    QTabWidget* pestanas_ = nullptr;
    QWidget* pestanaProyecto_ = nullptr;
    QWidget* pestanaPlanos_ = nullptr;
    QWidget* shBorde_ = nullptr;
    QWidget* pnlIdentifProy_ = nullptr;
    QWidget* pnlPortadaInforme_ = nullptr;
    reports::TFramePortadaInforme* framePortadaInforme1_ = nullptr;
    QWidget* pnlObj_ = nullptr;
    TFrameObj* frameObjProy_ = nullptr;
    QWidget* pnlLstPlanos_ = nullptr;
    QWidget* pnlProdPresel_ = nullptr;
    QLineEdit* edNombre_ = nullptr;
    QPlainTextEdit* memoDescripcion_ = nullptr;
    QLineEdit* edNombreDir_ = nullptr;
    QPushButton* bitbtModif_ = nullptr;
    QPushButton* bitbtAceptar_ = nullptr;
    QPushButton* bitbtCancelar_ = nullptr;
    QSplitter* splitNavegar_ = nullptr;
    QWidget* pnlBusqueda_ = nullptr;
    QToolButton* bitbtDesplegar_ = nullptr;
    QWidget* pnlTrabajo_ = nullptr;
    planedit::TFormTrabajo* trabajo_ = nullptr;
    TFrameLstPlanos* frameLstPlanos1_ = nullptr;
    TFrameProdPresel* frameProdPresel1_ = nullptr;
    TFrameLstPlanos* frameLstPlanos2_ = nullptr;
    QMenu* mnuIdiomas_ = nullptr;
    std::vector<EntradaTexto> textos_;
    int anchoBusqueda_ = 2; // where the search panel's splitter stands
};

// The program-wide main window (null while there is none).
TFormPrincipal* FormPrincipal();

} // namespace mainwindow
