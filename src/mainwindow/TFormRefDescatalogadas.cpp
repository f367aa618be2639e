/*
 * Asks the user whether to delete unavailable references or to ignore them, and reports the answer
 * through the dialog's result code. The constructor builds the widgets and then calls FormCreate
 * for the texts; each button handler does its work and closes the dialog with its own code.
 */
#include "mainwindow/TFormRefDescatalogadas.h"

#include "common/Textos.h"
#include "mainwindow/link/EstadoCatalogo.h"
#include "plataforma/base/Dialogos.h"
#include "projectdb/BasesProyecto.h"
#include "projectdb/ListasDbf.h"
#include "projectdb/ModuloDatos.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace mainwindow {

namespace {

// Differs from QDialog's 0 (rejected) and from the 1 used after deleting, so the caller can tell
// the three endings apart.
constexpr int kResultadoIgnorar = 5;

QString T(int id)
{
    return QString::fromStdString(common::TextoPorId(id));
}

void Aviso(int id)
{
    plataforma::CajaMensaje(common::TextoPorId(id), common::TextoPorId(21),
                            plataforma::MB_ICONEXCLAMATION | plataforma::MB_SETFOREGROUND);
}

} // namespace

TFormRefDescatalogadas::TFormRefDescatalogadas(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("FormRefDescatalogadas"));
    lbTexto = new QLabel(this);
    lbTexto->setObjectName(QStringLiteral("lbTexto"));
    lbTexto->setWordWrap(true);
    btBorrar = new QPushButton(this);
    btBorrar->setObjectName(QStringLiteral("btBorrar"));
    btIgnorar = new QPushButton(this);
    btIgnorar->setObjectName(QStringLiteral("btIgnorar"));
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(btBorrar);
    botones->addWidget(btIgnorar);
    auto* todo = new QVBoxLayout(this);
    todo->addWidget(lbTexto);
    todo->addLayout(botones);
    connect(btBorrar, &QPushButton::clicked, this, [this] { btBorrarClick(); });
    connect(btIgnorar, &QPushButton::clicked, this, [this] { btIgnorarClick(); });
    // Has to come last, as FormCreate writes into the label and buttons made above.
    FormCreate();
}

void TFormRefDescatalogadas::FormCreate()
{
    setWindowTitle(T(793));
    lbTexto->setText(T(794));
    btBorrar->setText(T(795));
    btBorrar->setToolTip(T(796));
    btIgnorar->setText(T(797));
}

// The tests run left to right: after a -1, or without a data module, DepuraProductosSinPrecio is
// not called, and any of the three failures gives the same single warning. The dialog then closes
// with 1 in every case, so 1 says that this option was chosen, not that it succeeded.
void TFormRefDescatalogadas::btBorrarClick()
{
    projectdb::TModuloDatos* m = projectdb::ModuloDatos();
    const int borradas = projectdb::BorraReferenciasNoDisponibles();
    if (borradas == -1 || !m || projectdb::DepuraProductosSinPrecio(*m) != 0)
        Aviso(326);
    // Independent of the outcome above, so two messages can appear one after the other.
    if (ObtenIgnorarRefDescatalogadas())
        Aviso(301);
    done(1);
}

// The ignore state is stored only here. Closing the window with Escape gives 0 and leaves that
// state untouched.
void TFormRefDescatalogadas::btIgnorarClick()
{
    PonIgnorarRefDescatalogadas();
    done(kResultadoIgnorar);
}

} // namespace mainwindow
