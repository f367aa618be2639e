#pragma once

#include <string_view>

struct sqlite3;

namespace plataforma {

// Name of the collation that text keys and names are declared with: Access compared
// text ignoring case, also for the accented letters of Windows-1252.
inline constexpr const char* kColacionSinMayusculas = "SINMAYUSCULAS";

// <0, 0, >0 comparing two UTF-8 texts letter by letter ignoring case.
int ComparaSinMayusculas(std::string_view a, std::string_view b);
inline bool IgualesSinMayusculas(std::string_view a, std::string_view b)
{
    return ComparaSinMayusculas(a, b) == 0;
}

// Registers the collation on a connection (LIKE already ignores the case of A-Z).
void RegistraColacion(sqlite3* db);

} // namespace plataforma
