// Geometry editor: safety items, the coordinate origin, the scale, zoom windows and panning.
#include "calculation/Trazador.h"
#include "common/Geometria.h"
#include "common/ProyectoActual.h"
#include "common/Textos.h"
#include "mainwindow/formas/TFormEscala.h"
#include "planedit/CalculoPlano.h"
#include "planedit/TFormVenRecintos.h"
#include "planedit/base/AreaTrabajo.h"
#include "planedit/base/PuntosSeguridad.h"
#include "planedit/base/Seleccion.h"
#include "plataforma/base/Dialogos.h"
#include "plataforma/base/Numeros.h"
#include "plataforma/bd/ErrorBD.h"
#include "projectdb/ModuloDatos.h"
#include "projectdb/TramosProductos.h"
#include "reports/texto/DibujoGDI.h"

#include <QCursor>
#include <cmath>
#include <functional>

namespace planedit {

using common::ObtenPlanoActual;
using common::Plano;

namespace {

    // Runs the tools that place safety items, move the origin and scale the plan from a measured
    // segment, along with zoom windows and panning. The Inicia methods of those tools set a mode
    // and a notice, and the click methods do the work and end the tool; scaling takes two clicks.
    // Moving the origin and scaling pass through CambiaFilasPlano first, and touch the geometry in
    // memory only if the database step succeeded. Zoom and panning change the view and leave the
    // elements' plan coordinates alone.
    constexpr Color kGrisGoma = plataforma::ColorRGB(130, 130, 130);

    void Mensaje(int id)
    {
        plataforma::CajaMensaje(
            common::TextoPorId(id), common::TextoPorId(26), plataforma::MB_ICONEXCLAMATION);
    }

    // The project database's rows of the plan change first, all or none: a failure leaves
    // the plan in memory as it was, so products and strips never drift from the geometry.
    bool CambiaFilasPlano(const std::function<int(projectdb::TModuloDatos&)>& pasos)
    {
        projectdb::TModuloDatos* modulo = projectdb::ModuloDatos();
        // With no project database there are no rows to change, and true lets the caller go on
        // with the plan in memory.
        if (!modulo)
            return true;
        try {
            projectdb::TransaccionOperacion transaccion(modulo->Bd());
            // A non-zero result is turned into the same exception a database error raises, so both
            // skip Confirma and end in the one handler that tells the user and returns false.
            if (pasos(*modulo) != 0)
                throw plataforma::ErrorBD(plataforma::FormatoC(
                    common::TextoPorId(512).c_str(), modulo->RutaMdb(), "TRAMOSPRODUCTOSPOLILINEAS"));
            transaccion.Confirma();
            return true;
        } catch (const plataforma::ErrorBD& e) {
            plataforma::CajaMensaje(e.what(), common::TextoPorId(26), plataforma::MB_ICONEXCLAMATION);
            return false;
        }
    }

} // namespace

// ---------------------------------------------------------------- safety items

void TFormVenRecintos::IniciaPtoSeguridad(char tipo)
{
    PreparaModo();
    // The kind is kept because ColocaPtoSeguridad runs on a later click and needs it to create the
    // item and choose its messages.
    tipoPuntoSeguridad_ = static_cast<uint8_t>(tipo);
    modo_ = ModoPtoSeguridad;
    switch (tipo) {
    case common::PuntoCuadroElectrico:
        Enmarca("bitbtCuadroElectrico");
        Aviso(398);
        break;
    case common::PuntoPrueba:
        Aviso(395);
        break;
    default:
        Enmarca("bitbtPtoSeguridad");
        Aviso(394);
        break;
    }
}

void TFormVenRecintos::ColocaPtoSeguridad(int x, int y)
{
    const Plano* plano = ObtenPlanoActual();
    if (!plano)
        return;
    puntoInicio_[0] = puntoActual_[0] = common::PixelAMundoX(plano, x);
    puntoInicio_[1] = puntoActual_[1] = common::PixelAMundoY(plano, y);
    // Each kind has two texts: zona for a click outside the calculation zone and fallo for an item
    // that could not be created.
    const int zona = tipoPuntoSeguridad_ == common::PuntoCuadroElectrico ? 476
        : tipoPuntoSeguridad_ == common::PuntoPrueba                     ? 475
                                                                         : 392;
    const int fallo = tipoPuntoSeguridad_ == common::PuntoCuadroElectrico ? 474
        : tipoPuntoSeguridad_ == common::PuntoPrueba                      ? 473
                                                                          : 391;
    // Without a raster the zone is not tested.
    if (CreaTrazador() == 0 && !Trazador()->EnZonaCalculo(puntoActual_[0], puntoActual_[1])) {
        Mensaje(zona);
        // This path returns without touching modo_, so the tool stays active and the user can
        // click somewhere else. The raster made for the test has to be released here as well as at
        // the normal end.
        BorraTrazador();
        return;
    }
    std::unique_ptr<common::PuntoSeguridad> p
        = NuevoPtoSeguridad(static_cast<char>(tipoPuntoSeguridad_), puntoActual_[0], puntoActual_[1]);
    if (!p) {
        Mensaje(fallo);
    } else {
        // The address is taken before the move, since p is empty afterwards. It is used only if
        // the insertion returned 0, when the plan has taken the item.
        common::PuntoSeguridad* nuevo = p.get();
        if (common::InsertaPuntoSeguridadPlano(std::move(p)) == 0) {
            common::MarcaPlanoModificado();
            calculation::ContextoCalculo ctx = calculation::ContextoPlanoActual();
            calculation::CalculaPuntoSeguridad(ctx, nuevo);
        }
    }
    // A failed creation or insertion also ends the tool here, unlike a click outside the zone.
    BorraTrazador();
    LimpiaBarra();
    Repinta();
    modo_ = ModoReposo;
    QuitaMarco();
}

// ---------------------------------------------------------------- origin

void TFormVenRecintos::IniciaOrigen()
{
    PreparaModo();
    Repinta();
    modo_ = ModoOrigen;
    Enmarca("bitbtCoord");
    Aviso(44);
}

void TFormVenRecintos::OrigenEn(int x, int y)
{
    const Plano* plano = ObtenPlanoActual();
    if (!plano)
        return;
    const double p[2] = { common::PixelAMundoX(plano, x), common::PixelAMundoY(plano, y) };
    CambiaOrigen(p);
    LimpiaBarra();
    PanelesXY(x, y);
    Repinta();
    QuitaMarco();
    modo_ = ModoReposo;
}

// Takes p in current plan coordinates and returns false, with the plan in memory unchanged, if
// there is no plan or the database step fails. The same dx and dy go to the rows, the placed
// products, the safety items and the elements; leaving one out would shift it against the rest.
bool TFormVenRecintos::CambiaOrigen(const double p[2])
{
    Plano* plano = ObtenPlanoActual();
    if (!plano)
        return false;
    const double dx = p[0], dy = p[1];
    const std::string id = plano->id;
    if (!CambiaFilasPlano([&](projectdb::TModuloDatos& m) {
            const int tramos = projectdb::MueveTramosPlano(id, dx, dy);
            m.DesplazaPlano(plano, dx, dy);
            return tramos;
        }))
        return false;
    DesplazaColocados(dx, dy);
    DesplazaPtosSeguridad(dx, dy);
    common::DesplazaElementosPlano(plano, dx, dy);
    ActualizaVista();
    InvalidaTramasPlano();
    // The safety items are recalculated only once everything has been shifted, so that they are
    // worked out from matching positions.
    RecalculaPtosSeguridad();
    common::MarcaPlanoModificado();
    Repinta();
    return true;
}

void TFormVenRecintos::ReglaOrigen()
{
    Plano* plano = ObtenPlanoActual();
    if (!plano)
        return;
    bool hayArea = false;
    for (const common::ElementoPlano& e : plano->elementos)
        hayArea = hayArea || (e.tipo == common::ElementoArea && !e.puntos.Vacia());
    // The corner is used only if some area has points; otherwise the origin stays where it is.
    if (!hayArea)
        return;
    double esquina[2] = { 0.0, 0.0 };
    EsquinaMinimaPlano(plano, esquina);
    CambiaOrigen(esquina);
}

// ---------------------------------------------------------------- scale

void TFormVenRecintos::IniciaEscala()
{
    PreparaModo();
    modo_ = ModoEscalaInicio;
    Enmarca("bitbtEscalar");
    Aviso(200);
}

void TFormVenRecintos::PuntoEscala(int x, int y)
{
    Plano* plano = ObtenPlanoActual();
    if (!plano)
        return;
    // The first click only fixes the start, begins measuring and draws the segment; the second
    // falls through to the dialog.
    if (modo_ == ModoEscalaInicio) {
        pixelInicio_ = pixelActual_ = Punto { x, y };
        puntoInicio_[0] = puntoActual_[0] = common::PixelAMundoX(plano, x);
        puntoInicio_[1] = puntoActual_[1] = common::PixelAMundoY(plano, y);
        midiendo_ = true;
        Aviso(201);
        modo_ = ModoEscalaFin;
        DibujaGoma(Superposicion());
        return;
    }
    // The segment as last drawn.
    const double l = std::hypot(puntoActual_[0] - puntoInicio_[0], puntoActual_[1] - puntoInicio_[1]);
    // A second click almost on the first is ignored and the mode stays ModoEscalaFin, so another
    // end point can be given. The length is in plan units: from (1, 2) to (4, 6) it is 5.
    if (l < 0.01)
        return;
    bool escalado = false;
    {
        // The dialog receives the addresses of a and b, which are declared before it and so
        // outlive it. The enclosing block destroys the dialog before FinGesto runs.
        const QPoint a(pixelActual_.x, pixelActual_.y), b(pixelInicio_.x, pixelInicio_.y);
        mainwindow::TFormEscala dialogo(this, &a, &b, l);
        if (dialogo.exec() == 1) {
            const double f = dialogo.FactorEscala();
            const std::string id = plano->id;
            escalado = CambiaFilasPlano([&](projectdb::TModuloDatos& m) {
                m.EscalaPlano(plano, f);
                return projectdb::EscalaTramos(id, f);
            });
            // One factor is applied to elements, placed products and safety items alike, after the
            // rows. If the dialog is cancelled or the rows fail, escalado stays false and FinGesto
            // is told that nothing changed.
            if (escalado) {
                common::EscalaElementosPlano(plano, f);
                EscalaColocados(f);
                EscalaPtosSeguridad(f);
                InvalidaTramasPlano();
                common::MarcaPlanoModificado();
            }
        }
    }
    FinGesto(x, y, escalado);
}

// ---------------------------------------------------------------- zoom and panning

void TFormVenRecintos::IniciaZoomVentana()
{
    Enmarca("bitbtLupaMas");
    IniciaZoom(false);
}

void TFormVenRecintos::IniciaZoomReduccion()
{
    IniciaZoom(true);
}

void TFormVenRecintos::MueveZoom(int x, int y)
{
    const uint8_t estado = EstadoZoom();
    if (estado != ZoomAcercarEsquina && estado != ZoomAlejarEsquina)
        return;
    const Plano* plano = ObtenPlanoActual();
    ContextoDibujo& dc = Superposicion();
    // Drawing over the old rectangle erases it, so this must come before zoomPixelActual_ changes;
    // the call after the change draws the new one.
    DibujaGoma(dc);
    zoomActual_[0] = common::PixelAMundoX(plano, x);
    zoomActual_[1] = common::PixelAMundoY(plano, y);
    zoomPixelActual_ = EsquinaZoomCorregida(zoomPixelInicio_, Punto { x, y }, Ancho(), Alto());
    // When the corrected corner has another height, the pointer is moved onto it so that it stays
    // on the rectangle.
    if (zoomPixelActual_.y != y)
        QCursor::setPos(mapToGlobal(QPoint(zoomPixelActual_.x, zoomPixelActual_.y)));
    DibujaGoma(dc);
    if (AreaTrabajo* area = ObtenAreaTrabajo(); area && midiendo_) {
        const double dx = zoomActual_[0] - zoomInicio_[0], dy = zoomActual_[1] - zoomInicio_[1];
        area->PonTextoPanel(PanelX, plataforma::FormatoC("x = %.2f", zoomActual_[0]));
        area->PonTextoPanel(PanelY, plataforma::FormatoC("y = %.2f", zoomActual_[1]));
        area->PonTextoPanel(PanelDx, plataforma::FormatoC("dx = %.2f", dx));
        area->PonTextoPanel(PanelDy, plataforma::FormatoC("dy = %.2f", dy));
        area->PonTextoPanel(PanelD, plataforma::FormatoC("d = %.2f", std::sqrt(dx * dx + dy * dy)));
    }
}

void TFormVenRecintos::CancelaZoomVentana(int x, int y)
{
    // The rectangle must be erased before CancelaZoom, because DibujaGoma draws it only while the
    // zoom state still says a corner is being dragged.
    if (EstadoZoom() == ZoomAcercarEsquina || EstadoZoom() == ZoomAlejarEsquina)
        DibujaGoma(Superposicion());
    CancelaZoom();
    midiendo_ = false;
    LimpiaBarra();
    PanelesXY(x, y);
}

void TFormVenRecintos::ZoomTodo()
{
    VentanaAExtension();
    ActualizaVista();
}

void TFormVenRecintos::Desplaza(int tecla)
{
    Plano* plano = ObtenPlanoActual();
    if (!plano)
        return;
    // The step is a tenth of the visible window rounded up to a whole unit: a width of 234 moves
    // 24, and a width of 6 moves 1 instead of 0.6. Both edges of an axis move by the same amount,
    // so the zoom is kept.
    const double dx = std::ceil(0.1 * (plano->xMax - plano->xMin));
    const double dy = std::ceil(0.1 * (plano->yMax - plano->yMin));
    switch (tecla) {
    case Qt::Key_Left:
        plano->xMin -= dx;
        plano->xMax -= dx;
        break;
    case Qt::Key_Right:
        plano->xMin += dx;
        plano->xMax += dx;
        break;
    case Qt::Key_Up:
        plano->yMax += dy;
        plano->yMin += dy;
        break;
    case Qt::Key_Down:
        plano->yMax -= dy;
        plano->yMin -= dy;
        break;
    default:
        // Other keys leave the window as it is and skip the repaint.
        return;
    }
    common::ActualizaPixelesPlano(plano);
    Repinta();
}

} // namespace planedit
