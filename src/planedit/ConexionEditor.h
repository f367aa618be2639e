#pragma once

namespace planedit {

class TFormPalEdicionPlano;
class TFormTrabajo;
class TFormVenRecintos;

// The palette's and the work area's commands start the editor's modes, and the editor's
// keys and menus reach the work area and the palette.
void ConectaEditor(TFormTrabajo& trabajo, TFormPalEdicionPlano& paleta, TFormVenRecintos& editor);

} // namespace planedit
