/*
 * Extends the TEntrada browser with three areas that share one window's state. The sheet area
 * keeps the panel's article code and its ModeloFicha. The set area keeps a ModeloConjunto, with
 * its price and fluxes stored beside it as plain numbers. The exchange area keeps a model pointer
 * and a separate open flag. A change of the set is meant to go through RefrescaConjunto, which
 * takes the grid first and the derived values after it, because the public accessors only hand
 * back what was last stored.
 */
#pragma once

#include "catalogue/browse/TEntrada.h"
#include "catalogue/core/Interfaz.h"
#include "catalogue/documents/FichaTecnica.h"
#include "catalogue/documents/ModeloConjunto.h"
#include "catalogue/documents/ModeloFicha.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

// Forward declarations are enough here because the class holds these widgets only through
// pointers; a source file that uses their members needs the full Qt headers.
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSplitter;
class QTabWidget;
class QTableView;
class QTableWidget;
class QTimer;

namespace catalogue {

class ModeloRefLum;

// The linked browser: the browser Velmo drives, with the sheet of the article under the
// cursor, the set composed on it and the project's exchange table below the grid.
class TEntradaOndix : public TEntrada
{
public:
    TEntradaOndix();
    ~TEntradaOndix() override;

    // Sheet panel.
    void CargaFicha(int codProducto, const std::string& codTipoMaterial);
    // The class declares no Q_OBJECT, so these handlers are ordinary methods: connect them by
    // member pointer or lambda, or call them directly, but not through the string-based SLOT().
    void dbgProductosEnter();
    void dbgProductosExit();
    void tVerReferenciaTimer();
    void iFotoDblClick();
    // The panel's article with its chosen finishes, reference, curve and kept fluxes.
    void ActionImprimirFichasTecnicasExecute() override;
    void ActionExportarFichasTecnicasRTFExecute() override;
    int CodProductoPanel() const { return codProducto_; }
    int CargasPanel() const { return cargas_; }
    // Dereferences ficha_ without a test, so it may be called only while the window holds a sheet
    // model.
    ModeloFicha& Ficha() { return *ficha_; }

    // Set.
    void btnAgregarClick();
    void btnVerClick();
    void btnBorrarClick();
    void btnBorrarTodosClick();
    void ActualizaConjunto();
    std::string ReferenciaConjunto() const;
    std::string CodigosArticulo() const;
    std::string CodigosConjunto() const;
    const ModeloConjunto& Conjunto() const { return conjunto_; }
    // Gives write access to the set itself. A change made through this reference does not touch
    // the grid, the price or the fluxes until they are refreshed.
    ModeloConjunto& Conjunto() { return conjunto_; }
    // Returns the stored figure without calculating anything; it is 0 until a flux has been
    // stored.
    double FlujoConjuntoEmerg() const { return flujoConjuntoEmerg_; }
    double FlujoConjuntoPRed() const { return flujoConjuntoPRed_; }
    float PrecioConjunto() const { return precioConjunto_; }
    void ActionImprimirConjuntoExecute();
    void ActionExportarConjuntoRTFExecute();

    // Exchange panel.
    void AbreRefLum();
    void CierraRefLum();
    bool RefLumAbierta() const { return refLumAbierta_; }
    // The result can be empty, so the caller has to test it before reading the row.
    std::optional<FilaEntradaOndix> FilaActualRefLum() const;
    void RelocalizaRefLum(const FilaEntradaOndix& fila);
    void PasaARefLum(bool conjunto);
    void btnBorrarNoUsadaClick();
    void btnBorrarNoUsadasClick();
    void btnInformaReferenciaClick();
    void SeleccionaAcabado(int codAcabado, int codTipoAcabado);
    // May be null, since the pointer starts that way; test it before use.
    ModeloRefLum* ModeloIntercambio() const { return refLum_; }

    // Budget and the complete catalogue.
    void ActionImprimirPresupuestoExecute();
    void sbExportarFIEClick();
    void sbExportarTXTClick();
    void sbExportarRTFClick();
    void ActionVerEntradaCatalogoExecute();

    // Controls, named as the form's components.
    QSplitter* spPaneles = nullptr;
    // The control pointers start null, so code that can run before the controls are built, such as
    // an early event, must not dereference them.
    QTabWidget* pcFicha = nullptr;
    QWidget* tsReferencia = nullptr;
    QWidget* tsDescripcion = nullptr;
    QWidget* tsFoto = nullptr;
    QWidget* tsEsquema = nullptr;
    QWidget* tsFotometria = nullptr;
    QWidget* tsTarifa = nullptr;
    QWidget* tsConjunto = nullptr;
    QWidget* tsFotometriaConjunto = nullptr;
    QLineEdit* edReferencia = nullptr;
    QPlainTextEdit* memDescripcion = nullptr;
    QLabel* iFoto = nullptr;
    QLabel* iEsquema = nullptr;
    QLineEdit* edFlujoEmerg = nullptr;
    QLineEdit* edFlujoPRed = nullptr;
    QLabel* iCPolar = nullptr;
    QTableWidget* sgTarifa = nullptr;
    QLineEdit* edReferenciaConjunto = nullptr;
    QTableWidget* sgConjuntoAccesorios = nullptr;
    QPushButton* btnAgregar = nullptr;
    QPushButton* btnVer = nullptr;
    QPushButton* btnBorrar = nullptr;
    QPushButton* btnBorrarTodos = nullptr;
    QLabel* lblConjuntoPrecio = nullptr;
    QLineEdit* edConjuntoPrecio = nullptr;
    QLabel* lblConjuntoFlujoEmerg = nullptr;
    QLineEdit* edConjuntoFlujoEmerg = nullptr;
    QLabel* lblConjuntoFlujoPRed = nullptr;
    QLineEdit* edConjuntoFlujoPRed = nullptr;
    QLabel* lblConjuntoCPolares = nullptr;
    QLabel* iConjuntoCPolar = nullptr;
    QAction* ActionImprimirConjunto = nullptr;
    QAction* ActionExportarConjuntoRTF = nullptr;
    QLabel* pnlTitVelmoPLuz = nullptr;
    QTableView* dbgRefLum = nullptr;
    QPushButton* btnPasarReferencia = nullptr;
    QPushButton* btnPasarConjunto = nullptr;
    QPushButton* btnInformaReferencia = nullptr;
    QPushButton* btnBorrarNoUsada = nullptr;
    QPushButton* btnBorrarNoUsadas = nullptr;
    QTimer* tVerReferencia = nullptr;

protected:
    void DespuesDeMostrar() override;
    void TeclaNavegacion() override;
    void AlCerrar() override;
    // Qt calls this only for objects on which the window was installed as a filter. Returning true
    // stops the event there, and false lets it go on to the object.
    bool eventFilter(QObject* objeto, QEvent* e) override;
    // Sees the window's events before the specialised handlers do. What it doesn't handle must go
    // on to the base class, or resizeEvent below would no longer be called.
    bool event(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void CreaMandos();
    QWidget* CreaPanelFicha();
    QWidget* CreaPanelRefLum();
    void PonTextosPanel();
    void PonTabVisible(QWidget* pagina, bool visible);
    bool CargaImagen(QLabel* imagen, const std::string& path, const std::string& fichero, bool jpeg);

    // After a change of the set: its grid, then what is derived from it.
    void RefrescaConjunto();
    // Reference, price, flux, curve and the photometry tab.
    void RefrescaDerivados();
    void LimpiaRejillaConjunto();
    void MuestraAccesoriosConjunto();
    void PonReferenciaConjunto();
    void PonPrecioConjunto();
    // This and CalculaDistribucionConjunto report through a bool, unlike the Pon methods, so the
    // caller can tell the two outcomes apart.
    bool CalculaFlujoConjunto();
    bool CalculaDistribucionConjunto();
    void ComandosConjunto(bool activos);
    ArticuloAccesorios ArticuloPanel() const;
    DatosFicha DatosConjunto() const;
    int FilaConjuntoSeleccionada() const;

    void CargaVistaRefLum();
    // Open, or opened now; false after telling the user the file is missing.
    bool RefLumDisponible();
    void AnchosRefLum();
    int AnchoPanelRefLum() const;
    void LocalizaRefLum(const std::string& referencia, const std::string& codigos);
    int FilaRefLumActual() const;
    void AvisaVelmo() const;
    bool BuscaProducto(const std::string& referencia);

    // The window owns the sheet model. Members are destroyed in reverse order of declaration, so
    // ficha_ outlives controles_ and conjunto_, and the TEntrada part goes last.
    std::unique_ptr<ModeloFicha> ficha_;
    ControlesFicha controles_;
    ModeloConjunto conjunto_;
    // A plain pointer: destroying this member does not delete the model.
    ModeloRefLum* refLum_ = nullptr;
    // Kept apart from refLum_, so a non-null model alone does not mean that the exchange table is
    // open.
    bool refLumAbierta_ = false;
    int codProducto_ = 0;
    int cargas_ = 0;
    std::vector<ColumnaVista> columnas_;
    std::string vista_;
    std::string colocacion_;
    int tipoDispositivo_ = 0;
    double flujoConjuntoEmerg_ = 0;
    double flujoConjuntoPRed_ = 0;
    // Held as float while the fluxes are double, so a comparison with a double price can differ in
    // the last digits.
    float precioConjunto_ = 0;
    int codConjuntoEmerg_ = 0;
    int codConjuntoRed_ = 0;
};

} // namespace catalogue
