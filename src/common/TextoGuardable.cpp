/*
 * Stops text that Windows-1252 cannot hold before it is stored, showing the user the first such
 * character so that a caller only has to act on the result.
 */
#include "common/TextoGuardable.h"

#include "common/FicherosTrabajo.h"
#include "common/Textos.h"
#include "plataforma/base/Dialogos.h"
#include "plataforma/base/Texto1252.h"

namespace common {

bool TextoGuardable(std::string_view texto)
{
    const auto caracter = plataforma::CaracterNo1252(texto);
    if (!caracter)
        return true;
    plataforma::CajaMensaje(TextoConValor(kTextoCaracterNoGuardable, *caracter), TextoPorId(8),
                            plataforma::MB_OK | plataforma::MB_ICONEXCLAMATION);
    return false;
}

} // namespace common
