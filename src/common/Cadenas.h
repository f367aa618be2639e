#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace common {

// Splitting and cleaning texts, and the number checks of the dialogs that
// validate typed values (their callers show their own messages).

// Removes trailing spaces (' ' only); the first character is never removed,
// so a text of spaces keeps one.
void QuitaBlancosFinales(std::string& s);

// 0 for an empty text, else the number of separator characters plus 1 (any
// character of `separadores` separates; adjacent ones give an empty field).
int NumeroCampos(std::string_view s, std::string_view separadores);
// Field `n`, counted from 1, untrimmed; nothing when the text has fewer fields
// or `n` is below 1.
std::optional<std::string> ExtraeCampo(std::string_view s, std::string_view separadores, int n);

// A copy without any occurrence of `c`.
std::string QuitaCaracter(std::string_view s, char c);
// Every `de` becomes `a`; nothing when either is 0.
void CambiaCaracter(std::string& s, char de, char a);

// True when one number can be read from the start of the text, as "%lf" reads
// it in the C locale: leading blanks allowed, trailing characters ignored.
// Only finite numbers count: "inf", "nan" and "1e999" are not numbers.
bool EsNumero(std::string_view texto);
// EsNumero and the number is 0 or more.
bool EsNumeroNoNegativo(std::string_view texto);

} // namespace common
