#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace dxf {

// Equal ignoring the case of the letters a to z (names and codes of the drawing).
bool IgualesSinMayusculas(std::string_view a, std::string_view b);

// Characters of a UTF-8 text, as the drawing shows them.
size_t CaracteresUtf8(std::string_view texto);
// Pieces of at most n characters of a UTF-8 text, never splitting a character; at most
// `maximo` pieces (what follows is dropped).
std::vector<std::string> TrozosTexto(std::string_view texto, size_t n, size_t maximo);
// The letters a to z in upper case; every other character, accented ones too, as it is.
std::string MayusculasAZ(std::string texto);

} // namespace dxf
