/*
 * Edits the isolux levels of a plan in a modal dialog: either the default levels or a custom
 * ascending list. The constructor loads the plan's stored text into valores_, the buttons change
 * that vector, and RellenaLista rebuilds the visible list from it after a change. Values enter the
 * vector through InsertaValor, which rounds, sorts and drops duplicates. Nothing reaches the plan
 * until the accept button writes the levels back as text, rebuilds the curves of the calculated
 * grids and repaints the results window; cancelling just closes the dialog.
 */
#include "planedit/base/Controles.h"
#include "calculation/windows/TFormValoresIsolux.h"

#include "calculation/Calculo.h"
#include "calculation/Isolux.h"
#include "calculation/Trama.h"
#include "calculation/windows/TFormVenResultados.h"
#include "common/Plano.h"
#include "common/ProyectoActual.h"
#include "common/Textos.h"
#include "plataforma/base/Dialogos.h"
#include "plataforma/base/Numeros.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>

#include <algorithm>
#include <cmath>

namespace calculation {

using planedit::Crea;
using planedit::Texto;

// Formatting and parsing back gives exactly the double that the list's own text gives, so later
// comparisons with == hold. 12.34 becomes 12.3, while 0.04 becomes "0.0" and is refused.
std::optional<double> RedondeaValorIsolux(double valor)
{
    if (!std::isfinite(valor))
        return std::nullopt;
    // The whole text: a 10-character cut would turn 1e20 into 1e8.
    const double r = plataforma::ValorRealC(plataforma::FormatoC("%.1f", valor));
    // Written as a negated test so that a NaN coming back from the parse is refused too.
    if (!(r > 0.0) || !std::isfinite(r))
        return std::nullopt;
    return r;
}

// Without a plan argument the current plan is edited, and plano_ can still be null if there is
// none; the code below then starts from the default levels.
TFormValoresIsolux::TFormValoresIsolux(QWidget* owner, common::Plano* plano)
    : QDialog(owner), plano_(plano ? plano : common::ObtenPlanoActual())
{
    setObjectName("FormValoresIsolux");
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    QFont letra("Verdana");
    letra.setPointSize(8);
    setFont(letra);
    setFixedSize(262, 270);

    rbDefecto = Crea<QRadioButton>(this, "rbDefecto", 12, 10, 110, 17);
    rbPersonalizar = Crea<QRadioButton>(this, "rbPersonalizar", 12, 30, 110, 17);
    lbNuevo = Crea<QLabel>(this, "lbNuevo", 12, 58, 100, 15);
    edValor = Crea<QLineEdit>(this, "edValor", 12, 75, 80, 21);
    bitbtAnadir = Crea<QPushButton>(this, "bitbtAnadir", 96, 74, 26, 24);
    bitbtAnadir->setText(">");
    lbListaValores = Crea<QLabel>(this, "lbListaValores", 136, 10, 110, 15);
    lbValores = Crea<QListWidget>(this, "lbValores", 136, 27, 112, 180);
    bitbtBorrar = Crea<QPushButton>(this, "bitbtBorrar", 96, 104, 26, 24);
    bitbtBorrar->setText("<");
    bitbtBorrarTodos = Crea<QPushButton>(this, "bitbtBorrarTodos", 136, 210, 112, 22);
    bitbtAceptar = Crea<QPushButton>(this, "bitbtAceptar", 12, 238, 60, 26);
    bitbtAceptar->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    bitbtCancelar = Crea<QPushButton>(this, "bitbtCancelar", 76, 238, 60, 26);
    bitbtCancelar->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    // With no auto-default button, Enter in the edit box does not press one; eventFilter gives
    // that key its own meaning.
    bitbtAnadir->setAutoDefault(false);
    bitbtBorrar->setAutoDefault(false);
    bitbtBorrarTodos->setAutoDefault(false);
    bitbtCancelar->setAutoDefault(false);
    bitbtAceptar->setAutoDefault(false);

    setWindowTitle(Texto(723));
    rbDefecto->setText(Texto(724));
    rbPersonalizar->setText(Texto(725));
    lbNuevo->setText(Texto(726));
    lbListaValores->setText(Texto(727));
    bitbtAceptar->setToolTip(Texto(486));
    bitbtCancelar->setToolTip(Texto(488));
    bitbtAnadir->setToolTip(Texto(729));
    bitbtBorrar->setToolTip(Texto(730));
    bitbtBorrarTodos->setText(Texto(728));
    bitbtBorrarTodos->setToolTip(Texto(731));

    const std::string* texto = plano_ ? common::ObtenValoresIsolux(plano_) : nullptr;
    // A plan without stored text passes null here and gets the default levels, which is also what
    // selects the radio button below. Setting the button from code does not emit clicked, so the
    // click handlers do not run during loading.
    const std::vector<double>* niveles = ValoresIsoluxPlano(texto ? texto->c_str() : nullptr);
    (texto ? rbPersonalizar : rbDefecto)->setChecked(true);
    HabilitaEdicion(texto != nullptr);
    if (niveles)
        for (double v : *niveles) {
            // A 0.0 closes the level lists, so it is the end and not a level.
            if (v == 0.0)
                break;
            InsertaValor(v);
        }
    RellenaLista();

    connect(rbDefecto, &QRadioButton::clicked, this, [this] { rbDefectoClick(); });
    connect(rbPersonalizar, &QRadioButton::clicked, this, [this] { rbPersonalizarClick(); });
    connect(bitbtAnadir, &QPushButton::clicked, this, [this] { bitbtAnadirClick(); });
    connect(bitbtBorrar, &QPushButton::clicked, this, [this] { bitbtBorrarClick(); });
    connect(bitbtBorrarTodos, &QPushButton::clicked, this, [this] { bitbtBorrarTodosClick(); });
    connect(bitbtAceptar, &QPushButton::clicked, this, [this] {
        bitbtAceptarClick();
        accept();
    });
    connect(bitbtCancelar, &QPushButton::clicked, this, &QDialog::reject);
    edValor->installEventFilter(this);
    lbValores->installEventFilter(this);
}

void TFormValoresIsolux::HabilitaEdicion(bool si)
{
    for (QWidget* w : std::initializer_list<QWidget*>{bitbtAnadir, bitbtBorrar, bitbtBorrarTodos, edValor})
        w->setEnabled(si);
}

void TFormValoresIsolux::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    (rbPersonalizar->isChecked() ? static_cast<QWidget*>(edValor) : bitbtAceptar)->setFocus();
}

bool TFormValoresIsolux::eventFilter(QObject* objeto, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(e)->key();
        if (objeto == edValor && (tecla == Qt::Key_Return || tecla == Qt::Key_Enter)) {
            bitbtAnadirClick();
            return true;
        }
        // Delete is swallowed even while the default levels are shown, but it removes a value only
        // in custom mode, because those levels are not editable.
        if (objeto == lbValores && tecla == Qt::Key_Delete) {
            if (rbPersonalizar->isChecked())
                bitbtBorrarClick();
            return true;
        }
    }
    return QDialog::eventFilter(objeto, e);
}

void TFormValoresIsolux::InsertaValor(double valor)
{
    const std::optional<double> r = RedondeaValorIsolux(valor);
    if (!r)
        return;
    // The search uses the rounded value, which keeps the vector ascending and makes 4.96 and 5.04
    // one single entry, 5.0.
    auto it = std::lower_bound(valores_.begin(), valores_.end(), *r);
    if (it != valores_.end() && *it == *r)
        return;
    valores_.insert(it, *r);
}

// Exact equality is enough because stored values and list texts share the same one-decimal form. A
// value that is not in the list is ignored.
void TFormValoresIsolux::BorraValor(double valor)
{
    auto it = std::find(valores_.begin(), valores_.end(), valor);
    if (it != valores_.end())
        valores_.erase(it);
}

void TFormValoresIsolux::RellenaLista()
{
    lbValores->clear();
    for (double v : valores_)
        lbValores->addItem(QString::fromStdString(plataforma::FormatoC("%.1f", v)));
}

// Replaces the custom values with the default ones, so going back to custom mode starts from the
// defaults and not from what was typed before.
void TFormValoresIsolux::rbDefectoClick()
{
    if (!rbDefecto->isEnabled())
        return;
    valores_.clear();
    for (double v : ValoresIsoluxDefecto()) {
        if (v == 0.0)
            break;
        InsertaValor(v);
    }
    RellenaLista();
    HabilitaEdicion(false);
}

void TFormValoresIsolux::rbPersonalizarClick()
{
    if (!rbPersonalizar->isEnabled())
        return;
    HabilitaEdicion(true);
    edValor->setFocus();
}

void TFormValoresIsolux::Incorrecto()
{
    plataforma::CajaMensaje(common::TextoPorId(733), common::TextoPorId(21),
                            plataforma::MB_OK | plataforma::MB_ICONEXCLAMATION);
    edValor->setFocus();
    edValor->selectAll();
}

void TFormValoresIsolux::bitbtAnadirClick()
{
    // Blanks around the number are no digits of it, for the rounding notice either.
    std::string texto = edValor->text().left(99).trimmed().toStdString();
    if (texto.empty())
        return;
    const std::optional<double> leido = plataforma::LeeNumeroTecleado(texto);
    // Unreadable text becomes 0.0 and so takes the same refusal path as zero and negative numbers.
    const double valor = leido.value_or(0.0);
    const std::optional<double> redondeado = valor > 0.0 ? RedondeaValorIsolux(valor) : std::nullopt;
    // A value that rounds to 0.0 would become the lists' end mark: refused as not above zero.
    if (!redondeado) {
        Incorrecto();
        return;
    }
    std::replace(texto.begin(), texto.end(), ',', '.');
    const size_t punto = texto.find('.');
    // The first decimal sits at punto + 1, so only characters from punto + 2 on are lost by
    // rounding: "12.30" passes silently, "12.34" brings the notice. The min keeps the start inside
    // the text for input such as "5.".
    if (punto != std::string::npos &&
        std::any_of(texto.begin() + static_cast<std::ptrdiff_t>(std::min(punto + 2, texto.size())), texto.end(),
                    [](char c) { return c != '0'; }))
        plataforma::CajaMensaje(plataforma::FormatoC(common::TextoPorId(732).c_str(), valor), "VELMO",
                                plataforma::MB_OK | plataforma::MB_ICONINFORMATION);
    InsertaValor(valor);
    RellenaLista();
    edValor->clear();
    edValor->setFocus();
}

void TFormValoresIsolux::bitbtBorrarClick()
{
    const int fila = lbValores->currentRow();
    // A list can keep a current row with nothing selected; only a selected row may be deleted.
    if (fila < 0 || !lbValores->currentItem() || !lbValores->currentItem()->isSelected())
        return;
    const bool ultima = fila == lbValores->count() - 1;
    BorraValor(plataforma::ValorRealC(lbValores->item(fila)->text().left(99).toStdString()));
    RellenaLista();
    // The selection stays on the same row, which now holds the next value, or steps back if the
    // last row went. With four rows, deleting row 1 selects row 1 and deleting row 3 selects row
    // 2; deleting the only row gives -1 and selects nothing.
    const int nueva = ultima ? fila - 1 : fila;
    if (nueva >= 0 && nueva < lbValores->count())
        lbValores->setCurrentRow(nueva);
}

void TFormValoresIsolux::bitbtBorrarTodosClick()
{
    if (valores_.empty())
        return;
    if (plataforma::CajaMensaje(common::TextoPorId(734), "VELMO", plataforma::MB_YESNO | plataforma::MB_ICONQUESTION) !=
        plataforma::IDYES)
        return;
    valores_.clear();
    RellenaLista();
    edValor->setFocus();
}

void TFormValoresIsolux::bitbtAceptarClick()
{
    // Stays empty in default mode, which stores null in the plan. Levels 1.0 and 5.0 give
    // "1.0,5.0,0.00", and an empty custom list is just the end mark "0.0".
    std::optional<std::string> texto;
    if (rbPersonalizar->isChecked()) {
        if (valores_.empty()) {
            texto = "0.0";
        } else {
            texto = plataforma::FormatoC("%.1f", valores_.front());
            for (size_t i = 1; i < valores_.size(); ++i)
                *texto += plataforma::FormatoC(",%.1f", valores_[i]);
            *texto += ",0.00";
        }
    }
    LiberaValoresIsolux();
    // The text is stored only if the parser returns 0 for it; otherwise the plan goes back to the
    // default levels.
    if (texto && LeeValoresIsolux(texto->c_str()) == 0)
        common::PonValoresIsolux(plano_, texto->c_str());
    else
        common::PonValoresIsolux(plano_, nullptr);
    // The curves kept in each grid belong to the old levels, so they are discarded even when the
    // grid is not valid, and prepared again only when it is.
    if (Trama* t1 = TramaPlano1()) {
        BorraIsolux(t1->isolux);
        if (t1->valida)
            PreparaIsolux(*t1);
    }
    if (Trama* t2 = TramaPlano2()) {
        BorraIsolux(t2->isolux);
        // Without targets the second height is -1.0; the second grid's curves are rebuilt only
        // when NumeroAlturas counts two heights.
        const double altura2 = plano_ && plano_->objetivos ? plano_->objetivos->alturaPlano2 : -1.0;
        if (NumeroAlturas(altura2) == 2 && t2->valida)
            PreparaIsolux(*t2);
    }
    if (TFormVenResultados* v = ObtenVenResultados())
        v->Repinta();
    if (plano_)
        plano_->modificado = 1;
}

} // namespace calculation
