#pragma once

#include <QTableView>
#include <QWheelEvent>

namespace mainwindow {

// A data grid whose mouse wheel moves exactly one row per event, whatever the delta.
class RejillaRueda : public QTableView {
public:
    using QTableView::QTableView;

protected:
    void wheelEvent(QWheelEvent* e) override
    {
        const int fila = currentIndex().isValid() ? currentIndex().row() : 0;
        const int nueva = e->angleDelta().y() > 0 ? fila - 1 : fila + 1;
        if (nueva >= 0 && nueva < model()->rowCount())
            selectRow(nueva);
        e->accept();
    }
};

} // namespace mainwindow
