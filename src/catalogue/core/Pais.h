#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace catalogue {

// The telephone country code of a territory (ISO 3166 alpha-2, any case); nothing for an
// unknown one.
std::optional<std::string> PrefijoTelefonicoTerritorio(std::string_view territorio);

// The country of the user's locale as its telephone code (at most 5 characters); nothing
// when the locale names no territory (C, POSIX) or an unknown one.
std::optional<std::string> PaisUsuario();

// Tests inject the country; an empty function goes back to the locale's.
void FijaFuentePais(std::function<std::optional<std::string>()> fuente);

} // namespace catalogue
