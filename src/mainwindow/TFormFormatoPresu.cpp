/*
 * Asks for the budget's format and starts the matching export. The constructor creates the widgets
 * without texts or a selection, so PreparaOpciones must run before the dialog is shown: it sets
 * the texts, shows the options that suit the working catalogue and preselects one. Accepting turns
 * the checked button into a code in formato_, which ExportaPresupuestoConFormato reads after the
 * modal loop to choose the export.
 */
#include "mainwindow/TFormFormatoPresu.h"

#include "common/Textos.h"
#include "mainwindow/PresupuestoProyecto.h"
#include "mainwindow/link/EstadoCatalogo.h"
#include "mainwindow/link/IdCatalogo.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace mainwindow {

namespace {

QString T(int id)
{
    return QString::fromStdString(common::TextoPorId(id));
}

} // namespace

TFormFormatoPresu::TFormFormatoPresu(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("FormFormatoPresu"));
    setFixedSize(340, 150);
    pnlLbTexto = new QWidget(this);
    pnlLbTexto->setObjectName(QStringLiteral("pnlLbTexto"));
    pnlLbTexto->setGeometry(0, 0, 340, 30);
    pnlLbTexto->setAutoFillBackground(true);
    QPalette p = pnlLbTexto->palette();
    p.setColor(QPalette::Window, QColor(210, 214, 215));
    pnlLbTexto->setPalette(p);
    lb_Texto = new QLabel(pnlLbTexto);
    lb_Texto->setObjectName(QStringLiteral("lb_Texto"));
    lb_Texto->setGeometry(8, 0, 324, 30);
    QFont negrita = lb_Texto->font();
    negrita.setBold(true);
    lb_Texto->setFont(negrita);
    // Takes the member pointer by reference so that it can fill it. The buttons share the dialog
    // as parent, which makes Qt keep them mutually exclusive; their position is left to
    // PreparaOpciones.
    auto opcion = [this](QRadioButton*& rb, const char* nombre) {
        rb = new QRadioButton(this);
        rb->setObjectName(QString::fromLatin1(nombre));
        rb->resize(320, 20);
    };
    opcion(rb_FIEBDC_TEXTO, "rb_FIEBDC_TEXTO");
    opcion(rb_FIEBDC, "rb_FIEBDC");
    opcion(rb_TEXTO, "rb_TEXTO");
    opcion(rb_RTF, "rb_RTF");
    bitbtAceptar = new QPushButton(this);
    bitbtAceptar->setObjectName(QStringLiteral("bitbtAceptar"));
    bitbtAceptar->setGeometry(150, 112, 90, 28);
    bitbtAceptar->setDefault(true);
    bitbtCancelar = new QPushButton(this);
    bitbtCancelar->setObjectName(QStringLiteral("bitbtCancelar"));
    bitbtCancelar->setGeometry(245, 112, 90, 28);
    connect(bitbtAceptar, &QPushButton::clicked, this, [this] { bitbtAceptarClick(); });
    connect(bitbtCancelar, &QPushButton::clicked, this, [this] { bitbtCancelarClick(); });
}

void TFormFormatoPresu::PreparaOpciones()
{
    setWindowTitle(T(519));
    bitbtAceptar->setText(T(486));
    bitbtCancelar->setText(T(488));
    rb_FIEBDC_TEXTO->setText(T(520));
    rb_FIEBDC->setText(T(521));
    rb_TEXTO->setText(T(522));
    rb_RTF->setText(T(523));
    lb_Texto->setText(T(524));
    setToolTip(T(525));

    ActualizaDisponibilidadCatalogo();
    const std::string& id = ObtenCatalogoActual();
    const bool disponible = ObtenCatalogoDisponible() != 0;
    // Starts from a clean state, so that a second call after a change of catalogue leaves no
    // option of the previous one showing or disabled.
    for (QRadioButton* rb : {rb_FIEBDC_TEXTO, rb_FIEBDC, rb_TEXTO, rb_RTF}) {
        rb->hide();
        rb->setEnabled(true);
    }
    auto muestra = [](QRadioButton* rb, int top, bool activo) {
        rb->move(8, top);
        rb->setEnabled(activo);
        rb->show();
    };
    // The newer edition is tested first, since the second branch is meant only for catalogues that
    // fail this test. Options stand 20 pixels apart from 40 down. The FIEBDC and text options need
    // the catalogue available, while RTF stays enabled in all three cases.
    if (VersionCatalogoMayorIgual(id, kEdicionPresupuestoRTF)) {
        muestra(rb_FIEBDC, 40, disponible);
        muestra(rb_TEXTO, 60, disponible);
        muestra(rb_RTF, 80, true);
    } else if (EsCatalogoNuevo(id)) {
        muestra(rb_FIEBDC_TEXTO, 40, disponible);
        muestra(rb_RTF, 60, true);
    } else {
        muestra(rb_RTF, 40, true);
    }
    // isVisibleTo is used because the dialog is not on screen yet and isVisible would be false for
    // its children. With an unavailable catalogue the FIEBDC options are disabled, so RTF ends up
    // checked.
    if (rb_FIEBDC->isVisibleTo(this) && rb_FIEBDC->isEnabled())
        rb_FIEBDC->setChecked(true);
    else if (rb_FIEBDC_TEXTO->isVisibleTo(this) && rb_FIEBDC_TEXTO->isEnabled())
        rb_FIEBDC_TEXTO->setChecked(true);
    else
        rb_RTF->setChecked(true);
}

void TFormFormatoPresu::bitbtAceptarClick()
{
    // Both FIEBDC buttons give the same code; PreparaOpciones never shows them together.
    if (rb_FIEBDC_TEXTO->isChecked() || rb_FIEBDC->isChecked())
        formato_ = 0;
    else if (rb_TEXTO->isChecked())
        formato_ = 1;
    else
        formato_ = 2;
    done(1);
}

void TFormFormatoPresu::bitbtCancelarClick()
{
    formato_ = -1;
    done(2);
}

void ExportaPresupuestoConFormato(QWidget* owner)
{
    TFormFormatoPresu dialogo(owner);
    dialogo.PreparaOpciones();
    dialogo.exec();
    // The result of exec is not needed: leaving without accepting gives -1, which matches neither
    // branch, so nothing is exported.
    const int formato = dialogo.FormatoElegido();
    if (formato == 0 || formato == 1)
        ExportaPresupuestoCatalogo(static_cast<char>(formato), false);
    else if (formato == 2)
        GeneraPresupuestoRTF();
}

} // namespace mainwindow
