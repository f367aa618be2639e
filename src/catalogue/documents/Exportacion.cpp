/*
 * Lets the user choose between the two FIEBDC exports and starts the chosen one. The window is not
 * modal, so Muestra stores the request in the members and returns, and the accept button reads
 * them later.
 */
#include "catalogue/documents/Exportacion.h"

#include "catalogue/core/Abreviaturas.h"
#include "catalogue/core/Guarda.h"
#include "catalogue/core/TextosIdioma.h"
#include "catalogue/documents/ExportacionProyecto.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace catalogue {

TfrmExportacion::TfrmExportacion(QWidget* padre)
    : QDialog(padre)
{
    setObjectName("frmExportacion");
    setModal(false);
    resize(337, 194);
    lblExportacion = new QLabel(this);
    rbFIEBDCReferencias = new QRadioButton(this);
    rbFIEBDCPuntosLuz = new QRadioButton(this);
    rbFIEBDCReferencias->setChecked(true);
    btnAceptar = new QPushButton(this);
    btnCancelar = new QPushButton(this);
    btnAceptar->setDefault(true);

    auto* opciones = new QVBoxLayout;
    opciones->setContentsMargins(20, 0, 0, 0);
    opciones->addWidget(rbFIEBDCReferencias);
    opciones->addWidget(rbFIEBDCPuntosLuz);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(btnAceptar);
    botones->addWidget(btnCancelar);
    botones->addStretch();
    auto* todo = new QVBoxLayout(this);
    todo->addWidget(lblExportacion);
    todo->addLayout(opciones);
    todo->addStretch();
    todo->addLayout(botones);

    // The handler runs inside Protegido, so the export is called through that wrapper and not
    // straight from Qt's signal.
    connect(btnAceptar, &QPushButton::clicked, this,
            [this] { Protegido([this] { btnAceptarClick(); }); });
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::close);
    PonTextosIdioma();
}

// Runs last in the constructor because it writes to widgets that must already exist. It can be
// called again to reload the texts.
void TfrmExportacion::PonTextosIdioma()
{
    setWindowTitle(Texto(322));
    lblExportacion->setText(Texto(323));
    rbFIEBDCReferencias->setText(Texto(324));
    rbFIEBDCPuntosLuz->setText(Texto(325));
    btnAceptar->setText(Texto(370));
    btnCancelar->setText(Texto(371));
}

void TfrmExportacion::Muestra(const std::string& parametros, const std::string& fichero)
{
    Parametros = parametros;
    Fichero = fichero;
    show();
    // show() does nothing for a window that is already visible, so it is also raised and
    // activated.
    raise();
    activateWindow();
}

void TfrmExportacion::btnAceptarClick()
{
    if (rbFIEBDCReferencias->isChecked())
        ExportaPorReferencias(Parametros, Fichero);
    else if (rbFIEBDCPuntosLuz->isChecked())
        ExportaPorPuntosLuz(Parametros, Fichero);
    // Reached once the export returns; an exception from it skips this and leaves the window open.
    close();
}

} // namespace catalogue
