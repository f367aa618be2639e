#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mainwindow {

// A product of the project's product list, as the batch requests need it.
struct ProductoUsado {
    std::string referencia;
    long utilizados = 0;
};
// Reloads the product list of the project (nothing when there is none). Installed at
// start-up by the main window; tests install fakes.
using CargaProductosUsados = std::function<std::optional<std::vector<ProductoUsado>>()>;
void InstalaCargaProductosUsados(CargaProductosUsados carga);

// Technical sheet of one reference, shown or printed by the working catalogue. An empty
// reference only forgets the previous one. True when the catalogue handled it.
bool PideVerFicha(std::string_view referencia);
bool PideImpresionFicha(std::string_view referencia);

// Technical sheets of every product the project uses, printed or written as RTF by the
// catalogue (started when needed). 0: all sent and handled (or nothing to do); -1: the
// catalogue is not available, there is no product list, or a request was not handled.
int PideImpresionFichasProyecto();
int PideExportacionFichasRTF();

// The catalogue `id` (started minimized when needed) recomputes the exchange row of the
// reference, or the whole table without one, and answers before this returns.
// 0 handled; 2 the catalogue could not be started or did not handle it in time.
int ActualizaReferenciaCatalogo(std::optional<std::string_view> referencia, std::string_view id);

// The catalogue whose whole-table refresh is being sent (its reply arrives nested in the
// send), else the first catalogue window found; nothing when none runs.
std::optional<std::string> IdCatalogoQueResponde();

} // namespace mainwindow
