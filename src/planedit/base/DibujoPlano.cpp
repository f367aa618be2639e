// The plan drawing that the three plan windows, the report pictures and the
// metafiles share: elements, calculation surfaces, safety marks and axes.
#include "planedit/base/PuntosSeguridad.h"
#include "planedit/base/TFormVenEdicion.h"

#include "common/ExtensionPlano.h"
#include "common/Geometria.h"
#include "common/ProyectoActual.h"
#include "common/Textos.h"
#include "plataforma/base/Numeros.h"
#include "reports/texto/DibujoGDI.h"
#include "reports/texto/TipoFuente.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace planedit {

using common::ElementoPlano;
using common::ObtenPlanoActual;
using common::Plano;
using common::PuntoSeguridad;
using plataforma::Brocha;
using plataforma::Pluma;

namespace {

// Copies at most `n` of the element's pixels. A count beyond what `pixeles` holds is cut and a
// negative one gives an empty list, so callers can ask for numPuntos + 1 without first checking
// that the closing pixel is there.
std::vector<Punto> Pixeles(const ElementoPlano& e, int n)
{
    const int total = std::max(0, std::min<int>(n, static_cast<int>(e.pixeles.size())));
    std::vector<Punto> v;
    v.reserve(total);
    for (int i = 0; i < total; ++i)
        v.push_back(Punto{e.pixeles[i].x, e.pixeles[i].y});
    return v;
}

// Numbers of points of the outline: the closing point too for a closed element.
int PuntosContorno(const ElementoPlano& e)
{
    // A closed element of 4 points gives 5. The fifth is read from `pixeles`, not copied from the
    // first, so it appears if the list holds it.
    return e.numPuntos + (e.cerrado ? 1 : 0);
}

// The null pen leaves the border undrawn and paints just the interior; ALTERNATE leaves out parts
// the outline encloses an even number of times. The save and restore give the caller back its pen,
// brush and fill mode.
void RellenaPoligono(ContextoDibujo& dc, const std::vector<Punto>& puntos, Color color)
{
    dc.Guarda();
    dc.PonPluma(Pluma{plataforma::PS_NULL, 0, color});
    dc.PonBrocha(Brocha{plataforma::BS_SOLID, color});
    dc.PonRellenoPoligono(plataforma::ALTERNATE);
    dc.Poligono(puntos);
    dc.Restaura();
}

// DibujaPtoSeguridadMarcado uses this number twice: as the size given to the mark and as the
// height of the label's font.
int TamanoMarca(int tipo)
{
    switch (tipo) {
    case common::PuntoCuadroElectrico:
        return 6;
    case common::PuntoPrueba:
        return 12;
    default:
        return 4;
    }
}

// The test point takes its label from the message table; the other types get a single blank, so
// the drawing code needs no separate path for them.
std::string Rotulo(int tipo)
{
    return tipo == common::PuntoPrueba ? common::TextoPorId(406) : std::string(" ");
}

Punto PixelPunto(const Plano* plano, const PuntoSeguridad& p)
{
    return Punto{common::MundoAPixelX(plano, p.x), common::MundoAPixelY(plano, p.y)};
}

void Texto(ContextoDibujo& dc, std::string_view fuente, int alto, int peso, int32_t x, int32_t y,
           const std::string& texto)
{
    // The weight is set before Selecciona so that the selected font has it, and Libera waits until
    // the text is drawn. Alignment, colour and background are the caller's to set beforehand.
    reports::TipoFuente f(fuente, alto, 0);
    f.PonPeso(peso);
    f.Selecciona(dc);
    dc.EscribeTexto(x, y, texto);
    f.Libera();
}

// Open lines of one colour and width sent to the device together, each drawn as it would
// be alone: the plan of a whole building brings tens of thousands of them.
class LotePolilineas {
public:
    // There is no flush on destruction: whoever makes a batch has to end with Vuelca, or the last
    // lines gathered are lost. The context is held by reference and must outlive the batch.
    LotePolilineas(ContextoDibujo& dc, int32_t grosor) : dc_(dc), grosor_(grosor) {}
    LotePolilineas(const LotePolilineas&) = delete;
    LotePolilineas& operator=(const LotePolilineas&) = delete;

    // A line in colour `c`: its points follow with Anade, then Termina.
    void Empieza(Color c)
    {
        // One call to the device carries one colour, so a new colour first sends what is gathered.
        // The size is tested here, between lines, so a line is not split and a batch can pass
        // kLote by the length of its last line.
        if (c != color_ || puntos_.size() >= kLote) {
            Vuelca();
            color_ = c;
        }
        // Index of this line's first point in the shared list: with 5 points gathered and 3 more
        // added, Termina records 8 - 5 = 3.
        inicio_ = puntos_.size();
    }
    void Anade(Punto p) { puntos_.push_back(p); }
    void Termina() { cuentas_.push_back(static_cast<int32_t>(puntos_.size() - inicio_)); }
    // What is gathered goes to the device.
    void Vuelca()
    {
        if (!cuentas_.empty())
            reports::PolilineasGrosorROP(dc_, puntos_, cuentas_, color_, grosor_, plataforma::R2_COPYPEN);
        // Both lists are emptied together, since each count tells how many of the points in order
        // belong to its line.
        puntos_.clear();
        cuentas_.clear();
    }

private:
    // Counted in points, not lines: 65536.
    static constexpr size_t kLote = 1 << 16;
    ContextoDibujo& dc_;
    int32_t grosor_;
    Color color_ = 0;
    std::vector<Punto> puntos_;
    std::vector<int32_t> cuentas_;
    size_t inicio_ = 0;
};

// The template's lines, with the pixels of the plan's view worked out as they are drawn.
void DibujaPlantilla(LotePolilineas& lote, const Plano& plano, bool soloPropia, Color color)
{
    // The lines join the caller's batch and may still be waiting there on return; the caller
    // flushes.
    const common::PlantillaDXF& t = plano.plantilla;
    // Last read first: the import puts each line after the same current element, so where
    // lines cross, those read earlier lie on top.
    for (auto it = t.lineas.rbegin(); it != t.lineas.rend(); ++it) {
        const common::LineaPlantilla& l = *it;
        if (l.capa && !l.capa->visible)
            continue;
        Color c = color;
        // Lines of the plan's own layers, or of no layer, come out orange whatever `color` is.
        // `color` serves for the foreign layers, which soloPropia leaves out.
        if (!l.capa || !l.capa->ajena)
            c = kNaranja;
        else if (soloPropia)
            continue;
        // Keeps a count of zero out of the batch.
        if (l.numPuntos == 0)
            continue;
        lote.Empieza(c);
        const common::PuntoElemento* q = t.Puntos(l);
        for (uint32_t i = 0; i < l.numPuntos; ++i)
            lote.Anade(Punto{common::MundoAPixelX(&plano, q[i].x), common::MundoAPixelY(&plano, q[i].y)});
        // The batch draws open lines, so a closed one has to repeat its first point to come back
        // to its start.
        if (l.cerrada)
            lote.Anade(Punto{common::MundoAPixelX(&plano, q[0].x), common::MundoAPixelY(&plano, q[0].y)});
        lote.Termina();
    }
}

} // namespace

// Draws a single element straight away, without a batch, so that it can take any raster operation.
// The fill goes first and the outline over it; null or pointless elements draw nothing.
void TFormVenEdicion::DibujaElemento(ContextoDibujo& dc, const ElementoPlano* e, int grosor, int rop, bool relleno,
                                     Color color) const
{
    if (!e || e->numPuntos <= 0)
        return;
    if (relleno) {
        // RellenaPoligono sets no raster operation and inherits this one; the outer save keeps it
        // from outlasting the fill. The polygon gets numPuntos points, without the closing one,
        // because filling closes it by itself.
        dc.Guarda();
        dc.PonRop2(rop);
        RellenaPoligono(dc, Pixeles(*e, e->numPuntos), color);
        dc.Restaura();
    }
    reports::PolilineaGrosorROP(dc, Pixeles(*e, PuntosContorno(*e)), color, grosor, rop);
    if (e->tipo == common::ElementoRecorrido) {
        std::array<Punto, 3> punta;
        // The head is an open V of three points with sides of 12 pixels; when the route yields no
        // two ends for it, just the line is drawn.
        if (PuntaFlechaPixeles(punta, e, 12))
            reports::PolilineaGrosorROP(dc, {punta.begin(), punta.end()}, color, grosor, rop);
    }
}

// Draws the elements of one type in list order. Fills go to the device at once, while outlines and
// arrow heads wait in the batch, so heads land over the fills drawn before the flush.
void TFormVenEdicion::DibujaElementosTipo(ContextoDibujo& dc, int tipo, bool soloPropia, bool relleno,
                                          Color color) const
{
    const Plano* plano = ObtenPlanoActual();
    if (!plano)
        return;
    const int grosor = tipo == common::ElementoFondoDXF ? 1 : 2;
    LotePolilineas lote(dc, grosor);
    for (const ElementoPlano& e : plano->elementos) {
        if (e.tipo != tipo)
            continue;
        Color c = color;
        // The same layer and colour choice as in DibujaPlantilla, so background lines look alike
        // whether they are elements or template lines.
        if (tipo == common::ElementoFondoDXF) {
            if (e.capa && !e.capa->visible)
                continue;
            if (!e.capa || !e.capa->ajena)
                c = kNaranja;
            else if (soloPropia)
                continue;
        }
        if (e.numPuntos <= 0)
            continue;
        if (relleno) {
            RellenaPoligono(dc, Pixeles(e, e.numPuntos), c);
        } else {
            lote.Empieza(c);
            // The same bound as in Pixeles, but the points are read in place, which saves building
            // a vector for every element.
            const int n = std::max(0, std::min<int>(PuntosContorno(e), static_cast<int>(e.pixeles.size())));
            for (int i = 0; i < n; ++i)
                lote.Anade(Punto{e.pixeles[i].x, e.pixeles[i].y});
            lote.Termina();
        }
        if (e.tipo == common::ElementoRecorrido) {
            std::array<Punto, 3> punta;
            if (PuntaFlechaPixeles(punta, &e, 12)) {
                lote.Empieza(c);
                for (const Punto& p : punta)
                    lote.Anade(p);
                lote.Termina();
            }
        }
    }
    // Template lines follow the background elements into the same batch and so lie over them. They
    // are lines without a fill, hence left out when filling.
    if (tipo == common::ElementoFondoDXF && !relleno)
        DibujaPlantilla(lote, *plano, soloPropia, color);
    // Sends the last lines gathered; the batch does not do it by itself.
    lote.Vuelca();
}

void TFormVenEdicion::ContornoAreasCalculo(ContextoDibujo& dc) const
{
    const Plano* plano = ObtenPlanoActual();
    if (!plano)
        return;
    // Asking for numPuntos + 1 includes the closing pixel whatever `cerrado` says, since a surface
    // is an outline that closes; Pixeles cuts the count if the list is shorter.
    for (const ElementoPlano& e : plano->elementos)
        if ((e.tipo == common::ElementoArea || e.tipo == common::ElementoPedestal) && e.numPuntos > 0)
            reports::PolilineaGrosorROP(dc, Pixeles(e, e.numPuntos + 1), kNegro, 2, plataforma::R2_COPYPEN);
}

void TFormVenEdicion::DibujaAreasCalculo(ContextoDibujo& dc) const
{
    const Plano* plano = ObtenPlanoActual();
    if (!plano || plano->elementos.Vacia())
        return;
    // The clip is changed outside any Guarda, so the change stays in the context after the return.
    dc.SeleccionaRecorte(nullptr);
    if (const std::optional<plataforma::Region> region = RegionAreasCalculo()) {
        // Framing the region does not fail on our contexts, so the surfaces stay unfilled.
        const Brocha previa = dc.PonBrocha(Brocha{plataforma::BS_SOLID, kBlanco});
        dc.EnmarcaRegion(*region, Brocha{plataforma::BS_SOLID, kNegro}, 1, 1);
        dc.PonBrocha(previa);
        return;
    }
    // The order matters: the white fills have no border and go over the black outlines, wiping the
    // stretches that run inside a surface. Two overlapping areas are left with one common contour,
    // as a framed region would show.
    ContornoAreasCalculo(dc);
    DibujaElementosTipo(dc, common::ElementoArea, false, true, kBlanco);
    DibujaElementosTipo(dc, common::ElementoPedestal, false, true, kBlanco);
}

// Gives the head as side end, tip, side end, ready to be drawn as one polyline. `out` is written
// just when the result is true.
bool TFormVenEdicion::PuntaFlechaPixeles(std::array<Punto, 3>& out, const ElementoPlano* ruta, int longitud) const
{
    const Plano* plano = ObtenPlanoActual();
    const common::PuntoElemento* p = nullptr;
    const common::PuntoElemento* q = nullptr;
    if (!plano || !common::ExtremosFlecha(ruta, p, q))
        return false;
    // The ends are turned into pixels before the angle is taken, so the head follows the line as
    // drawn, also with a flipped Y axis, and `longitud` keeps its size in pixels at any zoom.
    const Punto pp{common::MundoAPixelX(plano, p->x), common::MundoAPixelY(plano, p->y)};
    const Punto pq{common::MundoAPixelX(plano, q->x), common::MundoAPixelY(plano, q->y)};
    // Two ends on the same pixel give no direction; the head then points to the right.
    const double a = pp == pq ? 0.0 : std::atan2(pp.y - pq.y, pp.x - pq.x);
    const double d = longitud;
    // Each side goes back `d` from the tip, turned half the head's angle to one side. With the tip
    // at (100, 0), the other end at (0, 0), d = 12 and half angle h, `a` is 0 and this end is (100
    // - 12 cos h, 12 sin h), the offsets cut towards zero.
    out[0] = Punto{pp.x + static_cast<int32_t>(std::trunc(-d * std::cos(a - common::kMedioAnguloFlecha))),
                   pp.y + static_cast<int32_t>(std::trunc(-d * std::sin(a - common::kMedioAnguloFlecha)))};
    out[1] = pp;
    out[2] = Punto{pp.x + static_cast<int32_t>(std::trunc(-d * std::cos(a + common::kMedioAnguloFlecha))),
                   pp.y + static_cast<int32_t>(std::trunc(-d * std::sin(a + common::kMedioAnguloFlecha)))};
    return true;
}

bool TFormVenEdicion::PuntaFlechaMundo(std::array<common::PuntoElemento, 3>& out, const ElementoPlano* ruta,
                                       double longitud) const
{
    return common::PuntaFlechaMundo(out, ruta, longitud);
}

// ---------------------------------------------------------------- safety marks

std::array<Punto, 5> TFormVenEdicion::MarcaPtoSeguridad(int s, const PuntoSeguridad& p) const
{
    // The qualifier is needed: inside the class the member's name hides the free function.
    return planedit::MarcaPtoSeguridad(ObtenPlanoActual(), s, p);
}

void TFormVenEdicion::DibujaMarcaLlena(ContextoDibujo& dc, Color color, const PuntoSeguridad& p, int s) const
{
    const std::array<Punto, 5> m = MarcaPtoSeguridad(s, p);
    // Filled as a region, so no pen takes part and the mark has no border of its own.
    dc.RellenaRegion(plataforma::Region::Poligono({m.begin(), m.end()}, plataforma::ALTERNATE),
                     Brocha{plataforma::BS_SOLID, color});
}

void TFormVenEdicion::DibujaMarcaCuadro(ContextoDibujo& dc, Color color, const PuntoSeguridad& p, int s) const
{
    const std::array<Punto, 5> m = MarcaPtoSeguridad(s, p);
    const Pluma previa = dc.PonPluma(Pluma{plataforma::PS_SOLID, 1, color});
    dc.Polilinea({m.begin(), m.end()});
    // The diagonal runs from the lower-left to the upper-right corner as seen.
    if (dc.ModoMapeo() == plataforma::MM_TEXT) {
        // The corners used depend on the mapping mode because Y grows downwards in MM_TEXT and
        // upwards in MM_LOMETRIC. In other modes the square stays without a diagonal.
        dc.MueveA(m[1].x, m[1].y);
        dc.LineaA(m[3].x, m[3].y);
    } else if (dc.ModoMapeo() == plataforma::MM_LOMETRIC) {
        dc.MueveA(m[0].x, m[0].y);
        dc.LineaA(m[2].x, m[2].y);
    }
    dc.PonPluma(previa);
}

// Shared by the normal and the selected look, which differ in the colours passed. The save and
// restore cover the raster operation, text alignment, colours and background mode.
void TFormVenEdicion::DibujaPtoSeguridadMarcado(ContextoDibujo& dc, const PuntoSeguridad& p, Color marca,
                                                Color rotulo, Color rotuloPrueba) const
{
    const Plano* plano = ObtenPlanoActual();
    if (!plano)
        return;
    dc.Guarda();
    dc.PonRop2(plataforma::R2_COPYPEN);
    const int s = TamanoMarca(p.tipo);
    // Types not named here, the test point among them, have no figure and go on to the label.
    if (p.tipo == common::PuntoBIE || p.tipo == common::PuntoExtintor)
        DibujaMarcaLlena(dc, marca, p, s);
    else if (p.tipo == common::PuntoCuadroElectrico)
        DibujaMarcaCuadro(dc, marca, p, s);
    dc.PonModoFondo(plataforma::TRANSPARENT);
    dc.PonAlineacionTexto(plataforma::TA_CENTER | plataforma::TA_TOP);
    dc.PonColorTexto(p.tipo == common::PuntoPrueba ? rotuloPrueba : rotulo);
    const Punto c = PixelPunto(plano, p);
    // The text hangs from its top, so starting s / 2 before the point centres it there when Y
    // grows downwards: for a test point s is 12 and the text starts at c.y - 6.
    Texto(dc, "Verdana", s, p.tipo == common::PuntoPrueba ? 700 : 400, c.x, c.y - s / 2, Rotulo(p.tipo));
    dc.Restaura();
}

void TFormVenEdicion::DibujaPtoSeguridad(ContextoDibujo& dc, const PuntoSeguridad& p) const
{
    DibujaPtoSeguridadMarcado(dc, p, kRojo, kBlanco, kRojo);
}

void TFormVenEdicion::DibujaPtoSeguridadSel(ContextoDibujo& dc, const PuntoSeguridad& p) const
{
    DibujaPtoSeguridadMarcado(dc, p, kAmarillo, kAzulOscuro, kAmarillo);
}

void TFormVenEdicion::DibujaLux(ContextoDibujo& dc, const PuntoSeguridad& p, const ColoresLux& c) const
{
    const Plano* plano = ObtenPlanoActual();
    if (!plano)
        return;
    dc.Guarda();
    // The opaque background paints a box in c.fondo behind the figures, which keeps them readable
    // over the plan's lines.
    dc.PonModoFondo(plataforma::OPAQUE);
    dc.PonColorFondo(c.fondo);
    dc.PonAlineacionTexto(plataforma::TA_CENTER | plataforma::TA_TOP);
    dc.PonColorTexto(ColorValorLux(p, c));
    const Punto q = PixelPunto(plano, p);
    // Centred on the point's X and set 6 units past its Y, with two decimals: 1.256 is written as
    // 1.26.
    Texto(dc, "Verdana", 12, 400, q.x, q.y + 6, plataforma::FormatoC("%.2f", p.lux));
    dc.Restaura();
}

void TFormVenEdicion::DibujaPtoSeguridadLux(ContextoDibujo& dc, const PuntoSeguridad& p, const ColoresLux& c) const
{
    DibujaPtoSeguridadMarcado(dc, p, kRojo, kBlanco, kRojo);
    // The value goes last, so its opaque box covers the mark wherever the two meet.
    DibujaLux(dc, p, c);
}

void TFormVenEdicion::DibujaPtoSeguridadLuxSel(ContextoDibujo& dc, const PuntoSeguridad& p,
                                               const ColoresLux& c) const
{
    DibujaPtoSeguridadMarcado(dc, p, kAmarillo, kBlanco, kAmarillo);
    DibujaLux(dc, p, c);
}

// Returns how many points were numbered, which is also the last number used; 0 without a plan or
// when no point can be calculated.
int TFormVenEdicion::DibujaPtosSeguridadInforme(ContextoDibujo& dc, const ColoresLux& c) const
{
    const Plano* plano = ObtenPlanoActual();
    if (!plano || !HayPtoSeguridadCalculable())
        return 0;
    int numero = 0;
    // The counter moves on just for the points drawn, so test points leave no gaps: hose, test
    // point, extinguisher come out as 1 and 2.
    for (const PuntoSeguridad& p : plano->puntosSeguridad)
        if (p.tipo != common::PuntoPrueba)
            DibujaPtoSeguridadNumerado(dc, p, c, ++numero);
    return numero;
}

// The report's look of a point: a mark of fixed size 12 for the types that have one, whatever
// TamanoMarca says, with the label, the value and the number laid out around it.
void TFormVenEdicion::DibujaPtoSeguridadNumerado(ContextoDibujo& dc, const PuntoSeguridad& p, const ColoresLux& c,
                                                 int numero) const
{
    const Plano* plano = ObtenPlanoActual();
    if (!plano)
        return;
    dc.Guarda();
    dc.PonRop2(plataforma::R2_COPYPEN);
    if (p.tipo == common::PuntoBIE || p.tipo == common::PuntoExtintor)
        DibujaMarcaLlena(dc, kRojo, p, 12);
    else if (p.tipo == common::PuntoCuadroElectrico)
        DibujaMarcaCuadro(dc, kRojo, p, 12);
    const Punto q = PixelPunto(plano, p);
    dc.PonModoFondo(plataforma::TRANSPARENT);
    dc.PonAlineacionTexto(plataforma::TA_CENTER | plataforma::TA_TOP);
    dc.PonColorTexto(p.tipo == common::PuntoPrueba ? kRojo : kBlanco);
    // With Y growing downwards the three texts start at q.y + 6 for the label, q.y - 12 for the
    // value and q.y + 24 for the number. The background is transparent, so one does not blot out
    // another.
    Texto(dc, "Arial", 12, 400, q.x, q.y + 6, Rotulo(p.tipo));
    dc.PonColorTexto(ColorValorLux(p, c));
    Texto(dc, "Arial", 24, 400, q.x, q.y - 12, plataforma::FormatoC("%.2f", p.lux));
    dc.PonColorTexto(kNegro);
    Texto(dc, "Times New Roman", 24, 400, q.x - 12, q.y + 24, plataforma::FormatoC("%d", numero));
    dc.Restaura();
}

// ---------------------------------------------------------------- axes

namespace {

// Where a label stands along its axis, in logical units: from, to.
using Tramo = std::pair<int32_t, int32_t>;

// One axis's labels: the first and last values, and zero where the axis crosses it. A label
// that would come within `hueco` of one kept before it is left out, so that close values do
// not run together ("-1.00.0"): the ends are kept first, zero last (its longer tick still
// marks it).
template <class Situa, class Escribe>
void EtiquetasEje(double primero, double ultimo, int32_t hueco, Situa situa, Escribe escribe)
{
    // `situa` gives the stretch a text would take and `escribe` draws it, so the same rule serves
    // both axes. `situa` has to match where `escribe` puts the text, or the gap test would judge
    // the wrong place.
    const std::string textoPrimero = plataforma::FormatoC("%2.1f", primero);
    const std::string textoUltimo = plataforma::FormatoC("%2.1f", ultimo);
    std::vector<Tramo> puestos;
    // Tests a label and, if it fits, also books its place. With a gap of 3, a label on 0 to 20
    // shuts out one on 22 to 42, because 22 < 20 + 3.
    auto cabe = [&](double v, const std::string& t) {
        const Tramo nuevo = situa(v, t);
        for (const Tramo& p : puestos)
            if (nuevo.first < p.second + hueco && p.first < nuevo.second + hueco)
                return false;
        puestos.push_back(nuevo);
        return true;
    };
    // The list is still empty, so the first value fits without a test; the call is made to book
    // its place.
    cabe(primero, textoPrimero);
    // Tried before zero so that the end of the axis wins the space. When both ends are the same
    // value they claim the same place and one label is written.
    const bool conUltimo = cabe(ultimo, textoUltimo);
    if (primero < 0.0 && ultimo > 0.0 && cabe(0.0, "0.0"))
        escribe(0.0, "0.0");
    escribe(primero, textoPrimero);
    if (conUltimo)
        escribe(ultimo, textoUltimo);
}

} // namespace

void TFormVenEdicion::DibujaEjes(ContextoDibujo& dc, bool grande) const
{
    Ejes(dc, grande, nullptr);
}

Rectangulo TFormVenEdicion::CajaEjes(ContextoDibujo& dc, bool grande) const
{
    // An inside-out box: the first text measured replaces all four sides. Without a plan it is
    // returned as it stands, with left greater than right.
    Rectangulo caja{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    Ejes(dc, grande, &caja);
    return caja;
}

// With a box, nothing is drawn: the box grows to take in every text as the selected font
// measures it.
void TFormVenEdicion::Ejes(ContextoDibujo& dc, bool grande, Rectangulo* caja) const
{
    const Plano* plano = ObtenPlanoActual();
    if (!plano)
        return;
    // T sets the labels off from the axis, F is the font's height and D, the plan's Y direction,
    // gives vertical offsets their sign: D * T is 8 when D is 1 and -8 when it is -1.
    constexpr int T = 8;
    const int F = grande ? 20 : 12;
    const int D = direccionY_;
    auto px = [plano](double v) { return common::MundoAPixelX(plano, v); };
    auto py = [plano](double v) { return common::MundoAPixelY(plano, v); };
    // Axes and ticks are skipped when measuring, so the box takes in texts alone.
    auto linea = [&dc, caja](int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
        if (caja)
            return;
        dc.MueveA(x1, y1);
        dc.LineaA(x2, y2);
    };
    auto escribe = [&dc, caja, D](int32_t x, int32_t y, const std::string& t) {
        if (!caja) {
            dc.EscribeTexto(x, y, t);
            return;
        }
        const plataforma::Tamano m = dc.MideTexto(t);
        const unsigned a = dc.AlineacionTexto();
        // TA_CENTER contains the bit of TA_RIGHT, so centring is tested first and by equality; a
        // plain bit test for right would also catch centred text.
        const int32_t izquierda = (a & plataforma::TA_CENTER) == plataforma::TA_CENTER ? x - m.ancho / 2
                                  : (a & plataforma::TA_RIGHT)                         ? x - m.ancho
                                                                                       : x;
        // The far edge of the text, which lies on either side of `y` depending on the alignment
        // and on D; hence both values go through min and max below.
        const int32_t otro = (a & plataforma::TA_BOTTOM) ? y - D * m.alto : y + D * m.alto;
        caja->izquierda = std::min(caja->izquierda, izquierda);
        caja->derecha = std::max(caja->derecha, izquierda + m.ancho);
        caja->arriba = std::min({caja->arriba, y, otro});
        caja->abajo = std::max({caja->abajo, y, otro});
    };

    dc.Guarda();
    dc.PonPluma(Pluma{plataforma::PS_SOLID, 1, kNegro});
    dc.PonColorTexto(kNegro);
    dc.PonModoFondo(plataforma::TRANSPARENT);
    reports::TipoFuente fuente("Verdana", F, 0);
    // Selected before any text is measured, since widths and heights depend on the font.
    fuente.Selecciona(dc);

    double e[4];
    ExtensionPlano(e);
    // The order is left, top, right, bottom, so yMax comes before yMin.
    const double xMin = e[0], yMax = e[1], xMax = e[2], yMin = e[3];
    const double paso = PasoRejilla();

    linea(px(xMin), py(yMin), px(xMin), py(yMax));
    dc.PonAlineacionTexto(plataforma::TA_BOTTOM | plataforma::TA_CENTER);
    escribe(px(xMin), py(yMax) - D * F / 2, "Y (m.)");
    linea(px(xMin), py(yMin), px(xMax), py(yMin));
    dc.PonAlineacionTexto(plataforma::TA_RIGHT | plataforma::TA_TOP);
    // T + F leaves the row of values, which starts at D * T, free between the axis and this title.
    escribe(px(xMax), py(yMin) + D * (T + F), "X (m.)");

    // If no tick falls inside the range, both values stay at the minimum and EtiquetasEje writes
    // that one label.
    double primeroX = xMin, ultimoX = xMin, primeroY = yMin, ultimoY = yMin;
    // Ticks are drawn while the step in use is no coarser than pasoRejilla_; otherwise the axes
    // carry just labels for the ends of the plan.
    if (paso <= pasoRejilla_) {
        bool hay = false;
        const double kx = std::trunc(std::fabs(xMax - xMin) / paso + 2.0);
        // Starting from a whole number of steps keeps the ticks on multiples of `paso`, so zero
        // can be one of them. From -3 to 7 with a step of 2, kx is 7, t starts at -14, and the
        // ticks kept run from -2 to 6.
        for (double t = -kx * paso; t <= xMax; t += paso) {
            if (t < xMin)
                continue;
            // The longer tick marks zero. The tolerance is there because `t` is built by repeated
            // sums and may miss 0 by a rounding error.
            const int largo = std::fabs(t) <= 0.0001 ? 8 : 4;
            linea(px(t), py(yMin) - largo, px(t), py(yMin) + largo);
            if (!hay)
                primeroX = t;
            hay = true;
            ultimoX = t;
        }
        hay = false;
        const double ky = std::trunc(std::fabs(yMax - yMin) / paso + 2.0);
        // The same walk for Y, with the ticks lying across the vertical axis.
        for (double t = -ky * paso; t <= yMax; t += paso) {
            if (t < yMin)
                continue;
            const int largo = std::fabs(t) <= 0.0001 ? 8 : 4;
            linea(px(xMin) + largo, py(t), px(xMin) - largo, py(t));
            if (!hay)
                primeroY = t;
            hay = true;
            ultimoY = t;
        }
    } else {
        ultimoX = xMax;
        ultimoY = yMax;
    }

    // The least gap between labels grows with the font: 3 for a height of 12, 5 for 20.
    const int32_t hueco = F / 4;
    // Has to precede EtiquetasEje: `escribe` draws and measures with the alignment the context
    // holds at that moment.
    dc.PonAlineacionTexto(plataforma::TA_CENTER | plataforma::TA_TOP);
    EtiquetasEje(
        primeroX, ultimoX, hueco,
        [&](double v, const std::string& t) {
            const int32_t ancho = dc.MideTexto(t).ancho;
            // Half the width is taken off first and the whole added back, so an odd width loses no
            // unit and the stretch agrees with the one in `escribe`.
            return Tramo{px(v) - ancho / 2, px(v) - ancho / 2 + ancho};
        },
        [&](double v, const std::string& t) { escribe(px(v), py(yMin) + D * T, t); });

    dc.PonAlineacionTexto(plataforma::TA_RIGHT | plataforma::TA_BOTTOM);
    EtiquetasEje(
        primeroY, ultimoY, hueco,
        [&](double v, const std::string& t) {
            // The text stands on a base half a font height past the tick, which centres it there.
            // D decides which end is smaller, so they are put in order for the gap test.
            const int32_t base = py(v) + D * F / 2, cima = base - D * dc.MideTexto(t).alto;
            return Tramo{std::min(base, cima), std::max(base, cima)};
        },
        [&](double v, const std::string& t) { escribe(px(xMin) - T, py(v) + D * F / 2, t); });

    fuente.Libera();
    dc.Restaura();
}

} // namespace planedit
