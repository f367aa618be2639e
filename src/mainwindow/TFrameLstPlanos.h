#pragma once

#include <QWidget>

#include <functional>
#include <optional>
#include <string>

class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;

namespace plataforma {
class ModeloResultado;
}

namespace mainwindow {

class RejillaPlanos;

// The plans of the open project, from table PLANOS, with a text search, a
// sort by column and the plan commands. The main window holds two: one on
// the project tab and one in the search panel of the plans tab.
class TFrameLstPlanos : public QWidget {
public:
    explicit TFrameLstPlanos(QWidget* parent = nullptr);
    ~TFrameLstPlanos() override;

    void ConsultaPlanos();
    void SeleccionaPlanoActual();
    void ActualizaTextos();

    void bitbtVisualizarClick();
    void bitbtNuevoClick();
    void bitbtModificarClick();
    void bitbtDuplicarClick();
    void bitbtEliminarClick();
    void rbTodosClick();
    void rbTextoClick();
    void dbgPlanosTitleClick(int columna);
    void dbgPlanosCellClick(int fila);
    void dbgPlanosDblClick();

    // The row count and the identifier of the selected row (empty without rows).
    int NumFilas() const;
    std::string IdPlanoFila() const;
    bool LocalizaPlano(const std::string& idPlano);

    const std::string& ColumnaOrden() const { return columnaOrden_; }
    bool OrdenAscendente() const { return ordenAscendente_; }

    QTableView* Rejilla() const;
    QPushButton* bitbtModificar = nullptr;
    QPushButton* bitbtDuplicar = nullptr;
    QPushButton* bitbtNuevo = nullptr;
    QPushButton* bitbtEliminar = nullptr;
    QPushButton* bitbtVisualizar = nullptr;
    QGroupBox* gbMostrar = nullptr;
    QRadioButton* rbTodos = nullptr;
    QRadioButton* rbTexto = nullptr;
    QLineEdit* edBusqueda = nullptr;

    // Run after each grid event (click, double click, Enter); the search panel
    // gives the focus back to its grid.
    std::function<void()> trasEventoRejilla;

private:
    friend void CierraConsultasPlanos();
    std::optional<std::string> ValorFila(const char* campo) const;
    void MarcaTitulos();
    void AnchoTitulos();

    RejillaPlanos* dbgPlanos_ = nullptr;
    plataforma::ModeloResultado* modelo_ = nullptr;
    bool abierta_ = false;
    std::string columnaOrden_ = "nombrePlano";
    bool ordenAscendente_ = true;
    std::string idPlanoSeleccionado_;
    std::optional<std::string> textoBusqueda_;
};

// Reopening the project database closes every query on it: the lists run
// theirs again at their next SeleccionaPlanoActual.
void CierraConsultasPlanos();

} // namespace mainwindow
