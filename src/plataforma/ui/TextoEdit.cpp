#include "plataforma/ui/TextoEdit.h"

#include <QLineEdit>

namespace plataforma {

void PonTextoEdit(QLineEdit* edit, const QString& texto)
{
    edit->setText(texto);
    edit->setCursorPosition(0);
}

} // namespace plataforma
