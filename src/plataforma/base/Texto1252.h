#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace plataforma {

// Text lives in memory as UTF-8; the files of the programs hold Windows-1252.
// Characters that Windows-1252 cannot hold become '?'.
std::string Utf8A1252(std::string_view utf8);
std::string A1252Utf8(std::string_view bytes);

// One UTF-8 character -> its Windows-1252 byte; false when it has none.
bool CaracterA1252(char32_t c, unsigned char& byte);

// Whether the files can store a text: the first of its characters that Windows-1252
// cannot hold, as UTF-8 (a byte that is not UTF-8 gives U+FFFD); nothing when every
// character has its byte and the text is stored as typed.
std::optional<std::string> CaracterNo1252(std::string_view utf8);

// The character at utf8[i], moving i past it. A byte that starts no valid sequence (a
// stray continuation, a lead byte without its continuations, an overlong form, a
// surrogate, a code beyond U+10FFFF) gives U+FFFD and moves one byte: no input is
// swallowed and every byte below 0x80 stands for itself.
char32_t SiguienteUtf8(std::string_view utf8, size_t& i);

} // namespace plataforma

namespace plataforma {

// Upper/lower case of the letters Windows-1252 holds (ASCII, Latin-1, Š Œ Ž Ÿ);
// other characters stay as they are. Texts are UTF-8.
char32_t MinusculaLatina(char32_t c);
std::string MinusculasUtf8(std::string_view utf8);
std::string MayusculasUtf8(std::string_view utf8);
// Codes, references, section and key names are compared this way.
bool IgualesSinMayusculas(std::string_view a, std::string_view b);

// The characters of a UTF-8 text (a byte that is not UTF-8 gives U+FFFD).
std::u32string Utf8ACaracteres(std::string_view utf8);
// The first `maximo` characters of a UTF-8 text, never cut inside a character.
std::string CortaCaracteres(std::string_view utf8, size_t maximo);

} // namespace plataforma
