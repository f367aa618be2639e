/*
 * Gives a tool palette one orange block that PonBorde places behind the control in use and
 * QuitaBorde hides again, so one control at most is framed at a time.
 */
#include "planedit/base/TFormPaletaControl.h"

#include <QColor>
#include <QFrame>
#include <QPalette>

namespace planedit {

TFormPaletaControl::TFormPaletaControl(QWidget* padre) : QWidget(padre), shBorde_(new QFrame(this))
{
    // An orange block under the framed control: it shows as a border around it.
    shBorde_->setObjectName("shBorde");
    shBorde_->setFrameStyle(QFrame::NoFrame);
    // Without a frame style the block paints nothing itself; the filled background is what shows.
    shBorde_->setAutoFillBackground(true);
    QPalette paleta = shBorde_->palette();
    paleta.setColor(QPalette::Window, QColor(255, 86, 30));
    shBorde_->setPalette(paleta);
    shBorde_->hide();
}

TFormPaletaControl::~TFormPaletaControl() = default;

void TFormPaletaControl::PonBorde(QWidget* control)
{
    if (!control)
        return;
    QWidget* padre = control->parentWidget() ? control->parentWidget() : this;
    // stackUnder works only between siblings, so the block moves to the control's parent. Changing
    // parent hides a widget, hence the show afterwards.
    if (shBorde_->parentWidget() != padre)
        shBorde_->setParent(padre);
    const QRect g = control->geometry();
    // A 24 by 24 control at (10, 20) gets a 27 by 27 block at (9, 19).
    shBorde_->setGeometry(g.x() - 1, g.y() - 1, g.width() + 3, g.height() + 3);
    shBorde_->show();
    shBorde_->stackUnder(control);
}

void TFormPaletaControl::QuitaBorde()
{
    shBorde_->hide();
}

} // namespace planedit
