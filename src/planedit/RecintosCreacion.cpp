// Geometry editor: areas, obstacles and pedestals as rectangles, circles or polygons;
// routes and walls vertex by vertex.
#include "common/Geometria.h"
#include "common/ProyectoActual.h"
#include "common/Textos.h"
#include "planedit/CalculoPlano.h"
#include "planedit/TFormVenRecintos.h"
#include "planedit/base/AreaTrabajo.h"
#include "planedit/base/Seleccion.h"
#include "planedit/base/TFormPaletaControl.h"
#include "plataforma/base/Dialogos.h"
#include "reports/texto/DibujoGDI.h"

namespace planedit {

using common::ObtenPlanoActual;
using common::Plano;

namespace {

    constexpr Color kGrisGoma = plataforma::ColorRGB(130, 130, 130);

    // The name of the palette button to frame, and the id of the prompt text.
    struct Creacion {
        const char* boton;
        int aviso;
    };

    // The palette button and the prompt of each kind and shape.
    Creacion CreacionDe(int tipo, int forma)
    {
        // The shape is used as an index into three-entry tables without a check, so it must be 0
        // to 2; IniciaCreacion sees to that. For example, an obstacle with shape 1 gives
        // bitbtObsCirculo and prompt 1004. Routes and walls ignore the shape, and the default case
        // serves areas.
        switch (tipo) {
        case common::ElementoRecorrido:
            return { "bitbtRutaEvacuacion", 1009 };
        case common::ElementoMuro:
            return { "bitbtObsLinea", 1177 };
        case common::ElementoObstaculo: {
            static constexpr Creacion c[] = { { "bitbtObsRectangulo", 1003 }, { "bitbtObsCirculo", 1004 },
                { "bitbtObsPoligono", 1005 } };
            return c[forma];
        }
        case common::ElementoPedestal: {
            static constexpr Creacion c[] = { { "bitbtPedRectangulo", 1006 }, { "bitbtPedCirculo", 1007 },
                { "bitbtPedPoligono", 1008 } };
            return c[forma];
        }
        default: {
            static constexpr Creacion c[] = { { "bitbtRecRectangulo", 1000 }, { "bitbtRecCirculo", 1001 },
                { "bitbtRecPoligono", 1002 } };
            return c[forma];
        }
        }
    }

} // namespace

// Arms the creation command and draws nothing yet. Rectangles and circles go on through
// PrimerPunto and CreaElemento, vertex shapes through PrimerVertice, SiguienteVertice and
// TerminaPoligono.
void TFormVenRecintos::IniciaCreacion(char tipo, char forma)
{
    // Rejected before anything changes, so a bad request leaves the current command and selection
    // alone.
    if (tipo < 0 || tipo > common::ElementoMuro || forma < 0 || forma > 2)
        return;
    // Routes and walls exist only as polylines.
    if (tipo >= common::ElementoRecorrido)
        forma = 2;
    // Has to come before modo_ is set: a polygon still open is finished according to the old mode,
    // and TerminaPoligono leaves the editor in ModoReposo, which would wipe out the new mode.
    PreparaModo();
    tipoElemento_ = static_cast<uint8_t>(tipo);
    forma_ = static_cast<uint8_t>(forma);
    modo_ = forma == 0 ? ModoRectInicio : forma == 1 ? ModoCirculoCentro : ModoPoligonoInicio;
    const Creacion c = CreacionDe(tipo, forma);
    Enmarca(c.boton);
    Aviso(c.aviso);
    // A polygon has no closing mouse release, so it needs a button to end it, and the window takes
    // the focus to receive the keyboard.
    if (forma == 2) {
        if (paleta_.ponBotonFin)
            paleta_.ponBotonFin(c.boton);
        setFocus();
    }
}

// Fixes the first corner of a rectangle or the centre of a circle. Start and current point are set
// equal, so the rubber figure begins with no size.
void TFormVenRecintos::PrimerPunto(int x, int y)
{
    const Plano* plano = ObtenPlanoActual();
    // With the mouse grabbed, the events of the gesture still arrive when the pointer leaves the
    // window. CreaElemento and CancelaCreacion release it.
    grabMouse();
    pixelInicio_ = pixelActual_ = Punto { x, y };
    puntoInicio_[0] = puntoActual_[0] = common::PixelAMundoX(plano, x);
    puntoInicio_[1] = puntoActual_[1] = common::PixelAMundoY(plano, y);
    midiendo_ = true;
    // Read before modo_ moves on, because the prompt below depends on it too.
    const bool rectangulo = modo_ == ModoRectInicio;
    modo_ = rectangulo ? ModoRectEsquina : ModoCirculoRadio;
    Aviso(rectangulo ? 202 : 203);
    DibujaGoma(Superposicion());
}

// Second point of a rectangle or circle: builds the element and ends the gesture, whether or not
// an element came out of it.
void TFormVenRecintos::CreaElemento(int x, int y)
{
    Plano* plano = ObtenPlanoActual();
    // Released before the plan is tested, so the early return cannot leave the mouse captured.
    releaseMouse();
    if (!plano)
        return;
    puntoActual_[0] = common::PixelAMundoX(plano, x);
    puntoActual_[1] = common::PixelAMundoY(plano, y);
    pixelActual_ = Punto { x, y };
    const char tipo = static_cast<char>(tipoElemento_);
    // The mode still tells the shape here: anything but ModoRectEsquina is taken as a circle,
    // whose start point is the centre. The circle also needs the pixel positions.
    std::unique_ptr<common::ElementoPlano> e = modo_ == ModoRectEsquina
        ? common::CreaElementoRectangulo(
            plano, tipo, puntoInicio_[0], puntoInicio_[1], puntoActual_[0], puntoActual_[1])
        : common::CreaElementoCirculo(plano, tipo, puntoInicio_[0], puntoInicio_[1], puntoActual_[0],
            puntoActual_[1], pixelInicio_.x, pixelInicio_.y, x, y);
    bool invalida = false;
    if (!e) {
        plataforma::CajaMensaje(
            common::TextoPorId(38), common::TextoPorId(26), plataforma::MB_ICONEXCLAMATION);
    } else {
        // Ownership passes to the insertion, which empties e, so the address is taken beforehand.
        // It is used only when the insertion returns 0.
        const common::ElementoPlano* nuevo = e.get();
        if (common::InsertaElementoPlano(std::move(e)) == 0) {
            invalida = true;
            ElementoNuevo(nuevo, true);
        }
    }
    FinGesto(x, y, invalida);
}

// Common end of the rectangle and circle gestures. The safety items are recalculated last, when
// the mode is already idle and the frame is gone, and only if an element was really inserted.
void TFormVenRecintos::FinGesto(int x, int y, bool recalcula)
{
    midiendo_ = false;
    LimpiaBarra();
    PanelesXY(x, y);
    Repinta();
    modo_ = ModoReposo;
    QuitaMarco();
    if (recalcula)
        RecalculaPtosSeguridad();
}

// Follow-up of an insertion that succeeded. The caller decides whether the grids become invalid,
// since a route leaves them valid. Only a new area can call for the origin rule.
void TFormVenRecintos::ElementoNuevo(const common::ElementoPlano* e, bool invalida)
{
    common::MarcaPlanoModificado();
    if (invalida)
        InvalidaTramasPlano();
    if (e->tipo == common::ElementoArea)
        ReglaOrigen();
}

void TFormVenRecintos::PrimerVertice(int x, int y)
{
    const Plano* plano = ObtenPlanoActual();
    pixelInicio_ = pixelActual_ = Punto { x, y };
    puntoInicio_[0] = puntoActual_[0] = common::PixelAMundoX(plano, x);
    puntoInicio_[1] = puntoActual_[1] = common::PixelAMundoY(plano, y);
    midiendo_ = true;
    // If construction cannot start, the command ends here with no polygon open, so later clicks do
    // not add vertices to nothing.
    if (common::IniciaElementoEnConstruccion(
            static_cast<char>(tipoElemento_), puntoInicio_[0], puntoInicio_[1], x, y)
        != 0) {
        modo_ = ModoReposo;
        midiendo_ = false;
        return;
    }
    modo_ = ModoPoligono;
    DibujaGoma(Superposicion());
}

// Adds a vertex and leaves a fixed side behind. With the last vertex at A and a click at B, the
// rubber line from A is removed, the side A-B is drawn, and a new rubber line starts at B.
void TFormVenRecintos::SiguienteVertice(int x, int y)
{
    const Plano* plano = ObtenPlanoActual();
    ContextoDibujo& dc = Superposicion();
    // The rubber line is removed by drawing it again, so this must happen while the old start and
    // current points are still in place.
    DibujaGoma(dc);
    puntoActual_[0] = common::PixelAMundoX(plano, x);
    puntoActual_[1] = common::PixelAMundoY(plano, y);
    common::AgregaPuntoEnConstruccion(puntoActual_[0], puntoActual_[1], x, y);
    pixelActual_ = Punto { x, y };
    reports::LineaROP(dc, pixelInicio_.x, pixelInicio_.y, pixelActual_.x, pixelActual_.y, kGrisVentana,
        plataforma::R2_XORPEN);
    pixelInicio_ = pixelActual_;
    puntoInicio_[0] = puntoActual_[0];
    puntoInicio_[1] = puntoActual_[1];
    DibujaGoma(dc);
}

// Takes back the last vertex and its side. With vertices A and B, the start point goes from B to
// A, and drawing A-B again in XOR mode wipes the side from the overlay.
void TFormVenRecintos::QuitaVertice(int x, int y)
{
    const Plano* plano = ObtenPlanoActual();
    ContextoDibujo& dc = Superposicion();
    DibujaGoma(dc);
    puntoActual_[0] = common::PixelAMundoX(plano, x);
    puntoActual_[1] = common::PixelAMundoY(plano, y);
    // Kept because the call below replaces pixelInicio_ with the vertex before it, and both ends
    // are needed to erase the side.
    const Punto anterior = pixelInicio_;
    if (QuitaUltimoPunto(puntoInicio_, &pixelInicio_) <= 0) {
        // Every vertex taken back: the command waits for a new first vertex.
        modo_ = ModoPoligonoInicio;
        midiendo_ = false;
        return;
    }
    reports::LineaROP(
        dc, pixelInicio_.x, pixelInicio_.y, anterior.x, anterior.y, kGrisVentana, plataforma::R2_XORPEN);
    pixelActual_ = Punto { x, y };
    DibujaGoma(dc);
}

void TFormVenRecintos::CancelaCreacion(int x, int y)
{
    releaseMouse();
    // A rectangle or circle under way has its rubber figure on the overlay, and a second drawing
    // removes it. Before the first point there is nothing to remove.
    if (modo_ == ModoRectEsquina || modo_ == ModoCirculoRadio)
        DibujaGoma(Superposicion());
    if (modo_ == ModoPoligonoInicio && paleta_.quitaBotonFin)
        paleta_.quitaBotonFin();
    midiendo_ = false;
    LimpiaBarra();
    PanelesXY(x, y);
    modo_ = ModoReposo;
    QuitaMarco();
}

// Ends the polygon command. It returns -1, with mode and button untouched, when the open polygon
// cannot be finished; otherwise 0, also when no polygon was open, in which case it only tidies up.
int TFormVenRecintos::TerminaPoligono()
{
    bool invalida = false;
    if (modo_ == ModoPoligono) {
        std::unique_ptr<common::ElementoPlano> e = common::TerminaElementoEnConstruccion();
        if (!e)
            return -1;
        // Routes and walls stay open lines; every other kind is closed from its last vertex to its
        // first.
        const bool abierto = e->tipo == common::ElementoRecorrido || e->tipo == common::ElementoMuro;
        e->cerrado = abierto ? 0 : 1;
        const bool ruta = e->tipo == common::ElementoRecorrido;
        // A route of no length would point nowhere.
        if (!(ruta && common::LongitudElemento(e.get()) == 0.0)) {
            const common::ElementoPlano* nuevo = e.get();
            if (common::InsertaElementoPlano(std::move(e)) == 0) {
                // Set only after a successful insertion and never for a route, so a route marks
                // the plan as modified but keeps its grids and safety results.
                invalida = !ruta;
                ElementoNuevo(nuevo, invalida);
            }
        }
    }
    // Reached also when a zero-length route was dropped or the insertion failed, so the command
    // never stays half open.
    modo_ = ModoReposo;
    midiendo_ = false;
    LimpiaBarra();
    if (AreaTrabajo* area = ObtenAreaTrabajo()) {
        area->PonTextoPanel(PanelX, "x = 0.00");
        area->PonTextoPanel(PanelY, "y = 0.00");
    }
    // Waits until the mode is idle, so the recalculation does not run with a polygon command still
    // active.
    if (invalida)
        RecalculaPtosSeguridad();
    if (paleta_.quitaBotonFin)
        paleta_.quitaBotonFin();
    QuitaMarco();
    if (AreaTrabajo* area = ObtenAreaTrabajo(); area && area->PaletaActual())
        area->PaletaActual()->update();
    Repinta();
    return 0;
}

} // namespace planedit
