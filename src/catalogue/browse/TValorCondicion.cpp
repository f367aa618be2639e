#include "catalogue/browse/TValorCondicion.h"

#include "catalogue/core/TextosIdioma.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

#include <stdexcept>

namespace catalogue {

namespace {
TValorCondicion* gValorCondicion = nullptr;

QString Texto(int id)
{
    return QString::fromStdString(TextoIdioma(id));
}
} // namespace

TValorCondicion::TValorCondicion(QWidget* padre) : QDialog(padre)
{
    setObjectName(QStringLiteral("TValorCondicion"));
    setWindowTitle(Texto(220));
    setFixedSize(283, 149);
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    lblValorCondicion = new QLabel(Texto(221), this);
    lblValorCondicion->setObjectName(QStringLiteral("lblValorCondicion"));
    lblValorCondicion->setAlignment(Qt::AlignCenter);
    lblValorCondicion->setGeometry(8, 12, 267, 16);
    lblCondicion = new QLabel(this);
    lblCondicion->setObjectName(QStringLiteral("lblCondicion"));
    lblCondicion->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblCondicion->setGeometry(8, 48, 153, 21);
    edValorCondicion = new QLineEdit(this);
    edValorCondicion->setObjectName(QStringLiteral("edValorCondicion"));
    edValorCondicion->setGeometry(168, 48, 50, 21);
    btnAcertarValorCondicion = new QPushButton(Texto(370), this);
    btnAcertarValorCondicion->setObjectName(QStringLiteral("btnAcertarValorCondicion"));
    btnAcertarValorCondicion->setGeometry(36, 100, 98, 20);
    btnAcertarValorCondicion->setDefault(true);
    btnCancelarValorCondicion = new QPushButton(Texto(371), this);
    btnCancelarValorCondicion->setObjectName(QStringLiteral("btnCancelarValorCondicion"));
    btnCancelarValorCondicion->setGeometry(148, 100, 98, 20);
    connect(edValorCondicion, &QLineEdit::returnPressed, this, &QDialog::accept);
    connect(btnAcertarValorCondicion, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancelarValorCondicion, &QPushButton::clicked, this, [this] {
        edValorCondicion->clear();
        reject();
    });
}

void TValorCondicion::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (const QScreen* pantalla = screen())
        move(pantalla->geometry().center() - rect().center());
    edValorCondicion->setFocus();
}

TValorCondicion& ValorCondicion()
{
    if (!gValorCondicion)
        throw std::logic_error("TValorCondicion");
    return *gValorCondicion;
}

void FijaValorCondicion(TValorCondicion* dialogo)
{
    gValorCondicion = dialogo;
}

} // namespace catalogue
