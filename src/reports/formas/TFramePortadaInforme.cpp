/*
 * Shows the seven author texts of a report cover in line edits and moves them between the boxes
 * and the frame's own record, autor_. MuestraPortada copies a record into autor_ and fills the
 * boxes from it; Edicion switches them between locked and editable. Aceptar only locks the boxes,
 * so accepted text lives in them alone until GrabaPortadaProyecto or GrabaPortadaDefecto reads it
 * back through TomaEdiciones. Cancelar refills them from autor_.
 */
#include "reports/formas/TFramePortadaInforme.h"

#include "reports/formas/AspectoFormas.h"
#include "reports/formas/AvisoCarpeta.h"

#include "common/DatosGenerales.h"
#include "common/ProyectoActual.h"
#include "common/TextoGuardable.h"
#include "common/Textos.h"
#include "plataforma/ui/TextoEdit.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

namespace reports {

namespace {

QString T(int id)
{
    return QString::fromStdString(common::TextoPorId(id));
}

QString Q(const std::string& s)
{
    return QString::fromStdString(s);
}

} // namespace

TFramePortadaInforme::TFramePortadaInforme(QWidget* owner) : QWidget(owner)
{
    setObjectName(QStringLiteral("FramePortadaInforme"));
    resize(315, 183);
    PonAspectoInforme(this);

    auto* rejilla = new QGridLayout(this);
    rejilla->setContentsMargins(6, 4, 6, 4);
    rejilla->setVerticalSpacing(2);
    auto par = [this, rejilla](const char* etiqueta, const char* edicion, QLabel*& lb, QLineEdit*& ed) {
        lb = new QLabel(this);
        lb->setObjectName(QString::fromLatin1(etiqueta));
        ed = new QLineEdit(this);
        ed->setObjectName(QString::fromLatin1(edicion));
        // Seven rows and the buttons in the zone's 185 pixels.
        ed->setFixedHeight(21);
        // Read once, before anything is added: the label makes the grid grow, so a second call
        // would put the edit one row lower. An empty grid already counts one row, so the pairs
        // take rows 1 to 7 and the buttons row 8.
        const int fila = rejilla->rowCount();
        rejilla->addWidget(lb, fila, 0);
        rejilla->addWidget(ed, fila, 1);
    };
    par("lbProyectista", "edProyectista", lbProyectista, edProyectista);
    par("lbEmpresa", "edEmpresa", lbEmpresa, edEmpresa);
    par("lbDireccion", "edDireccion", lbDireccion, edDireccion);
    par("lbLocalidad", "edLocalidad", lbLocalidad, edLocalidad);
    par("lbTelefono", "edTelefono", lbTelefono, edTelefono);
    par("lbFax", "edFax", lbFax, edFax);
    par("lbMail", "edMail", lbMail, edMail);

    bitbtModif = new QPushButton(this);
    bitbtModif->setObjectName(QStringLiteral("bitbtModif"));
    QFont negrita = bitbtModif->font();
    negrita.setBold(true);
    bitbtModif->setFont(negrita);
    bitbtAceptar = new QPushButton(style()->standardIcon(QStyle::SP_DialogApplyButton), QString(), this);
    bitbtAceptar->setObjectName(QStringLiteral("bitbtAceptar"));
    bitbtCancelar = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), QString(), this);
    bitbtCancelar->setObjectName(QStringLiteral("bitbtCancelar"));
    auto* botones = new QHBoxLayout;
    // Hidden buttons take no room, so Modificar and the Aceptar/Cancelar pair share the right-hand
    // corner.
    botones->addStretch();
    botones->addWidget(bitbtModif);
    botones->addWidget(bitbtAceptar);
    botones->addWidget(bitbtCancelar);
    rejilla->addLayout(botones, rejilla->rowCount(), 0, 1, 2);

    connect(bitbtModif, &QPushButton::clicked, this, [this] { bitbtModifClick(); });
    connect(bitbtAceptar, &QPushButton::clicked, this, [this] { bitbtAceptarClick(); });
    connect(bitbtCancelar, &QPushButton::clicked, this, [this] { bitbtCancelarClick(); });

    // Also gives the buttons the explicit shown or hidden state that EnEdicion reads.
    Edicion(false);
    ActualizaTextos();
}

void TFramePortadaInforme::ActualizaTextos()
{
    lbProyectista->setText(T(919));
    lbEmpresa->setText(T(920));
    lbDireccion->setText(T(921));
    lbLocalidad->setText(T(922));
    lbTelefono->setText(T(923));
    lbFax->setText(QStringLiteral("Fax:"));
    lbMail->setText(T(924));
    bitbtModif->setText(T(918));
    bitbtModif->setToolTip(T(918));
    bitbtAceptar->setToolTip(T(486));
    bitbtCancelar->setToolTip(T(488));
}

// Replaces whatever is typed in the boxes but leaves the edit state as it was.
void TFramePortadaInforme::MuestraPortada(const common::DatosAutor& datos)
{
    autor_ = common::CopiaDatosAutor(&datos);
    Muestra();
}

void TFramePortadaInforme::Edicion(bool si)
{
    for (QLineEdit* e : {edProyectista, edEmpresa, edDireccion, edLocalidad, edTelefono, edFax, edMail}) {
        e->setReadOnly(!si);
        QPalette p = e->palette();
        p.setColor(QPalette::Base, si ? QColor(Qt::white) : QColor(238, 238, 238));
        e->setPalette(p);
    }
    bitbtAceptar->setVisible(si);
    bitbtCancelar->setVisible(si);
    bitbtModif->setVisible(!si);
}

// isHidden reads the button's own flag, so the answer holds while the frame is off screen; a test
// on isVisible would then take a locked frame for one being edited.
bool TFramePortadaInforme::EnEdicion() const { return bitbtModif->isHidden(); }

void TFramePortadaInforme::bitbtModifClick()
{
    Edicion(true);
    edProyectista->setFocus();
}

// autor_ keeps the old record here, so a later Modificar and Cancelar with no store in between
// also drops the accepted text.
void TFramePortadaInforme::bitbtAceptarClick() { Edicion(false); }

void TFramePortadaInforme::bitbtCancelarClick()
{
    Edicion(false);
    Muestra();
}

void TFramePortadaInforme::Muestra()
{
    // With no record held yet, a default one fills the boxes.
    const common::DatosAutor a = autor_.value_or(common::DatosAutor{});
    plataforma::PonTextoEdit(edProyectista, Q(a.proyectista));
    plataforma::PonTextoEdit(edEmpresa, Q(a.empresa));
    plataforma::PonTextoEdit(edDireccion, Q(a.direccion));
    plataforma::PonTextoEdit(edLocalidad, Q(a.localidad));
    plataforma::PonTextoEdit(edTelefono, Q(a.telefono));
    plataforma::PonTextoEdit(edFax, Q(a.fax));
    plataforma::PonTextoEdit(edMail, Q(a.mail));
}

void TFramePortadaInforme::TomaEdiciones()
{
    auto t = [](const QLineEdit* e) { return e->text().toStdString(); };
    // The temporary strings live until the end of the statement, so the pointers hold during the
    // call.
    autor_ = common::CreaDatosAutor(t(edProyectista).c_str(), t(edEmpresa).c_str(), t(edDireccion).c_str(),
                                    t(edLocalidad).c_str(), t(edTelefono).c_str(), t(edFax).c_str(),
                                    t(edMail).c_str());
}

// Stops at the first box that fails, from top to bottom. Neither store operation calls it, so a
// host has to run it before them.
bool TFramePortadaInforme::TextosGuardables()
{
    for (QLineEdit* e : {edProyectista, edEmpresa, edDireccion, edLocalidad, edTelefono, edFax, edMail})
        if (!common::TextoGuardable(e->text().toStdString())) {
            e->setFocus();
            e->selectAll();
            return false;
        }
    return true;
}

void TFramePortadaInforme::GrabaPortadaProyecto()
{
    // Gives autor_ a value, which the dereference below relies on. A project must be open, as p is
    // used directly.
    TomaEdiciones();
    common::Proyecto* p = common::ObtenProyectoActual();
    common::PonDatosAutorProyecto(p, &*autor_);
    p->modificado = 1;
}

bool TFramePortadaInforme::GrabaPortadaDefecto()
{
    TomaEdiciones();
    // Set before the write, which is given no record; if the write fails, the new defaults are not
    // put back.
    common::PonAutorPorDefecto(*autor_);
    if (common::GrabaAutorPorDefecto())
        return true;
    AvisaCarpetaNoEscrita(common::FicheroAutorPorDefecto().parent_path());
    return false;
}

} // namespace reports
