/*
 * Sets the caption and the tooltip of each listed button from the message table; the button
 * pointers must not be null.
 */
#include "mainwindow/TextosBotones.h"

#include "common/Textos.h"

#include <QPushButton>

namespace mainwindow {

void PonTextosBotones(std::initializer_list<TextosBoton> botones)
{
    for (const auto& [b, texto, pista] : botones) {
        b->setText(QString::fromStdString(common::TextoPorId(texto)));
        b->setToolTip(QString::fromStdString(common::TextoPorId(pista)));
    }
}

} // namespace mainwindow
