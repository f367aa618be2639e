/*
 * Lets the user manage the predefined objective sets in a name list beside an objectives frame,
 * and wraps both in a dialog for picking one. Rows carry only names: the current name is looked up
 * with BuscaNormativa, the set found is copied into seleccion_, and Vincula hands that copy to the
 * frame. An accepted edit is stored by the frame, then the list is rebuilt from the shared general
 * data. Inicializa must run after construction, which leaves the list empty. While an edit is
 * open, the list and its buttons are disabled.
 */
#include "mainwindow/objetivos/TFrameLstNormativas.h"

#include "common/DatosGenerales.h"
#include "common/FicherosObjetivos.h"
#include "common/TextoGuardable.h"
#include "common/Textos.h"
#include "planedit/base/Controles.h"
#include "plataforma/base/Dialogos.h"
#include "plataforma/base/Numeros.h"

#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <strings.h>

namespace mainwindow {

using common::Objetivos;
using planedit::Crea;
using planedit::Texto;

namespace {

// Ignores case, so "Oficina" and "OFICINA" count as one set for selection, default tick and
// duplicate check.
bool MismoNombre(const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) == 0; }

std::string NombrePorDefecto()
{
    common::DatosGenerales* d = common::ObtenDatosGenerales();
    return d && d->objetivos ? d->objetivos->nombre : std::string();
}

int Pregunta(const std::string& texto, unsigned estilo)
{
    return plataforma::CajaMensaje(texto, "VELMO", estilo);
}

} // namespace

TFrameLstNormativas::TFrameLstNormativas(QWidget* padre) : QWidget(padre)
{
    setObjectName("FrameLstNormativas");
    resize(520, 490);
    lbTitulo = Crea<QLabel>(this, "lbTitulo", 8, 4, 200, 18);
    chlstBxPredefinidos = Crea<QListWidget>(this, "chlstBxPredefinidos", 8, 24, 200, 360);
    // Sorting can make row numbers differ from positions in the normativas collection, so sets are
    // found by name and not by row.
    chlstBxPredefinidos->setSortingEnabled(true);
    chlstBxPredefinidos->installEventFilter(this);
    lbLeyenda = Crea<QLabel>(this, "lbLeyenda", 8, 388, 200, 30);
    lbLeyenda->setWordWrap(true);
    bitbtSeleccionar = Crea<QPushButton>(this, "bitbtSeleccionar", 8, 424, 200, 24);
    bitbtNuevo = Crea<QPushButton>(this, "bitbtNuevo", 8, 454, 96, 24);
    bitbtBorrar = Crea<QPushButton>(this, "bitbtBorrar", 112, 454, 96, 24);
    shBorde = Crea<QFrame>(this, "shBorde", 0, 0, 10, 10);
    // Only the frame is orange: the set's group shows through it and takes its clicks.
    shBorde->setStyleSheet("QFrame#shBorde { border: 3px solid rgb(255, 86, 30); background: transparent; }");
    shBorde->setAttribute(Qt::WA_TransparentForMouseEvents);
    shBorde->hide();
    framObj = new TFrameObj(this);
    framObj->move(216, 10);
    framObj->bitbtDefecto->hide();
    framObj->bitbtPredefinidos->hide();
    framObj->cbNormativas->hide();
    framObj->lbNormativa->hide();
    // The frame's constructor ties Modif and Cancelar to its own handlers. Those ties are cut so
    // that a click runs only the handler here, which calls the frame's own at the right moment.
    for (QPushButton* b : {framObj->bitbtModif, framObj->bitbtAceptar, framObj->bitbtCancelar})
        QObject::disconnect(b, &QPushButton::clicked, nullptr, nullptr);
    connect(framObj->bitbtModif, &QPushButton::clicked, this, [this] { framObjbitbtModifClick(); });
    connect(framObj->bitbtAceptar, &QPushButton::clicked, this, [this] { framObjbitbtAceptarClick(); });
    connect(framObj->bitbtCancelar, &QPushButton::clicked, this, [this] { framObjbitbtCancelarClick(); });
    connect(bitbtNuevo, &QPushButton::clicked, this, [this] { bitbtNuevoClick(); });
    connect(bitbtBorrar, &QPushButton::clicked, this, [this] { bitbtBorrarClick(); });
    connect(bitbtSeleccionar, &QPushButton::clicked, this, [this] { bitbtSeleccionarClick(); });
    connect(chlstBxPredefinidos, &QListWidget::itemClicked, this, [this] { chlstBxPredefinidosMouseDown(); });
    // Fires for changes made by code as well as by the user, hence the rellenando_ test. The row
    // is made current first because chlstBxPredefinidosClickCheck ticks the current row, not the
    // one that changed.
    connect(chlstBxPredefinidos, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        if (rellenando_)
            return;
        chlstBxPredefinidos->setCurrentItem(item);
        chlstBxPredefinidosClickCheck();
    });
    ActualizaTextos();
}

void TFrameLstNormativas::ActualizaTextos()
{
    lbTitulo->setText(Texto(960));
    bitbtSeleccionar->setText(Texto(961));
    const int pista = destino_ == DestinoPlano ? 963 : destino_ == DestinoProyecto ? 962 : 964;
    bitbtSeleccionar->setToolTip(destino_ == DestinoNuevos ? QString() : Texto(pista));
    lbLeyenda->setText(Texto(965));
    chlstBxPredefinidos->setToolTip(Texto(973));
    bitbtNuevo->setText(Texto(966));
    bitbtBorrar->setText(Texto(967));
    framObj->ActualizaTextos();
}

// Rebuilds the rows, selects nombre and ticks the default set. If no row bears nombre, the first
// becomes current: with rows A, B and C and nombre "X", row 0 is taken. rellenando_ is held
// throughout, so that ticking here does not save a default.
void TFrameLstNormativas::CargaLista(const std::string& nombre)
{
    rellenando_ = true;
    chlstBxPredefinidos->clear();
    if (common::DatosGenerales* d = common::ObtenDatosGenerales(); d && d->normativas)
        for (const Objetivos& o : *d->normativas) {
            auto* item = new QListWidgetItem(QString::fromStdString(o.nombre), chlstBxPredefinidos);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
        }
    chlstBxPredefinidos->setCurrentRow(-1);
    for (int i = 0; i < chlstBxPredefinidos->count(); ++i)
        if (MismoNombre(chlstBxPredefinidos->item(i)->text().toStdString(), nombre))
            chlstBxPredefinidos->setCurrentRow(i);
    const std::string defecto = NombrePorDefecto();
    for (int i = 0; i < chlstBxPredefinidos->count(); ++i) {
        QListWidgetItem* item = chlstBxPredefinidos->item(i);
        if (chlstBxPredefinidos->currentRow() < 0)
            chlstBxPredefinidos->setCurrentRow(i);
        item->setCheckState(MismoNombre(item->text().toStdString(), defecto) ? Qt::Checked : Qt::Unchecked);
    }
    rellenando_ = false;
}

std::string TFrameLstNormativas::Seleccionado() const
{
    const QListWidgetItem* item = chlstBxPredefinidos->currentItem();
    return item && chlstBxPredefinidos->currentRow() >= 0 ? item->text().left(1023).toStdString() : std::string();
}

// Builds the record shown when no stored set applies. A second height of -1 means there is none.
// tipoObjetivos comes from the defaults because the frame has no edit for it.
Objetivos TFrameLstNormativas::Blanco(double factor)
{
    Objetivos o{};
    o.luxPlano = o.luxPuntosSeguridad = o.luxRecorridos = o.uniformidadPlano = o.lumenesM2 = 0.0;
    o.alturaPlano1 = o.uniformidadRecorridos = 0.0;
    o.factorMantenimiento = factor;
    o.alturaPlano2 = -1.0;
    o.tipoObjetivos = common::ObtenObjetivosPorDefecto().tipoObjetivos;
    o.nombre.clear();
    return o;
}

// The frame keeps the address of seleccion_ but edits its own copy, so this has to run again after
// each change to seleccion_ or the old values stay on view.
void TFrameLstNormativas::Vincula() { framObj->AsignaObjetivos(&seleccion_, destino_); }

void TFrameLstNormativas::Inicializa(const std::string& nombre, DestinoObjetivos destino)
{
    // The list comes first because Seleccionado reads its current row; destino_ is set before the
    // texts because the button's hint depends on it.
    CargaLista(nombre);
    destino_ = destino;
    ActualizaTextos();
    const Objetivos* n = chlstBxPredefinidos->count() > 0 ? BuscaNormativa(Seleccionado()) : nullptr;
    seleccion_ = n ? *n : Blanco(0.0);
    Vincula();
    framObj->PonModoEdicion(false);
}

void TFrameLstNormativas::PonBorde(QWidget* control)
{
    // geometry() is relative to the parent, so control has to be a direct child of this widget.
    // Three extra pixels a side hold the 3px line: a control of 300 by 470 gets a border of 306 by
    // 476.
    shBorde->setGeometry(control->geometry().adjusted(-3, -3, 3, 3));
    shBorde->show();
    shBorde->raise();
}

void TFrameLstNormativas::QuitaBorde() { shBorde->hide(); }

void TFrameLstNormativas::Habilita(bool si)
{
    for (QWidget* w : std::initializer_list<QWidget*>{chlstBxPredefinidos, bitbtSeleccionar, bitbtBorrar, bitbtNuevo})
        w->setEnabled(si);
}

bool TFrameLstNormativas::eventFilter(QObject* objeto, QEvent* e)
{
    // Keys move the current row without itemClicked, so the frame is reloaded here. By the time of
    // the release the list has already handled the press and moved its row.
    if (objeto == chlstBxPredefinidos && e->type() == QEvent::KeyRelease) {
        if (static_cast<QKeyEvent*>(e)->key() == Qt::Key_Delete)
            bitbtBorrarClick();
        else
            chlstBxPredefinidosMouseDown();
    }
    return QWidget::eventFilter(objeto, e);
}

void TFrameLstNormativas::chlstBxPredefinidosMouseDown()
{
    if (chlstBxPredefinidos->count() == 0)
        return;
    if (const Objetivos* n = BuscaNormativa(Seleccionado()))
        seleccion_ = *n;
    Vincula();
    framObj->PonModoEdicion(false);
}

void TFrameLstNormativas::chlstBxPredefinidosClickCheck()
{
    // setCheckState emits itemChanged, whose handler would call this method again; the flag stops
    // that. All ticks are cleared and the current row alone is ticked, so clicking the tick off
    // puts it back.
    rellenando_ = true;
    for (int i = 0; i < chlstBxPredefinidos->count(); ++i)
        chlstBxPredefinidos->item(i)->setCheckState(Qt::Unchecked);
    framObj->GuardaPorDefecto();
    if (QListWidgetItem* item = chlstBxPredefinidos->currentItem())
        item->setCheckState(Qt::Checked);
    rellenando_ = false;
}

void TFrameLstNormativas::bitbtNuevoClick()
{
    nueva_ = true;
    chlstBxPredefinidos->setCurrentRow(-1);
    // The blank name matters: GuardaNormativa looks for the old entry under the record's name and,
    // finding none, inserts without removing anything. The factor starts at 1.0, the top of its
    // range.
    seleccion_ = Blanco(1.0);
    Vincula();
    framObjbitbtModifClick();
}

void TFrameLstNormativas::framObjbitbtModifClick()
{
    PonBorde(framObj);
    Habilita(false);
    framObj->bitbtModifClick();
    // Has to follow bitbtModifClick, which puts the focus on the first number.
    framObj->edNombre->setFocus();
}

// The checks run in order: name given, name storable, name free, numbers valid. Each failure
// returns with edit mode, border and nueva_ untouched, so the user can correct the entry and try
// again.
void TFrameLstNormativas::framObjbitbtAceptarClick()
{
    const std::string nombre = framObj->edNombre->text().toStdString();
    const std::string error = common::TextoPorId(21);
    if (nombre.empty()) {
        plataforma::CajaMensaje(common::TextoPorId(969), error, plataforma::MB_OK | plataforma::MB_ICONWARNING);
        framObj->edNombre->setFocus();
        return;
    }
    // The set list, and the project and plan files that take a set, hold Windows-1252.
    if (!common::TextoGuardable(nombre)) {
        framObj->edNombre->setFocus();
        framObj->edNombre->selectAll();
        return;
    }
    // An existing set that keeps its name would find itself in the list, so the search is skipped
    // then. Changing "Oficina" to "OFICINA" passes, while renaming it to another row's name is
    // refused.
    if (nueva_ || !MismoNombre(nombre, seleccion_.nombre))
        for (int i = 0; i < chlstBxPredefinidos->count(); ++i)
            if (MismoNombre(chlstBxPredefinidos->item(i)->text().toStdString(), nombre)) {
                plataforma::CajaMensaje(common::TextoPorId(970), error, plataforma::MB_OK | plataforma::MB_ICONWARNING);
                framObj->edNombre->setFocus();
                return;
            }
    if (!framObj->CompruebaValores())
        return;
    framObj->GuardaNormativa();
    nueva_ = false;
    CargaLista(nombre);
    if (const Objetivos* n = BuscaNormativa(nombre))
        seleccion_ = *n;
    Vincula();
    framObj->PonModoEdicion(false);
    QuitaBorde();
    Habilita(true);
    ReasignaObjetivosProyecto();
    chlstBxPredefinidos->setFocus();
}

void TFrameLstNormativas::framObjbitbtCancelarClick()
{
    nueva_ = false;
    framObj->bitbtCancelarClick();
    QuitaBorde();
    Habilita(true);
    if (chlstBxPredefinidos->currentRow() < 0 && chlstBxPredefinidos->count() > 0)
        chlstBxPredefinidos->setCurrentRow(0);
    chlstBxPredefinidos->setFocus();
}

void TFrameLstNormativas::bitbtBorrarClick()
{
    const int fila = chlstBxPredefinidos->currentRow();
    if (fila >= 0) {
        QListWidgetItem* item = chlstBxPredefinidos->item(fila);
        const std::string nombre = item->text().toStdString();
        if (item->checkState() == Qt::Checked) {
            Pregunta(plataforma::FormatoC(common::TextoPorId(972).c_str(), nombre.c_str()),
                     plataforma::MB_OK | plataforma::MB_ICONWARNING);
        } else if (Pregunta(plataforma::FormatoC(common::TextoPorId(971).c_str(), nombre.c_str()),
                            plataforma::MB_YESNO | plataforma::MB_ICONQUESTION) == plataforma::IDYES) {
            std::string siguiente;
            // Notes the neighbour to select before the list is rebuilt: the row above, or row 1
            // when row 0 goes. Deleting row 2 selects row 1. Deleting the only set leaves the name
            // empty.
            if (chlstBxPredefinidos->count() > 1)
                siguiente = chlstBxPredefinidos->item(fila > 0 ? fila - 1 : 1)->text().toStdString();
            common::DatosGenerales* d = common::ObtenDatosGenerales();
            if (d && d->normativas && common::BorraNormativa(d->normativas.get(), nombre) == -1)
                plataforma::CajaMensaje(common::TextoPorId(35), common::TextoPorId(31),
                                        plataforma::MB_OK | plataforma::MB_ICONWARNING);
            Inicializa(siguiente, destino_);
            ReasignaObjetivosProyecto();
        }
    }
    chlstBxPredefinidos->setFocus();
}

void TFrameLstNormativas::bitbtSeleccionarClick()
{
    // Drops an earlier choice, so that NormativaSeleccionada has a value only if this click found
    // a current row.
    nombreSeleccionado_.reset();
    if (chlstBxPredefinidos->currentRow() >= 0)
        nombreSeleccionado_ = Seleccionado();
    else
        chlstBxPredefinidos->setFocus();
}

TFormSelObjPredef::TFormSelObjPredef(QWidget* owner, DestinoObjetivos destino, const std::string& nombre)
    : QDialog(owner)
{
    setObjectName("FormSelObjPredef");
    resize(530, 540);
    auto* l = new QVBoxLayout(this);
    framNormativas = new TFrameLstNormativas(this);
    framNormativas->setMinimumSize(520, 490);
    l->addWidget(framNormativas);
    bitbtCerrar = new QPushButton(this);
    bitbtCerrar->setObjectName("bitbtCerrar");
    l->addWidget(bitbtCerrar, 0, Qt::AlignRight);
    framNormativas->Inicializa(nombre, destino);
    framNormativas->framObj->PonModoEdicion(false);
    setWindowTitle(Texto(destino == DestinoPlano ? 1074 : destino == DestinoProyecto ? 1073 : 1075));
    bitbtCerrar->setText(Texto(487));
    // Qt runs slots in the order they were connected. The list frame connected its own handler in
    // its constructor, so the choice is already stored when this one tests it.
    connect(framNormativas->bitbtSeleccionar, &QPushButton::clicked, this, [this] {
        if (framNormativas->NormativaSeleccionada())
            done(1);
    });
    connect(bitbtCerrar, &QPushButton::clicked, this, [this] { done(2); });
}

} // namespace mainwindow
