/*
 * Paints the main tabs by hand and puts a question before a tab change made with a left click or
 * an arrow key. The handlers work out which tab is wanted and ask Permite; on a yes the base class
 * does the change. A change made from code is not asked about here.
 */
#include "mainwindow/PestanasPrincipal.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

namespace mainwindow {

BarraPestanas::BarraPestanas(QWidget* parent) : QTabBar(parent)
{
    setCursor(Qt::PointingHandCursor);
    setDrawBase(false);
    QFont f = font();
    f.setPixelSize(16);
    setFont(f);
}

QSize BarraPestanas::tabSizeHint(int index) const
{
    QSize s = QTabBar::tabSizeHint(index);
    // The width ignores the text; a style height of 22 becomes 28, while 34 stays.
    return {300, std::max(s.height(), 28)};
}

void BarraPestanas::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    for (int i = 0; i < count(); ++i) {
        const QRect r = tabRect(i);
        const bool activa = i == currentIndex();
        QFont f = font();
        f.setPointSize(12);
        f.setBold(activa);
        f.setUnderline(!activa);
        p.setFont(f);
        p.fillRect(r, activa ? QColor(Qt::black) : QColor(210, 214, 215));
        p.setPen(activa ? Qt::white : Qt::black);
        p.drawText(r, Qt::AlignCenter, tabText(i));
    }
}

bool BarraPestanas::Permite(int nueva) const
{
    // A click outside the tabs gives -1 and passes, as do the current tab and an unset callback.
    if (nueva < 0 || nueva == currentIndex() || !permiteCambio)
        return true;
    return permiteCambio(nueva);
}

void BarraPestanas::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton && !Permite(tabAt(e->position().toPoint())))
        return;
    QTabBar::mousePressEvent(e);
}

void BarraPestanas::keyPressEvent(QKeyEvent* e)
{
    // Only a forecast for the question: the base class makes the real move.
    int nueva = currentIndex();
    if (e->key() == Qt::Key_Left || e->key() == Qt::Key_Up)
        --nueva;
    else if (e->key() == Qt::Key_Right || e->key() == Qt::Key_Down)
        ++nueva;
    if (nueva != currentIndex() && nueva >= 0 && nueva < count() && !Permite(nueva))
        return;
    QTabBar::keyPressEvent(e);
}

void BarraPestanas::wheelEvent(QWheelEvent* e)
{
    // The wheel does not turn the pages: a change needs the tab's rule.
    e->ignore();
}

} // namespace mainwindow
