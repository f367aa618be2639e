#pragma once

#include <QDialog>

#include <string>

class QLabel;
class QPushButton;
class QRadioButton;

namespace catalogue {

// The budget export window ("frmExportacion"): FIEBDC-3 by references or by light points.
// Created once at start and reused, so the choice made last stays chosen; shown without
// waiting.
class TfrmExportacion : public QDialog
{
public:
    explicit TfrmExportacion(QWidget* padre = nullptr);

    void PonTextosIdioma();
    // The request's parameter text and the file to write (empty: asked for), then shown.
    void Muestra(const std::string& parametros, const std::string& fichero);

    std::string Parametros;
    std::string Fichero;

    QLabel* lblExportacion = nullptr;
    QRadioButton* rbFIEBDCReferencias = nullptr;
    QRadioButton* rbFIEBDCPuntosLuz = nullptr;
    QPushButton* btnAceptar = nullptr;
    QPushButton* btnCancelar = nullptr;

private:
    void btnAceptarClick();
};

} // namespace catalogue
