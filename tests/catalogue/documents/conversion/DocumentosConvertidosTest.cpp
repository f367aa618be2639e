#include "../FichaRTFDemo.h"
#include "catalogue/core/TextosIdioma.h"
#include "catalogue/documents/DocRTF.h"
#include "common/FormatoNumero.h"
#include "core/ConversionRTF.h"
#include "core/TextoPdf.h"

#include <QString>

#include <cctype>
#include <optional>
#include <regex>

using namespace catalogue;

namespace {

// The PDF's text with blanks and line breaks left out (a cell may break its words).
std::string TextoSinBlancos(const std::filesystem::path& pdf)
{
    std::string t = Pdftotext(pdf, QStringList{}).toStdString();
    std::erase_if(t, [](unsigned char c) { return std::isspace(c); });
    return t;
}

std::string SinBlancos(std::string t)
{
    std::erase_if(t, [](unsigned char c) { return std::isspace(c); });
    return t;
}

// A rectangle in centimetres from the margins.
struct Caja {
    double izquierda, arriba, ancho, alto;
};

// The picture shapes of the document as written (twips from the margins).
std::vector<Caja> FormasConImagen(const std::string& rtf)
{
    std::vector<Caja> r;
    static const std::regex forma(R"(\{\\shp\{\\\*\\shpinst\\shpleft(-?\d+)\\shptop(-?\d+)\\shpright(-?\d+)\\shpbottom(-?\d+))");
    for (auto it = std::sregex_iterator(rtf.begin(), rtf.end(), forma); it != std::sregex_iterator(); ++it) {
        const size_t inicio = static_cast<size_t>(it->position());
        const size_t siguiente = rtf.find("{\\shp{", inicio + 1);
        if (rtf.substr(inicio, siguiente - inicio).find("\\pict") == std::string::npos)
            continue;
        auto cm = [&](int i) { return std::stoi((*it)[i]) / 567.0; };
        r.push_back({cm(1), cm(2), cm(3) - cm(1), cm(4) - cm(2)});
    }
    return r;
}

// The picture frames the word processor made of them (in its flat document, in inches or
// centimetres as the locale has it).
std::vector<Caja> MarcosConImagen(const std::string& fodt)
{
    std::vector<Caja> r;
    static const std::regex marco(
        R"re(<draw:frame [^>]*svg:x="([-\d.]+)(in|cm)" svg:y="([-\d.]+)(in|cm)" svg:width="([\d.]+)(in|cm)" svg:height="([\d.]+)(in|cm)"[^>]*>\s*<draw:image)re");
    for (auto it = std::sregex_iterator(fodt.begin(), fodt.end(), marco); it != std::sregex_iterator(); ++it) {
        // The decimal point whatever the locale: read with QString, not stod.
        auto cm = [&](int i) {
            return QString::fromStdString((*it)[i]).toDouble() * ((*it)[i + 1] == "in" ? 2.54 : 1.0);
        };
        r.push_back({cm(1), cm(3), cm(5), cm(7)});
    }
    return r;
}

class DocumentosConvertidos : public FichaRTFDemo
{
};

} // namespace

// The set sheet with its curve, photo and scheme as a word processor reads it: the texts
// whole, each picture filling its shape.
TEST_F(DocumentosConvertidos, SetSheetReadsBackWithItsTextsAndPicturesFillingTheirShapes)
{
    const auto rtf = dir / "conjunto.rtf";
    dialogos->EligeFichero(rtf);
    ASSERT_EQ(ExportaFichaTecnicaRTF(Ficha(2, {1, 7, 0, 10, 0, 0, 0, 0}), {AccesorioQX()}), 0);
    const auto pdf = ConvierteRTFaPDF(rtf);
    ASSERT_FALSE(pdf.empty());

    const std::string ref = Db().Escalar("SELECT Referencia FROM Productos WHERE CodProducto = 2").ComoTexto();
    const std::string texto = TextoSinBlancos(pdf);
    for (const std::string& t : {SinBlancos(ref + " (B,1H,230) + QX-20 (B)"), std::string("Marco{Opal}con\\barra"),
                                 SinBlancos(TextoIdioma(343)), SinBlancos(TextoIdioma(348)), SinBlancos(TextoIdioma(297))})
        EXPECT_NE(texto.find(t), std::string::npos) << t << "\n" << texto;

    // Curve, photo and scheme, each picture in a frame of its shape's place and size. The
    // word processor measures these shapes' offsets from the paragraph that holds them rather
    // than from the margin, so the frames are compared, not the printed page.
    const auto fodt = ConvierteRTF(rtf, "fodt");
    ASSERT_FALSE(fodt.empty());
    const std::string documento = Lee(fodt);
    const auto formas = FormasConImagen(Lee(rtf));
    const auto marcos = MarcosConImagen(documento);
    ASSERT_EQ(formas.size(), 3u);
    ASSERT_EQ(marcos.size(), 3u) << documento.substr(0, 2000);
    for (size_t i = 0; i < formas.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(marcos[i].izquierda, formas[i].izquierda, 0.01);
        EXPECT_NEAR(marcos[i].arriba, formas[i].arriba, 0.01);
        EXPECT_NEAR(marcos[i].ancho, formas[i].ancho, 0.01);
        EXPECT_NEAR(marcos[i].alto, formas[i].alto, 0.01);
    }
    EXPECT_EQ(Cuenta(documento, "<office:binary-data>"), Cuenta(documento, "<draw:image"));
}

// The article sheet as a word processor prints it: each picture's caption stands near where
// its text shape places it from the top margin, the scheme's above the photo's above the
// curve's, not piled up below the end of the text.
TEST_F(DocumentosConvertidos, ArticleSheetCaptionsPrintWhereTheirShapesPlaceThem)
{
    const auto rtf = dir / "articulo.rtf";
    dialogos->EligeFichero(rtf);
    ASSERT_EQ(ExportaFichaTecnicaRTF(Ficha(2, {1, 7, 0, 10, 0, 0, 0, 0}), {}), 0);
    const std::string documento = Lee(rtf);
    std::smatch m;
    ASSERT_TRUE(std::regex_search(documento, m, std::regex(R"(\\margt(\d+))")));
    const int margen = std::stoi(m[1]);
    // The text shapes: their top (cm from the page's top) and their caption's first word.
    std::vector<std::pair<double, std::string>> rotulos;
    for (size_t i = documento.find("{\\shp{"); i != std::string::npos;) {
        const size_t siguiente = documento.find("{\\shp{", i + 1);
        const std::string forma = documento.substr(i, siguiente == std::string::npos ? std::string::npos : siguiente - i);
        std::smatch arriba, palabra;
        if (forma.find("{\\shptxt") != std::string::npos && std::regex_search(forma, arriba, std::regex(R"(\\shptop(\d+))")) &&
            std::regex_search(forma, palabra, std::regex(R"(\\ql (\S+))")))
            rotulos.emplace_back((margen + std::stoi(arriba[1])) / 567.0, palabra[1]);
        i = siguiente;
    }
    ASSERT_EQ(rotulos.size(), 3u);
    const auto pdf = ConvierteRTFaPDF(rtf);
    ASSERT_FALSE(pdf.empty());
    const std::string cajas = Pdftotext(pdf, "-bbox").toStdString();
    std::vector<double> impresos;
    for (const auto& [arriba, palabra] : rotulos) {
        SCOPED_TRACE(palabra);
        // The word in the page's right half (the pictures' column), top in points.
        const std::regex caja(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)"[^>]*>)re" + palabra + "</word>");
        std::optional<double> y;
        for (auto it = std::sregex_iterator(cajas.begin(), cajas.end(), caja); it != std::sregex_iterator(); ++it)
            if (QString::fromStdString((*it)[1]).toDouble() > 10.0 / 2.54 * 72)
                y = QString::fromStdString((*it)[2]).toDouble() / 72 * 2.54;
        ASSERT_TRUE(y.has_value()) << cajas.substr(0, 3000);
        // The word processor keeps touching frames apart by a little, never by centimetres.
        EXPECT_NEAR(*y, arriba, 2.0);
        impresos.push_back(*y);
    }
    // Written curve, photo, scheme: printed from the bottom up, each clear of the next.
    ASSERT_EQ(impresos.size(), 3u);
    EXPECT_GT(impresos[0], impresos[1] + 2.0);
    EXPECT_GT(impresos[1], impresos[2] + 2.0);
}

// The budget as a word processor reads it: its table cells, the discontinued mark's
// footnote once and "*" on the other marks, the labour row and the total.
TEST_F(DocumentosConvertidos, BudgetReadsBackWithItsCellsFootnoteAndTotal)
{
    ConfiguracionCatalogo& c = ObtenConfiguracion();
    c.Precios = true;
    c.MonedaSimbolo = "€";
    c.FormatoPrecio = FormatoPrecioDe(2);
    auto Linea = [](const std::string& clave, int cantidad, float precio, bool enCatalogo) {
        LineaPresupuesto l;
        l.Referencia = l.Clave = clave;
        l.Cantidad = cantidad;
        l.PrecioUnitario = precio;
        l.EnCatalogo = enCatalogo;
        return l;
    };
    auto Importe = [](double v) { return common::FormateaNumero(FormatoPrecioDe(2), v, common::SeparadoresSistema()); };
    std::string fichero = (dir / "presupuesto.rtf").string();
    ASSERT_EQ(ExportaPresupuestoRTF({Linea("NV-100 {1}", 3, 10.5f, true), Linea("VIEJO\\7", 1, 0, false)},
                                    {Linea("QX-10", 2, 1.25f, true)}, "NP=1PL=12.50NR=2PR=Obra {A}", 3, fichero),
              0);
    const auto pdf = ConvierteRTFaPDF(fichero);
    ASSERT_FALSE(pdf.empty());
    // Each row's cells on one line: quantity, reference, maker, unit price, line price.
    const std::string texto = Pdftotext(pdf, "-layout").toStdString();
    SCOPED_TRACE(texto);
    auto Fila = [&](const std::string& celda) {
        const size_t p = texto.find(celda);
        if (p == std::string::npos)
            return std::string();
        const size_t inicio = texto.rfind('\n', p) + 1;
        return texto.substr(inicio, texto.find('\n', p) - inicio);
    };
    const struct {
        std::string celda;
        std::vector<std::string> resto;
    } filas[] = {
        // The heads each on one line, in the face the document names.
        {TextoIdioma(357), {TextoIdioma(358), TextoIdioma(359), TextoIdioma(360) + " (€)", TextoIdioma(361) + " (€)"}},
        {"NV-100 {1}", {"3 ", "Brenhart", Importe(10.5), Importe(31.5)}},
        {"QX-10", {"2 ", "Brenhart", Importe(1.25), Importe(2.5)}},
        {"VIEJO\\7", {"1 ", "Brenhart"}},
        {TextoIdioma(363), {"2 ", "Brenhart", TextoIdioma(362) + "*"}},
        {TextoIdioma(364) + " " + Importe(12.5) + " €", {"3 ", Importe(37.5)}},
        {TextoIdioma(365), {Importe(31.5 + 2.5 + 37.5)}},
    };
    for (const auto& f : filas) {
        const std::string fila = Fila(f.celda);
        EXPECT_FALSE(fila.empty()) << f.celda;
        for (const auto& r : f.resto)
            EXPECT_NE(fila.find(r), std::string::npos) << f.celda << ": " << r;
    }
    EXPECT_NE(texto.find(TextoIdioma(355) + " Obra {A}"), std::string::npos);
    // Two marks (the discontinued line, the signs row): the footnote's text once.
    EXPECT_EQ(Cuenta(texto, TextoIdioma(362) + "*"), 2u);
    EXPECT_EQ(Cuenta(texto, TextoIdioma(366)), 1u);
}
