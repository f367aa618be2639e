#pragma once

namespace mainwindow {

// What opening a plan asks of the work area: the view that suits the plan
// just loaded, and a refresh of the plan window and palette shown. Nothing
// while there is no work area.
void MuestraVistaPlanoCargado();
void RefrescaVistaPlano();
// The plan window's view fitted to the plan again (the window changed size).
void AjustaVistaPlano();

} // namespace mainwindow
