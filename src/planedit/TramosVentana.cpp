// Beacon strips in the product placement window: creating, ending, duplicating and
// editing them, and drawing them with their beacons.
#include "planedit/TFormVenProductos.h"

#include "common/Geometria.h"
#include "common/ProyectoActual.h"
#include "common/Textos.h"
#include "planedit/PaletaProductos.h"
#include "planedit/base/AreaTrabajo.h"
#include "planedit/base/TFormPaletaControl.h"
#include "plataforma/base/Dialogos.h"
#include "plataforma/base/Texto1252.h"
#include "plataforma/bd/ErrorBD.h"
#include "projectdb/TramosProductos.h"
#include "reports/texto/DibujoGDI.h"

#include <QCursor>

#include <cmath>

namespace planedit {

using common::ObtenPlanoActual;
using common::Plano;
using plataforma::R2_COPYPEN;
using plataforma::R2_XORPEN;
using projectdb::VerticeTramo;

namespace {

// Neither a work area nor a current palette is guaranteed, so both pointers are tested before the
// border is removed.
void QuitaBordePaleta()
{
    if (AreaTrabajo* area = ObtenAreaTrabajo(); area && area->PaletaActual())
        area->PaletaActual()->QuitaBorde();
}

} // namespace

// ---------------------------------------------------------------- creating

void TFormVenProductos::IniciaTramo()
{
    // Only the mode, the palette and the prompt change here. No strip is stored until
    // PrimerVertice receives a point, so leaving this mode before then leaves nothing to delete.
    modo_ = ModoTramoInicio;
    ObtenPaletaProductos().MarcaUbicacion(true, false);
    ObtenPaletaProductos().MuestraFin(true);
    PonAvisoId(1136);
    setFocus();
    Repinta();
}

// Stores the strip row, then its vertex 0, then selects the strip and moves on to
// ModoTramoVertices. The mode changes last, so a missing product or a database failure returns
// with the current mode still in force.
void TFormVenProductos::PrimerVertice(int x, int y)
{
    const Plano* plano = ObtenPlanoActual();
    const common::ProductoColocado* elegido = ProductoElegido();
    if (!elegido)
        return;
    std::string id;
    if (projectdb::CreaTramo(id, plano->id, elegido->codigo, elegido->referencia, elegido->tipo,
                             ObtenPaletaProductos().LeeUnidadesTramo(), std::nullopt, elegido->z) != 0) {
        AvisoBaseDatos("VELMO");
        return;
    }
    // Both ends of the rubber segment start on the clicked point, in pixels and in world
    // coordinates, so it has no length until the pointer moves.
    pix0_ = pix1_ = {x, y};
    x0_ = x1_ = common::PixelAMundoX(plano, x);
    y0_ = y1_ = common::PixelAMundoY(plano, y);
    if (projectdb::ModuloDatos()->InsertaVertice(id, 0, x0_, y0_) != 0) {
        // A strip without its first vertex would keep its beacons counted.
        projectdb::BorraTramoDePlano(plano->id, id);
        AvisoBaseDatos("VELMO");
        return;
    }
    // The strip under construction is remembered only as the first selected strip.
    // SiguienteVertice, QuitaVertice and TerminaTramo find it that way, so it must be selected
    // before they run.
    projectdb::CambiaSeleccionTramo(id);
    modo_ = ModoTramoVertices;
    PonAvisoId(1137);
    Repinta();
}

void TFormVenProductos::SiguienteVertice(int x, int y)
{
    const Plano* plano = ObtenPlanoActual();
    const double wx = common::PixelAMundoX(plano, x), wy = common::PixelAMundoY(plano, y);
    // The row is written before the anchor moves. If the insert fails, pix0_ and x0_, y0_ still
    // mark the previous vertex and the user can go on from there.
    if (projectdb::ModuloDatos()->InsertaVertice(projectdb::PrimerTramoSeleccionado(), -1, wx, wy) != 0) {
        AvisoBaseDatos("VELMO");
        Repinta();
        return;
    }
    pix0_ = pix1_ = {x, y};
    x0_ = wx;
    y0_ = wy;
    // The paint draws the stored vertices; the rubber segment starts at the new one.
    Repinta();
}

// Takes back the last stored vertex and chooses by the count left. Zero deletes the strip and
// waits for a first vertex again, a negative value only shows a message, and a positive one moves
// the anchor to the vertex returned in ultimo.
void TFormVenProductos::QuitaVertice(int x, int y)
{
    const Plano* plano = ObtenPlanoActual();
    VerticeTramo ultimo;
    const int quedan = projectdb::QuitaUltimoVerticeTramo(projectdb::PrimerTramoSeleccionado(), ultimo);
    if (quedan == 0) {
        if (projectdb::BorraTramoSeleccionado(plano->id) != 0)
            AvisoBaseDatos("VELMO");
        // The deletion above works on the selection, so the selection can be renewed only after
        // it.
        projectdb::NuevaSeleccionTramos();
        modo_ = ModoTramoInicio;
        PonAvisoId(1136);
    } else if (quedan < 0) {
        plataforma::CajaMensaje(common::TextoPorId(1139), "VELMO", plataforma::MB_ICONEXCLAMATION);
    } else {
        // The anchor pixel is worked out from the world coordinates in ultimo, since the pixel of
        // an earlier click is not kept. The free end goes to the pointer.
        pix0_ = {common::MundoAPixelX(plano, ultimo.X), common::MundoAPixelY(plano, ultimo.Y)};
        x0_ = ultimo.X;
        y0_ = ultimo.Y;
        pix1_ = {x, y};
    }
    Repinta();
}

// Ends construction whatever the outcome. A strip with one vertex is reported and deleted, one
// with two or more stays as stored, and both paths then reset the mode, the palette and the
// prompt.
void TFormVenProductos::TerminaTramo()
{
    const Plano* plano = ObtenPlanoActual();
    if (projectdb::NumVerticesTramoSeleccionado() < 2) {
        plataforma::CajaMensaje(common::TextoPorId(1140), "VELMO", plataforma::MB_ICONEXCLAMATION);
        if (plano && projectdb::BorraTramoSeleccionado(plano->id) != 0)
            AvisoBaseDatos("VELMO");
    }
    ReiniciaModo();
    ObtenPaletaProductos().MuestraFin(false);
    QuitaBordePaleta();
    ObtenPaletaProductos().MarcaUbicacion(false, true);
    Limpia();
    Repinta();
    setFocus();
}

// Closes a vertex edit before going idle, then lets the number of selected strips decide the rest:
// none activates the palette's independent option and clears the prompt, one or more shows prompt
// 1141.
void TFormVenProductos::SeleccionaTramo()
{
    projectdb::TerminaEdicionTramo();
    modo_ = ModoInactivo;
    setCursor(Qt::CrossCursor);
    ObtenPaletaProductos().MuestraFin(false);
    QuitaBordePaleta();
    ObtenPaletaProductos().MarcaUbicacion(false, true);
    if (projectdb::NumTramosSeleccionados() == 0)
        ObtenPaletaProductos().ActivaIndependiente(true);
    if (projectdb::NumTramosSeleccionados() > 0)
        PonAvisoId(1141);
    else
        PonAviso("");
    Repinta();
    setFocus();
}

// ---------------------------------------------------------------- duplicating, editing

void TFormVenProductos::DuplicaTramo()
{
    // Needs the idle mode and exactly one selected strip, because both this method and
    // CreaDuplicado take the first selected strip as the source.
    if (modo_ != ModoInactivo || projectdb::NumTramosSeleccionados() != 1)
        return;
    const Plano* plano = ObtenPlanoActual();
    contorno_.clear();
    // The outline and the unit count are kept in members, so each repaint can draw the moving
    // copy, which has no rows of its own yet.
    LeePolilineaTramo(projectdb::PrimerTramoSeleccionado(), contorno_);
    unidadesContorno_ = projectdb::ModuloDatos()->UnidadesTramo(projectdb::PrimerTramoSeleccionado());
    // The command brings no mouse position, so the cursor is read and converted to this window's
    // pixels.
    const QPoint p = mapFromGlobal(QCursor::pos());
    pix0_ = pix1_ = {p.x(), p.y()};
    x0_ = x1_ = common::PixelAMundoX(plano, p.x());
    y0_ = y1_ = common::PixelAMundoY(plano, p.y());
    // Shifts the outline so that its first vertex lies under the cursor. With that vertex at (100,
    // 50) and the cursor at (130, 70), every point moves by (30, 20). As pix0_ is the same cursor
    // position, ContornoDesplazado then adds only later movement.
    if (!contorno_.empty()) {
        const Punto primero = contorno_.front();
        for (Punto& q : contorno_) {
            q.x += p.x() - primero.x;
            q.y += p.y() - primero.y;
        }
    }
    modo_ = ModoDuplicandoTramo;
    PonAvisoId(1145);
    // Keeps mouse events coming to this window when the pointer leaves it; CreaDuplicado releases
    // the grab.
    grabMouse();
    Repinta();
}

// Copies the strip in the database first and then shifts the copy so that its vertex 0 lands on
// the given pixel. With vertex 0 at (2, 3) and the pixel at world (5, 7), the whole strip moves by
// (3, 4).
void TFormVenProductos::CreaDuplicado(int x, int y)
{
    const Plano* plano = ObtenPlanoActual();
    projectdb::TModuloDatos* modulo = projectdb::ModuloDatos();
    std::string copia;
    if (projectdb::DuplicaTramoDePlano(projectdb::PrimerTramoSeleccionado(), copia, plano->id) != 0) {
        AvisoBaseDatos("VELMO");
    } else {
        VerticeTramo v;
        if (modulo->Vertice(copia, 0, v) != 0 ||
            modulo->DesplazaTramo(copia, common::PixelAMundoX(plano, x) - v.X, common::PixelAMundoY(plano, y) - v.Y) != 0) {
            // A copy left on its original would be counted twice.
            projectdb::BorraTramoDePlano(plano->id, copia);
            AvisoBaseDatos("VELMO");
        }
    }
    // Reached after success and failure alike, so the outline, the mode and the mouse grab do not
    // outlast the gesture.
    projectdb::NuevaSeleccionTramos();
    contorno_.clear();
    modo_ = ModoInactivo;
    releaseMouse();
    PonAviso("");
    Repinta();
}

// The strip is put into editing before its vertices are loaded. From then on DibujaTramos draws it
// from that edit list instead of from the queried rows.
void TFormVenProductos::EditaFormaTramo()
{
    projectdb::EditaTramoSeleccionado();
    projectdb::CargaVerticesTramo();
    modo_ = ModoEditandoTramo;
    PonAvisoId(1146);
    Repinta();
}

// Shifts a copy of the outline by the pointer's distance from pix0_: from (10, 10) to (15, 8) is
// (+5, -2). contorno_ itself stays put, so successive pointer moves do not add up.
std::vector<Punto> TFormVenProductos::ContornoDesplazado(int x, int y) const
{
    std::vector<Punto> p = contorno_;
    for (Punto& q : p) {
        q.x += x - pix0_.x;
        q.y += y - pix0_.y;
    }
    return p;
}

// ---------------------------------------------------------------- drawing

void TFormVenProductos::DibujaBalizasTramo(ContextoDibujo& dc, int rop, Color color, int unidades,
                                           const std::vector<Punto>& puntos) const
{
    const Plano* plano = ObtenPlanoActual();
    if (unidades == 0 || puntos.empty())
        return;
    // Spacing is measured along the strip in world units, so the pixel points are converted back
    // first.
    std::vector<VerticeTramo> v;
    v.reserve(puntos.size());
    for (const Punto& p : puntos)
        v.push_back({common::PixelAMundoX(plano, p.x), common::PixelAMundoY(plano, p.y)});
    double l = 0.0;
    for (size_t i = 0; i + 1 < v.size(); ++i)
        l += projectdb::LongitudSegmento(v, i);
    // The beacons split the length into unidades - 1 gaps: 5 units on a length of 8 give a step of
    // 2. The 0.2 minimum means a short strip shows fewer circles than units. A single unit gets a
    // step longer than the strip, so the loop below runs at most once.
    const double paso = unidades >= 2 ? std::max(l / (unidades - 1), 0.2) : l + 1.0;
    // A circle is 0.1 world units wide, but at least 5 pixels so that it stays visible when zoomed
    // out.
    const int d = std::max(common::MundoAPixelX(plano, 0.1) - common::MundoAPixelX(plano, 0.0), 5);
    const int nivel = dc.Guarda();
    dc.PonPluma({plataforma::PS_SOLID, 1, color});
    dc.PonBrocha({plataforma::BS_SOLID, color});
    dc.PonRop2(rop);
    auto circulo = [&](int px, int py) {
        dc.Elipse({static_cast<int32_t>(px - d / 2.0), static_cast<int32_t>(py - d / 2.0),
                   static_cast<int32_t>(px + d / 2.0), static_cast<int32_t>(py + d / 2.0)});
    };
    // Stops short of the end, which is drawn separately below. With length 8 and step 2 the
    // circles fall at 0, 2, 4 and 6.
    for (double t = 0.0; t < l; t += paso) {
        VerticeTramo p;
        projectdb::PuntoADistanciaTramo(v, t, p);
        circulo(common::MundoAPixelX(plano, p.X), common::MundoAPixelY(plano, p.Y));
    }
    if (unidades >= 2)
        circulo(puntos.back().x, puntos.back().y);
    dc.Restaura(nivel);
}

void TFormVenProductos::DibujaTramo(ContextoDibujo& dc, int rop, Color color, const std::string&,
                                    const std::vector<Punto>& puntos, int unidades) const
{
    if (puntos.empty())
        return;
    reports::PolilineaROP(dc, puntos, color, rop);
    DibujaBalizasTramo(dc, rop, color, unidades, puntos);
}

// Draws from the vertices being edited, which may differ from the stored ones, and puts a square
// handle on each: filled when selected, outlined otherwise.
void TFormVenProductos::DibujaTramoEditado(ContextoDibujo& dc, Color color, int rop) const
{
    const Plano* plano = ObtenPlanoActual();
    std::vector<Punto> p;
    for (const VerticeTramo& v : projectdb::VerticesEditados())
        p.push_back({common::MundoAPixelX(plano, v.X), common::MundoAPixelY(plano, v.Y)});
    if (p.empty())
        return;
    reports::PolilineaROP(dc, p, color, rop);
    for (const Punto& q : p) {
        if (projectdb::EsVerticeSeleccionado(common::PixelAMundoX(plano, q.x), common::PixelAMundoY(plano, q.y)))
            reports::RectanguloRellenoROP(dc, q.x - 3, q.y - 3, q.x + 3, q.y + 3, kAmarillo, R2_XORPEN);
        else
            reports::RectanguloROP(dc, q.x - 3, q.y - 3, q.x + 3, q.y + 3, kAmarillo, R2_XORPEN);
    }
}

// Draws the dragged vertex at its temporary position with a line to each neighbour in the edit
// list. Of three vertices, the first and the last get one line and the middle one gets two.
void TFormVenProductos::DibujaVerticeArrastrado(ContextoDibujo& dc, const VerticeTramo* v) const
{
    if (!v)
        return;
    const Plano* plano = ObtenPlanoActual();
    const auto& vertices = projectdb::VerticesEditados();
    const int i = projectdb::IndiceVerticeSeleccionado();
    const Punto p{common::MundoAPixelX(plano, v->X), common::MundoAPixelY(plano, v->Y)};
    auto pixel = [plano](const VerticeTramo& w) {
        return Punto{common::MundoAPixelX(plano, w.X), common::MundoAPixelY(plano, w.Y)};
    };
    if (i > 0) {
        const Punto a = pixel(vertices[static_cast<size_t>(i - 1)]);
        reports::LineaROP(dc, p.x, p.y, a.x, a.y, kAmarillo, R2_XORPEN);
    }
    if (i < static_cast<int>(vertices.size()) - 1) {
        const Punto b = pixel(vertices[static_cast<size_t>(i + 1)]);
        reports::LineaROP(dc, p.x, p.y, b.x, b.y, kAmarillo, R2_XORPEN);
    }
    reports::RectanguloRellenoROP(dc, p.x - 3, p.y - 3, p.x + 3, p.y + 3, kAmarillo, R2_XORPEN);
}

// Every strip of the plan, read with its units and vertices in one query.
void TFormVenProductos::DibujaTramos(ContextoDibujo& dc, Color color) const
{
    const Plano* plano = ObtenPlanoActual();
    projectdb::TModuloDatos* modulo = projectdb::ModuloDatos();
    if (!plano || !modulo)
        return;
    plataforma::Resultado r;
    try {
        // The LEFT JOIN keeps strips that have no vertices, as one row with null coordinates. The
        // ordering puts the rows of a strip next to each other and its vertices in sequence, which
        // the grouping loop below depends on.
        r = modulo->Bd().Consulta(
            "SELECT t.CodTramoProducto, t.Unidades, v.X, v.Y FROM TRAMOSPRODUCTOS1 t LEFT JOIN "
            "TRAMOSPRODUCTOSPOLILINEAS v ON v.CodTramoProducto = t.CodTramoProducto WHERE t.CodPlano = ? "
            "ORDER BY t.rowid, v.Orden",
            {plano->id});
    } catch (const plataforma::ErrorBD&) {
        // A failed read leaves the strips out of this paint without a message box.
        return;
    }
    const std::vector<std::string>* seleccion = projectdb::ObtenSeleccionTramos();
    const std::string primero = projectdb::PrimerTramoSeleccionado();
    auto seleccionado = [seleccion](const std::string& id) {
        if (seleccion)
            for (const std::string& s : *seleccion)
                if (plataforma::IgualesSinMayusculas(s, id))
                    return true;
        return false;
    };
    const int n = r.NumRegistros();
    // The outer loop has no increment: the inner one consumes all the rows of one strip. Rows A,
    // A, A, B take i from 0 to 3 and then to 4.
    for (int i = 0; i < n;) {
        const std::string id = r.En(i, 0).ComoTexto();
        const int unidades = static_cast<int>(r.En(i, 1).ComoEntero());
        std::vector<Punto> puntos;
        for (; i < n && r.En(i, 0).ComoTexto() == id; ++i)
            if (!r.En(i, 2).EsNulo())
                puntos.push_back({common::MundoAPixelX(plano, r.En(i, 2).ComoReal()),
                                  common::MundoAPixelY(plano, r.En(i, 3).ComoReal())});
        const bool sel = seleccionado(id);
        const bool esPrimero = !primero.empty() && plataforma::IgualesSinMayusculas(id, primero);
        const Color c = sel ? kAmarillo : color;
        int rop = R2_COPYPEN;
        // Strips being moved or edited are drawn with XOR, so drawing the same figure again at the
        // same place removes it.
        if (sel && ((modo_ == ModoMoviendoTramo && esPrimero) || modo_ == ModoEditandoTramo ||
                    modo_ == ModoArrastrandoVertice))
            rop = R2_XORPEN;
        if (sel && (modo_ == ModoEditandoTramo || modo_ == ModoArrastrandoVertice))
            DibujaTramoEditado(dc, c, rop);
        else if (esPrimero && modo_ == ModoMoviendoTramo)
            DibujaTramo(dc, rop, c, id, ContornoDesplazado(pix1_.x, pix1_.y), unidades);
        else
            DibujaTramo(dc, rop, c, id, puntos, unidades);
    }
    // The pending duplicate is in no queried row, so it is drawn from the saved outline and unit
    // count, after the stored strips.
    if (modo_ == ModoDuplicandoTramo)
        DibujaTramo(dc, R2_XORPEN, kAmarillo, primero, ContornoDesplazado(pix1_.x, pix1_.y), unidadesContorno_);
}

} // namespace planedit
