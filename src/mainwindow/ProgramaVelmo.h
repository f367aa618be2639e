#pragma once

#include "mainwindow/Arranque.h"

#include <QMainWindow>

#include <memory>

namespace projectdb {
class TModuloDatos;
}

namespace mainwindow {

class TFormCatalogoNoDisponible;

// Velmo's run from the data module to the shut-down, in the order the program keeps:
// data module and hooks, start-up sequence, main window and the catalogue-unavailable
// form, hidden message window; at the end the windows, the shut-down sequence and the
// data module last. main() runs the loop between Arranca and Termina; tests do the same
// in-process.
class ProgramaVelmo {
public:
    ProgramaVelmo();
    ~ProgramaVelmo();
    ProgramaVelmo(const ProgramaVelmo&) = delete;
    ProgramaVelmo& operator=(const ProgramaVelmo&) = delete;

    // True when the program runs: the main window is shown and the hidden window exists.
    bool Arranca();
    // Everything after the loop; runs once.
    void Termina();

    FinArranque Fin() const { return fin_; }
    QMainWindow* Principal() const { return principal_.get(); }
    TFormCatalogoNoDisponible* CatalogoNoDisponible() const { return catalogoNoDisponible_.get(); }

private:
    std::unique_ptr<projectdb::TModuloDatos> modulo_;
    std::unique_ptr<QMainWindow> principal_;
    std::unique_ptr<TFormCatalogoNoDisponible> catalogoNoDisponible_;
    FinArranque fin_ = FinArranque::Termina;
    bool terminado_ = false;
};

} // namespace mainwindow
