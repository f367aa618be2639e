#include "planedit/EntornoCalculoTrabajo.h"

#include "planedit/BarraAyuda.h"
#include "planedit/base/AreaTrabajo.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWindow>

namespace planedit {

namespace {

// Drops user input while the calculation lets events through, noting an ESC
// pressed in the work area's window. A key from the keyboard comes to the window
// first and to the focus widget after: it is read where it is first seen, or it
// is dropped before anyone reads it.
class FiltroEntrada : public QObject {
public:
    explicit FiltroEntrada(QWidget* ventana) : ventana_(ventana) {}
    bool escape = false;

    bool eventFilter(QObject* objeto, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape && Del(objeto))
                escape = true;
            return true;
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
            return true;
        default:
            return false;
        }
    }

private:
    bool Del(QObject* objeto) const
    {
        if (!ventana_)
            return false;
        if (auto* w = qobject_cast<QWidget*>(objeto))
            return w->window() == ventana_->window();
        auto* v = qobject_cast<QWindow*>(objeto);
        return v && v == ventana_->window()->windowHandle();
    }

    QWidget* ventana_;
};

} // namespace

EntornoCalculoTrabajo::~EntornoCalculoTrabajo()
{
    while (cursores_ > 0)
        CursorEspera(false);
}

void EntornoCalculoTrabajo::Progreso(const std::string& texto)
{
    AreaTrabajo* area = ObtenAreaTrabajo();
    if (!area)
        return;
    area->PonTextoPanel(PanelAviso, texto);
    if (auto* barra = area->Ventana()->findChild<BarraAyuda*>())
        barra->repaint();
}

void EntornoCalculoTrabajo::LimpiaBarraAyuda()
{
    if (AreaTrabajo* area = ObtenAreaTrabajo())
        area->LimpiaBarraAyuda();
}

bool EntornoCalculoTrabajo::TeclaEscape()
{
    AreaTrabajo* area = ObtenAreaTrabajo();
    FiltroEntrada filtro(area ? area->Ventana() : nullptr);
    qApp->installEventFilter(&filtro);
    QApplication::processEvents();
    qApp->removeEventFilter(&filtro);
    return filtro.escape;
}

void EntornoCalculoTrabajo::CursorEspera(bool activo)
{
    if (activo) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        ++cursores_;
    } else if (cursores_ > 0) {
        QApplication::restoreOverrideCursor();
        --cursores_;
    }
}

} // namespace planedit
