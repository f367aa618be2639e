#pragma once

namespace mainwindow {

// The budget export by the working catalogue: `formato` 0 FIEBDC-3, 1 text, 2 RTF. The
// user interface never asks for the silent form.
void ExportaPresupuestoCatalogo(char formato, bool silencioso);

// The RTF budget: written by a catalogue whose edition can write it, else Velmo writes the
// project's product list itself.
void GeneraPresupuestoRTF();

} // namespace mainwindow
