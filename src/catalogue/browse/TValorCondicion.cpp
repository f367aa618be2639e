/*
 * Asks for one filter value in a small fixed-size dialog and keeps the pointer through which the
 * program reaches its shared instance. The constructor builds the controls once, and each showing
 * measures the condition text again, centres the dialog and puts the cursor in the value.
 * Accepting leaves the typed text in the edit for the caller to read, while rejecting empties it
 * first.
 */
#include "catalogue/browse/TValorCondicion.h"

#include "catalogue/core/Abreviaturas.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

#include <algorithm>
#include <stdexcept>

namespace catalogue {

namespace {
// Not owned here: whoever registers the dialog keeps it alive for as long as it can be reached.
TValorCondicion* gValorCondicion = nullptr;

constexpr int kAncho = 283;
constexpr int kAlto = 149;
constexpr int kAnchoCondicion = 153;
} // namespace

TValorCondicion::TValorCondicion(QWidget* padre) : QDialog(padre)
{
    setObjectName(QStringLiteral("TValorCondicion"));
    setWindowTitle(Texto(220));
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    lblValorCondicion = new QLabel(Texto(221), this);
    lblValorCondicion->setObjectName(QStringLiteral("lblValorCondicion"));
    lblValorCondicion->setAlignment(Qt::AlignCenter);
    lblCondicion = new QLabel(this);
    lblCondicion->setObjectName(QStringLiteral("lblCondicion"));
    lblCondicion->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    edValorCondicion = new QLineEdit(this);
    edValorCondicion->setObjectName(QStringLiteral("edValorCondicion"));
    btnAcertarValorCondicion = new QPushButton(Texto(370), this);
    btnAcertarValorCondicion->setObjectName(QStringLiteral("btnAcertarValorCondicion"));
    btnAcertarValorCondicion->setDefault(true);
    btnCancelarValorCondicion = new QPushButton(Texto(371), this);
    btnCancelarValorCondicion->setObjectName(QStringLiteral("btnCancelarValorCondicion"));
    AjustaAnchoCondicion();
    connect(edValorCondicion, &QLineEdit::returnPressed, this, &QDialog::accept);
    connect(btnAcertarValorCondicion, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancelarValorCondicion, &QPushButton::clicked, this, &QDialog::reject);
}

// Cancelar, Escape and the window's close button leave alike: with no value, which the
// caller takes for no condition.
void TValorCondicion::reject()
{
    edValorCondicion->clear();
    QDialog::reject();
}

void TValorCondicion::showEvent(QShowEvent* e)
{
    // The condition is written after construction, so the width set there may no longer fit the
    // text.
    AjustaAnchoCondicion();
    QDialog::showEvent(e);
    if (const QScreen* pantalla = screen())
        move(pantalla->geometry().center() - rect().center());
    // The dialog is reused, so the focus could otherwise still be on the button that closed it
    // last time.
    edValorCondicion->setFocus();
}

void TValorCondicion::AjustaAnchoCondicion()
{
    // A long column title would lose its start in the right-aligned label: the dialog widens
    // by what the condition lacks, everything right of the label's left edge moving with it.
    const int extra = std::max(0, lblCondicion->fontMetrics().horizontalAdvance(lblCondicion->text()) + 4 - kAnchoCondicion);
    // A condition 200 pixels wide gives extra = 200 + 4 - 153 = 51: the dialog becomes 334 wide
    // and the edit moves from 168 to 219. One 100 wide gives a negative lack, held at 0.
    setFixedSize(kAncho + extra, kAlto);
    lblValorCondicion->setGeometry(8, 12, kAncho - 16 + extra, 16);
    lblCondicion->setGeometry(8, 48, kAnchoCondicion + extra, 21);
    edValorCondicion->setGeometry(168 + extra, 48, 50, 21);
    // The buttons move by half the extra width, which keeps the pair centred; with 51 the integer
    // half is 25.
    btnAcertarValorCondicion->setGeometry(36 + extra / 2, 100, 98, 20);
    btnCancelarValorCondicion->setGeometry(148 + extra / 2, 100, 98, 20);
}

TValorCondicion& ValorCondicion()
{
    if (!gValorCondicion)
        throw std::logic_error("TValorCondicion");
    return *gValorCondicion;
}

void FijaValorCondicion(TValorCondicion* dialogo)
{
    // Replaces the pointer without deleting the previous dialog; passing null makes ValorCondicion
    // throw again.
    gValorCondicion = dialogo;
}

} // namespace catalogue
