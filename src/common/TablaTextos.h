#pragma once

#include <span>

namespace common {

// The built-in texts as the program carries them (Spanish).
struct TextoFijo {
    int id;
    const char* texto;
};

struct TextoNombrado {
    const char* nombre;
    const char* inicial;   // the text in effect until a module is loaded
    const char* texto;     // the program's own (Spanish) text of that name
};

std::span<const TextoFijo> TablaTextosEspanol();
std::span<const TextoNombrado> TablaTextosNombrados();
// Strings of the program's own module outside the message table
// (the currency rows).
std::span<const TextoFijo> CadenasExtraEspanol();

} // namespace common
