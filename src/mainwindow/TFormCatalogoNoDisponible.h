#pragma once

#include <QDialog>
#include <QUrl>

class QLabel;
class QPushButton;

namespace mainwindow {

// Tells that the catalogue program is missing and opens the maker's download page.
class TFormCatalogoNoDisponible : public QDialog {
public:
    explicit TFormCatalogoNoDisponible(QWidget* owner = nullptr);

    void ActualizaTextos();
    void lbWebClick();
    void bitbtCerrarClick();

    // The download page for the language of [ONDIX] IDIOMA (English, French, else Spanish).
    static QUrl PaginaDescarga();

protected:
    void showEvent(QShowEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    QLabel* lbMensaje_;
    QLabel* lbWeb_;
    QLabel* Image1_;
    QPushButton* bitbtCerrar_;
};

} // namespace mainwindow
