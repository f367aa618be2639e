#pragma once

#include <QString>

class QLineEdit;

namespace plataforma {

// Puts a stored value into an edit showing its start: setText leaves the cursor at the
// end, and a text longer than the edit would open scrolled to its last characters.
void PonTextoEdit(QLineEdit* edit, const QString& texto);

} // namespace plataforma
