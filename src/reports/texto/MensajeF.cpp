/*
 * Formats into a fixed buffer, trims a character broken by the cut, and shows the result in a
 * message box.
 */
#include "reports/texto/MensajeF.h"

#include "plataforma/base/Dialogos.h"

#include <cstdarg>
#include <cstdio>
#include <string>

namespace reports {

int MensajeF(unsigned estilo, std::string_view titulo, const char* formato, ...)
{
    char buffer[256];
    va_list args;
    va_start(args, formato);
    const int n = std::vsnprintf(buffer, sizeof buffer, formato, args);
    va_end(args);
    // vsnprintf returns the full length even when it cuts, so n can pass 255; a failure gives an
    // empty text.
    std::string texto(buffer, n < 0 ? 0 : std::min<size_t>(static_cast<size_t>(n), 255));
    // Never leave half a UTF-8 character at the cut.
    if (n > 255) {
        size_t inicio = texto.size();
        while (inicio > 0 && (static_cast<unsigned char>(texto[inicio - 1]) & 0xC0) == 0x80)
            --inicio;
        if (inicio > 0) {
            const auto c = static_cast<unsigned char>(texto[inicio - 1]);
            const size_t largo = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
            // Two bytes left of a three-byte character are dropped.
            if (inicio - 1 + largo > texto.size())
                texto.resize(inicio - 1);
        }
    }
    return plataforma::CajaMensaje(texto, titulo, estilo);
}

} // namespace reports
