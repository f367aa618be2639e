#pragma once

#include <string_view>

namespace reports {

// A message box with a printf-formatted text (at most 255 bytes; a longer one is cut
// at a character boundary); returns the button pressed.
int MensajeF(unsigned estilo, std::string_view titulo, const char* formato, ...)
    __attribute__((format(printf, 3, 4)));

} // namespace reports
