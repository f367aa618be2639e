#pragma once

#include <string_view>

namespace plataforma {

// Windows wildcards: '*' any run of characters, '?' one character, nothing
// else special; letters compared ignoring case. `patrones` may hold several
// patterns separated by ';'. "*.*" matches every name, with a dot or without.
bool CoincideComodines(std::string_view nombre, std::string_view patrones);

} // namespace plataforma
