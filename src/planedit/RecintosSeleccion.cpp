// Geometry editor: selection by click and by rectangle, and the right button's menus.
#include "common/Geometria.h"
#include "common/ProyectoActual.h"
#include "planedit/TFormVenRecintos.h"
#include "planedit/base/AreaTrabajo.h"
#include "planedit/base/PuntosSeguridad.h"
#include "planedit/base/Seleccion.h"

#include <QAction>
#include <algorithm>

namespace planedit {

using common::ObtenPlanoActual;
using common::Plano;

// Turns mouse positions into a selection of plan elements and safety items, and picks the right
// button's menu. Clicks and rectangles are converted to plan coordinates, change both selections,
// repaint and go back to ModoReposo; a plain gesture replaces the selection, while shift toggles
// or adds. Dragging a safety item from rest makes it the only selection and prepares its outline
// before ModoArrastre takes over. The right button offers a menu only for the item already
// selected, and otherwise clears the selection.
void TFormVenRecintos::SeleccionClic(int x, int y, bool corto, bool shift)
{
    if (!corto) {
        modo_ = ModoReposo;
        return;
    }
    const Plano* plano = ObtenPlanoActual();
    if (!plano) {
        modo_ = ModoReposo;
        return;
    }
    puntoActual_[0] = common::PixelAMundoX(plano, x);
    puntoActual_[1] = common::PixelAMundoY(plano, y);
    common::ElementoPlano* elemento = common::ElementoEnPunto(plano, puntoActual_);
    common::PuntoSeguridad* punto = PtoSeguridadEnPixel(x, y);
    // A safety item's mark wins over the element drawn under it.
    if (punto)
        elemento = nullptr;
    if (!shift) {
        DeseleccionaTodo();
        SeleccionaElemento(elemento);
        DeseleccionaPtosSeguridad();
        SeleccionaPtoSeguridad(punto);
        Repinta();
        LimpiaBarra();
    } else {
        if (elemento)
            CambiaSeleccionElemento(elemento);
        if (punto)
            CambiaSeleccionPtoSeguridad(punto);
        Repinta();
    }
    modo_ = ModoReposo;
}

void TFormVenRecintos::SeleccionRectangulo(int x, int y, bool shift)
{
    const Plano* plano = ObtenPlanoActual();
    if (!plano)
        return;
    puntoActual_[0] = common::PixelAMundoX(plano, x);
    puntoActual_[1] = common::PixelAMundoY(plano, y);
    midiendo_ = false;
    LimpiaBarra();
    PanelesXY(x, y);
    Repinta();
    // The corners are sorted as left, top, right, bottom, with top the larger y, so the drag may
    // go in any direction: from (8, 2) to (3, 6) gives 3, 6, 8, 2.
    const double r[4]
        = { std::min(puntoInicio_[0], puntoActual_[0]), std::max(puntoInicio_[1], puntoActual_[1]),
              std::max(puntoInicio_[0], puntoActual_[0]), std::min(puntoInicio_[1], puntoActual_[1]) };
    if (!shift) {
        SeleccionaEnRectangulo(plano, r);
        SeleccionaPtosRectangulo(r);
    } else {
        AgregaSeleccionRectangulo(plano, r);
        AgregaPtosRectangulo(r);
    }
    modo_ = ModoReposo;
}

void TFormVenRecintos::ArrastraPtoDesdeReposo(common::PuntoSeguridad* p, int x, int y)
{
    const Plano* plano = ObtenPlanoActual();
    DeseleccionaTodo();
    DeseleccionaPtosSeguridad();
    SeleccionaPtoSeguridad(p);
    // Start and current points begin equal, so the drag starts with zero displacement.
    pixelInicio_ = pixelActual_ = Punto { x, y };
    puntoInicio_[0] = puntoActual_[0] = common::PixelAMundoX(plano, x);
    puntoInicio_[1] = puntoActual_[1] = common::PixelAMundoY(plano, y);
    const auto marca = MarcaPtoSeguridad(8, *p);
    contornoArrastre_.assign(marca.begin(), marca.end());
    contornoEsPunto_ = true;
    contornoAbierto_ = false;
    copiar_ = false;
    modo_ = ModoArrastre;
    // Grabbing the mouse keeps the moves and the release coming to this window when the pointer
    // leaves it.
    grabMouse();
    Repinta();
}

void TFormVenRecintos::FinSinSeleccion()
{
    DeseleccionaTodo();
    DeseleccionaPtosSeguridad();
    modo_ = ModoReposo;
    LimpiaBarra();
    QuitaMarco();
}

void TFormVenRecintos::PulsaBotonDerecho(int x, int y)
{
    menuEmergente_ = nullptr;
    // A gesture or zoom in progress ignores the right button, so its state cannot be disturbed
    // halfway.
    if ((modo_ != ModoReposo && modo_ != ModoEdicionVertices) || EstadoZoom() != ZoomNinguno)
        return;
    const Plano* plano = ObtenPlanoActual();
    if (!plano)
        return;
    QMenu* menu = nullptr;
    common::PuntoSeguridad* punto = PtoSeguridadEnPixel(x, y);
    common::ElementoPlano* elemento = nullptr;
    if (!punto) {
        const double p[2] = { common::PixelAMundoX(plano, x), common::PixelAMundoY(plano, y) };
        elemento = common::ElementoEnPunto(plano, p);
    }
    // The check for null comes first because with nothing hit and nothing selected both pointers
    // could be null and would compare equal.
    if (punto && punto == PtoSeguridadSeleccionado()) {
        menu = menuPtoSeg;
    } else if (elemento && elemento == ElementoSeleccionado()) {
        if (modo_ == ModoEdicionVertices) {
            // Deleting a vertex needs a current one, so the entry is refreshed each time this menu
            // is chosen.
            menuRecEdiBorraPunto->setEnabled(verticeActual_ != nullptr);
            menu = menuRecEdi;
        } else {
            menu = menuRec;
        }
    } else {
        // A right click never selects: nothing hit, or something not selected. An edit left
        // this way still ends as an edit, so an area's origin follows its vertices.
        if (modo_ == ModoEdicionVertices)
            TerminaEdicion();
        FinSinSeleccion();
    }
    Repinta();
    MuestraMenu(menu, x, y);
}

} // namespace planedit
