/*
 * Prints the technical sheet of an article, alone or as a set with accessories, on one page. The
 * article's row is fetched first, then the text blocks are drawn downwards with a shared y, and
 * last come the scheme, the photo and the photometric curve. An accessory list that is not empty
 * switches the sheet to a set, which changes headings, adds a block per accessory and brings their
 * prices, fluxes and curve into the figures. The font selected at each step matters, because text
 * is measured with it before it is split or placed.
 */
#include "catalogue/documents/ImpresionFicha.h"

#include "catalogue/core/ConfiguracionCatalogo.h"
#include "catalogue/core/Consultas.h"
#include "catalogue/core/ProductosMDB.h"
#include "catalogue/core/TextosIdioma.h"
#include "catalogue/documents/ConsultaFicha.h"
#include "catalogue/documents/HojaImpresion.h"
#include "catalogue/documents/ImagenCatalogo.h"
#include "catalogue/documents/LineasTexto.h"
#include "common/FormatoNumero.h"

namespace catalogue {

namespace {

// The picture column: each picture 1825 units wide from x 2725, its caption split at 1400.
class ColumnaImagenes
{
public:
    explicit ColumnaImagenes(RejillaHoja& r) : r_(r) {}

    // The picture's height in virtual units once stretched to the column's width.
    static int32_t Alto(const ImagenHoja& i) { return static_cast<int32_t>(static_cast<long long>(i.alto) * 1825 / i.ancho); }

    // Taking the bottom edge from Alto keeps the picture's proportions: one of 730 by 400 is drawn
    // 1000 high. Callers add the same Alto to y afterwards, as this does not move it.
    void Dibuja(const ImagenHoja& i, int32_t arriba)
    {
        DibujaImagenHoja(r_.Dc(), i, {r_.X(2725), r_.Y(arriba), r_.X(4550), r_.Y(arriba + Alto(i))});
    }
    // Returns the y to go on from, which is the one given when there is no caption. The caption is
    // split with the font selected at that moment.
    int32_t Pie(const std::string& titulo, int32_t y)
    {
        if (titulo.empty())
            return y;
        y += 50;
        return ImprimeLineas(r_.Dc(), 2725, y, PartirTextoEnLineas(titulo, r_.X(1400), r_.Dc()), r_.Sx(), r_.Sy());
    }

private:
    // Held by reference, so the grid must outlive the column.
    RejillaHoja& r_;
};

} // namespace

// Stops before a job is begun when the material type has no view, the row cannot be had or the
// page refuses the job; from then on it runs through to TerminaTrabajo.
void ImprimeFichaTecnica(PaginaImpresion& pagina, const DatosFicha& datos,
                         const std::vector<ElementoConjunto>& accesorios)
{
    plataforma::BaseDatos& db = ProductosMDB().dbProductos();
    const bool conjunto = !accesorios.empty();
    std::vector<ColumnaVista> columnas;
    std::string vista;
    LeeVistaTipoMaterial(columnas, std::to_string(datos.CodTipoMaterial), vista);
    if (columnas.empty() || vista.empty())
        return;
    plataforma::Resultado fila;
    if (!ConsultaFichaImpresa(db, datos, columnas, vista, fila))
        return;
    auto Texto = [&](const std::string& campo) { return TextoFichaImpresa(fila, campo); };
    auto Nulo = [&](const std::string& campo) { return fila.Campo(campo).EsNulo(); };

    RejillaHoja r(pagina);
    const std::string referencia = ReferenciaFichaImpresa(fila, datos.CodAcabado);
    if (!pagina.IniciaTrabajo(NombreTrabajo(referencia)))
        return;
    plataforma::ContextoDibujo& dc = r.Dc();
    dc.PonModoFondo(plataforma::TRANSPARENT);

    // Title, reference, maker line.
    r.Fuente(14);
    r.Texto(1700, 70, TextoIdioma(conjunto ? 286 : 285));
    int32_t y = 300;
    if (!conjunto) {
        r.Fuente(9, true);
        r.Texto(300, 300, BuscaTextoLargoCampo(columnas, "Referencia") + " : " + referencia);
    } else {
        // A set is named by its references joined together, as in "A + B + C", while the job keeps
        // the article's reference alone.
        std::string total = referencia;
        for (const auto& a : accesorios)
            total += " + " + a.ReferenciaCompleta;
        r.Fuente(9, true, true);
        r.Texto(300, 300, TextoIdioma(292));
        r.Fuente(9, true);
        // Label and value are drawn apart because only the label is underlined. The label is
        // measured again, in the bold font now selected, to find where the value starts.
        r.TextoEnDispositivo(r.XTrasEtiqueta(300, TextoIdioma(292)), 300, total);
    }
    r.Fuente(9);
    y += 130;
    r.Texto(300, y,
            TextoIdioma(108) + " Brenhart" + "      " + BuscaTextoLargoCampo(columnas, "Serie") + ": " + Texto("Serie") +
                "      " + BuscaTextoLargoCampo(columnas, "TipoArticulo") + ": " + Texto("TipoArticulo"));
    if (conjunto) {
        r.Fuente(9, true, true);
        y += 130;
        r.Texto(300, y, TextoIdioma(293));
        r.Fuente(9, true);
        r.TextoEnDispositivo(r.XTrasEtiqueta(300, TextoIdioma(293)), y, referencia);
    }

    // Descriptions.
    r.Fuente(9, true);
    y += 130;
    r.Texto(300, y, TextoIdioma(112));
    r.Fuente(9);
    // Prints one description field, split to the given width; a null field leaves y where it was.
    auto Bloque = [&](const std::string& campo, int32_t x, int32_t ancho) {
        if (Nulo(campo))
            return;
        const auto lineas = PartirTextoEnLineas(Texto(campo), r.X(ancho), dc);
        y += 90;
        y = ImprimeLineas(dc, x, y, lineas, r.Sx(), r.Sy());
    };
    // With the flag set (-1, Access's True) the format and function descriptions are added before
    // the product's.
    if (fila.Campo("DescripcionSuma_SN").ComoEntero() == -1) {
        for (const char* campo : {"DescripFormato", "DescripFuncionamiento", "DescripProducto", "DescripProducCatalogo"})
            Bloque(campo, 400, 4150);
    } else {
        Bloque("DescripProducto", 300, 4150);
        Bloque("DescripProducCatalogo", 400, 4150);
    }

    // Characteristics and finishes.
    r.Fuente(9, true);
    y += 130;
    r.Texto(300, y, TextoIdioma(111));
    r.Fuente(9);
    // The height of this heading is kept because the scheme is later drawn level with it.
    const int32_t arribaColumna = y;
    for (const std::string& linea : LineasCaracteristicas(fila, columnas)) {
        y += 90;
        r.Texto(400, y, linea);
    }
    r.Fuente(9, true);
    y += 130;
    r.Texto(300, y, TextoIdioma(116));
    r.Fuente(9);
    for (const std::string& linea : LineasAcabados(fila, datos)) {
        y += 90;
        r.Texto(400, y, linea);
    }

    // Accessories of a set.
    std::vector<float> precios;
    // Set by a single accessory without a price, since the price of the set can then no longer be
    // worked out.
    bool sinPrecio = false;
    for (const auto& a : accesorios) {
        r.Fuente(9, true, true);
        y += 130;
        r.Texto(300, y, TextoIdioma(294));
        r.Fuente(9, true);
        r.TextoEnDispositivo(r.XTrasEtiqueta(300, TextoIdioma(294)), y, a.ReferenciaCompleta);
        const AccesorioFicha d = LeeAccesorioFicha(db, a);
        // An accessory without a price gets one line saying so, and its description is skipped.
        if (!d.precio) {
            y += 90;
            r.Texto(400, y, a.ReferenciaCompleta + " (" + TextoIdioma(299) + ")");
            sinPrecio = true;
            continue;
        }
        precios.push_back(*d.precio);
        // The price is already in the sum here, so an accessory that is not described still
        // counts.
        if (!d.describe)
            continue;
        r.Fuente(9, true);
        y += 130;
        r.Texto(300, y, TextoIdioma(112));
        r.Fuente(9);
        for (const std::string& texto : {d.descripcion, d.descripcionCatalogo}) {
            if (texto.empty())
                continue;
            const auto lineas = PartirTextoEnLineas(texto, r.X(2300), dc);
            y += 90;
            y = ImprimeLineas(dc, 400, y, lineas, r.Sx(), r.Sy());
        }
        y += 90;
        r.Texto(400, y, TextoIdioma(298));
    }
    r.Fuente(9);

    // Tariff.
    if (ObtenConfiguracion().Precios) {
        bool primera = true;
        for (const auto& c : columnas) {
            if (!c.FichaTarifa)
                continue;
            // Only the first tariff column carries the heading and the calculated price; later
            // ones print their field as stored.
            if (!primera) {
                y += 90;
                r.Texto(400, y, c.LargoText + ": " + Texto(c.Campo));
                continue;
            }
            primera = false;
            r.Fuente(9, true, conjunto);
            y += 130;
            r.Texto(300, y, TextoIdioma(conjunto ? 295 : 117));
            r.Fuente(9);
            std::string valor = TextoIdioma(300);
            // The accessories' prices go into the calculation with the article's. One missing
            // price puts text 300 in place of the figure.
            if (!sinPrecio)
                valor = common::FormateaNumero(ObtenConfiguracion().FormatoPrecio,
                                               PrecioFichaImpresa(fila, c.Campo, datos.CodAcabado, precios),
                                               common::SeparadoresSistema());
            y += 90;
            r.Texto(400, y, c.LargoText + ": " + valor);
        }
    }

    // Photometry.
    if (!Nulo("Flujo") || !Nulo("FlujoConRed") || !Nulo("FicheroPolar")) {
        r.Fuente(9, true, conjunto);
        y += 130;
        r.Texto(300, y, TextoIdioma(conjunto ? 296 : 118));
        r.Fuente(9);
        for (const FlujoFicha& flujo : FlujosFicha(db, fila, accesorios)) {
            y += 90;
            r.Texto(400, y, TextoIdioma(flujo.texto) + flujo.valor);
        }
    }

    // Picture column: scheme at the column's top, the photo 200 below, the curve 90 below.
    ColumnaImagenes columna(r);
    // Loads the product's picture, or its format's when it has none, and sets pie to the matching
    // caption. The empty result is spelled out as an optional because both returns of the lambda
    // must have the same type.
    auto Imagen = [&](const char* fichero, const char* path, const char* titulo, const char* ficheroFormato,
                      const char* pathFormato, const char* tituloFormato, TipoImagenHoja tipo, std::string& pie) {
        const bool propio = !Nulo(fichero);
        if (!propio && Nulo(ficheroFormato))
            return std::optional<ImagenHoja>();
        pie = Texto(propio ? titulo : tituloFormato);
        return CargaImagenHoja(RutaImagenCatalogo(fila.Campo(propio ? path : pathFormato),
                                                  fila.Campo(propio ? fichero : ficheroFormato)),
                               tipo);
    };
    std::string pie;
    if (const auto esquema = Imagen("EFichero", "EPath", "ETitulo", "EFFichero", "EFPath", "EFTitulo",
                                    TipoImagenHoja::Metafichero, pie)) {
        // y goes back up only when a scheme was loaded. Without one, the photo and the curve
        // follow on below the text.
        y = arribaColumna;
        columna.Dibuja(*esquema, y);
        y += ColumnaImagenes::Alto(*esquema);
        y = columna.Pie(pie, y);
    }
    if (const auto foto =
            Imagen("FFichero", "FPath", "FTitulo", "FFFichero", "FFPath", "FFTitulo", TipoImagenHoja::Jpeg, pie)) {
        y += 200;
        columna.Dibuja(*foto, y);
        y += ColumnaImagenes::Alto(*foto);
        y = columna.Pie(pie, y);
    }
    if (!Nulo("FicheroPolar")) {
        const plataforma::Valor vacio;
        // The article must have a curve for this step to run, but the file drawn is the one
        // PolarFicha picks for the article with its accessories.
        const plataforma::Valor fichero(PolarFicha(db, fila, accesorios));
        // A curve that cannot be loaded is left out and moves nothing.
        if (const auto curva = CargaImagenHoja(RutaImagenCatalogo(vacio, fichero), TipoImagenHoja::PorExtension)) {
            y += 90;
            columna.Dibuja(*curva, y);
            y += ColumnaImagenes::Alto(*curva);
            y += 90;
            // The curve's caption is a fixed text for a set or a single article, not a title from
            // the database.
            r.Texto(2725, y, TextoIdioma(conjunto ? 297 : 287));
        }
    }
    pagina.TerminaTrabajo();
}

// Prints on the current printer, with a page made for this job alone.
void ImprimeFichaTecnica(const DatosFicha& datos, const std::vector<ElementoConjunto>& accesorios)
{
    PaginaImpresora pagina;
    ImprimeFichaTecnica(pagina, datos, accesorios);
}

} // namespace catalogue
