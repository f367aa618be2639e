#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QRadioButton;
class QWidget;

namespace mainwindow {

// The budget export's format: the options the working catalogue can give.
class TFormFormatoPresu : public QDialog {
public:
    explicit TFormFormatoPresu(QWidget* owner);

    // Texts, then the options by the working catalogue's edition and availability.
    void PreparaOpciones();
    // 0 FIEBDC, 1 text, 2 RTF; -1 until a choice is accepted.
    int FormatoElegido() const { return formato_; }

    QRadioButton* rb_FIEBDC_TEXTO = nullptr;
    QRadioButton* rb_FIEBDC = nullptr;
    QRadioButton* rb_TEXTO = nullptr;
    QRadioButton* rb_RTF = nullptr;
    QWidget* pnlLbTexto = nullptr;
    QLabel* lb_Texto = nullptr;
    QPushButton* bitbtAceptar = nullptr;
    QPushButton* bitbtCancelar = nullptr;

private:
    void bitbtAceptarClick();
    void bitbtCancelarClick();

    int formato_ = -1;
};

// The budget command with the format choice: the dialog, then the export or the RTF budget.
void ExportaPresupuestoConFormato(QWidget* owner);

} // namespace mainwindow
