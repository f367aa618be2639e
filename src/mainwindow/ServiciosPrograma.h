#pragma once

namespace mainwindow {

// Installs what the lower layers ask of the program before start-up runs: the data
// module's services, the dBase lists, the opening of projects, the catalogue link's
// message set and exchange-file turns, the photometric folder and the product loader.
// The data module must be installed first.
void InstalaServiciosPrograma();

} // namespace mainwindow
