#pragma once

#include <string>
#include <string_view>

namespace mainwindow {

// Budget requests to the working catalogue, which holds the prices.

// The text of a budget request: each value after its two-letter marker and "=", the project
// name always last, running to the end. With prices PL takes the currency's decimals,
// without them six.
using ParametrosPresupuesto = std::string;
ParametrosPresupuesto ParametrosImpresionPresupuesto(int np, double pl, int nr, std::string_view pr);
ParametrosPresupuesto ParametrosExportacionPresupuesto(int pp, int fe, double pl, int nr, std::string_view pr);

// The catalogue prints the budget inside Velmo's printed report, numbering from page `np`.
// 0 sent and handled; -1 the catalogue is not available, the text is too long, or the
// catalogue did not handle it (gone, hung or out of time).
int PideImpresionPresupuesto(int np, double pl, int nr, std::string_view pr);

// The catalogue exports the current project's budget: `fe` 0 FIEBDC-3, 1 text, 2 RTF;
// silent, it writes PRESUPUESTO.RTF in the work folder and answers. 0 sent and handled;
// -1 the catalogue is not available or did not handle it; -2 the text is too long.
int PideExportacionPresupuesto(char fe, bool silencioso);

} // namespace mainwindow
