/*
 * Passes on the platform's win.ini path, looked up on each call.
 */
#include "common/Configuracion.h"

#include "plataforma/base/Carpetas.h"

namespace common {

std::filesystem::path FicheroConfiguracion() { return plataforma::FicheroWinIni(); }

} // namespace common
