#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace plataforma {

// printf-style formatting in the C locale, whatever the global locale:
// numbers in files, SQL, DXF, RTF and messages always use '.' as decimal point.
std::string FormatoC(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// Whole-text parses in the C locale: blanks around the number are allowed,
// anything else makes them fail (and leaves `valor` untouched).
bool LeeRealC(std::string_view texto, double& valor);
bool LeeEnteroC(std::string_view texto, long& valor);

// A number the user typed in an edit, in either language: a comma is read as
// the decimal point (a point still is one), blanks around the number are
// allowed, and the whole text must be one finite number; nothing otherwise.
std::optional<double> LeeNumeroTecleado(std::string_view texto);

// atof/atol in the C locale: leading blanks skipped, the longest number at the
// start is read, trailing characters ignored, 0 when there is none.
// `leidos`, when given, receives how many characters the number took (0: none).
double ValorRealC(std::string_view texto, size_t* leidos = nullptr);
long ValorEnteroC(std::string_view texto, size_t* leidos = nullptr);

} // namespace plataforma

namespace plataforma {

// The programs' numeric locale rule: LC_NUMERIC is "C" whatever the user's
// locale. Call it right after creating the application object, which sets
// the locale from the environment.
void FijaLocaleNumerico();

} // namespace plataforma
