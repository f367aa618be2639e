#pragma once

#include "mainwindow/TablaAuxiliar.h"
#include "mainwindow/link/Catalogos.h"

#include <QWidget>

#include <optional>
#include <string>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTableView;

namespace mainwindow {

class ModeloProdPresel;
class RejillaProductos;

// The project's preselected products: the rows of AUXILIAR with their counts, icons
// and prices, the working-catalogue chooser, the product buttons and the total line.
// The main window's project tab holds one; the chooser window another, filtered.
class TFrameProdPresel : public QWidget {
public:
    explicit TFrameProdPresel(QWidget* parent = nullptr);
    ~TFrameProdPresel() override;

    void PonFiltro(bool filtrar, bool soloUbicables, bool soloBalizas, const std::string& idPlano);
    void CargaProductos();
    void ActualizaProductos();
    void VaciaTablaAuxiliar();
    double CalculaPrecioTotal() const;
    void ActualizaTextos();
    void RellenaComboBoxCatalogos();

    const std::string& ObtenIdPlano() const { return filtro_.idPlano; }
    bool SoloUbicables() const { return filtro_.soloUbicables; }
    bool SoloBalizas() const { return filtro_.soloBalizas; }
    const std::optional<std::string>& ObtenRefUbicar() const { return refUbicar_; }
    const std::optional<std::string>& ObtenCodigosUbicar() const { return codigosActivos_; }
    void ObtenRefActivaGrid();
    void PonRefActivaGrid();

    // Handlers, also called by the hosts' wrappers.
    void dbgProductosTitleClick(int columna);
    void dbgProductosDblClick();
    void queryAuxAfterScroll();
    void bitbtUbicarClick();
    void bitbtAnadirClick();
    void bitbtVerFichaClick();
    void bitbtImprimirFichaClick();
    void bitbtVerCoberturaClick();
    void bibtGuardarPreseleccionadosClick();
    void bitbtActualizarDatosClick();
    void cbCatalogosChange(int entrada);
    void cbCatalogosDropDown();
    void bitbtModifCantidadClick();
    void bitbtnBorrarProdClick();
    void bitbtBorrarNoUsadasClick();

    const std::string& ColumnaOrden() const { return columnaOrden_; }
    bool OrdenAscendente() const { return ordenAscendente_; }
    int NumFilas() const;
    // The grid's column of an AUXILIAR field or of BMILUMINACION / BMPRODUCTO; -1 when none.
    static int ColumnaDeCampo(std::string_view campo);
    // A field of the grid's current row; nothing for NULL or without rows.
    std::optional<std::string> ValorFila(const char* campo) const;

    QTableView* Rejilla() const;
    QComboBox* cbCatalogos = nullptr;
    QLabel* lbCatalogo = nullptr;
    QCheckBox* checkOcultarNoUtilizados = nullptr;
    QLabel* lbPrecioTotalTitulo = nullptr;
    QLabel* lbPrecioTotal = nullptr;
    QPushButton* bitbtAnadir = nullptr;
    QPushButton* bitbtUbicar = nullptr;
    QPushButton* bitbtModifCantidad = nullptr;
    QPushButton* bitbtVerCobertura = nullptr;
    QPushButton* bitbtVerFicha = nullptr;
    QPushButton* bitbtImprimirFicha = nullptr;
    QPushButton* bitbtActualizarDatos = nullptr;
    QPushButton* bitbtnBorrarProd = nullptr;
    QPushButton* bitbtBorrarNoUsadas = nullptr;
    QPushButton* bibtGuardarPreseleccionados = nullptr;

private:
    void AbreRejilla();
    void PonColumnasPrecio();
    void PonLineaTotal();
    // The total line: the amount in the catalogue's currency, or "not available".
    void PonTotal(std::optional<double> total);
    // The chooser's entries from the list read last, in the texts in effect.
    void RotulaCatalogos();
    void PonBotones(bool trasCarga);
    int EntradaCatalogoTrabajo() const;
    std::string TextoCatalogoTrabajo() const;
    // Before a sheet request: the working catalogue's window, started (then a wait) when
    // missing; 349 when it cannot be.
    bool AseguraVentanaFicha(int esperaMs);
    // The coverage viewer, when shown, follows the new row or goes (710).
    void SigueVisorCobertura();

    FiltroProdPresel filtro_;
    std::string columnaOrden_ = "REFERENCIA";
    bool ordenAscendente_ = true;
    bool abierta_ = false;
    ListaCatalogosInstalados listaCatalogos_;
    std::optional<std::string> refUbicar_;
    std::optional<std::string> refActiva_;
    std::optional<std::string> codigosActivos_;
    ModeloProdPresel* modelo_ = nullptr;
    RejillaProductos* dbgProductos_ = nullptr;
    bool rellenando_ = false;
    std::optional<double> total_;
};

// Closes the coverage viewer when it is shown.
void CierraVisorCobertura();

} // namespace mainwindow
