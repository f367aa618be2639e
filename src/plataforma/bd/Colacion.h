#pragma once

#include "plataforma/base/Texto1252.h"

#include <string_view>

struct sqlite3;

namespace plataforma {

// Name of the collation that text keys and names are declared with: Access compared
// text ignoring case, also for the accented letters of Windows-1252.
inline constexpr const char* kColacionSinMayusculas = "SINMAYUSCULAS";

// <0, 0, >0 comparing two UTF-8 texts letter by letter ignoring case; equal exactly
// when IgualesSinMayusculas holds, and accented letters sort beside their base letter.
int ComparaSinMayusculas(std::string_view a, std::string_view b);

// Registers the collation on a connection (LIKE already ignores the case of A-Z).
void RegistraColacion(sqlite3* db);

} // namespace plataforma
