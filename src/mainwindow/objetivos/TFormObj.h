#pragma once

#include "mainwindow/objetivos/TFrameObj.h"

#include <QDialog>

namespace mainwindow {

// The lighting objectives of the current plan, from the palettes; result 1 when applied.
class TFormObj : public QDialog {
public:
    TFormObj(QWidget* owner, common::Objetivos* registro, DestinoObjetivos destino);

    void ActualizaTextos();

    TFrameObj* frameObj1;

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void frameObj1bitbtAceptarClick();

    DestinoObjetivos destino_;
};

// The palettes' objectives button: the dialog on the current plan; when applied the project
// is saved as the main window's save command does. True when applied.
bool AbreObjetivosPlano(QWidget* owner);

} // namespace mainwindow
