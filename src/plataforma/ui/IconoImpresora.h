#pragma once

#include <QIcon>

namespace plataforma {

// The printer picture of every print command in both programs, drawn in code
// at the tool-button sizes (16, 24 and 32 pixels).
QIcon IconoImpresora();

} // namespace plataforma
