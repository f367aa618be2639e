/*
 * Draws a budget on a single page, placing text and rules at fixed positions of a virtual grid
 * that the sheet object turns into device positions. The function that takes a page starts the
 * job, draws the frame and headings, and then hands both lists to a local helper. That helper's
 * line position and running total carry on from the articles to the accessories and then to the
 * optional rows below them. Which optional rows appear depends on values cut out of the parameter
 * text.
 */
#include "catalogue/documents/ImpresionPresupuesto.h"

#include "catalogue/core/ConfiguracionCatalogo.h"
#include "catalogue/core/TextosIdioma.h"
#include "catalogue/documents/HojaImpresion.h"
#include "common/FormatoNumero.h"
#include "plataforma/base/Numeros.h"

namespace catalogue {

// Keys are two characters long and follow the previous value with nothing between, so the two
// characters before the next "=" belong to the next key. In "PR=CasaNR=3" the rest after "PR=" is
// "CasaNR=3", its "=" is at 6, and the first 4 characters give "Casa".
std::optional<std::string> ValorParametroPresupuesto(std::string_view parametros, std::string_view clave)
{
    const std::string buscada = std::string(clave) + "=";
    const size_t i = parametros.find(buscada);
    if (i == std::string_view::npos)
        return std::nullopt;
    const std::string_view resto = parametros.substr(i + buscada.size());
    const size_t igual = resto.find('=');
    if (igual == std::string_view::npos)
        return std::string(resto);
    // Below 2 the unsigned subtraction would wrap round and return the whole rest, so the value is
    // empty instead.
    return std::string(resto.substr(0, igual >= 2 ? igual - 2 : 0));
}

namespace {

// One print job's state: the grid, the line position and the running total.
class ImpresionPresupuesto
{
public:
    explicit ImpresionPresupuesto(RejillaHoja& r) : r_(r) {}

    std::string Importe(float v) const
    {
        return common::FormateaNumero(ObtenConfiguracion().FormatoPrecio, v, common::SeparadoresSistema());
    }

    // Starts at the current y and leaves it one step below the last line, so a second call
    // continues the same list.
    void ImprimeLineasPresupuesto(const ListaPresupuesto& lineas)
    {
        const bool precios = ObtenConfiguracion().Precios;
        for (const LineaPresupuesto& l : lineas) {
            r_.Fuente(10);
            r_.TextoDerecha(625, y, std::to_string(l.Cantidad));
            r_.Texto(2800, y, "Brenhart");
            if (l.EnCatalogo) {
                r_.Texto(680, y, l.Clave);
                if (precios) {
                    // The total adds the unrounded single-precision amounts, not the printed
                    // texts: 3 at 12.5 prints and adds 37.5.
                    const float linea = static_cast<float>(l.Cantidad) * l.PrecioUnitario;
                    r_.TextoDerecha(3550, y, Importe(l.PrecioUnitario));
                    r_.TextoDerecha(4100, y, Importe(linea));
                    total += linea;
                }
            } else {
                // An article outside the catalogue is struck out and carries a note instead of
                // amounts, so it adds nothing to the total. The plain font must come back before
                // the note is written.
                r_.FuenteTachada(10);
                r_.Texto(680, y, l.Clave);
                r_.Fuente(10);
                r_.Texto(3200, y, TextoIdioma(319));
            }
            y += 100;
        }
    }

    // The first line stands 125 below the headings at 950; three lines leave y at 1375.
    int32_t y = 1075;
    float total = 0;

private:
    RejillaHoja& r_;
};

} // namespace

void ImprimePresupuesto(PaginaImpresion& pagina, const ListaPresupuesto& articulos, const ListaPresupuesto& accesorios,
                        const std::string& parametros, int total)
{
    RejillaHoja r(pagina);
    // Nothing is drawn unless the job starts, and only a started job reaches the call that ends
    // it.
    if (!pagina.IniciaTrabajo(NombreTrabajo(TextoIdioma(310))))
        return;
    plataforma::ContextoDibujo& dc = r.Dc();
    const ConfiguracionCatalogo& conf = ObtenConfiguracion();
    dc.PonModoFondo(plataforma::TRANSPARENT);
    // With a null brush the rectangle is only an outline.
    dc.PonBrocha({plataforma::BS_NULL, 0});
    dc.DibujaRectangulo({r.X(320), r.Y(330), r.X(4280), r.Y(6355)});
    r.Linea(320, 450, 4280, 450);
    r.Linea(320, 6235, 4280, 6235);

    r.Fuente(8, true);
    r.Texto(450, 355, TextoIdioma(309));
    // The label's width has to be measured while its bold font is still selected. The sum is in
    // device units, so the gap of 20 grid units is scaled before it is added.
    const int32_t finEtiqueta = r.X(450) + r.AnchoTexto(TextoIdioma(309));
    r.Fuente(8);
    r.TextoEnDispositivo(static_cast<int32_t>(static_cast<float>(finEtiqueta) + 20.0f * r.Sx()), 355,
                         ValorParametroPresupuesto(parametros, "PR").value_or(""));
    r.Fuente(18, true);
    r.Texto(1500, 600, TextoIdioma(310));
    r.Fuente(10, true);
    r.Texto(450, 950, TextoIdioma(311));
    r.Texto(680, 950, TextoIdioma(312));
    r.Texto(2800, 950, TextoIdioma(313));
    if (conf.Precios) {
        r.Texto(3200, 950, TextoIdioma(314) + " (" + conf.MonedaSimbolo + ")");
        r.Texto(3750, 950, TextoIdioma(315) + " (" + conf.MonedaSimbolo + ")");
    }

    r.Fuente(10);
    ImpresionPresupuesto p(r);
    p.ImprimeLineasPresupuesto(articulos);
    p.ImprimeLineasPresupuesto(accesorios);

    if (const auto nr = ValorParametroPresupuesto(parametros, "NR"); nr && plataforma::ValorEnteroC(*nr) != 0) {
        p.y += 200;
        r.TextoDerecha(625, p.y, *nr);
        r.Texto(680, p.y, TextoIdioma(316));
    }
    // The row appears even when prices are off; only its amount and its share of the total depend
    // on them. With a total of 12 and PL=1.5 it adds 18.
    if (const auto pl = ValorParametroPresupuesto(parametros, "PL"); pl && plataforma::ValorRealC(*pl) != 0) {
        const float precio = static_cast<float>(plataforma::ValorRealC(*pl));
        p.y += 200;
        r.TextoDerecha(625, p.y, std::to_string(total));
        r.Texto(680, p.y, TextoIdioma(317) + " " + p.Importe(precio) + " " + conf.MonedaSimbolo);
        if (conf.Precios) {
            const float puntos = static_cast<float>(total) * precio;
            r.TextoDerecha(4100, p.y, p.Importe(puntos));
            p.total += puntos;
        }
    }
    if (conf.Precios) {
        p.y += 150;
        r.Linea(3200, p.y, 4100, p.y);
        p.y += 125;
        r.Texto(2800, p.y, TextoIdioma(318));
        r.TextoDerecha(4100, p.y, p.Importe(p.total));
        r.Texto(4125, p.y, conf.MonedaSimbolo);
    }
    // The page number has a fixed place under the lower rule, however many lines were printed.
    if (const auto np = ValorParametroPresupuesto(parametros, "NP")) {
        r.Fuente(8);
        r.Texto(2200, 6260, TextoIdioma(320) + " " + *np);
    }
    pagina.TerminaTrabajo();
}

void ImprimePresupuesto(const ListaPresupuesto& articulos, const ListaPresupuesto& accesorios,
                        const std::string& parametros, int total)
{
    PaginaImpresora pagina;
    ImprimePresupuesto(pagina, articulos, accesorios, parametros, total);
}

} // namespace catalogue
