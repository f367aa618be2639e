/*
 * Builds a small dialog with a message, a label that acts as a web link and a close button. QLabel
 * has no click signal, so the form installs itself as the label's event filter and turns a
 * left-button release into lbWebClick, which opens the address made by PaginaDescarga. The texts
 * come by number from ActualizaTextos, which runs at construction and again at each showing.
 */
#include "mainwindow/TFormCatalogoNoDisponible.h"

#include "common/Configuracion.h"
#include "common/Textos.h"
#include "mainwindow/link/Catalogos.h"
#include "plataforma/base/Ini.h"
#include "plataforma/base/Texto1252.h"

#include <QDesktopServices>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace mainwindow {

namespace {

QString Q(const std::string& s)
{
    return QString::fromStdString(s);
}

} // namespace

TFormCatalogoNoDisponible::TFormCatalogoNoDisponible(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("FormCatalogoNoDisponible"));
    lbMensaje_ = new QLabel(this);
    lbMensaje_->setObjectName(QStringLiteral("lbMensaje"));
    lbMensaje_->setWordWrap(true);
    lbWeb_ = new QLabel(this);
    lbWeb_->setObjectName(QStringLiteral("lbWeb"));
    QFont f = lbWeb_->font();
    f.setBold(true);
    f.setUnderline(true);
    lbWeb_->setFont(f);
    lbWeb_->setCursor(Qt::PointingHandCursor);
    lbWeb_->installEventFilter(this);
    Image1_ = new QLabel(this);
    Image1_->setObjectName(QStringLiteral("Image1"));
    Image1_->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(48, 48));
    bitbtCerrar_ = new QPushButton(this);
    bitbtCerrar_->setObjectName(QStringLiteral("bitbtCerrar"));
    connect(bitbtCerrar_, &QPushButton::clicked, this, [this] { bitbtCerrarClick(); });

    auto* texto = new QVBoxLayout;
    texto->addWidget(lbMensaje_);
    texto->addWidget(lbWeb_);
    auto* arriba = new QHBoxLayout;
    arriba->addWidget(Image1_, 0, Qt::AlignTop);
    arriba->addLayout(texto, 1);
    auto* abajo = new QHBoxLayout;
    abajo->addStretch();
    abajo->addWidget(bitbtCerrar_);
    // Only this layout is given the dialog; addLayout makes it the parent of the others, so all of
    // them are deleted with the form.
    auto* todo = new QVBoxLayout(this);
    todo->addLayout(arriba);
    todo->addLayout(abajo);
    setMinimumWidth(420);
    // Comes last because it writes into the labels and the button created above.
    ActualizaTextos();
}

void TFormCatalogoNoDisponible::ActualizaTextos()
{
    setWindowTitle(Q(common::TextoPorId(1178)));
    lbMensaje_->setText(Q(common::TextoPorId(1179)));
    lbWeb_->setText(Q(common::TextoPorId(1180)));
    lbWeb_->setToolTip(Q(common::TextoPorId(1181)));
    bitbtCerrar_->setText(Q(common::TextoPorId(487)));
}

QUrl TFormCatalogoNoDisponible::PaginaDescarga()
{
    const std::string idioma =
        plataforma::LeeCadenaIni(common::FicheroConfiguracion(), kSeccionOndix, "IDIOMA", "", 255);
    // The comparison ignores case, so "fr" gives FR; a value that is neither English nor French,
    // such as "PT", ends as ES.
    const char* valor = plataforma::IgualesSinMayusculas(idioma, "EN")   ? "EN"
                        : plataforma::IgualesSinMayusculas(idioma, "FR") ? "FR"
                                                                           : "ES";
    // The host of the maker's address as the texts give it.
    const QString host = QUrl::fromUserInput(Q(common::TextoPorId(1180))).host();
    // Put together piece by piece: the host comes from the text and the rest is fixed but for the
    // language. For French the query is idioma=FR.
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(host);
    url.setPath(QStringLiteral("/programas/descargacatalogo.asp"));
    url.setQuery(QStringLiteral("idioma=") + QLatin1String(valor));
    return url;
}

void TFormCatalogoNoDisponible::lbWebClick()
{
    QDesktopServices::openUrl(PaginaDescarga());
}

void TFormCatalogoNoDisponible::bitbtCerrarClick()
{
    // Only hides the dialog, with the rejected result; the object stays alive and can be shown
    // again.
    reject();
}

void TFormCatalogoNoDisponible::showEvent(QShowEvent* evento)
{
    // The form lives hidden for the whole run: it shows the language in use when it appears.
    ActualizaTextos();
    QDialog::showEvent(evento);
}

bool TFormCatalogoNoDisponible::eventFilter(QObject* objeto, QEvent* evento)
{
    // The type is tested before the cast, because only a mouse event may be read as a QMouseEvent.
    // Other events go on to the base class.
    if (objeto == lbWeb_ && evento->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(evento)->button() == Qt::LeftButton) {
        lbWebClick();
        // True ends the event here, so the label does not handle the release as well.
        return true;
    }
    return QDialog::eventFilter(objeto, evento);
}

} // namespace mainwindow
