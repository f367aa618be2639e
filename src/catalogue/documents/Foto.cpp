/*
 * Keeps one label inside a dialog and refills it with each photo, reading the window texts again
 * every time.
 */
#include "catalogue/documents/Foto.h"

#include "catalogue/core/TextosIdioma.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QVBoxLayout>

namespace catalogue {

TFoto::TFoto(QWidget* padre) : QDialog(padre)
{
    setObjectName(QStringLiteral("Foto"));
    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 0);
    // The dialog is held at its layout's size hint, so the user cannot resize it and it follows
    // each new pixmap, down to the label's minimum of 186 by 145.
    capa->setSizeConstraint(QLayout::SetFixedSize);
    iFoto_ = new QLabel(this);
    iFoto_->setObjectName(QStringLiteral("iFoto"));
    iFoto_->setAlignment(Qt::AlignCenter);
    iFoto_->setMinimumSize(186, 145);
    capa->addWidget(iFoto_);
    PonTextosIdioma();
}

void TFoto::PonFoto(const QPixmap& foto)
{
    iFoto_->setPixmap(foto.copy());
    PonTextosIdioma();
    adjustSize();
}

void TFoto::PonTextosIdioma()
{
    setWindowTitle(QString::fromStdString(TextoIdioma(278)));
    iFoto_->setToolTip(QString::fromStdString(TextoIdioma(279)));
}

void TFoto::mouseDoubleClickEvent(QMouseEvent* e)
{
    QDialog::mouseDoubleClickEvent(e);
    close();
}

} // namespace catalogue
