/*
 * Lists the products used in the project or the current plan, drawn on pages through dc_ or
 * written as RTF tables. Both ways take a ListaProductosInforme from ListaProyecto or ListaPlano,
 * walk its rows, skip unused ones, apply the price rule, add up the amounts and close with the
 * signs and the total. The drawn form measures text first, so that it can break the page before a
 * row or the totals reach the notes; the RTF form uses footnotes instead. The other entry points
 * ask the catalogue to print its budget or data sheets, or write a complete RTF budget.
 */
#include "reports/informe/Informe.h"
#include "reports/informe/InformeRTF.h"
#include "reports/informe/PresupuestoRTF.h"
#include "reports/informe/TextoFormateado.h"

#include "common/Monedas.h"
#include "common/Plano.h"
#include "common/Proyecto.h"
#include "common/ProyectoActual.h"
#include "common/Textos.h"
#include "mainwindow/link/EstadoCatalogo.h"
#include "mainwindow/link/IdCatalogo.h"
#include "mainwindow/link/PeticionesCatalogo.h"
#include "mainwindow/link/PeticionesPresupuesto.h"
#include "plataforma/base/Dialogos.h"
#include "plataforma/base/Numeros.h"
#include "plataforma/base/Texto1252.h"
#include "projectdb/BaseProductos.h"
#include "projectdb/ModuloDatos.h"
#include "reports/texto/SalidaTexto.h"

#include <memory>

using plataforma::FormatoC;
using plataforma::Rectangulo;
using projectdb::Producto;

namespace reports {

// What both renderings of a product list read: the rows, the working catalogue's
// values and the generic signs.
struct ListaProductosInforme {
    int titulo = 129;
    std::optional<std::string> plano; // the plan list's frame name
    // Null counts as a list without products. It points at the list projectdb returned or at the
    // one copias owns, so it must not be deleted through this pointer.
    projectdb::ListaProductosT* productos = nullptr;
    std::unique_ptr<projectdb::ListaProductosT> copias; // the plan list, freed with it
    int signos = 0;
    bool notaPrecio = false; // printed price note (P)
    std::string catalogo;
    bool catalogoNuevo = false;
    bool precios = false;
    int decimales = 0;
    std::string moneda;
    std::string descripcion;

    // Only a list without any product stops after its heads: one whose products are all
    // unused still carries its notes.
    bool HayProductos() const { return productos && productos->NumElementosLista() > 0; }
    // Case is ignored: ABC and abc are the same catalogue.
    bool DeOtroCatalogo(const Producto& p) const
    {
        return !plataforma::IgualesSinMayusculas(p.Vuvoriru, catalogo);
    }
    // A product of another catalogue than a new-style working one has no price here;
    // the record itself keeps the 0 (for the project list, until the base is loaded again).
    void ReglaPrecio(Producto& p) const
    {
        // Under a working catalogue that is not new-style the product keeps its price, whatever
        // catalogue it comes from.
        if (catalogoNuevo && DeOtroCatalogo(p))
            p.precio = 0.0;
    }
    // The asterisk in the format takes its precision from decimales: 12.5 with 2 decimals gives
    // 12.50.
    std::string Importe(double v) const { return FormatoC("%3.*lf", decimales, v); }
};

namespace {

constexpr const char* kTipoLetra = "Times New Roman";

ListaProductosInforme DatosCatalogo(int titulo)
{
    ListaProductosInforme l;
    l.titulo = titulo;
    l.catalogo = mainwindow::ObtenCatalogoActual();
    l.catalogoNuevo = mainwindow::EsCatalogoNuevo(l.catalogo);
    l.precios = mainwindow::ObtenPreciosCatalogoActual() == 1;
    l.decimales = mainwindow::ObtenDecimalesCatalogoActual();
    l.moneda = common::TextoMoneda(mainwindow::ObtenMonedaCatalogoActual());
    l.descripcion = mainwindow::ObtenDescripcionCatalogoActual();
    return l;
}

// The printed list first asks whether other catalogues are used, which loads the
// product base again: the rows are taken afterwards.
ListaProductosInforme ListaProyecto(bool impresa)
{
    ListaProductosInforme l = DatosCatalogo(129);
    projectdb::TModuloDatos* datos = projectdb::ModuloDatos();
    l.signos = datos ? datos->NumRotulosProyecto() : 0;
    // One sign is enough for the note, so with signos above 0 UsaOtroCatalogo is not called and
    // the base is not loaded again.
    if (impresa && l.precios)
        l.notaPrecio = l.signos > 0 || (datos && datos->UsaOtroCatalogo(l.catalogo));
    l.productos = projectdb::ObtenListaProductos();
    return l;
}

ListaProductosInforme ListaPlano(bool impresa)
{
    ListaProductosInforme l = DatosCatalogo(130);
    const common::Plano* plano = common::ObtenPlanoActual();
    if (plano)
        l.plano = plano->nombre;
    l.copias = projectdb::ProductosDelPlano();
    // Moving the struct moves only the ownership in copias, not the list itself, so this pointer
    // stays valid after the return.
    l.productos = l.copias.get();
    projectdb::TModuloDatos* datos = projectdb::ModuloDatos();
    l.signos = datos ? datos->NumRotulosPlano(plano) : 0;
    if (impresa && l.precios) {
        // Only used products count here: one with Utilizados 0 gets no row, so it must not bring
        // up the price note.
        bool otro = false;
        if (l.productos)
            for (const Producto& p : *l.productos)
                otro = otro || (p.Utilizados != 0 && l.DeOtroCatalogo(p));
        l.notaPrecio = otro || l.signos > 0;
    }
    return l;
}

std::string NombreProyecto()
{
    const common::Proyecto* p = common::ObtenProyectoActual();
    return p ? p->nombre : std::string();
}

std::string T(int id) { return common::TextoPorId(id); }
// E is for text that goes into RTF, where special characters must be escaped; T gives the plain
// text for drawing and message boxes.
std::string E(int id) { return EscapaTextoRTF(common::TextoPorId(id)); }

} // namespace

void Informe::ImprimeProductosProyecto()
{
    ListaProductosInforme l = ListaProyecto(true);
    ImprimeProductos(l);
}

void Informe::ImprimeProductosPlano()
{
    ListaProductosInforme l = ListaPlano(true);
    ImprimeProductos(l);
}

// Heights grow upwards, so y falls as the list goes down the page. Each row and the closing block
// are measured before they are drawn, because nothing already drawn can be moved to the next page.
void Informe::ImprimeProductos(ListaProductosInforme& l)
{
    const int32_t mm = unidadesMm_;
    const Rectangulo& R = rectangulo_;
    const Rectangulo W{R.izquierda, R.arriba - 5 * mm, R.derecha, R.abajo + 5 * mm};
    int32_t* c = columnasProducto_;
    // Column edges in mm from the left margin: with the margin at 100 and 10 units per mm, c[2] is
    // 100 + 85 * 10 = 950. They are kept in a member because ImprimeLineaProducto reads them, so
    // they must be set before it is called.
    const int32_t desdeIzquierda[6] = {5, 25, 85, 115, 140, 167};
    for (int i = 0; i < 6; ++i)
        c[i] = R.izquierda + desdeIzquierda[i] * mm;
    const int32_t g = 2 * mm;
    const double alturaNota = l.notaPrecio ? 13.0 : 6.0;
    const std::string proyecto = NombreProyecto();
    const std::string precioNota = T(360);
    const std::string notaCatalogo = TextoIdConValores(452, {"1", l.descripcion});
    TipoFuente grande(kTipoLetra, -6 * mm, 0);
    TipoFuente pequena(kTipoLetra, -4 * mm, 0);

    // Title `bajada` below W's top, heads `separacion` lower; leaves the 4 mm font
    // selected in weight 400 and returns the heads' baseline.
    auto cabezas = [&](int32_t bajada, int32_t separacion, bool todas) {
        // On later pages the small font is still selected from the page before, so it is released
        // before the large one is selected.
        pequena.Libera();
        grande.Selecciona(dc_);
        grande.PonPeso(700);
        int32_t y = W.arriba - bajada;
        ImprimeTextoAlineado(dc_, W.izquierda, y, T(l.titulo), W.derecha, 6);
        grande.Libera();
        pequena.Selecciona(dc_);
        pequena.PonPeso(700);
        y -= separacion;
        ImprimeTextoAlineado(dc_, c[0], y, T(132), c[1], 6);
        if (todas) {
            ImprimeTextoAlineado(dc_, c[1] + g, y, T(133), c[2], 0);
            ImprimeTextoAlineado(dc_, c[3] + g, y, T(134), c[4] + g, 0);
        }
        if (l.precios)
            ImprimeTextoAlineado(dc_, c[4] + g, y, TextoIdConValores(135, {l.moneda}), c[5], 6);
        pequena.PonPeso(400);
        return y;
    };
    // Closes a full page in mid-list. The catalogue note goes on each page, and its height is 13.0
    // instead of 6.0 when the price note shares the page.
    auto notasYFin = [&] {
        if (l.notaPrecio)
            NotaPrecio(9.0);
        ImprimeNota(1, alturaNota);
        TerminaPagina();
    };
    // Counts lines on dc_, so it relies on the small font that cabezas leaves selected.
    auto lineasNota = [&](std::string_view texto) {
        return LineasTexto(dc_, R.izquierda + 3 * mm, texto, R.derecha - 3 * mm);
    };

    NuevaPagina(proyecto, l.plano);
    int32_t y = cabezas(20 * mm, 15 * mm, true);
    // The page is already open with its heads drawn, so it still has to be ended, and the font
    // released, before leaving.
    if (!l.HayProductos()) {
        pequena.Libera();
        TerminaPagina();
        return;
    }

    // Products without a price add 0, so the total covers only the priced ones: 3 at 10 and 2 at 0
    // give 30. The asterisk beside it refers to the price note.
    double total = 0.0;
    for (Producto& p : *l.productos) {
        if (p.Utilizados == 0)
            continue;
        // The reference is measured between the same limits that ImprimeLineaProducto prints it
        // in, so the count matches the lines it will take. The notes' lines are added to keep
        // their room free at the foot.
        int32_t lineas = LineasTexto(dc_, c[1] + g, p.Referencia, c[3]) + lineasNota(notaCatalogo);
        if (l.notaPrecio)
            lineas += lineasNota(precioNota);
        // A two-line reference with two one-line notes makes lineas 4, so the row needs 5 * 3 + 14
        // = 29 mm above W.abajo; with less it starts a new page.
        if (y - 5 * mm * (lineas - 1) - 14 * mm < W.abajo) {
            notasYFin();
            NuevaPagina(proyecto, l.plano);
            y = cabezas(15 * mm, 15 * mm, true);
        }
        y -= 7 * mm;
        // The rule has to run before the amount is worked out, since it may set the price to 0.
        l.ReglaPrecio(p);
        const double importe = p.Utilizados * p.precio;
        const int32_t n = ImprimeLineaProducto(y, p.Utilizados, p.Referencia,
                                               NombreFabricante(p.Fabricante), importe);
        // The 7 mm step above covers the first line; a reference of 3 lines takes 10 mm more.
        y -= 5 * mm * (n - 1);
        total += importe;
    }

    // Room for the closing block, which is kept whole on one page. With signs, prices and both
    // notes on one line each it is 12 + 5 + 7 + 5 = 29 mm.
    int32_t h = 12 * mm + 5 * mm * lineasNota(notaCatalogo);
    if (l.signos > 0)
        h += 7 * mm;
    if (l.precios && l.notaPrecio)
        h += 5 * mm * lineasNota(RellenaTexto("(*) %s", {precioNota}));
    if (y - h < W.abajo) {
        notasYFin();
        NuevaPagina(proyecto, l.plano);
        // No product rows follow on this page, so the heads for reference and manufacturer are
        // left out.
        y = cabezas(15 * mm, 20 * mm, false);
    }

    // Amounts end 3 * g = 6 mm before the last column edge and the asterisk 3 mm before it, so it
    // stands just after the figure.
    const int32_t asterisco = c[5] - 3 * g / 2;
    if (l.signos > 0) {
        y -= 7 * mm;
        ImprimeTextoAlineado(dc_, c[0], y, FormatoC("%3d", l.signos), c[1] - 3 * g, 2);
        ImprimeTextoAlineado(dc_, c[1], y, T(l.signos > 1 ? 223 : 222), c[3] - 3 * g, 0);
        if (l.precios) {
            ImprimeTextoAlineado(dc_, c[2], y, T(224), c[4] - g, 2);
            ImprimeTextoAlineado(dc_, c[3], y, T(259), c[5] - 3 * g, 2);
            ImprimeTextoAlineado(dc_, c[3], y, "*", asterisco, 2);
        }
    }
    if (l.precios) {
        y -= 3 * mm;
        dc_.MueveA(c[4], y);
        dc_.LineaA(c[5], y);
        y -= 7 * mm;
        ImprimeTextoAlineado(dc_, c[3], y, T(138), c[4] - g, 2);
        ImprimeTextoAlineado(dc_, c[3], y, l.Importe(total), c[5] - 3 * g, 2);
        if (l.notaPrecio) {
            ImprimeTextoAlineado(dc_, c[3], y, "*", asterisco, 2);
            NotaPrecio(9.0);
        }
    }
    pequena.Libera();
    ImprimeNota(1, alturaNota);
    TerminaPagina();
}

// Draws one row and returns how many lines its reference took, at least 1, so that the caller can
// move y down by the extra ones. Quantity, manufacturer and amount stay on the first line.
int32_t Informe::ImprimeLineaProducto(int32_t y, int32_t cantidad, std::string_view referencia,
                                      std::string_view fabricante, double importe)
{
    const int32_t* c = columnasProducto_;
    const int32_t g = 2 * unidadesMm_;
    ImprimeTextoAlineado(dc_, c[0], y, FormatoC("%3d", cantidad), c[1] - 3 * g, 2);
    int32_t k = 0;
    // The rest still to print is a view into this copy, which must therefore outlive the loop.
    // Each pass prints one line and gets back what did not fit, until nothing is left.
    const std::string copia(referencia);
    RestoTexto resto = std::string_view(copia);
    for (int32_t yr = y; resto; yr -= 5 * unidadesMm_, ++k)
        resto = ImprimeTextoAlineado(dc_, c[1] + g, yr, *resto, c[3], 0);
    ImprimeTextoAlineado(dc_, c[3] + g, y, fabricante, c[4], 0);
    // The price setting and decimals are read from the working catalogue again, not from the list,
    // so the catalogue must not change while a list is printing. An amount of 0 is shown as not
    // available, with the note's asterisk.
    if (mainwindow::ObtenPreciosCatalogoActual() == 1) {
        if (importe == 0.0) {
            ImprimeTextoAlineado(dc_, c[3], y, T(259), c[5] - 3 * g, 2);
            ImprimeTextoAlineado(dc_, c[3], y, "*", c[5] - 3 * g / 2, 2);
        } else {
            ImprimeTextoAlineado(dc_, c[3], y,
                                 FormatoC("%3.*lf", mainwindow::ObtenDecimalesCatalogoActual(), importe),
                                 c[5] - 3 * g, 2);
        }
    }
    return k < 1 ? 1 : k;
}

// Returns 0 when the catalogue reports success and -1 otherwise. Without a project the light point
// price goes as 0.0, and without a data module the number of signs goes as 0.
int Informe::ImprimePresupuestoCatalogo()
{
    const common::Proyecto* proyecto = common::ObtenProyectoActual();
    projectdb::TModuloDatos* datos = projectdb::ModuloDatos();
    // The catalogue's pages take this number whatever it prints.
    const int pagina = PaginaInforme()++;
    const int r = mainwindow::PideImpresionPresupuesto(pagina, proyecto ? proyecto->precioPuntoLuz : 0.0,
                                                       datos ? datos->NumRotulosProyecto() : 0,
                                                       NombreProyecto());
    return r == 0 ? 0 : -1;
}

void Informe::ImprimeFichasTecnicas()
{
    // A failure is only shown to the user; the caller learns nothing of it.
    if (mainwindow::PideImpresionFichasProyecto() != 0)
        plataforma::CajaMensaje(T(146), T(110), plataforma::MB_OK | plataforma::MB_TOPMOST);
}

// Passing false leaves notaPrecio unset and the base as loaded: the RTF form finds out row by row
// whether it needs the price note.
int InformeRTF::EscribeProductosProyecto()
{
    ListaProductosInforme l = ListaProyecto(false);
    return EscribeProductos(l);
}

int InformeRTF::EscribeProductosPlano()
{
    ListaProductosInforme l = ListaPlano(false);
    return EscribeProductos(l);
}

int InformeRTF::EscribeProductos(ListaProductosInforme& l)
{
    // Collects the results of the writes. A failed one does not stop the rest, and any failure
    // makes the final result 2.
    int fallo = 0;
    EligeFuente(kCaraTextoRTF);
    FuenteRTF* fuente = FuenteActual();
    fuente->PonTamano(20);
    fuente->PonNegrita(true);
    fallo |= EscribeParrafo(E(l.titulo), 0, 0, 2.0, 0, "Centro");

    const int blanco = EligeColor(255, 255, 255);
    auto filaBlanca = [&](bool cabecera) {
        for (int i = 1; i <= 4; ++i)
            fallo |= cabecera ? EscribeCeldaCabecera(i, " ") : EscribeCelda(i, " ");
    };
    // Cells are numbered from 1 in the order given and written as they come, so callers pass four,
    // one for each column, already escaped.
    auto fila = [&](std::initializer_list<std::string> celdas) {
        int i = 1;
        for (const std::string& t : celdas)
            fallo |= EscribeCelda(i++, t);
    };
    AnadeColumna("Arriba", "Centro", 3.0);
    AnadeColumna("Arriba", "Izquierda", 9.0);
    AnadeColumna("Arriba", "Centro", 3.0);
    AnadeColumna("Arriba", "Centro", 3.0);
    fallo |= IniciaTabla(blanco, "Izquierda");
    fuente->PonTamano(12);
    filaBlanca(true);
    filaBlanca(true);
    fallo |= EscribeCeldaCabecera(1, E(132));
    // The catalogue's description hangs from this head as a footnote, in place of the note at the
    // foot of each printed page.
    fallo |= EscribeCeldaCabecera(2, E(133) + NotaPie(EscapaTextoRTF(l.descripcion)));
    fallo |= EscribeCeldaCabecera(3, E(134));
    fallo |= EscribeCeldaCabecera(
        4, l.precios ? EscapaTextoRTF(TextoIdConValores(135, {l.moneda})) : std::string(" "));
    filaBlanca(true);
    fuente->PonNegrita(false);
    if (!l.HayProductos()) {
        LimpiaColumnas();
        TerminaTabla();
        return fallo ? 2 : 0;
    }

    // The price note is the footnote of the first N.D.; later ones only point at it.
    bool noDisponible = false;
    auto celdaNoDisponible = [&] {
        // Holds RTF control words, so the result must not be escaped again.
        std::string t = E(259) + " ";
        t += noDisponible ? std::string("\\super *") : NotaPieAsterisco(E(360));
        noDisponible = true;
        return t;
    };
    double total = 0.0;
    for (Producto& p : *l.productos) {
        if (p.Utilizados == 0)
            continue;
        l.ReglaPrecio(p);
        const double importe = p.Utilizados * p.precio;
        std::string precio = " ";
        if (l.precios)
            precio = p.precio == 0.0 ? celdaNoDisponible() : l.Importe(importe);
        fila({FormatoC("%4d", p.Utilizados), EscapaTextoRTF(p.Referencia),
              EscapaTextoRTF(NombreFabricante(p.Fabricante)), precio});
        filaBlanca(false);
        total += importe;
    }
    LimpiaColumnas();
    TerminaTabla();

    // The columns of the first table were cleared so that these start at 1 again. The widths add
    // up to 18, as before: 3 + 9 + 3 + 3 and now 3 + 7 + 5 + 3.
    AnadeColumna("Arriba", "Centro", 3.0);
    AnadeColumna("Arriba", "Izquierda", 7.0);
    AnadeColumna("Arriba", "Derecha", 5.0);
    AnadeColumna("Arriba", "Centro", 3.0);
    fallo |= IniciaTabla(blanco, "Izquierda");
    if (l.signos > 0) {
        filaBlanca(false);
        const std::string rotulos = E(l.signos > 1 ? 223 : 222);
        if (l.precios)
            fila({FormatoC("%3d", l.signos), rotulos, E(224), celdaNoDisponible()});
        else
            fila({FormatoC("%3d", l.signos), rotulos, " ", " "});
    }
    if (l.precios) {
        fila({" ", " ", " ", "__________"});
        filaBlanca(false);
        // The total gets its asterisk only if some cell above was written as not available, and so
        // carries the footnote it points at.
        fila({" ", " ", E(138),
              FormatoC("%.*lf ", l.decimales, total) + (noDisponible ? "\\super *" : "")});
    }
    LimpiaColumnas();
    TerminaTabla();
    return fallo ? 2 : 0;
}

// Returns 0, or 2 if the file could not be started or any step failed. After a failed step the
// later ones still run, so TerminaDocumento is reached, and Estado is asked again at the end.
int EscribePresupuestoProyectoRTF(const std::filesystem::path& ruta)
{
    InformeRTF rtf(ruta);
    if (rtf.Estado() != 0)
        return 2;
    int fallo = rtf.IniciaDocumento();
    fallo |= rtf.EscribeCabecera(NombreProyecto(), std::nullopt);
    fallo |= rtf.EscribeProductosProyecto();
    fallo |= rtf.TerminaDocumento();
    return fallo || rtf.Estado() != 0 ? 2 : 0;
}

} // namespace reports
