#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace common {

class ModuloIdioma;

// One known currency; texts are UTF-8.
struct Moneda {
    std::string codigo;
    std::string simbolo;
    int decimales = 0;
    std::string singular;
    std::string plural;
    std::string nombreLargo;
};

// The program-wide currency table, in row order.
const std::vector<Moneda>& TablaMonedas();

// Puts the built-in rows in the table (start-up, before the first language load).
void CopiaTablaMonedas();
// Strings 280 + row of the language module, "code,symbol,decimals,singular,plural,long
// name", replace the columns whose field is present; a missing string or field leaves
// the column as it was.
void CargaMonedas(const ModuloIdioma& modulo);
// Program exit: the table goes back to its built-in rows.
void LiberaMonedas();

// The symbol of the first row whose code equals `codigo` ignoring case; the code itself
// when no row has it.
std::string TextoMoneda(std::string_view codigo);
// The decimals of that row; 0 when no row has it.
int DecimalesMoneda(std::string_view codigo);

} // namespace common
