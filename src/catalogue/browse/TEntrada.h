#pragma once

#include "catalogue/browse/Condiciones.h"
#include "catalogue/browse/ConsultaProductos.h"

#include <QMainWindow>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QTableView;

namespace plataforma {
class Extremo;
}

namespace catalogue {

class ModeloRejilla;

// The browser window both browsers share: family menu, product grid, search and
// filters, product actions. The two classes differ only in the points below.
class TEntrada : public QMainWindow
{
public:
    ~TEntrada() override;

    // The other browser, checked on close and on minimize.
    void PonOtra(TEntrada* otra) { otra_ = otra; }

    // Handlers, reachable by tests as the form's components are.
    void FormShow();
    void ActionMenuProductosExecute(QAction* item);
    void ActionTodosLosProductosExecute();
    void cbBuscarPorChange(int indice);
    void dbg_otcProductos(int columna);
    void PonColumnaBusqueda(const std::string& campo);
    // The incremental search's key; false when it is dropped.
    bool edBusquedaOnKeyPress(const QString& tecla, bool retroceso);
    // The filter popup built from the view, the conditions and the check boxes; none when
    // no column is offered. Owned by the caller.
    std::unique_ptr<QMenu> MenuFiltro();
    void ActionSelecionarValorExecute(QAction* item);
    void ActionSeleccionarAlternativaExecute(QAction* item);
    void btnBorrarFiltroClick();
    void btnBorrarFiltrosClick();
    void MuestraCondiciones();

    void ActionVerFichasTecnicasExecute();
    void ActionVerAccesoriosExecute();
    // The stand-alone browser prints and exports the selected rows; the linked one, the
    // article of its sheet panel.
    virtual void ActionImprimirFichasTecnicasExecute();
    virtual void ActionExportarFichasTecnicasRTFExecute();

    // Row helpers of the product actions.
    std::string ReferenciaAcabadosDefecto(int fila) const;
    int DistribucionDefecto(int fila) const;
    void FlujoDefecto(int fila, float& emergencia, float& red) const;

    const DatosConsulta& Consulta() const { return datosConsulta_; }
    const std::string& SentenciaActual() const { return sentencia_; }
    const TablaCondiciones& Condiciones() const { return condiciones_; }
    const std::vector<ColumnaVista>& Vista() const { return columnasVista_; }
    int TipoArticuloActual() const { return tipoArticuloActual_; }
    int TipoMaterialActual() const { return tipoMaterialActual_; }
    ModeloRejilla* Modelo() const { return modelo_; }
    // The product field of a grid row (by name, ignoring case).
    int EnteroFila(int fila, const char* campo) const;

    // Controls, named as the form's components.
    QLabel* lblTiposArticulo = nullptr;
    QLineEdit* txtTiposArticulo = nullptr;
    QPushButton* btnTiposArticulo = nullptr;
    QMenu* menuProductos = nullptr;
    QMenu* popupTiposArticulo = nullptr;
    QAction* menuTodos = nullptr;
    QAction* menuWeb = nullptr;
    QComboBox* cbBuscarPor = nullptr;
    QLabel* lblBusqueda = nullptr;
    QLineEdit* edBusqueda = nullptr;
    QLabel* lblColumna = nullptr;
    QTableView* dbgProductos = nullptr;
    QListWidget* lbCondiciones = nullptr;
    QPushButton* btnFiltrar = nullptr;
    QPushButton* btnBorrarFiltro = nullptr;
    QPushButton* btnBorrarFiltros = nullptr;
    QCheckBox* chbEncadenado = nullptr;
    QCheckBox* chbExacto = nullptr;
    QFrame* pIGrafico = nullptr;
    QLabel* iGrafico = nullptr;

protected:
    TEntrada(std::string clase, bool enlazado, int titulo);

    bool Enlazado() const { return enlazado_; }
    TEntrada* Otra() const { return otra_; }
    // The print dialog, once; its set-up becomes the documents' printer. False when cancelled.
    static bool EligeImpresora();
    // The grid's rows as selected, the current one when none is.
    std::vector<int> FilasSeleccionadas();
    // What the linked browser adds after showing (its exchange panel).
    virtual void DespuesDeMostrar() {}
    // A navigation key in the grid (the linked sheet follows the cursor).
    virtual void TeclaNavegacion() {}
    virtual void AlCerrar() {}

    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;
    bool eventFilter(QObject* objeto, QEvent* e) override;

    QWidget* areaLista_ = nullptr;

private:
    void CreaControles(int titulo);
    void CreaMenuFamilias();
    void EligeVista(std::vector<ColumnaVista> vista, const std::string& familia, const DatosConsulta& d);
    void Reconsulta();
    void PonColumnasRejilla();
    void PrimeraFilaActual();
    void ResaltaTituloColumna(int columna);
    void PonEtiquetaColumna();
    void AnadeYReconsulta(CondicionFiltro c);
    void FiltroPresionado(const QPoint& donde);
    void MuestraFotoFormato(const std::string& formato);
    const ColumnaVista* ColumnaPorTitulo(const std::string& largo) const;

    std::string clase_;
    bool enlazado_;
    TEntrada* otra_ = nullptr;
    std::unique_ptr<plataforma::Extremo> extremo_;
    std::vector<ColumnaVista> columnasVista_;
    DatosConsulta datosConsulta_;
    std::string sentencia_;
    TablaCondiciones condiciones_;
    ModeloRejilla* modelo_ = nullptr;
    int columnaResaltada_ = -1;
    int tipoArticuloActual_ = 0;
    int tipoMaterialActual_ = 0;
};

class TEntradaCatalogo : public TEntrada
{
public:
    explicit TEntradaCatalogo();
};

// How the program ends when its last visible browser closes (the core's loop ends);
// tests put a recorder.
void FijaFinPrograma(std::function<void()> fin);

} // namespace catalogue
