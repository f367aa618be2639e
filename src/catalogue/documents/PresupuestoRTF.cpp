// The budget as an RTF document.
#include "catalogue/core/ConfiguracionCatalogo.h"
#include "catalogue/core/TextosIdioma.h"
#include "catalogue/documents/DocRTF.h"
#include "common/EspacioTrabajo.h"
#include "common/FormatoNumero.h"
#include "plataforma/base/Carpetas.h"
#include "plataforma/base/Numeros.h"

namespace catalogue {

namespace {

using reports::EscapaTextoRTF;

// The result is already escaped, so callers can join it with raw RTF control words and must not
// escape it a second time.
std::string T(int id)
{
    return EscapaTextoRTF(TextoIdioma(id));
}

// Goes into the cells without escaping, so it must stay free of backslashes and braces.
const char* const kFabricante = "Brenhart";

reports::BordesRTF Borde(bool superior, bool inferior, bool lados, int color)
{
    return reports::BordesRTF::Lados(superior, inferior, lados, 10, color);
}

// The text between a marker and the next one; empty when either is missing.
std::string_view Entre(std::string_view texto, std::string_view desde, std::string_view hasta)
{
    // The end marker is sought only after the start marker, so an earlier occurrence does not
    // count. The result is a view into texto and is valid only while that text lives.
    const size_t i = texto.find(desde);
    if (i == std::string_view::npos)
        return {};
    const std::string_view resto = texto.substr(i + desde.size());
    const size_t f = resto.find(hasta);
    return f == std::string_view::npos ? std::string_view() : resto.substr(0, f);
}

} // namespace

std::string DocRTF::Importe(double valor) const
{
    return EscapaTextoRTF(common::FormateaNumero(ObtenConfiguracion().FormatoPrecio, valor,
                                                 common::SeparadoresSistema()));
}

// The first unpriced row of a budget with prices creates the footnote; later rows only repeat its
// asterisk. With prices hidden the bare mark is returned and no note is made. Calls must therefore
// follow the order of the rows in the document.
std::string DocRTF::MarcaSinPrecio()
{
    std::string marca = T(362);
    if (!ObtenConfiguracion().Precios)
        return marca;
    if (!notaEscrita_) {
        notaEscrita_ = true;
        return marca + NotaPieAsterisco(T(366));
    }
    return marca + "\\super *";
}

int DocRTF::PreparaPaginaPresupuesto(const std::string& titulo)
{
    EligeFuente(reports::kCaraTextoRTF);
    const int negro = EligeColor(0, 0, 0);
    FuenteActual()->PonTamano(8);
    FuenteActual()->PonCursiva(true);
    FuenteActual()->PonColor(static_cast<uint32_t>(negro));
    PonPagina(21.0, 29.7, 1.5, 1.5, 1.5, 1.5, 1.5, 1.5, true, true, 1,
              Borde(true, true, true, negro));
    // The title arrives as plain text and is escaped here, while T has already escaped its part.
    EscribeCabeceraPagina(T(355) + " " + EscapaTextoRTF(titulo), std::nullopt, std::nullopt, false,
                          "Izquierda", Borde(false, true, false, negro));
    EscribePiePagina(std::nullopt, T(367), std::nullopt, true, "Centro",
                     Borde(true, false, false, negro));
    return Estado();
}

// Writes the heading, the five-column table and, when prices are shown, the totals table. The
// total is gathered in total_ while the rows are written, so it can be printed only after them.
int DocRTF::EscribePresupuesto(const ListaPresupuesto& articulos,
                               const ListaPresupuesto& accesorios, int rotulos, int puntosLuz,
                               double precioPuntoLuz)
{
    const ConfiguracionCatalogo& c = ObtenConfiguracion();
    const std::string simbolo = EscapaTextoRTF(c.MonedaSimbolo);
    // Both members outlive the call: without this reset a second budget in the same document would
    // add to the first total and get no footnote of its own.
    total_ = 0.0;
    notaEscrita_ = false;
    const int negro = EligeColor(0, 0, 0);
    const int blanco = EligeColor(255, 255, 255);

    EligeFuente(reports::kCaraTextoRTF);
    FuenteActual()->PonTamano(20);
    FuenteActual()->PonNegrita(true);
    FuenteActual()->PonColor(static_cast<uint32_t>(negro));
    EscribeParrafo(T(356), 0, 0, 1.5, 1.0, "Centro");

    AnadeColumna("Centro", "Derecha", 1.2);
    AnadeColumna("Centro", "Izquierda", 8.0);
    AnadeColumna("Centro", "Izquierda", 2.5);
    AnadeColumna("Centro", "Derecha", 3.0);
    AnadeColumna("Centro", "Derecha", 3.0);
    IniciaTabla(blanco, "Izquierda");
    FuenteActual()->PonTamano(10);
    FuenteActual()->PonNegrita(true);
    auto filaVacia = [this] {
        for (int i = 1; i <= 5; ++i)
            EscribeCeldaCabecera(i, std::nullopt);
    };
    filaVacia();
    EscribeCeldaCabecera(1, T(357));
    EscribeCeldaCabecera(2, T(358) + NotaPie(EscapaTextoRTF(c.Descripcion)));
    EscribeCeldaCabecera(3, T(359));
    // With prices hidden the two columns remain with empty headings, so the cell numbers are the
    // same in both modes.
    EscribeCeldaCabecera(4, c.Precios ? T(360) + " (" + simbolo + ")" : "");
    EscribeCeldaCabecera(5, c.Precios ? T(361) + " (" + simbolo + ")" : "");
    filaVacia();
    FuenteActual()->PonNegrita(false);

    EscribeLineasPresupuesto(articulos);
    EscribeLineasPresupuesto(accesorios);
    TerminaParrafo();

    // The labels row carries the no-price mark and adds nothing to total_.
    if (rotulos != 0) {
        EscribeCelda(1, std::to_string(rotulos));
        EscribeCelda(2, T(363));
        EscribeCelda(3, kFabricante);
        EscribeCelda(4, MarcaSinPrecio());
        EscribeCelda(5, "");
    }
    if (c.Precios && precioPuntoLuz != 0) {
        // For example, 12 light points at 3.50 give 42.00, which is shown in column 5 and added to
        // the total.
        const double mano = puntosLuz * precioPuntoLuz;
        EscribeCelda(1, std::to_string(puntosLuz));
        EscribeCelda(2, T(364) + " " + Importe(precioPuntoLuz) + " " + simbolo);
        EscribeCelda(3, "");
        EscribeCelda(4, "");
        EscribeCelda(5, Importe(mano));
        total_ += mano;
    }
    LimpiaColumnas();
    TerminaTabla();

    if (c.Precios) {
        // The widths line up with the table above: 9.2 is 1.2 + 8.0, and 6.0 covers the two price
        // columns of 3.0, so the total stands under the amounts.
        AnadeColumna("Centro", "Centro", 9.2);
        AnadeColumna("Centro", "Centro", 2.5);
        AnadeColumna("Centro", "Derecha", 6.0);
        IniciaTabla(blanco, "Izquierda");
        EscribeCelda(1, "");
        EscribeCelda(2, "");
        EscribeCelda(3, std::string(28, '_'));
        TerminaParrafo();
        EscribeCelda(1, "");
        EscribeCelda(2, T(365));
        EscribeCelda(3, Importe(total_));
        LimpiaColumnas();
        TerminaTabla();
    }
    return Estado();
}

// Runs once for the articles and once for the accessories, both adding to the same total_. An
// empty list writes no rows.
int DocRTF::EscribeLineasPresupuesto(const ListaPresupuesto& lineas)
{
    const bool precios = ObtenConfiguracion().Precios;
    for (const LineaPresupuesto& l : lineas) {
        EscribeCelda(1, std::to_string(l.Cantidad));
        EscribeCelda(2, EscapaTextoRTF(l.Clave));
        EscribeCelda(3, kFabricante);
        if (l.EnCatalogo) {
            if (precios) {
                // The same value is printed and added to the total: 3 units at 12.50 give 37.50.
                const float linea = static_cast<float>(l.Cantidad) * l.PrecioUnitario;
                EscribeCelda(4, Importe(l.PrecioUnitario));
                EscribeCelda(5, Importe(linea));
                total_ += linea;
            } else {
                EscribeCelda(4, std::nullopt);
                EscribeCelda(5, std::nullopt);
            }
        } else {
            // A line outside the catalogue gets the mark even when prices are hidden, and never
            // counts in the total.
            EscribeCelda(4, MarcaSinPrecio());
            EscribeCelda(5, std::nullopt);
        }
    }
    return Estado();
}

// An empty fichero is replaced by a path in the temporary folder, which the caller gets back; -1
// means there is no such folder. Otherwise the document's state is returned.
int ExportaPresupuestoRTF(const ListaPresupuesto& articulos, const ListaPresupuesto& accesorios,
                          const std::string& parametros, int puntosLuz, std::string& fichero)
{
    if (fichero.empty()) {
        const std::filesystem::path temporal = plataforma::CarpetaTemporal();
        if (temporal.empty())
            return -1;
        fichero = (temporal / common::kCarpetaTrabajo / "PRESUPUESTO.RTF").string();
    }
    // The keys must come in the order PL, NR, PR, as each value ends where the next key starts.
    // "PL=3.5NR=2PR=Casa" gives a price of 3.5 per light point, 2 labels and the title "Casa".
    const double pl = plataforma::ValorRealC(Entre(parametros, "PL=", "NR="));
    const int nr = static_cast<int>(plataforma::ValorEnteroC(Entre(parametros, "NR=", "PR=")));
    const size_t pr = parametros.find("PR=");
    // The title runs to the end of the text, so it may itself contain any of the keys.
    const std::string titulo = pr == std::string::npos ? "VelmoRTF" : parametros.substr(pr + 3);

    DocRTF doc(fichero);
    // Nothing is written unless the document opened with state 0; the failing state then goes
    // straight to the caller.
    if (doc.Estado() == 0) {
        doc.IniciaDocumento();
        doc.PreparaPaginaPresupuesto(titulo);
        doc.EscribePresupuesto(articulos, accesorios, nr, puntosLuz, pl);
        doc.TerminaDocumento();
    }
    return doc.Estado();
}

} // namespace catalogue
