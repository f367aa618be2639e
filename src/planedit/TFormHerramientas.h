#pragma once

#include <QTabWidget>
#include <QWidget>

namespace planedit {

class AreaTrabajo;
class TFormPaletaControl;

// The mode tabs at the right edge of the work area, one tab sheet per palette.
// Choosing a tab switches the view when the plan allows it.
class TFormHerramientas : public QWidget {
public:
    static constexpr int kAncho = 130;
    enum Pestana { PestanaPlano = 0, PestanaProductos = 1, PestanaResultados = 2 };

    TFormHerramientas(QWidget* padre, AreaTrabajo& area);

    void ActualizaTextos();
    // Back to plan editing, as if the user chose the tab.
    void ActivaModoPlano();
    // The rules of a tab chosen by the user.
    void pgCtrlModosChange();
    // Sets the active tab in code: the change handler does not run.
    void PonPestanaActiva(int pestana);

    // Puts a palette on its tab sheet inside a scroll area: on a short screen the palette
    // scrolls instead of losing its lower controls. The strip keeps its width, so a palette
    // that scrolls down also scrolls across the part its scroll bar takes.
    static void ColocaPaleta(QWidget* hoja, QWidget* paleta);

    TFormPaletaControl* Paleta() const { return paleta_; }
    void PonPaleta(TFormPaletaControl* paleta) { paleta_ = paleta; }

    QTabWidget* pgCtrlModos;
    QWidget* tbShPlano;
    QWidget* tbShProductos;
    QWidget* tbShResultados;

private:
    AreaTrabajo& area_;
    TFormPaletaControl* paleta_ = nullptr;
};

// The tab under a point of the tab strip (tabs 40 pixels wide, 15 high; a point on
// a boundary is on none); -1 when none.
int PestanaEnPunto(int x, int y, int pestanas);

} // namespace planedit
