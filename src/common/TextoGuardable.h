#pragma once

#include <string_view>

namespace common {

// "El carácter \"%s\" no se puede guardar ...": the character a typed text holds
// that the project and plan files cannot.
constexpr int kTextoCaracterNoGuardable = 1189;

// Texts the user types for the project and plan files, which hold Windows-1252:
// true when they store the text as typed; otherwise message 1189 naming the first
// character they cannot hold (caption 8, warning icon) and false, and the caller
// keeps its dialog open on the box.
bool TextoGuardable(std::string_view texto);

} // namespace common
