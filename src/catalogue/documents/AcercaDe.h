#pragma once

#include <QDialog>

class QLabel;

namespace catalogue {

// The about window ("frmAcercaDe"): program version, product database version and market.
class TfrmAcercaDe : public QDialog
{
public:
    explicit TfrmAcercaDe(QWidget* padre = nullptr);

    void PonTextosIdioma();

    QLabel* lblDatoVersionPrograma = nullptr;
    QLabel* lblDatoVersionBase = nullptr;
    QLabel* lblDatoMercado = nullptr;
    QLabel* lblWeb = nullptr;

private:
    QLabel* lblCatalogo_ = nullptr;
    QLabel* lblVersionPrograma_ = nullptr;
    QLabel* lblVersionBase_ = nullptr;
    QLabel* lblMercado_ = nullptr;
    class QPushButton* btnCerrar_ = nullptr;
};

} // namespace catalogue
