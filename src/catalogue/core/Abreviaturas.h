#pragma once

#include "catalogue/core/ProductosMDB.h"
#include "catalogue/core/TextosIdioma.h"

#include <QString>

namespace catalogue {

// A language text as the windows show it.
inline QString Texto(int numero)
{
    return QString::fromStdString(TextoIdioma(numero));
}

// The products database every window and document reads (the file or its copy in memory).
inline plataforma::BaseDatos& Db()
{
    return ProductosMDB().dbProductos();
}

} // namespace catalogue
