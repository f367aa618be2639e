/*
 * Routes the keys, button clicks and focus changes of an editing dialog to the derived class's
 * accept and to the exit checks it registered. The dialog filters the events of each registered
 * edit, and a check that refuses a value calls Rechaza, which returns the focus.
 */
#include "planedit/DialogoEdicion.h"

#include "common/Textos.h"
#include "plataforma/base/Dialogos.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

namespace planedit {

DialogoEdicion::DialogoEdicion(QWidget* owner) : QDialog(owner)
{
    setModal(true);
}

void DialogoEdicion::CompruebaAlSalir(QLineEdit* edit, std::function<bool()> comprueba)
{
    salidas_.push_back({edit, std::move(comprueba)});
    edit->installEventFilter(this);
}

bool DialogoEdicion::Rechaza(QLineEdit* edit, int mensaje, int titulo)
{
    // The message box and setFocus both move the focus; without this flag those moves would run
    // the exit checks again and could stack a second message.
    avisando_ = true;
    plataforma::CajaMensaje(common::TextoPorId(mensaje), common::TextoPorId(titulo), plataforma::MB_ICONEXCLAMATION);
    edit->setFocus();
    edit->selectAll();
    avisando_ = false;
    return false;
}

void DialogoEdicion::Botones(QPushButton* aceptar, QPushButton* cancelar)
{
    for (QPushButton* b : {aceptar, cancelar}) {
        // With autoDefault off, Enter on a focused button is not taken as a click but travels on
        // to keyPressEvent.
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::TabFocus);
    }
    connect(aceptar, &QPushButton::clicked, this, [this] { Acepta(); });
    connect(cancelar, &QPushButton::clicked, this, [this] { done(2); });
}

void DialogoEdicion::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        Acepta();
        return;
    case Qt::Key_Escape:
        // The result 2 differs from both QDialog::Rejected (0) and QDialog::Accepted (1), so
        // callers must compare with 2.
        done(2);
        return;
    default:
        QDialog::keyPressEvent(e);
    }
}

bool DialogoEdicion::eventFilter(QObject* objeto, QEvent* evento)
{
    // A hidden dialog checks nothing, so focus lost while it closes raises no message.
    if (evento->type() != QEvent::FocusOut || avisando_ || !isVisible())
        return false;
    const auto razon = static_cast<QFocusEvent*>(evento)->reason();
    if (razon == Qt::ActiveWindowFocusReason || razon == Qt::PopupFocusReason)
        return false;
    for (const Salida& s : salidas_)
        if (s.edit == objeto && s.edit->isEnabled())
            s.comprueba();
    return false;
}

} // namespace planedit
