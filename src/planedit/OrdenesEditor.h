#pragma once

#include <functional>

namespace planedit {

// The geometry editor's commands that the work area and the plan-editing palette
// start. The editor fills them when it takes its place in the work area; an empty
// one does nothing.
struct OrdenesEditor {
    // Element creation: kind (TipoElemento) and shape (0 rectangle, 1 circle, 2 by vertices).
    std::function<void(int tipo, int forma)> iniciaCreacion;
    // Safety-item placement of a kind (TipoPuntoSeguridad).
    std::function<void(int tipo)> iniciaPtoSeguridad;
    std::function<void()> iniciaZoomVentana;
    std::function<void()> zoomTodo;
    std::function<void()> iniciaOrigen;
    std::function<void()> iniciaEscala;
    // Before a new command: finishes an open polygon and clears both selections.
    std::function<void()> preparaModo;
    std::function<void()> terminaPoligono;
    // Moves the coordinate origin to a world point (the plan, its products and strips).
    std::function<void(const double p[2])> cambiaOrigen;
    // The DXF layers dialog.
    std::function<void()> verCapasDXF;
    // The plan's objectives dialog.
    std::function<void()> objetivos;
};

// Runs the command when it is set.
template <typename F, typename... A>
void Ejecuta(const std::function<F>& orden, A&&... args)
{
    if (orden)
        orden(std::forward<A>(args)...);
}

} // namespace planedit
