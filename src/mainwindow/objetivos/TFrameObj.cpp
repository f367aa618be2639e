/*
 * Shows one set of lighting objectives, lets it be edited and stores it in a plan, a project, the
 * defaults or the predefined sets. AsignaObjetivos keeps a pointer to the caller's record and
 * copies it into trabajo_. Edits then live only in the widgets until LeeObjetivos reads them into
 * trabajo_, from where the Aplica and Guarda methods carry them on. CompruebaValores belongs
 * before those methods, because LeeObjetivos turns an unreadable number into -1 without complaint.
 * Campos ties each number's edit to its member for showing, reading, comparing and checking.
 */
#include "mainwindow/objetivos/TFrameObj.h"

#include "mainwindow/objetivos/TFrameLstNormativas.h"

#include "calculation/Calculo.h"
#include "calculation/ContextoActual.h"
#include "calculation/Trama.h"
#include "common/DatosGenerales.h"
#include "common/FicherosObjetivos.h"
#include "common/Proyecto.h"
#include "common/ProyectoActual.h"
#include "common/Textos.h"
#include "planedit/base/AreaTrabajo.h"
#include "planedit/base/Controles.h"
#include "planedit/base/TFormPaletaControl.h"
#include "planedit/base/TFormVenEdicion.h"
#include "plataforma/base/Dialogos.h"
#include "plataforma/base/Numeros.h"
#include "plataforma/ui/TextoEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>

#include <cmath>
#include <strings.h>

namespace mainwindow {

using common::Objetivos;
using planedit::Crea;
using planedit::Texto;

namespace {

// Set while a record is being shown: the second-height box then runs no handler.
bool mostrando = false;
// Both functions are empty until set from outside, so callers test them first; setting an empty
// one switches its step off.
std::function<void()> recalculoCobertura;
std::function<void()> reasignacionProyecto;

bool MismoNombre(const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) == 0; }

void Aviso(int id, const char* titulo, unsigned icono)
{
    plataforma::CajaMensaje(common::TextoPorId(id), titulo, plataforma::MB_OK | icono);
}

} // namespace

void PonRecalculoCobertura(std::function<void()> recalculo) { recalculoCobertura = std::move(recalculo); }
void PonReasignacionObjetivosProyecto(std::function<void()> reasigna) { reasignacionProyecto = std::move(reasigna); }

void ReasignaObjetivosProyecto()
{
    if (reasignacionProyecto)
        reasignacionProyecto();
}

// Returns a pointer into the shared collection, not a copy, so changes through it alter the stored
// set; copy the set if it must outlive a removal. Null when the data is not loaded or no name
// matches.
Objetivos* BuscaNormativa(const std::string& nombre)
{
    common::DatosGenerales* d = common::ObtenDatosGenerales();
    if (!d || !d->normativas)
        return nullptr;
    for (Objetivos& o : *d->normativas)
        if (MismoNombre(o.nombre, nombre))
            return &o;
    return nullptr;
}

TFrameObj::TFrameObj(QWidget* padre) : QWidget(padre)
{
    setObjectName("FrameObj");
    resize(300, 470);
    gbObjetivos = Crea<QGroupBox>(this, "gbObjetivos", 4, 2, 292, 464);
    QWidget* g = gbObjetivos;
    lbNormativa = Crea<QLabel>(g, "lbNormativa", 10, 22, 90, 18);
    cbNormativas = Crea<QComboBox>(g, "cbNormativas", 100, 20, 180, 22);
    lbNombre = Crea<QLabel>(g, "lbNombre", 10, 50, 90, 18);
    edNombre = Crea<QLineEdit>(g, "edNombre", 100, 48, 180, 22);
    edNombre->setMaxLength(63);
    lbEvacuacion = Crea<QLabel>(g, "lbEvacuacion", 10, 78, 200, 16);
    QFont negrita = lbEvacuacion->font();
    negrita.setBold(true);
    lbEvacuacion->setFont(negrita);
    auto fila = [&](QLabel*& lb, QLineEdit*& ed, const char* nl, const char* ne, int y) {
        lb = Crea<QLabel>(g, nl, 16, y + 2, 190, 18);
        ed = Crea<QLineEdit>(g, ne, 210, y, 70, 22);
        // Gives the edit the check made on leaving it. eventFilter casts the watched object to
        // QLineEdit, so nothing else may be given this filter.
        ed->installEventFilter(this);
    };
    fila(lbLxRecorrido, edLxRecorrido, "lbLxRecorrido", "edLxRecorrido", 96);
    fila(lbUnifRecorrido, edUnifRecorrido, "lbUnifRecorrido", "edUnifRecorrido", 122);
    fila(lbLxPSeguridad, edLxPSeguridad, "lbLxPSeguridad", "edLxPSeguridad", 148);
    lbAntipanico = Crea<QLabel>(g, "lbAntipanico", 10, 178, 200, 16);
    lbAntipanico->setFont(negrita);
    fila(lbLxPlano, edLxPlano, "lbLxPlano", "edLxPlano", 196);
    fila(lbUnifPlano, edUnifPlano, "lbUnifPlano", "edUnifPlano", 222);
    fila(lbLumM2, edLumM2, "lbLumM2", "edLumM2", 254);
    fila(lbAltura1, edAltura1, "lbAltura1", "edAltura1", 280);
    chbAltura2 = Crea<QCheckBox>(g, "chbAltura2", 16, 308, 250, 20);
    gbAltura2 = Crea<QGroupBox>(g, "gbAltura2", 10, 330, 274, 36);
    lbAltura2 = Crea<QLabel>(gbAltura2, "lbAltura2", 6, 10, 180, 18);
    edAltura2 = Crea<QLineEdit>(gbAltura2, "edAltura2", 200, 8, 70, 22);
    edAltura2->installEventFilter(this);
    fila(lbFacMan, edFacMan, "lbFacMan", "edFacMan", 374);
    lbFacMan->setGeometry(16, 376, 156, 18);
    lbFacManValores = Crea<QLabel>(g, "lbFacManValores", 172, 376, 38, 18);
    lbFacManValores->setText("[0...1]");
    bitbtDefecto = Crea<QPushButton>(g, "bitbtDefecto", 10, 408, 130, 24);
    bitbtPredefinidos = Crea<QPushButton>(g, "bitbtPredefinidos", 150, 408, 130, 24);
    bitbtModif = Crea<QPushButton>(g, "bitbtModif", 10, 434, 130, 24);
    bitbtAceptar = Crea<QPushButton>(g, "bitbtAceptar", 150, 434, 60, 24);
    bitbtAceptar->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    bitbtCancelar = Crea<QPushButton>(g, "bitbtCancelar", 220, 434, 60, 24);
    bitbtCancelar->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    // In a dialog a push button is auto-default unless told otherwise, and Enter in an edit would
    // then click one of them.
    for (QPushButton* b : {bitbtDefecto, bitbtPredefinidos, bitbtModif, bitbtAceptar, bitbtCancelar})
        b->setAutoDefault(false);
    bitbtAceptar->hide();
    bitbtCancelar->hide();

    // bitbtAceptar is left unconnected: what accepting stores depends on the host, so the host
    // connects it, as TFrameLstNormativas does.
    connect(bitbtModif, &QPushButton::clicked, this, [this] { bitbtModifClick(); });
    connect(bitbtCancelar, &QPushButton::clicked, this, [this] { bitbtCancelarClick(); });
    connect(bitbtDefecto, &QPushButton::clicked, this, [this] { bitbtDefectoClick(); });
    connect(bitbtPredefinidos, &QPushButton::clicked, this, [this] { bitbtPredefinidosClick(); });
    // activated comes only from a choice by the user, so filling the box or setting its index from
    // code does not reload the edits.
    connect(cbNormativas, &QComboBox::activated, this, [this](int i) { cbNormativasChange(i); });
    connect(chbAltura2, &QCheckBox::clicked, this, [this] { chbAltura2Click(); });
    ActualizaTextos();
}

// A further number needs a row here and a larger array. The format also limits the precision kept,
// as LeeObjetivos reads the text back: with "%.2f", 12.347 is shown and read as 12.35.
std::array<TFrameObj::Campo, 9> TFrameObj::Campos() const
{
    return {{{edLxRecorrido, &Objetivos::luxRecorridos, "%.2f"},
             {edUnifRecorrido, &Objetivos::uniformidadRecorridos, "%.1f"},
             {edLxPSeguridad, &Objetivos::luxPuntosSeguridad, "%.2f"},
             {edLxPlano, &Objetivos::luxPlano, "%.2f"},
             {edUnifPlano, &Objetivos::uniformidadPlano, "%.1f"},
             {edLumM2, &Objetivos::lumenesM2, "%.2f"},
             {edAltura1, &Objetivos::alturaPlano1, "%.2f"},
             {edAltura2, &Objetivos::alturaPlano2, "%.2f"},
             {edFacMan, &Objetivos::factorMantenimiento, "%.2f"}}};
}

void TFrameObj::ActualizaTextos()
{
    gbObjetivos->setTitle(Texto(974));
    lbNormativa->setText(Texto(1182));
    lbNombre->setText(Texto(975));
    lbEvacuacion->setText(Texto(976));
    lbLxRecorrido->setText(Texto(977));
    lbUnifRecorrido->setText(Texto(978));
    lbLxPSeguridad->setText(Texto(979));
    lbAntipanico->setText(Texto(980));
    lbLxPlano->setText(Texto(981));
    lbUnifPlano->setText(Texto(982));
    lbLumM2->setText(Texto(983));
    lbAltura1->setText(Texto(984));
    chbAltura2->setText(Texto(985));
    lbAltura2->setText(Texto(986));
    lbFacMan->setText(Texto(987));
    bitbtDefecto->setText(Texto(988));
    bitbtPredefinidos->setText(Texto(989));
    bitbtModif->setText(Texto(918));
    bitbtModif->setToolTip(Texto(918));
    bitbtCancelar->setToolTip(Texto(488));
    bitbtAceptar->setToolTip(Texto(486));
}

void TFrameObj::PonColor(QWidget* w, bool blanco)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Base, blanco ? QColor(255, 255, 255) : QColor(238, 238, 238));
    w->setPalette(p);
}

// Keeps registro without owning it, so the record has to outlive its use here. Null is allowed: an
// empty record is shown and EscribeRegistro stores nothing.
void TFrameObj::AsignaObjetivos(Objetivos* registro, DestinoObjetivos destino)
{
    destino_registro_ = registro;
    destino_ = destino;
    trabajo_ = registro ? *registro : Objetivos{};
    MuestraObjetivos(&trabajo_);
}

// Fills only the widgets and leaves trabajo_ alone unless that is what it is given, so a default
// or predefined set shown during an edit can still be cancelled. Null is ignored, which covers a
// set name that is not found.
void TFrameObj::MuestraObjetivos(const Objetivos* o)
{
    if (!o)
        return;
    mostrando = true;
    for (const Campo& c : Campos()) {
        const double v = o->*c.valor;
        // -1 stands for no value and appears as an empty edit, while a stored 0 appears as "0.00"
        // or "0.0".
        c.edit->setText(v == -1.0 ? QString() : QString::fromStdString(plataforma::FormatoC(c.formato, v)));
    }
    chbAltura2->setChecked(o->alturaPlano2 != -1.0);
    gbAltura2->setEnabled(false);
    PonColor(edAltura2, false);
    plataforma::PonTextoEdit(edNombre, QString::fromStdString(o->nombre));

    const QSignalBlocker bloqueo(cbNormativas);
    cbNormativas->clear();
    if (common::DatosGenerales* d = common::ObtenDatosGenerales(); d && d->normativas)
        for (Objetivos& n : *d->normativas)
            cbNormativas->addItem(QString::fromStdString(n.nombre), QVariant::fromValue(static_cast<void*>(&n)));
    cbNormativas->model()->sort(0);
    // A listed name whose numbers match the edits gets its own item; one whose numbers differ gets
    // an added blank item, which wins below; an unlisted name is added as it is. If "Oficina" is
    // stored with luxPlano 0.5 and the edit shows 1.00, the blank is chosen. The edits must be
    // filled by now, since the comparison reads them.
    if (BuscaNormativa(o->nombre)) {
        if (!CoincideConNormativa(o->nombre))
            cbNormativas->addItem(QString());
    } else {
        cbNormativas->addItem(QString::fromStdString(o->nombre));
    }
    int elegido = cbNormativas->findText(QString(), Qt::MatchExactly);
    if (elegido < 0)
        for (int i = 0; i < cbNormativas->count() && elegido < 0; ++i)
            if (MismoNombre(cbNormativas->itemText(i).toStdString(), o->nombre))
                elegido = i;
    cbNormativas->setCurrentIndex(elegido);
    mostrando = false;
}

void TFrameObj::LeeObjetivos()
{
    // isHidden tells whether the box itself is hidden, as TFrameLstNormativas does to use the name
    // edit instead. With the blank item selected the name becomes empty, so the values belong to
    // no set.
    trabajo_.nombre = (!cbNormativas->isHidden() ? cbNormativas->currentText() : edNombre->text()).toStdString();
    for (const Campo& c : Campos())
        trabajo_.*c.valor = plataforma::LeeNumeroEdit(c.edit->text()).value_or(-1.0);
    if (!chbAltura2->isChecked())
        trabajo_.alturaPlano2 = -1.0;
}

bool TFrameObj::CoincideConNormativa(const std::string& nombre) const
{
    if (nombre.empty())
        return true;
    const Objetivos* n = BuscaNormativa(nombre);
    if (!n)
        return false;
    // Empty or unreadable edits are passed over; only a number that differs from the stored one
    // breaks the match.
    for (const Campo& c : Campos())
        if (std::optional<double> v = plataforma::LeeNumeroEdit(c.edit->text()); v && *v != n->*c.valor)
            return false;
    return true;
}

// Reuses a blank item if there is one, so repeated calls add no more. setCurrentIndex does not
// emit activated, so the edits keep the user's numbers.
void TFrameObj::MarcaPersonalizada()
{
    int vacia = cbNormativas->findText(QString(), Qt::MatchExactly);
    if (vacia < 0) {
        cbNormativas->addItem(QString());
        vacia = cbNormativas->count() - 1;
    }
    cbNormativas->setCurrentIndex(vacia);
}

bool TFrameObj::eventFilter(QObject* objeto, QEvent* e)
{
    // comprobando_ is set while a refusal is reported; without it, the focus changes caused by the
    // message box and setFocus could start further checks.
    if (e->type() == QEvent::FocusOut && !comprobando_) {
        // A window switch or a popup is no leaving of the edit.
        const Qt::FocusReason razon = static_cast<QFocusEvent*>(e)->reason();
        if (razon != Qt::ActiveWindowFocusReason && razon != Qt::PopupFocusReason)
            CompruebaEdit(static_cast<QLineEdit*>(objeto));
    }
    return QWidget::eventFilter(objeto, e);
}

bool TFrameObj::CompruebaEdit(QLineEdit* edit)
{
    if (edit->isReadOnly() || !edit->isEnabled())
        return true;
    const QString texto = edit->text().trimmed();
    if (texto.isEmpty() && edit != edAltura1)
        return true;
    const std::optional<double> v = plataforma::LeeNumeroEdit(texto);
    int refusal = 0;
    // The negated comparison makes NaN fail along with negatives; infinity needs its own test. So
    // -0.5 is refused and 0 passes, and a maintenance factor of 1.0 passes where 1.2 is refused.
    if (!v || !(*v >= 0.0) || !std::isfinite(*v))
        refusal = 990;
    else if (edit == edFacMan && *v > 1.0)
        refusal = 1184;  // it multiplies every luminaire's flux
    if (refusal != 0) {
        comprobando_ = true;
        Aviso(refusal, "VELMO", plataforma::MB_ICONWARNING);
        edit->setFocus();
        comprobando_ = false;
        return false;
    }
    if (!cbNormativas->isHidden()) {
        const std::string nombre = cbNormativas->currentText().toStdString();
        if (BuscaNormativa(nombre) && !CoincideConNormativa(nombre))
            MarcaPersonalizada();
    }
    return true;
}

bool TFrameObj::CompruebaValores()
{
    // Stops at the first refusal, so the user gets one message and the focus lands on that edit.
    // The second height counts only when ticked. Outside edit mode the edits are read-only and
    // pass unchecked.
    for (const Campo& c : Campos())
        if ((c.edit != edAltura2 || chbAltura2->isChecked()) && !CompruebaEdit(c.edit))
            return false;
    return true;
}

void TFrameObj::PonModoEdicion(bool edicion)
{
    if (!cbNormativas->isHidden())
        cbNormativas->setEnabled(edicion);
    if (!edNombre->isHidden())
        edNombre->setReadOnly(!edicion);
    for (const Campo& c : Campos())
        if (c.edit != edAltura2) {
            c.edit->setReadOnly(!edicion);
            PonColor(c.edit, edicion);
        }
    chbAltura2->setEnabled(edicion);
    // The second height needs both edit mode and its tick, which is why the loop above leaves its
    // edit out. The colour set below reads this state, so it has to come later.
    gbAltura2->setEnabled(edicion && chbAltura2->isChecked());
    PonColor(cbNormativas, edicion);
    PonColor(edAltura2, gbAltura2->isEnabled());
    bitbtAceptar->setVisible(edicion);
    bitbtAceptar->setEnabled(edicion);
    bitbtCancelar->setVisible(edicion);
    bitbtCancelar->setEnabled(edicion);
    // A host can keep this button hidden in both modes by setting the property on it; when it is
    // not set, the value converts to false.
    bitbtModif->setVisible(!edicion && !bitbtModif->property("ocultoPorAnfitrion").toBool());
    bitbtDefecto->setEnabled(edicion);
    bitbtPredefinidos->setEnabled(edicion);
    if (edicion)
        edLxRecorrido->setFocus();
}

void TFrameObj::chbAltura2Click()
{
    if (mostrando)
        return;
    // Unticking leaves the typed height in the edit; LeeObjetivos goes by the tick and then stores
    // -1.
    gbAltura2->setEnabled(chbAltura2->isChecked());
    PonColor(edAltura2, gbAltura2->isEnabled());
    if (gbAltura2->isEnabled())
        edAltura2->setFocus();
}

void TFrameObj::bitbtModifClick() { PonModoEdicion(true); }
void TFrameObj::bitbtAceptarClick() { PonModoEdicion(false); }

void TFrameObj::bitbtCancelarClick()
{
    // Within this class only EscribeRegistro writes to the caller's record, so it still holds the
    // values from before the edit.
    trabajo_ = destino_registro_ ? *destino_registro_ : Objetivos{};
    MuestraObjetivos(&trabajo_);
    PonModoEdicion(false);
}

void TFrameObj::bitbtDefectoClick()
{
    const Objetivos defecto = common::ObtenObjetivosPorDefecto();
    MuestraObjetivos(&defecto);
}

void TFrameObj::bitbtPredefinidosClick()
{
    common::DatosGenerales* d = common::ObtenDatosGenerales();
    TFormSelObjPredef selector(this, destino_, d && d->objetivos ? d->objetivos->nombre : std::string());
    if (selector.exec() == 1 && selector.framNormativas->NormativaSeleccionada())
        MuestraObjetivos(BuscaNormativa(*selector.framNormativas->NormativaSeleccionada()));
}

void TFrameObj::cbNormativasChange(int indice)
{
    if (indice < 0)
        return;
    // Blank and unlisted items carry no set, so choosing one leaves the edits as they are. The
    // pointer leads into the stored collection, not the box, so MuestraObjetivos can clear the box
    // while reading through it.
    if (auto* n = static_cast<Objetivos*>(cbNormativas->itemData(indice).value<void*>()))
        MuestraObjetivos(n);
}

void TFrameObj::EscribeRegistro()
{
    if (destino_registro_)
        *destino_registro_ = trabajo_;
}

// Carries the edited set to the current plan and redoes only what depends on changed values. A new
// height or factor invalidates the grids concerned; a new luxPlano does not, and only has
// uniformity recomputed. Screen updates come last and need a work area, while the plan is marked
// as modified even if no value changed.
void TFrameObj::AplicaObjetivos()
{
    LeeObjetivos();
    // The comparisons below need the old values, and EscribeRegistro overwrites them in the
    // record.
    const Objetivos antes = destino_registro_ ? *destino_registro_ : Objetivos{};
    calculation::Trama* t1 = calculation::TramaPlano1();
    calculation::Trama* t2 = calculation::TramaPlano2();
    const bool altura1 = trabajo_.alturaPlano1 != antes.alturaPlano1;
    const bool altura2 = trabajo_.alturaPlano2 != antes.alturaPlano2;
    const bool factor = trabajo_.factorMantenimiento != antes.factorMantenimiento;
    if (altura1 && t1) {
        calculation::InvalidaTrama(*t1);
        t1->altura = trabajo_.alturaPlano1;
    }
    if (altura2 && t2) {
        calculation::InvalidaTrama(*t2);
        // With the second height removed, the plan's statistic goes back to that of the first grid
        // alone, provided that grid is valid.
        if (trabajo_.alturaPlano2 == -1.0 && t1 && calculation::TramaValida(*t1))
            common::PonEstadisticaPlano(t1->estadistica);
        t2->altura = trabajo_.alturaPlano2;
    }
    if (factor) {
        if (t1)
            calculation::InvalidaTrama(*t1);
        if (t2)
            calculation::InvalidaTrama(*t2);
    }
    EscribeRegistro();
    if (trabajo_.luxPlano != antes.luxPlano && t1) {
        const int alturas = calculation::NumeroAlturas(trabajo_.alturaPlano2);
        calculation::CalculaUniformidadTrama(*t1, trabajo_.luxPlano, alturas, common::ObtenEstadisticaPlano());
        if (alturas == 2 && t2) {
            calculation::CalculaUniformidadTrama(*t2, trabajo_.luxPlano, alturas, common::ObtenEstadisticaPlano());
            if (common::EstadisticaTrama* plan = common::ObtenEstadisticaPlano())
                calculation::CalculaUniformidadVolumen(*t1, *t2, trabajo_.luxPlano, *plan);
        }
    }
    if (factor && common::ObtenPlanoActual()) {
        calculation::ContextoCalculo ctx = calculation::ContextoPlanoActual();
        calculation::CalculaPuntosSeguridad(ctx);
    }
    planedit::AreaTrabajo* area = planedit::ObtenAreaTrabajo();
    if (area && (altura1 || altura2) && area->VistaActual() == planedit::VistaResultados && area->PaletaActual())
        area->PaletaActual()->ActualizaPaleta();
    if (area && area->VistaActual() == planedit::VistaProductos && recalculoCobertura)
        recalculoCobertura();
    common::MarcaPlanoModificado();
    if (area) {
        if (planedit::TFormVenEdicion* v = area->VentanaActual())
            v->Repinta();
        if (QWidget* w = area->Ventana())
            w->update();
    }
}

// Only stores the set and flags the project; unlike AplicaObjetivos it touches no grid and no
// view.
void TFrameObj::AplicaObjetivosProyecto()
{
    LeeObjetivos();
    EscribeRegistro();
    if (common::Proyecto* p = common::ObtenProyectoActual())
        p->modificado = 1;
}

void TFrameObj::GuardaPorDefecto()
{
    LeeObjetivos();
    // A failed write is reported but does not stop the method, so the new default still takes
    // effect in memory.
    if (common::GrabaObjetivosPorDefecto(&trabajo_) != 0)
        Aviso(37, common::TextoPorId(31).c_str(), plataforma::MB_ICONWARNING);
    common::PonObjetivosPorDefecto(&trabajo_);
    // This is a separate copy, which the set list reads for its default tick, so it has to be
    // renewed as well.
    if (common::DatosGenerales* d = common::ObtenDatosGenerales())
        d->objetivos = std::make_unique<Objetivos>(common::CopiaObjetivosPorDefecto());
}

// Changing a set means removing the old entry and inserting the new one. destino_registro_ still
// has the old name while trabajo_ has the new, so renaming "Oficina" to "Taller" removes "Oficina"
// first. A new set's record has no name yet, so nothing is removed.
void TFrameObj::GuardaNormativa()
{
    LeeObjetivos();
    common::DatosGenerales* d = common::ObtenDatosGenerales();
    if (!d || !d->normativas)
        return;
    const char* titulo = common::TextoPorId(31).c_str();
    if (destino_registro_ && BuscaNormativa(destino_registro_->nombre)) {
        // The default set is kept apart from the list, so it is saved with the new values too;
        // otherwise it would hold the old name, and after a rename no row would match it.
        if (d->objetivos && MismoNombre(destino_registro_->nombre, d->objetivos->nombre))
            GuardaPorDefecto();
        // A set whose old entry cannot be removed is not stored twice.
        if (common::BorraNormativa(d->normativas.get(), destino_registro_->nombre) == -1) {
            Aviso(35, titulo, plataforma::MB_ICONWARNING);
            return;
        }
    }
    const int r = common::InsertaNormativa(d->normativas.get(), std::make_unique<Objetivos>(trabajo_));
    if (r == 2)
        Aviso(34, titulo, plataforma::MB_ICONWARNING);
    else if (r != 0)
        Aviso(33, titulo, plataforma::MB_ICONWARNING);
}

} // namespace mainwindow
