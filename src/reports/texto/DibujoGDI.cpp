/*
 * Draws simple figures on a drawing context with a temporary pen and mix mode that go back when
 * the call ends. Outlines and crosses are built from single lines, so pixels where lines meet can
 * be mixed more than once under XOR. The metafile routine works differently: it saves the whole
 * context, maps the picture onto a viewport and restores.
 */
#include "reports/texto/DibujoGDI.h"

#include "plataforma/dibujo/Metafichero.h"
#include "plataforma/base/ModuloRecursos.h"
#include "plataforma/dibujo/Reproductor.h"

#include <cmath>

namespace reports {

using namespace plataforma;

namespace {

// Selects a pen (and brush) and a mix mode for one call and puts the old ones back.
class PlumaTemporal {
public:
    // The members are set in declaration order, so the old pen is taken before the old mode; the
    // destructor goes back in reverse. The brush is not touched.
    PlumaTemporal(ContextoDibujo& dc, Color color, int32_t grosor, int rop)
        : dc_(dc)
        , pluma_(dc.PonPluma({PS_SOLID, grosor, color}))
        , rop_(dc.PonRop2(rop))
    {
    }
    ~PlumaTemporal()
    {
        dc_.PonRop2(rop_);
        dc_.PonPluma(pluma_);
    }

private:
    ContextoDibujo& dc_;
    Pluma pluma_;
    int rop_;
};

void Linea(ContextoDibujo& dc, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    dc.MueveA(x1, y1);
    dc.LineaA(x2, y2);
}

} // namespace

void LineaROP(ContextoDibujo& dc, int32_t x1, int32_t y1, int32_t x2, int32_t y2, Color color,
              int rop)
{
    PlumaTemporal p(dc, color, 1, rop);
    Linea(dc, x1, y1, x2, y2);
}

void PolilineaROP(ContextoDibujo& dc, const std::vector<Punto>& puntos, Color color, int rop)
{
    PolilineaGrosorROP(dc, puntos, color, 1, rop);
}

void PolilineaGrosorROP(ContextoDibujo& dc, const std::vector<Punto>& puntos, Color color,
                        int32_t grosor, int rop)
{
    PlumaTemporal p(dc, color, grosor, rop);
    dc.Polilinea(puntos);
}

void PolilineasGrosorROP(ContextoDibujo& dc, const std::vector<Punto>& puntos, const std::vector<int32_t>& cuentas,
                         Color color, int32_t grosor, int rop)
{
    PlumaTemporal p(dc, color, grosor, rop);
    dc.Polilineas(puntos, cuentas);
}

void RectanguloROP(ContextoDibujo& dc, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                   Color color, int rop)
{
    PlumaTemporal p(dc, color, 1, rop);
    // Two lines start at (x1, y1) and two at (x2, y2). A line leaves out its end point, so these
    // corners get two strokes and the other two none.
    Linea(dc, x1, y1, x1, y2);
    Linea(dc, x1, y1, x2, y1);
    Linea(dc, x2, y2, x2, y1);
    Linea(dc, x2, y2, x1, y2);
}

void RectanguloRellenoROP(ContextoDibujo& dc, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                          Color color, int rop)
{
    PlumaTemporal p(dc, color, 1, rop);
    // The temporary pen does not cover the brush, so it is put back by hand.
    const Brocha antes = dc.PonBrocha({BS_SOLID, color});
    dc.DibujaRectangulo({x1, y1, x2, y2});
    dc.PonBrocha(antes);
}

void CirculoROP(ContextoDibujo& dc, int32_t cx, int32_t cy, int32_t x, int32_t y, Color color,
                int rop)
{
    // Widened first, so that neither the difference nor the squares can overflow an int32_t.
    const double dx = static_cast<double>(x) - cx;
    const double dy = static_cast<double>(y) - cy;
    const auto r = static_cast<int32_t>(std::sqrt(dx * dx + dy * dy));
    PlumaTemporal p(dc, color, 1, rop);
    // Equal start and end points make the arc a full circle.
    dc.Arco({cx - r, cy - r, cx + r, cy + r}, {cx + r, cy}, {cx + r, cy});
}

void SegmentoMedidaROP(ContextoDibujo& dc, const Punto& p1, const Punto& p2, Color color, int rop)
{
    // The two strokes cross at the point itself, so under XOR they cancel there.
    auto equis = [&](const Punto& p) {
        LineaROP(dc, p.x - 4, p.y - 4, p.x + 4, p.y + 4, color, rop);
        LineaROP(dc, p.x - 4, p.y + 4, p.x + 4, p.y - 4, color, rop);
    };
    equis(p1);
    LineaROP(dc, p1.x, p1.y, p2.x, p2.y, color, rop);
    equis(p2);
}

void Marco3D(ContextoDibujo& dc, int32_t izquierda, int32_t arriba, int32_t derecha,
             int32_t abajo, Color relleno, bool hundido)
{
    dc.RellenaRectangulo({izquierda, arriba, derecha, abajo}, {BS_SOLID, relleno});
    const Color a = hundido ? ColorRGB(0, 0, 0) : ColorRGB(255, 255, 255);
    const Color b = hundido ? ColorRGB(255, 255, 255) : ColorRGB(0, 0, 0);
    auto vertical = [&](int32_t x) {
        LineaROP(dc, x, arriba, x, abajo - 2, a, R2_COPYPEN);
        LineaROP(dc, x + 1, arriba, x + 1, abajo - 2, b, R2_COPYPEN);
    };
    auto horizontal = [&](int32_t y) {
        LineaROP(dc, izquierda, y, derecha - 2, y, a, R2_COPYPEN);
        LineaROP(dc, izquierda, y + 1, derecha - 2, y + 1, b, R2_COPYPEN);
    };
    // Each side is the a line followed by the b line one pixel right or down. For a panel from 0
    // to 100 that puts a at 0 and b at 1 on the left, a at 98 and b at 99 on the right.
    vertical(izquierda);
    horizontal(arriba);
    horizontal(abajo - 2);
    vertical(derecha - 2);
}

int DibujaMetafileRecurso(const ModuloRecursos& modulo, ContextoDibujo& dc,
                          const Rectangulo& rect, std::string_view nombre)
{
    // The corners are converted while the caller's mapping is still in force.
    Punto a = dc.LogicoADispositivo({rect.izquierda, rect.arriba});
    Punto b = dc.LogicoADispositivo({rect.derecha, rect.abajo});
    // A device rectangle from 10 to 110 becomes 11 to 108, an extent of 97.
    a.x += 1;
    a.y += 1;
    b.x -= 2;
    b.y -= 2;
    const auto datos = modulo.Recurso(nombre);
    if (!datos || !EsMetafichero(*datos))
        return 0;
    dc.Guarda();
    // The viewport is in device units: drop any device adjustment while it is in force.
    const QTransform ajuste = dc.AjusteDispositivo();
    const QPointF da = ajuste.inverted().map(QPointF(a.x, a.y));
    const QPointF db = ajuste.inverted().map(QPointF(b.x, b.y));
    // The mode comes first, since fixed mapping modes ignore a viewport extent.
    dc.PonModoMapeo(MM_ANISOTROPIC);
    dc.PonOrigenVista(static_cast<int32_t>(std::lround(da.x())),
                      static_cast<int32_t>(std::lround(da.y())));
    dc.PonExtensionVista(static_cast<int32_t>(std::lround(db.x() - da.x())),
                         static_cast<int32_t>(std::lround(db.y() - da.y())));
    ReproduceMetafichero(dc, Metafichero{*datos});
    // -1 undoes the latest save.
    dc.Restaura(-1);
    return 1;
}

} // namespace reports
