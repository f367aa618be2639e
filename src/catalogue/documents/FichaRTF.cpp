/*
 * Writes the technical sheet of an article, or of an article with accessories, as an RTF document.
 * The sheet row is queried before the save dialog appears, and the writer's state is checked
 * before anything is written. Pictures go first, stacked from the bottom of the page upward, and
 * the text follows in the order of the printed sheet. The prices gathered while the accessories
 * are written feed the tariff block further down, so those two parts cannot change places.
 */
#include "catalogue/documents/FichaRTF.h"

#include "catalogue/core/ConfiguracionCatalogo.h"
#include "catalogue/core/Consultas.h"
#include "catalogue/core/ProductosMDB.h"
#include "catalogue/core/TextosIdioma.h"
#include "catalogue/documents/ConsultaFicha.h"
#include "catalogue/documents/DocRTF.h"
#include "catalogue/documents/HojaImpresion.h"
#include "catalogue/documents/ImagenCatalogo.h"
#include "common/EspacioTrabajo.h"
#include "common/FormatoNumero.h"
#include "plataforma/base/Carpetas.h"
#include "plataforma/base/Dialogos.h"
#include "plataforma/base/Ini.h"
#include "plataforma/base/Resolutor.h"
#include "reports/rtf/EscritorRTF.h"
#include "reports/rtf/FuenteRTF.h"

namespace catalogue {

// Returned by reference: ExportaFichaTecnicaRTF assigns the folder through it and CarpetaInicial
// reads it back for the next dialog.
std::string& UltimoDirectorioFichaRTF()
{
    static std::string carpeta;
    return carpeta;
}

std::string NombreFichaRTF(const std::string& referencias)
{
    std::string nombre = referencias;
    // One byte replaces one byte, so the length stays the same. The bytes of multi-byte UTF-8
    // characters are all above 0x7F and cannot match the list. "123/4 + 56" gives "123_4 +
    // 56.rtf".
    for (char& c : nombre)
        if (std::string_view("\"*/:<>?\\|").find(c) != std::string_view::npos)
            c = '_';
    // 255 bytes with ".rtf": cut on a character boundary.
    constexpr size_t kMaximo = 255 - 4;
    // nombre[corte] is the first byte to be dropped. If it is a continuation byte (10xxxxxx), the
    // cut would split a character, so the loop steps back to its lead byte and drops that too.
    // With a two-byte character at 250 and 251, corte goes from 251 to 250 and the name ends up
    // 254 bytes long with its extension.
    if (nombre.size() > kMaximo) {
        size_t corte = kMaximo;
        while (corte > 0 && (static_cast<unsigned char>(nombre[corte]) & 0xC0) == 0x80)
            --corte;
        nombre.resize(corte);
    }
    return nombre + ".rtf";
}

namespace {

// A thin layer over the writer that keeps the paragraph calls short. It holds a reference, so the
// document must outlive it. Negrita and Subrayado act on the writer's current font, so they stay
// in force for the following paragraphs until switched off.
class FichaRTF
{
public:
    FichaRTF(DocRTF& doc) : doc_(doc) {}

    void Parrafo(const std::string& texto, double sangria, double ancho, std::string_view alineacion = "Izquierda")
    {
        doc_.EscribeParrafo(texto, sangria, ancho, 0, 0, alineacion);
    }
    void Vacio() { doc_.TerminaParrafo(); }
    void Negrita(bool si) { doc_.FuenteActual()->PonNegrita(si); }
    void Subrayado(bool si) { doc_.FuenteActual()->PonSubrayadoContinuo(si); }

private:
    DocRTF& doc_;
};

// Data texts from the database reach the document escaped.
std::string E(const std::string& s)
{
    return reports::EscapaTextoRTF(s);
}

std::filesystem::path CarpetaInicial()
{
    // The folder used in this run wins over the one stored in the temporary folder's ini file, and
    // that one over the documents folder.
    if (!UltimoDirectorioFichaRTF().empty())
        return UltimoDirectorioFichaRTF();
    const std::filesystem::path temp = plataforma::CarpetaTemporal();
    const std::string ini = plataforma::LeeCadenaIni(
        plataforma::RutaExistenteOIgual(temp / common::kFicheroDirectoriosTemp), "DIRECTORIOS", "DIRECTORIO_RTF", "",
        1000);
    // No document chosen yet: where the user keeps documents, not the temporary folder.
    return ini.empty() ? common::CarpetaInicialDocumentos() : plataforma::RutaDesdeWindows(ini);
}

} // namespace

int ExportaFichaTecnicaRTF(const DatosFicha& datos, const std::vector<ElementoConjunto>& accesorios)
{
    plataforma::BaseDatos& db = ProductosMDB().dbProductos();
    const bool conjunto = !accesorios.empty();
    std::vector<ColumnaVista> columnas;
    std::string vista;
    // Fills both the columns and the view name, which the query below needs.
    LeeVistaTipoMaterial(columnas, std::to_string(datos.CodTipoMaterial), vista);
    plataforma::Resultado fila;
    // Asked before the dialog, so the user does not choose a file for a sheet that has no data.
    if (!ConsultaFichaImpresa(db, datos, columnas, vista, fila))
        return 0;
    auto Texto = [&](const std::string& campo) { return TextoFichaImpresa(fila, campo); };
    auto Nulo = [&](const std::string& campo) { return fila.Campo(campo).EsNulo(); };
    const std::string r = ReferenciaFichaImpresa(fila, datos.CodAcabado);
    std::string referencias = r;
    // An article A1 with accessories B2 and C3 gives "A1 + B2 + C3", used both for the proposed
    // file name and for the heading of a set.
    for (const auto& a : accesorios)
        referencias += " + " + a.ReferenciaCompleta;

    plataforma::PeticionFichero peticion;
    peticion.tipo = plataforma::TipoDialogoFichero::Guardar;
    peticion.titulo = TextoIdioma(342);
    peticion.filtros = plataforma::FiltrosDesdeWindows(TextoIdioma(341));
    peticion.nombreInicial = NombreFichaRTF(referencias);
    peticion.carpetaInicial = CarpetaInicial();
    const auto elegido = plataforma::DialogosActuales().Fichero(peticion);
    if (!elegido)
        return 0;
    // Remembered as soon as a file is chosen, even if creating it fails below.
    UltimoDirectorioFichaRTF() = elegido->parent_path().string();

    DocRTF doc(*elegido);
    if (doc.Estado() != 0)
        return doc.Estado();
    doc.IniciaDocumento();
    doc.PreparaPaginaFicha();
    FichaRTF f(doc);
    const double tw = doc.AnchoPapel() - doc.MargenIzquierdo() - doc.MargenDerecho();
    const double th = doc.AltoPapel() - doc.MargenSuperior() - doc.MargenInferior();

    // Pictures stacked upward from the bottom: polar curve, photo, scheme. They are placed from
    // the margins, and written ahead of the text so that they belong to its first paragraph:
    // a word processor that measures them from the paragraph holding them then puts them in
    // the same places instead of piling them up below the text's end.
    doc.EligeFuente(reports::kCaraTextoRTF);
    doc.FuenteActual()->PonTamano(10);
    doc.FuenteActual()->PonColor(doc.EligeColor(0, 0, 0));
    constexpr double M = 1.5;
    // Top of the last picture placed, empty while there is none. The next picture ends 1.1 above
    // it, which leaves room for its own caption, from 0.1 to 1.1 under the picture.
    std::optional<double> arribaUltima;
    if (!Nulo("FicheroPolar")) {
        const auto ruta = RutaImagenCatalogo(plataforma::Valor(), plataforma::Valor(PolarFicha(db, fila, accesorios)));
        if (const auto curva = CargaImagenHoja(ruta, TipoImagenHoja::PorExtension)) {
            const double abajo = th - 1.1;
            // The height follows the picture's proportions: with tw at 17 the curve is 8 wide, and
            // a 400 x 300 picture becomes 6 high. The product starts from a double, so the
            // division is not an integer one.
            const double arriba = abajo - (tw - 9.0) * curva->alto / curva->ancho;
            doc.EscribeImagenWMF(ruta, 9.0, tw, arriba, abajo, 0, 0, 0, 0, false);
            doc.EscribeCuadroTexto(9.0, abajo + 0.1, tw, abajo + 1.1, 0, 0, 0, 0, 0, 0, 0, 0, false, "Izquierda",
                                   TextoIdioma(conjunto ? 297 : 287));
            arribaUltima = arriba;
        }
    }
    // Places the product's own picture or, if it names none, that of its format. A product picture
    // that is named but cannot be loaded is not replaced by the format's. When nothing is placed,
    // arribaUltima stays as it was and the next picture takes the free place.
    auto Imagen = [&](const char* p, const char* pf, TipoImagenHoja tipo, double sinNada) {
        const std::string propio = p;
        const std::string formato = pf;
        const std::string* usado = !Nulo(propio + "Fichero") ? &propio : !Nulo(formato + "Fichero") ? &formato : nullptr;
        if (!usado)
            return;
        const auto ruta = RutaImagenCatalogo(fila.Campo(*usado + "Path"), fila.Campo(*usado + "Fichero"));
        const auto imagen = CargaImagenHoja(ruta, tipo);
        if (!imagen)
            return;
        // `sinNada` counts only when no picture lies below: without curve and photo the scheme
        // ends at th - 15, but with a photo it ends 1.1 above the photo's top.
        const double abajo = arribaUltima ? *arribaUltima - 1.1 : th - sinNada;
        // M is taken off on both sides, so with tw at 17 the photo is 5 wide where the curve is 8.
        const double arriba = abajo - (tw - 9.0 - 2 * M) * imagen->alto / imagen->ancho;
        if (tipo == TipoImagenHoja::Jpeg)
            doc.EscribeImagenJPEG(ruta, 9.0 + M, tw - M, arriba, abajo, M, 0, 0, 0, false);
        else
            doc.EscribeImagenWMF(ruta, 9.0 + M, tw - M, arriba, abajo, M, 0, 0, 0, false);
        const std::string titulo = Texto(*usado + "Titulo");
        if (!titulo.empty())
            doc.EscribeCuadroTexto(9.0 + M, abajo + 0.1, tw - M, abajo + 1.1, M, 0, 0, 0, 0, 0, 0, 0, false, "Izquierda",
                                   E(titulo));
        arribaUltima = arriba;
    };
    Imagen("F", "FF", TipoImagenHoja::Jpeg, 8.0);
    Imagen("E", "EF", TipoImagenHoja::Metafichero, 15.0);

    doc.EligeFuente(reports::kCaraTextoRTF);
    doc.FuenteActual()->PonTamano(14);
    doc.FuenteActual()->PonColor(doc.EligeColor(0, 0, 0));
    f.Parrafo(TextoIdioma(343), 0, 0, "Centro");
    f.Vacio();
    doc.FuenteActual()->PonTamano(10);
    f.Negrita(true);

    // Composed once because both layouts write it: a set puts it between the joint reference and
    // the article's own, a single article after its reference.
    const std::string fabricante = TextoIdioma(108) + " Brenhart" + "      " + BuscaTextoLargoCampo(columnas, "Serie") +
                                   ": " + E(Texto("Serie")) + "      " + BuscaTextoLargoCampo(columnas, "TipoArticulo") +
                                   ": " + E(Texto("TipoArticulo"));
    if (conjunto) {
        // The underline control words stay outside E: escaped, they would be printed as text
        // instead of switching the underline.
        f.Parrafo("\\ul " + TextoIdioma(345) + "\\ul0  " + E(referencias), 0, 0);
        f.Vacio();
        f.Negrita(false);
        f.Parrafo(fabricante, 0, 0);
        f.Vacio();
        f.Negrita(true);
        f.Parrafo("\\ul " + TextoIdioma(346) + "\\ul0  " + E(r), 0, 0);
        f.Negrita(false);
    } else {
        f.Parrafo(BuscaTextoLargoCampo(columnas, "Referencia") + " : " + E(r), 0, 0);
        f.Vacio();
        f.Negrita(false);
        f.Parrafo(fabricante, 0, 0);
    }

    f.Vacio();
    f.Negrita(true);
    f.Parrafo(TextoIdioma(112), 0, 0);
    f.Negrita(false);
    // Access stores true in a Yes/No field as -1, so a comparison with 1 would fail.
    const bool suma = fila.Campo("DescripcionSuma_SN").ComoEntero() == -1;
    for (const char* campo : {"DescripFormato", "DescripFuncionamiento", "DescripProducto", "DescripProducCatalogo"}) {
        // Without the sum flag the format and operation descriptions are left out and the two
        // product descriptions remain.
        if (!suma && (std::string_view(campo) == "DescripFormato" || std::string_view(campo) == "DescripFuncionamiento"))
            continue;
        const std::string texto = Texto(campo);
        if (!texto.empty())
            f.Parrafo(E(texto), 0.5, 0);
    }

    f.Vacio();
    f.Negrita(true);
    // The 9.0 passed from here on is the x where the curve begins, the left limit of the picture
    // column; the paragraphs above pass 0.
    f.Parrafo(TextoIdioma(111), 0, 9.0);
    f.Negrita(false);
    for (const std::string& linea : LineasCaracteristicas(fila, columnas))
        f.Parrafo(E(linea), 0.5, 9.0);

    f.Negrita(true);
    f.Vacio();
    f.Parrafo(TextoIdioma(116), 0, 9.0);
    f.Negrita(false);
    for (const std::string& linea : LineasAcabados(fila, datos))
        f.Parrafo(E(linea), 0.5, 9.0);
    f.Vacio();

    // Filled by the accessory loop and read by the tariff block. A single accessory without a
    // price sets `fuera`, and the tariff then shows text 349 instead of a total that would lack a
    // part.
    std::vector<float> precios;
    bool fuera = false;
    for (const auto& a : accesorios) {
        f.Negrita(true);
        f.Parrafo("\\ul " + TextoIdioma(294) + "\\ul0  " + E(a.ReferenciaCompleta), 0, 9.0);
        f.Negrita(false);
        const AccesorioFicha d = LeeAccesorioFicha(db, a);
        if (!d.precio) {
            f.Parrafo(E(a.ReferenciaCompleta) + " (" + TextoIdioma(299) + ")", 0.5, 9.0);
            fuera = true;
            continue;
        }
        precios.push_back(*d.precio);
        // The price is already counted at this point; an accessory without a description is only
        // left out of the text.
        if (!d.describe)
            continue;
        f.Negrita(true);
        f.Parrafo(TextoIdioma(112), 0.5, 9.0);
        f.Negrita(false);
        for (const std::string& texto : {d.descripcion, d.descripcionCatalogo})
            if (!texto.empty())
                f.Parrafo(E(texto), 1.0, 9.0);
        f.Parrafo(TextoIdioma(298), 1.0, 9.0);
    }
    if (conjunto)
        f.Vacio();

    if (ObtenConfiguracion().Precios) {
        bool primera = true;
        for (const auto& c : columnas) {
            if (!c.FichaTarifa)
                continue;
            // Only the first tariff column gets the heading and a calculated price, with finish
            // and accessories. The later ones show the stored text: with three tariff columns, one
            // is calculated and two are copied.
            if (!primera) {
                f.Parrafo(E(c.LargoText + ": " + Texto(c.Campo)), 0.5, 9.0);
                continue;
            }
            primera = false;
            f.Subrayado(true);
            f.Negrita(true);
            f.Parrafo(TextoIdioma(conjunto ? 348 : 117), 0, 9.0);
            f.Negrita(false);
            f.Subrayado(false);
            std::string valor = TextoIdioma(349);
            if (!fuera)
                valor = common::FormateaNumero(ObtenConfiguracion().FormatoPrecio,
                                               PrecioFichaImpresa(fila, c.Campo, datos.CodAcabado, precios),
                                               common::SeparadoresSistema());
            f.Parrafo(E(c.LargoText) + ": " + E(valor), 0.5, 9.0);
        }
    }

    f.Negrita(true);
    f.Subrayado(true);
    f.Vacio();
    if (!Nulo("Flujo") || !Nulo("FlujoConRed") || !Nulo("FicheroPolar"))
        f.Parrafo(TextoIdioma(conjunto ? 296 : 118), 0, 9.0);
    // Switched off outside the condition, because bold and underline were set whether or not the
    // heading was written.
    f.Negrita(false);
    f.Subrayado(false);
    for (const FlujoFicha& flujo : FlujosFicha(db, fila, accesorios))
        f.Parrafo(TextoIdioma(flujo.texto) + E(flujo.valor), 0.5, 9.0);

    doc.TerminaDocumento();
    return doc.Estado();
}

} // namespace catalogue
