#pragma once

#include <string>
#include <string_view>

namespace plataforma {

// Message ids by name: the same name (ignoring case) always gives the same id in a
// process, from 0xC000 up. Between programs a message travels by its name.
unsigned RegistraMensaje(std::string_view nombre);

// Name of a registered id; "" when the id was never registered.
std::string NombreMensaje(unsigned id);

// A message text is at most 255 characters: a longer one is cut, never inside a character.
constexpr size_t kMaxCaracteresTexto = 255;
std::string CortaTextoMensaje(std::string_view texto);

} // namespace plataforma
