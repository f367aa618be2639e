#pragma once

#include "catalogue/core/Consultas.h"
#include "catalogue/core/Interfaz.h"
#include "catalogue/documents/ModeloConjunto.h"
#include "catalogue/documents/ModeloFicha.h"

#include <QMainWindow>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QGroupBox;
class QLabel;
class QMenu;
class QPixmap;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace catalogue {

// The article an accessories window is opened for.
struct ArticuloAccesorios {
    int CodProductoArticulo = 0;
    CodigosAcabado CodAcabado{};
    std::string ReferenciaArticulo;
    int CodFotometriaArticulo = 0;
    float FlujoEmergArticulo = 0;
    float FlujoPRedArticulo = 0;
};
// The article of a sheet record: product, finishes, reference shown, curve and fluxes.
ArticuloAccesorios ArticuloDeFicha(const DatosFicha& d);
// The browsers install how the accessories window of an article and its finishes is found
// or opened and shown
// (false: none found, not shown); the accessory given (0: none) is selected.
using VerAccesoriosArticulo = std::function<bool(const ArticuloAccesorios& articulo, int codSeleccionar)>;
void InstalaVerAccesorios(VerAccesoriosArticulo ver);
// The browsers install the accessories window in selection mode: the accessory chosen
// for the article, or none.
using EligeAccesorioArticulo = std::function<std::optional<AccesorioConjunto>(const ArticuloAccesorios& articulo)>;
void InstalaEligeAccesorio(EligeAccesorioArticulo elige);
// The program installs the enlarged-photo window a double click on the photo opens.
using VerFotoAmpliada = std::function<void(const QPixmap& foto)>;
void InstalaVerFoto(VerFotoAmpliada ver);
// The photo in that window; nothing while none is installed.
void MuestraFotoAmpliada(const QPixmap& foto);

// The technical-sheet window of one product ("FichaCodProducto<code>"), owned by the
// program's list of sheet windows; closing it only hides it.
class TFichaTecnica : public QMainWindow, public VentanaFicha
{
public:
    explicit TFichaTecnica(const std::string& nombre, QWidget* padre = nullptr);
    ~TFichaTecnica() override;

    // VentanaFicha
    const std::string& Nombre() const override { return nombre_; }
    bool Visible() const override { return isVisible(); }
    bool Minimizada() const override { return isMinimized(); }
    void CargaFicha(int codProducto, const std::string& codTipoMaterial, const CodigosAcabado& acabados,
                    const std::vector<ElementoConjunto>& accesorios) override;
    void Muestra() override;
    void Restaura() override;
    void AlFrente() override;

    // Commands.
    void ImprimeArticulo();
    void ImprimeConjunto();
    void ExportaArticuloRTF();
    void ExportaConjuntoRTF();
    void VerAccesorios(int codSeleccionar = 0);

    DatosFicha DatosArticulo() const { return modelo_->Datos(); }
    const std::vector<AccesorioConjunto>& Conjunto() const { return conjunto_.Accesorios(); }
    // The set page's Agregar: an accessory chosen in selection mode, at its place.
    void AgregaAccesorio();
    ModeloFicha& Modelo() { return *modelo_; }
    QTabWidget* pcFicha() const { return pcFicha_; }
    QGroupBox* gbTarifa() const { return gbTarifa_; }
    QGroupBox* gbConjuntoTarifa() const { return gbConjuntoTarifa_; }
    QGroupBox* gbFotometria() const { return gbFotometria_; }
    QLabel* iFoto() const { return iFoto_; }
    QLabel* lblTituloFoto() const { return lblTituloFoto_; }
    QAction* menuImprimirFichaTecnicaConjunto() const { return acciones_[3]; }

protected:
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void CreaControles();
    void PonTextosIdioma();
    bool CargaImagen(QLabel* imagen, QLabel* titulo, const plataforma::Resultado& fila, const char* prefijo,
                     const char* prefijoFormato, const char* formato);
    void MuestraConjunto();
    // Showing the set page: the set's reference, tariff, flux and curve from the article as
    // it is now.
    void tsConjuntoShow();
    void MuestraTarifaConjunto();
    void FotometriaConjunto();
    void VaciaConjunto();
    std::vector<ElementoConjunto> ElementosConjunto() const;
    DatosFicha DatosConjunto() const;
    void Distribuye();

    std::string nombre_;
    std::vector<ColumnaVista> columnas_;
    std::string consulta_;
    ModeloConjunto conjunto_;
    ControlesFicha c_;
    std::unique_ptr<ModeloFicha> modelo_;
    std::vector<QAction*> acciones_; // ver, imprimir, rtf, imprimir conjunto, rtf conjunto, salir
    QMenu* menuArticulo_ = nullptr;
    QWidget* pBarraBotones_ = nullptr;
    QLineEdit* edFabricante_ = nullptr;
    QLabel* lblReferencia_ = nullptr;
    QLabel* lblFabricante_ = nullptr;
    QTabWidget* pcFicha_ = nullptr;
    QWidget* tsGeneral_ = nullptr;
    QWidget* tsAcabados_ = nullptr;
    QWidget* tsConjunto_ = nullptr;
    QLabel* lblSerie_ = nullptr;
    QLineEdit* edSerie_ = nullptr;
    QLabel* lblTipoProducto_ = nullptr;
    QLineEdit* edTipoProducto_ = nullptr;
    QGroupBox* gbCaracteristicas_ = nullptr;
    QTableWidget* sgCaracteristicas_ = nullptr;
    QLabel* lblDescripcion_ = nullptr;
    QPlainTextEdit* memDescripcion_ = nullptr;
    QGroupBox* gbAcabados_ = nullptr;
    QGroupBox* gbTarifa_ = nullptr;
    QGroupBox* gbFotometria_ = nullptr;
    QWidget* pEsquema_ = nullptr;
    QLabel* iEsquema_ = nullptr;
    QLabel* lblTituloEsquema_ = nullptr;
    QWidget* pFoto_ = nullptr;
    QLabel* iFoto_ = nullptr;
    QLabel* lblTituloFoto_ = nullptr;
    QLineEdit* edReferenciaConjunto_ = nullptr;
    QLabel* lblReferenciaConjunto_ = nullptr;
    QGroupBox* gbAccesorios_ = nullptr;
    QTableWidget* sgConjuntoAccesorios_ = nullptr;
    QPushButton* btnAgregar_ = nullptr;
    QPushButton* btnVer_ = nullptr;
    QPushButton* btnBorrar_ = nullptr;
    QPushButton* btnBorrarTodos_ = nullptr;
    QGroupBox* gbConjuntoFotometria_ = nullptr;
    QLabel* lblConjuntoFlujoEmerg_ = nullptr;
    QLineEdit* edConjuntoFlujoEmerg_ = nullptr;
    QLabel* lblConjuntoFlujoPRed_ = nullptr;
    QLineEdit* edConjuntoFlujoPRed_ = nullptr;
    QLabel* lblConjuntoCPolares_ = nullptr;
    QLabel* iConjuntoCPolar_ = nullptr;
    QGroupBox* gbConjuntoTarifa_ = nullptr;
    QTableWidget* sgConjuntoTarifa_ = nullptr;
};

} // namespace catalogue
