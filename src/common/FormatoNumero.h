#pragma once

#include <string>
#include <string_view>

namespace common {

// The separators a shown number uses; UTF-8 (a locale's group separator may be a
// multi-byte character). The default is the C locale's.
struct SeparadoresNumero {
    std::string miles = ",";
    std::string decimal = ".";
};

// The user's separators (QLocale::system()), for amounts shown to people.
SeparadoresNumero SeparadoresSistema();

// The class library's float formatting for the patterns both programs use: digit
// placeholders "0" (always written) and "#" (written when significant), a "," anywhere
// in the integer part groups thousands, and "." starts the decimals ("#,###,000.00",
// "#,###,###.00", "#####", "#,###", "0.##", "####.#"). The value is rounded half away
// from zero as it reads in 15 significant digits. An integer part without "0" writes no
// digit for an amount under 1 (".50"), and nothing at all when no decimal is written
// either (0 with "#,###" gives ""). The decimal separator is written only before
// decimal digits. Other characters of the pattern are ignored.
std::string FormateaNumero(std::string_view patron, double valor,
                           const SeparadoresNumero& separadores);

// The class library's float-to-text conversion: 15 significant digits, trailing zeros
// dropped, fixed notation unless the exponent leaves that range ("1E20", "1E-5").
std::string NumeroComoTexto(double valor, const SeparadoresNumero& separadores);

} // namespace common
