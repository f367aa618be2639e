#pragma once

#include <QString>

#include <optional>

class QLineEdit;

namespace plataforma {

// Puts a stored value into an edit showing its start: setText leaves the cursor at the
// end, and a text longer than the edit would open scrolled to its last characters.
void PonTextoEdit(QLineEdit* edit, const QString& texto);

// The number typed in an edit, by the one rule for edits (LeeNumeroTecleado).
std::optional<double> LeeNumeroEdit(const QString& texto);

} // namespace plataforma
