#pragma once

#include "calculation/Calculo.h"

namespace planedit {

// How a calculation reports to the work area: progress in the status bar's prompt
// cell, ESC read from the key presses waiting for the work area, the wait cursor.
// Installed at start-up with calculation::InstalaEntornoCalculo; without a work
// area it shows nothing.
class EntornoCalculoTrabajo : public calculation::EntornoCalculo {
public:
    ~EntornoCalculoTrabajo() override;
    void Progreso(const std::string& texto) override;
    void LimpiaBarraAyuda() override;
    // Lets the program handle what is waiting, without user input: the key presses
    // and clicks meanwhile are dropped, and an ESC among them is reported.
    bool TeclaEscape() override;
    void CursorEspera(bool activo) override;

private:
    int cursores_ = 0;
};

} // namespace planedit
