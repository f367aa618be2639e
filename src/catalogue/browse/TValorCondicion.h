#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace catalogue {

// The filter value dialog, one instance shared by both browsers: the caller empties the
// value, writes the condition, shows it modally and reads the value back (empty: none).
class TValorCondicion : public QDialog
{
public:
    explicit TValorCondicion(QWidget* padre = nullptr);

    QLabel* lblValorCondicion = nullptr;
    QLabel* lblCondicion = nullptr;
    QLineEdit* edValorCondicion = nullptr;
    QPushButton* btnAcertarValorCondicion = nullptr;
    QPushButton* btnCancelarValorCondicion = nullptr;

    void reject() override;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void AjustaAnchoCondicion();
};

// The program's instance (created at start); throws std::logic_error before.
TValorCondicion& ValorCondicion();
void FijaValorCondicion(TValorCondicion* dialogo);

} // namespace catalogue
