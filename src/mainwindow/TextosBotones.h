#pragma once

#include <initializer_list>

class QPushButton;

namespace mainwindow {

// A button with the message-table ids of its caption and of its tooltip.
struct TextosBoton {
    QPushButton* boton;
    int texto;
    int pista;
};

// Captions and tooltips again from the message table, after a change of language.
void PonTextosBotones(std::initializer_list<TextosBoton> botones);

} // namespace mainwindow
