/*
 * Small helpers for line edits: one shows a stored text, the other hands typed text to
 * LeeNumeroTecleado.
 */
#include "plataforma/ui/TextoEdit.h"

#include "plataforma/base/Numeros.h"

#include <QLineEdit>

namespace plataforma {

void PonTextoEdit(QLineEdit* edit, const QString& texto)
{
    edit->setText(texto);
    edit->setCursorPosition(0);
}

std::optional<double> LeeNumeroEdit(const QString& texto)
{
    return LeeNumeroTecleado(texto.toStdString());
}

} // namespace plataforma
