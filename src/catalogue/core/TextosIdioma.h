#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace catalogue {

// One key of a language file and the number its text is stored under.
struct ClaveIdioma {
    const char* seccion;
    const char* clave;
    int numero;
};

// The 251 keys in the order they are read (section by section).
const std::vector<ClaveIdioma>& ClavesIdioma();

inline constexpr int kNumTextosIdioma = 400;
inline constexpr size_t kLongitudTextoIdioma = 999;

// "Idioma_" + code + ".ini".
std::string NombreFicheroIdioma(std::string_view codigo);

// Fills the table from the language file of that code in the program's folder. A missing
// file shows "File not found: " + path (caption "Brenhart") and leaves every text empty.
// Qt's own texts follow the code (PonTraduccionQt). "\n" in a value is a line break.
void CargaIdioma(std::string_view codigo);

// The text of a number (0 to 399); empty for a number no key fills and out of range.
const std::string& TextoIdioma(int numero);

} // namespace catalogue
