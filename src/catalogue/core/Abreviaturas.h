#pragma once

#include "catalogue/core/TextosIdioma.h"

#include <QString>

namespace catalogue {

// A language text as the windows show it.
inline QString Texto(int numero)
{
    return QString::fromStdString(TextoIdioma(numero));
}

} // namespace catalogue
