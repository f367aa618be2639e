#pragma once

#include "catalogue/core/Conjunto.h"
#include "catalogue/core/Consultas.h"
#include "catalogue/core/Interfaz.h"
#include "catalogue/documents/FichaTecnica.h"
#include "plataforma/bd/Resultado.h"

#include <QMainWindow>

#include <memory>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QEventLoop;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class QTableWidget;
class QTabWidget;
class QTimer;

namespace catalogue {

class ModeloRejilla;

// "Ac" and the product code, then each finish that is not 0, every number after a "_"
// so that different products and finishes never share a name.
std::string NombreVentanaAccesorios(int codProducto, const CodigosAcabado& acabados);

// Selection mode, modal: the accessory chosen for the article (its reference as shown,
// product, finishes and price), or none when no accessory applies or the user cancels.
std::optional<AccesorioConjunto> EligeAccesorio(const ArticuloAccesorios& articulo, int codSeleccionar);
// View mode: the article's window, found again by name in the program's list or opened
// at 30 times its index there, loaded on that accessory and shown; false when no
// accessory applies.
bool MuestraAccesorios(const ArticuloAccesorios& articulo, int codSeleccionar);

// The accessories of one article: the list, and the sheet of the accessory under the
// cursor. View mode (listed, modeless) or selection mode (modal; the choice is read
// from the result fields).
class TAccesorios : public QMainWindow, public VentanaDocumento
{
public:
    explicit TAccesorios(std::string nombre, QWidget* padre = nullptr);
    ~TAccesorios() override;

    const std::string& Nombre() const override { return nombre_; }
    bool Visible() const override { return isVisible(); }
    bool Minimizada() const override { return isMinimized(); }

    // The article, set by the opener before the list is loaded.
    int CodProductoArticulo = 0;
    std::string ReferenciaArticulo;
    int CodFotometriaArticulo = 0;
    float FlujoEmergArticulo = 0;
    float FlujoPRedArticulo = 0;
    std::string Modo; // "Seleccion" for selection mode; anything else is view mode

    // Result of selection mode.
    bool Seleccionado = false;
    std::string ReferenciaSeleccionada;
    int CodProductoSeleccionado = 0;
    CodigosAcabado AcabadosSeleccionados{};
    float PrecioSeleccionado = 0;

    // Fills the list with the cursor on that accessory (the first when it is missing);
    // false, after telling the user, when no accessory applies.
    bool CargaListaAccesorios(int codAccesorio);
    // The sheet of the list's cursor row.
    void CargaFicha();
    // The timer's tick and the click: reload when the cursor row changed.
    void ComparaYCarga();
    int CodAccesorioActual() const { return codAccesorioActual_; }
    int CargasFicha() const { return cargas_; }
    // Selection mode: shown modally until a choice or a cancel.
    void EjecutaSeleccion();
    void btnSeleccionarClick();
    void btnCancelarClick();
    // F7: the accessory's sheet on the printer chosen in the print dialog.
    void OpImprimirFichaClick();
    void iFotoDblClick();
    ModeloFicha& Ficha() { return *modelo_; }

    QLineEdit* edRefArticuloConf = nullptr;
    QLineEdit* edReferencia = nullptr;
    QTableView* dbgListaAccesorios = nullptr;
    QTabWidget* pcFichaAccesorio = nullptr;
    QWidget* tsDesDimFot = nullptr;
    QWidget* tsCaracteristicasAcabados = nullptr;
    QWidget* tsFotometria = nullptr;
    QWidget* tsTarifa = nullptr;
    QPlainTextEdit* memDescripcion = nullptr;
    QLabel* iEsquema = nullptr;
    QLabel* iFoto = nullptr;
    QPlainTextEdit* memTituloFoto = nullptr;
    QTableWidget* sgCaracteristicas = nullptr;
    QTableWidget* sgTarifa = nullptr;
    QLabel* lblFlujoEmerg = nullptr;
    QLineEdit* edFlujoEmerg = nullptr;
    QLabel* lblFlujoPRed = nullptr;
    QLineEdit* edFlujoPRed = nullptr;
    QLabel* iCPolar = nullptr;
    QPushButton* btnSeleccionar = nullptr;
    QPushButton* btnCancelar = nullptr;
    QPushButton* btnSalir = nullptr;
    QTimer* tVerAccesorio = nullptr;
    QAction* OpImprimirFicha = nullptr;
    QAction* OpSalir = nullptr;

protected:
    bool eventFilter(QObject* objeto, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void CargaEsquema(const std::string& ruta);
    void CargaFoto(const std::string& ruta);

    std::string nombre_;
    ModeloRejilla* lista_ = nullptr;
    plataforma::Resultado ficha_;
    int codAccesorioActual_ = -1;
    int cargas_ = 0;
    ControlesFicha controles_;
    std::unique_ptr<ModeloFicha> modelo_;
    QEventLoop* bucle_ = nullptr;
};

} // namespace catalogue
