/*
 * Draws the report's plan picture on white paper: areas, elements, numbered products and the
 * origin cross, and separately the numbered product strips. Both entry points first fit the plan
 * to the target rectangle, since the symbols take their pixels from its scale. The database
 * decides the order and the plan in memory the positions. Numbers are not stored: they follow from
 * the order of the queries, and the strips go on after the last product, so the product queries
 * and the strips' count must cover the same rows.
 */
#include "planedit/SituacionProductos.h"

#include "common/Geometria.h"
#include "common/Plano.h"
#include "common/ProyectoActual.h"
#include "planedit/base/Seleccion.h"
#include "planedit/base/TFormVenEdicion.h"
#include "projectdb/BaseProductos.h"
#include "projectdb/ModuloDatos.h"
#include "projectdb/TramosProductos.h"
#include "reports/texto/SalidaTexto.h"
#include "reports/texto/TipoFuente.h"
#include "plataforma/base/Numeros.h"
#include "plataforma/bd/ErrorBD.h"

#include <algorithm>
#include <cmath>

namespace planedit {

using plataforma::Color;
using plataforma::ContextoDibujo;
using plataforma::Punto;

namespace {

constexpr Color kNegroInforme = plataforma::ColorRGB(0, 0, 0);
constexpr Color kBlancoInforme = plataforma::ColorRGB(255, 255, 255);
constexpr Color kGrisInforme = plataforma::ColorRGB(130, 130, 130);
constexpr Color kVerdeInforme = plataforma::ColorRGB(0, 128, 0);
constexpr Color kNaranjaInforme = plataforma::ColorRGB(252, 125, 0);
constexpr Color kMagentaInforme = plataforma::ColorRGB(250, 20, 231);

int32_t Px(const common::Plano* plano, double d)
{
    return common::MundoAPixelX(plano, d) - common::MundoAPixelX(plano, 0.0);
}

// The same turn as the window's symbols, for one point, so both face the same way. With gamma at
// 90 degrees and sigma 1, (0, 10) becomes (10, 0).
Punto Gira(double x, double y, double gamma, int sigma, Punto centro)
{
    const double c = std::cos(gamma), s = std::sin(gamma);
    return {centro.x + static_cast<int32_t>(common::Redondea(x * c + sigma * y * s)),
            centro.y + static_cast<int32_t>(common::Redondea(y * c - sigma * x * s))};
}

void Numero(ContextoDibujo& dc, int32_t x, int32_t y, int numero)
{
    reports::TipoFuente fuente("Times New Roman", -24, 0);
    // No background is painted, so a number does not blank out the lines beneath it.
    fuente.PonColores(kNegroInforme, plataforma::ColorNinguno, plataforma::TRANSPARENT);
    fuente.Selecciona(dc);
    reports::ImprimeTexto(dc, x, y, std::to_string(numero), -1);
    fuente.Libera();
}

// The window's luminaire in black and white: a label is shown by a black body instead of a green
// box, and the cross takes whichever of the two colours stands out. prod may be null; then the
// item's own label flag decides alone.
void Luminaria(ContextoDibujo& dc, const common::ProductoColocado& p, int numero, const projectdb::Producto* prod)
{
    const common::Plano* plano = common::ObtenPlanoActual();
    const int sigma = plano->signoY;
    // Keeps the half width at six pixels or more. At 0.055 units per pixel w6 is 0.33, so s is 2
    // and the body is drawn at twice its true size.
    const double w6 = std::abs(common::PixelAMundoX(plano, 6) - common::PixelAMundoX(plano, 0));
    const double s = w6 <= 0.165 ? 1.0 : w6 / 0.165;
    const double hw = Px(plano, s * 0.165);
    const double hh = Px(plano, s * 0.0475);
    const Punto c{common::MundoAPixelX(plano, p.x), common::MundoAPixelY(plano, p.y)};
    std::vector<Punto> contorno;
    // Corners in order round the body, the first one repeated to close it; the cross below joins 0
    // with 2 and 1 with 3.
    for (auto [x, y] : {std::pair{-hw, -hh}, {-hw, hh}, {hw, hh}, {hw, -hh}, {-hw, -hh}})
        contorno.push_back(Gira(x, y, p.gamma, sigma, c));
    const bool negro = p.rotulo != 0 || (prod && prod->ConRotulo);
    const int nivel = dc.Guarda();
    dc.PonRop2(plataforma::R2_COPYPEN);
    dc.PonPluma({plataforma::PS_SOLID, 1, kNegroInforme});
    dc.PonBrocha({plataforma::BS_SOLID, negro ? kNegroInforme : kBlancoInforme});
    dc.Poligono(contorno);
    if (p.alfa == 0.0) {
        dc.RellenaRectangulo({c.x, c.y, c.x + 1, c.y + 1}, {plataforma::BS_SOLID, kNegroInforme});
    } else {
        // The tilt line grows with the sine of alfa, up to the full body width at 90 degrees.
        const double l = 2.0 * s * 0.165 * std::sin(p.alfa);
        dc.MueveA(c.x, c.y);
        dc.LineaA(common::MundoAPixelX(plano, p.x - l * std::sin(p.gamma)),
                  common::MundoAPixelY(plano, p.y + l * std::cos(p.gamma)));
    }
    if (!projectdb::EsColocadoCalculable(&p)) {
        dc.PonPluma({plataforma::PS_SOLID, 1, negro ? kBlancoInforme : kNegroInforme});
        dc.MueveA(contorno[0].x, contorno[0].y);
        dc.LineaA(contorno[2].x, contorno[2].y);
        dc.MueveA(contorno[1].x, contorno[1].y);
        dc.LineaA(contorno[3].x, contorno[3].y);
    }
    dc.Restaura(nivel);
    // hw is already in pixels: a half width of 6 puts the number 12 to the right and 12 up or
    // down. sigma keeps it on the same side in world y whichever way the plan's y runs.
    Numero(dc, static_cast<int32_t>(c.x + 2 * hw), static_cast<int32_t>(c.y + 2 * sigma * hw), numero);
}

// The beacons of a strip as the window draws them, in copy mode, at least 8 pixels wide.
void BalizasTramo(ContextoDibujo& dc, Color color, int unidades, const std::vector<Punto>& puntos)
{
    const common::Plano* plano = common::ObtenPlanoActual();
    // The end circle below reads the last point, so an empty list must stop here.
    if (unidades <= 0 || puntos.empty())
        return;
    // Back to world units, because the spacing and its minimum are measured along the strip in the
    // plan and not on the paper.
    std::vector<projectdb::VerticeTramo> v;
    for (const Punto& p : puntos)
        v.push_back({common::PixelAMundoX(plano, p.x), common::PixelAMundoY(plano, p.y)});
    double l = 0.0;
    for (size_t i = 0; i + 1 < v.size(); ++i)
        l += projectdb::LongitudSegmento(v, i);
    // The beacons share the strip's length with one at each end, but never closer than 0.2. A
    // length of 3 with 4 units gives steps of 1: circles at 0, 1 and 2, then the end. A length of
    // 0.3 with 4 units is held at 0.2, so only three circles appear. A single unit gets a step
    // beyond the length, so the loop draws just the start.
    const double paso = unidades >= 2 ? std::max(l / (unidades - 1), 0.2) : l + 1.0;
    const int d = std::max(Px(plano, 0.1), 8);
    const int nivel = dc.Guarda();
    dc.PonRop2(plataforma::R2_COPYPEN);
    dc.PonPluma({plataforma::PS_SOLID, 1, color});
    dc.PonBrocha({plataforma::BS_SOLID, color});
    const auto circulo = [&](int px, int py) {
        dc.Elipse({static_cast<int32_t>(px - d / 2.0), static_cast<int32_t>(py - d / 2.0),
                   static_cast<int32_t>(px + d / 2.0), static_cast<int32_t>(py + d / 2.0)});
    };
    for (double t = 0.0; t < l; t += paso) {
        projectdb::VerticeTramo p;
        projectdb::PuntoADistanciaTramo(v, t, p);
        circulo(common::MundoAPixelX(plano, p.X), common::MundoAPixelY(plano, p.Y));
    }
    // The last beacon goes on the exact end point, free of the rounding gathered in t; should the
    // loop reach the end as well, the circle merely falls on itself. A strip of no length never
    // enters the loop and gets its one circle here.
    if (unidades >= 2 || l == 0.0)
        circulo(puntos.back().x, puntos.back().y);
    dc.Restaura(nivel);
}

// Draws the line, its beacons and then the number by the first vertex. A strip whose points cannot
// be read, or that has none, draws nothing.
void TramoNumerado(TFormVenEdicion& ventana, ContextoDibujo& dc, int numero, Color color, const std::string& id)
{
    projectdb::TModuloDatos* m = projectdb::ModuloDatos();
    std::vector<Punto> puntos;
    if (!m || ventana.LeePolilineaTramo(id, puntos) < 0 || puntos.empty())
        return;
    const int nivel = dc.Guarda();
    dc.PonRop2(plataforma::R2_COPYPEN);
    dc.PonPluma({plataforma::PS_SOLID, 1, color});
    dc.Polilinea(puntos);
    dc.Restaura(nivel);
    BalizasTramo(dc, color, m->UnidadesTramo(id), puntos);

    reports::TipoFuente fuente("Times New Roman", -28, 0);
    fuente.PonColores(kNegroInforme, plataforma::ColorNinguno, plataforma::TRANSPARENT);
    fuente.Selecciona(dc);
    // This change lies outside the saved level, so the former alignment is kept and put back by
    // hand.
    const unsigned alineacion = dc.PonAlineacionTexto(plataforma::TA_CENTER | plataforma::TA_TOP);
    dc.EscribeTexto(puntos.front().x + 5, puntos.front().y - 5, std::to_string(numero));
    dc.PonAlineacionTexto(alineacion);
    fuente.Libera();
}

// Changes the plan itself, and the new scale stays after the drawing. The pixel values are brought
// up to date after the fit because they depend on it.
void Ajusta(common::Plano* plano, const plataforma::Rectangulo& rect)
{
    common::AjustaVentanaPlano(plano, rect.izquierda, rect.arriba, rect.derecha, rect.abajo);
    common::ActualizaPixelesPlano(plano);
}

} // namespace

// Every kind but 1 and 4 takes the luminaire symbol, including a product without a base entry,
// which becomes -1 here; the window shows that one as a square with a question mark.
void DibujaSimboloNumerado(ContextoDibujo& dc, const common::ProductoColocado& p, int numero,
                           const projectdb::Producto* producto)
{
    const common::Plano* plano = common::ObtenPlanoActual();
    const int tipo = producto ? producto->TipoDpVelmo : -1;
    if (tipo != 1 && tipo != 4) {
        Luminaria(dc, p, numero, producto);
        return;
    }
    const int sigma = plano->signoY;
    const Punto c{common::MundoAPixelX(plano, p.x), common::MundoAPixelY(plano, p.y)};
    const int nivel = dc.Guarda();
    dc.PonRop2(plataforma::R2_COPYPEN);
    dc.PonPluma({plataforma::PS_SOLID, 1, kNegroInforme});
    if (tipo == 1) {
        const int d = std::max(Px(plano, 0.11), 5);
        dc.MueveA(c.x - d / 2, c.y - d / 2);
        dc.LineaA(c.x + d / 2, c.y + d / 2);
        dc.MueveA(c.x + d / 2, c.y - d / 2);
        dc.LineaA(c.x - d / 2, c.y + d / 2);
        // Restored before the number, so the symbol's pen and mix mode do not carry over into the
        // text.
        dc.Restaura(nivel);
        // A cross 10 pixels wide has its number 15 to the right and 20 up or down; the beacon
        // below uses 25 for the second.
        Numero(dc, static_cast<int32_t>(c.x + 1.5 * d), static_cast<int32_t>(c.y + 2.0 * sigma * d), numero);
        return;
    }
    const int d = std::max(Px(plano, 0.1), 5);
    dc.PonBrocha({plataforma::BS_SOLID, kNegroInforme});
    dc.Elipse({c.x - d / 2, c.y - d / 2, c.x + d / 2, c.y + d / 2});
    dc.Restaura(nivel);
    Numero(dc, static_cast<int32_t>(c.x + 1.5 * d), static_cast<int32_t>(c.y + 2.5 * sigma * d), numero);
}

int DibujaProductosNumerados(ContextoDibujo& dc)
{
    common::Plano* plano = common::ObtenPlanoActual();
    projectdb::TModuloDatos* m = projectdb::ModuloDatos();
    if (!plano || !m)
        return 0;
    // The report's own orders, ending with the item's id so equal positions keep one order.
    static constexpr const char* kConsultas[] = {
        "SELECT IdColocado, CodRef, Ref FROM PRODUCTOSUTILIZADOS WHERE IdPlano = ? AND TDpVelmo <> ? "
        "ORDER BY TDpVelmo, CoordenadaX, CoordenadaY, IdColocado",
        "SELECT IdColocado, CodRef, Ref FROM PRODUCTOSUTILIZADOS WHERE IdPlano = ? AND TDpVelmo = ? "
        "ORDER BY CoordenadaX, CoordenadaY, IdColocado",
    };
    // One count runs through both queries: the other kinds come first and the beacons continue
    // from their last number.
    int numero = 0;
    for (const char* sql : kConsultas) {
        plataforma::Resultado r;
        try {
            r = m->Bd().Consulta(sql, {plano->id, int(projectdb::Baliza)});
        } catch (const plataforma::ErrorBD&) {
            // A failed query loses its own group alone; the other is still drawn, numbered from
            // where the count stands.
            continue;
        }
        for (r.Primero(); !r.Eof(); r.Siguiente()) {
            // Counted before the item is looked up, so a row missing from the plan in memory
            // leaves a gap and does not shift the numbers after it.
            ++numero;
            std::optional<std::string> codigo = r.Campo("CodRef").ComoTextoONulo();
            std::optional<std::string> referencia = r.Campo("Ref").ComoTextoONulo();
            const projectdb::Producto* producto = projectdb::BuscaProducto(codigo, referencia);
            if (const common::ProductoColocado* p =
                    BuscaColocadoPorId(r.Campo("IdColocado").ComoTexto(), &plano->productos))
                DibujaSimboloNumerado(dc, *p, numero, producto);
        }
    }
    return numero;
}

void DibujaSituacionProductos(TFormVenEdicion& ventana, ContextoDibujo& dc, const plataforma::Rectangulo& rect)
{
    common::Plano* plano = common::ObtenPlanoActual();
    if (!plano)
        return;
    // Must precede every conversion to pixels below, for the products as well as for the origin
    // cross.
    Ajusta(plano, rect);
    const int nivel = dc.Guarda();
    dc.PonPluma({plataforma::PS_SOLID, 1, kGrisInforme});
    // An empty plan still gets its origin cross.
    if (!common::PlanoVacio(plano)) {
        dc.SeleccionaRecorte(nullptr);
        // One frame round the whole region when the window can supply it; otherwise the window
        // draws the areas itself.
        if (std::optional<plataforma::Region> region = ventana.RegionAreasCalculo())
            dc.EnmarcaRegion(*region, {plataforma::BS_SOLID, kNegroInforme}, 1, 1);
        else
            ventana.DibujaAreasCalculo(dc);
        ventana.DibujaElementosTipo(dc, common::ElementoPedestal, false, false, kVerdeInforme);
        ventana.DibujaElementosTipo(dc, common::ElementoObstaculo, false, true, kNaranjaInforme);
        ventana.DibujaElementosTipo(dc, common::ElementoMuro, false, false, kNaranjaInforme);
        // After the areas and elements, so that these do not cover the symbols and their numbers.
        DibujaProductosNumerados(dc);
    }
    // Black on paper: white, as on the black screen, would cut the outline of an area whose
    // corner lies on the origin.
    dc.PonPluma({plataforma::PS_SOLID, 1, kNegroInforme});
    // The cross is one world unit long each way, centred on the origin, so it scales with the
    // plan.
    dc.MueveA(common::MundoAPixelX(plano, -0.5), common::MundoAPixelY(plano, 0));
    dc.LineaA(common::MundoAPixelX(plano, 0.5), common::MundoAPixelY(plano, 0));
    dc.MueveA(common::MundoAPixelX(plano, 0), common::MundoAPixelY(plano, -0.5));
    dc.LineaA(common::MundoAPixelX(plano, 0), common::MundoAPixelY(plano, 0.5));
    dc.Restaura(nivel);
}

// plano must be the current plan: the fit and the queries use the parameter, while BalizasTramo
// converts through ObtenPlanoActual.
void DibujaTramosInforme(TFormVenEdicion& ventana, ContextoDibujo& dc, common::Plano* plano,
                         const plataforma::Rectangulo& rect)
{
    projectdb::TModuloDatos* m = projectdb::ModuloDatos();
    if (!plano || !m)
        return;
    Ajusta(plano, rect);
    plataforma::Resultado r;
    int numero = 0;
    try {
        // After the rows the products' two orders list: a row of no kind is in neither and
        // takes no number, so the strips keep the numbers of the report's table.
        numero = static_cast<int>(
            m->Bd()
                .Escalar("SELECT count(IdColocado) FROM PRODUCTOSUTILIZADOS WHERE IdPlano = ? "
                         "AND (TDpVelmo <> ? OR TDpVelmo = ?)",
                         {plano->id, int(projectdb::Baliza), int(projectdb::Baliza)})
                .ComoEntero());
        // ORDEN 0 picks the first vertex, so a strip is listed by its starting point, and its code
        // settles equal positions.
        r = m->Bd().Consulta("SELECT CodTramoProducto FROM TRAMOSPRODUCTOSPOLILINEAS WHERE CodTramoProducto IN "
                             "(SELECT CodTramoProducto FROM TRAMOSPRODUCTOS1 WHERE CodPlano = ?) AND ORDEN = 0 "
                             "ORDER BY X, Y, CodTramoProducto",
                             {plano->id});
    } catch (const plataforma::ErrorBD&) {
        return;
    }
    // The number advances even when a strip turns out to have nothing to draw, so the later ones
    // keep theirs.
    for (r.Primero(); !r.Eof(); r.Siguiente())
        TramoNumerado(ventana, dc, ++numero, kMagentaInforme, r.Campo("CodTramoProducto").ComoTexto());
}

} // namespace planedit
