/*
 * Fills the callback tables through which the work area, the palette and the plan editor drive one
 * another. The lambdas hold bare pointers to the three windows, so each window must outlive the
 * last call made through the tables. Running it again just rebinds the same slots.
 */
#include "planedit/ConexionEditor.h"

#include "planedit/TFormPalEdicionPlano.h"
#include "planedit/TFormTrabajo.h"
#include "planedit/TFormVenRecintos.h"

#include <QPushButton>

namespace planedit {

void ConectaEditor(TFormTrabajo& trabajo, TFormPalEdicionPlano& paleta, TFormVenRecintos& editor)
{
    TFormVenRecintos* e = &editor;
    OrdenesEditor& o = trabajo.Editor();
    // The command carries ints but the editor takes chars: values must fit a char, since 300 would
    // arrive as 44.
    o.iniciaCreacion = [e](int tipo, int forma) { e->IniciaCreacion(char(tipo), char(forma)); };
    o.iniciaPtoSeguridad = [e](int tipo) { e->IniciaPtoSeguridad(char(tipo)); };
    o.iniciaZoomVentana = [e] { e->IniciaZoomVentana(); };
    o.zoomTodo = [e] { e->ZoomTodo(); };
    o.iniciaOrigen = [e] { e->IniciaOrigen(); };
    o.iniciaEscala = [e] { e->IniciaEscala(); };
    o.preparaModo = [e] { e->PreparaModo(); };
    o.terminaPoligono = [e] { e->TerminaPoligono(); };
    o.cambiaOrigen = [e](const double p[2]) { e->CambiaOrigen(p); };

    TFormTrabajo* t = &trabajo;
    OrdenesTrabajo& w = editor.Trabajo();
    w.borraSeleccionados = [t] { t->BorraSeleccionados(); };
    w.iniciaRutaEvacuacion = [t] { t->IniciaRutaEvacuacion(); };
    w.colocaPtoSeguridad = [t] { t->ColocaPtoSeguridad(); };
    w.colocaCuadroElectrico = [t] { t->ColocaCuadroElectrico(); };
    w.colocaPtoTest = [t] { t->ColocaPtoTest(); };

    TFormPalEdicionPlano* p = &paleta;
    PaletaEditor& c = editor.Paleta();
    // The control is looked up by its object name among the palette's descendants at each call; a
    // name with no match does nothing.
    c.enmarca = [p](const char* control) {
        if (QWidget* w = p->findChild<QWidget*>(control))
            p->PonBorde(w);
    };
    c.ponBotonFin = [p](const char* control) {
        if (QWidget* w = p->findChild<QWidget*>(control))
            p->PonBotonFin(w);
    };
    c.quitaBotonFin = [p] { p->QuitaBotonFin(); };
    // isHidden reads the button's own state, so a shown button still counts while the palette
    // around it is hidden; isVisible would then say no.
    c.botonFinVisible = [p] { return !p->bitbtFin->isHidden(); };
}

} // namespace planedit
