#pragma once

#include <QDialog>

#include <functional>
#include <vector>

class QLineEdit;
class QPushButton;

namespace planedit {

// Base of the plan-editing dialogs: Enter accepts and Escape cancels (result 2), values are
// checked when an edit hands the focus to another control of the dialog, and a refused
// value puts the focus back. Leaving for another window, a popup or the dialog's own
// message box is not leaving the edit.
class DialogoEdicion : public QDialog {
public:
    explicit DialogoEdicion(QWidget* owner);

protected:
    // The accept: checks what it needs and ends the dialog itself.
    virtual void Acepta() = 0;
    // `comprueba` runs when the edit loses the focus; false keeps the focus there.
    void CompruebaAlSalir(QLineEdit* edit, std::function<bool()> comprueba);
    // A refusal: the message with the caption and the warning icon, the focus back
    // in the edit with its text selected. Always false.
    bool Rechaza(QLineEdit* edit, int mensaje, int titulo = 21);
    // OK and Cancel buttons that take no focus from a click, so a click never runs an
    // edit's exit check: the OK button runs the accept's checks instead.
    void Botones(QPushButton* aceptar, QPushButton* cancelar);

    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    struct Salida {
        QLineEdit* edit;
        std::function<bool()> comprueba;
    };
    std::vector<Salida> salidas_;
    bool avisando_ = false;
};

} // namespace planedit
