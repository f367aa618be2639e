#pragma once

#include <QDialog>

#include <optional>
#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace common {
struct Plano;
}

namespace calculation {

// The isolux levels of the current plan: the default levels or a custom list typed one by one.
class TFormValoresIsolux : public QDialog {
public:
    explicit TFormValoresIsolux(QWidget* owner, common::Plano* plano = nullptr);

    void InsertaValor(double valor);
    void BorraValor(double valor);
    void RellenaLista();
    const std::vector<double>& Valores() const { return valores_; }

    void bitbtAnadirClick();
    void bitbtBorrarClick();
    void bitbtBorrarTodosClick();
    void bitbtAceptarClick();

    QRadioButton* rbDefecto;
    QRadioButton* rbPersonalizar;
    QLineEdit* edValor;
    QListWidget* lbValores;
    QLabel* lbNuevo;
    QLabel* lbListaValores;
    QPushButton* bitbtAceptar;
    QPushButton* bitbtCancelar;
    QPushButton* bitbtAnadir;
    QPushButton* bitbtBorrar;
    QPushButton* bitbtBorrarTodos;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* objeto, QEvent* e) override;

private:
    void HabilitaEdicion(bool si);
    void rbDefectoClick();
    void rbPersonalizarClick();
    void Incorrecto();

    common::Plano* plano_;
    std::vector<double> valores_;  // ascending, one decimal, no duplicates
};

// A value as it is kept: through its one-decimal text; nothing for a value that does not
// survive it (not finite, or rounding to the lists' end mark 0.0).
std::optional<double> RedondeaValorIsolux(double valor);

} // namespace calculation
