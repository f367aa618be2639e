/*
 * Checks the budget exports on lines built by hand, with no catalogue or database. FIEBDC output,
 * by references or by light points, is converted to Windows-1252, parsed back with LeeBc3 and
 * examined through Busca and Hijos, so the tests compare records and fields instead of raw text.
 * The quoted text export is read back by LeeTexto and CamposTexto. The remaining tests write an
 * export to disk together with its pictures and split the parameter text that selects the export's
 * options.
 */
#include "catalogue/documents/ExportacionPresupuesto.h"
#include "core/CarpetaTemporalTest.h"
#include "plataforma/base/Texto1252.h"

#include "LectorBc3.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace catalogue;
using namespace lectorbc3;

namespace {

// The full reference is always the reference plus \" (A)\", which is why expected texts read \"A1
// (A)\". Both picture paths stay empty unless a test sets them.
LineaExportacion Linea(std::string codigo, std::string referencia, int cantidad, float precio,
                       std::string descripcion = "")
{
    LineaExportacion l;
    l.Codigo = std::move(codigo);
    l.Referencia = referencia;
    l.ReferenciaCompleta = referencia + " (A)";
    l.TipoArticuloSingular = "Luminaria";
    l.Cantidad = cantidad;
    l.EnCatalogo = true;
    l.PrecioUnitario = precio;
    l.Descripcion = std::move(descripcion);
    return l;
}

// Aggregate initialisation, so the order of the values must follow the struct. The first one
// decides whether prices are shown, the last is the version date as year, month and day.
CatalogoExportacion Catalogo(bool precios = true)
{
    return {precios, 2, "012", "España", "061001"};
}

const TextosExportacion kTextos{"Catálogo", "Cantidad", "Referencia", "Descripción", "Precio",
                                "Total",    "Punto de luz", "Partida", "Mano de obra"};

// Splits a line of quoted, comma-separated fields, quotes inside doubled.
std::vector<std::string> CamposTexto(std::string_view linea)
{
    std::vector<std::string> campos;
    size_t i = 0;
    while (i < linea.size()) {
        EXPECT_EQ(linea[i], '"');
        std::string c;
        for (++i; i < linea.size(); ++i) {
            // The doubled quote has to be tested before the closing one, or a quote inside a field
            // would end it. The field \"R\"\"1\"\" (A)\" is read as R\"1\" (A).
            if (linea[i] == '"' && i + 1 < linea.size() && linea[i + 1] == '"') {
                c += '"';
                ++i;
            } else if (linea[i] == '"') {
                break;
            } else {
                c += linea[i];
            }
        }
        campos.push_back(c);
        // Steps over the closing quote; what follows is either the end of the line or the comma
        // before the next field.
        i += 1;
        if (i < linea.size()) {
            EXPECT_EQ(linea[i], ',');
            ++i;
        }
    }
    return campos;
}

std::vector<std::vector<std::string>> LeeTexto(const std::string& texto)
{
    std::vector<std::vector<std::string>> lineas;
    size_t pos = 0;
    while (pos < texto.size()) {
        const size_t fin = texto.find("\r\n", pos);
        EXPECT_NE(fin, std::string::npos);
        lineas.push_back(CamposTexto(std::string_view(texto).substr(pos, fin - pos)));
        // Moves past the two characters of the line ending, so a text that ends with one gives no
        // empty last line.
        pos = fin + 2;
    }
    return lineas;
}

} // namespace

TEST(ExportacionFIEBDC, ByReferencesWithoutPricePerLightPoint)
{
    // Only A1 has a code; A2 and K1 get old1 and old2 from a running counter. With a price per
    // light point of 0 the lines hang directly from EIE001, and Hijos lists three values for each
    // child: code, factor and quantity.
    const auto e = FIEBDCReferencias({Linea("1234-56", "A1", 3, 10.5f), Linea("", "A2", 1, 2)},
                                     {Linea("", "K1", 2, 1.25f)}, 0, Catalogo(), kTextos);
    const auto rs = LeeBc3(plataforma::Utf8A1252(e.texto));
    CompruebaCodigos(rs);
    ASSERT_GE(rs.size(), 3u);
    EXPECT_EQ(rs[0].tipo, "V");
    EXPECT_EQ(rs[0].campos, (std::vector<std::string>{"BRENHART S.A.", "FIEBDC-3/2004",
                                                      "Catálogo 4.10.012 España", "", "ANSI"}));
    EXPECT_EQ(rs[1].campos, (std::vector<std::string>{"EIE001", "", "Partida", "0", "", "0"}));
    // Codeless lines: articles first, then accessories.
    EXPECT_EQ(Hijos(rs, "EIE001"),
              (std::vector<std::string>{"1234-56", "1", "3", "old1", "1", "1", "old2", "1", "2"}));
    const Registro* c = Busca(rs, "C", "1234-56");
    ASSERT_TRUE(c);
    // The price 10.5 is written with two decimals, and the date 061001 is turned round to day,
    // month and four-digit year: 01102006.
    EXPECT_EQ(c->campos, (std::vector<std::string>{"1234-56", "ud", "Luminaria A1 (A)", "10.50",
                                                   "01102006", "3"}));
    EXPECT_EQ(Busca(rs, "C", "old2")->campos[3], "1.25");
    // The catalogue's eight-digit date gives the same field.
    CatalogoExportacion ocho = Catalogo();
    ocho.fechaVersion = "20061001";
    const auto conOcho = LeeBc3(plataforma::Utf8A1252(
        FIEBDCReferencias({Linea("1234-56", "A1", 3, 10.5f)}, {}, 0, ocho, kTextos).texto));
    EXPECT_EQ(Busca(conOcho, "C", "1234-56")->campos[4], "01102006");
    const auto puntosOcho = LeeBc3(plataforma::Utf8A1252(
        FIEBDCPuntosLuz({{"A1", 1, 1, {Linea("C", "A1", 1, 1)}}}, 0, ocho, kTextos).texto));
    // A light point's record has a two-digit year, so 20061001 becomes 011006 here but 01102006 in
    // an article's record. The point's code ends in a space, which the lookup must include.
    EXPECT_EQ(Busca(puntosOcho, "C", "PL0001 ")->campos[4], "011006");
    for (const auto& r : rs)
        EXPECT_NE(r.campos.at(0).substr(0, 2), "PL") << "a composite without a price per point";
    EXPECT_FALSE(Busca(rs, "C", "OELEC01"));
}

TEST(ExportacionFIEBDC, ByReferencesWithPricePerLightPoint)
{
    for (const bool precios : {true, false}) {
        SCOPED_TRACE(precios);
        const auto rs = LeeBc3(plataforma::Utf8A1252(
            FIEBDCReferencias({Linea("B7", "A1", 3, 10.5f)}, {}, 12.5f, Catalogo(precios), kTextos)
                .texto));
        CompruebaCodigos(rs);
        // With a price per point the article is wrapped in a composite named PL plus its code. The
        // quantity 3 moves up to the composite, which holds one unit of labour and one of the
        // article.
        EXPECT_EQ(Hijos(rs, "EIE001"), (std::vector<std::string>{"PLB7", "1", "3"}));
        const Registro* compuesto = Busca(rs, "C", "PLB7");
        ASSERT_TRUE(compuesto);
        EXPECT_EQ(compuesto->campos[2], "Punto de luz Luminaria A1 (A)");
        // With prices shown the composite costs 10.50 + 12.50 = 23.00. With prices hidden, the
        // composite and the article drop to 0.00 while the labour record keeps its 12.50.
        EXPECT_EQ(compuesto->campos[3], precios ? "23.00" : "0.00");
        EXPECT_EQ(Hijos(rs, "PLB7"),
                  (std::vector<std::string>{"OELEC01", "1", "1", "B7", "1", "1"}));
        const Registro* mano = Busca(rs, "C", "OELEC01");
        ASSERT_TRUE(mano);
        EXPECT_EQ(mano->campos, (std::vector<std::string>{"OELEC01", "ud", "Mano de obra", "12.50",
                                                          "01102006", "1"}));
        EXPECT_EQ(Busca(rs, "C", "B7")->campos[3], precios ? "10.50" : "0.00");
    }
}

TEST(ExportacionFIEBDC, ByLightPoints)
{
    // The point is used 4 times and costs 30, the sum of its two lines (20 + 10). The line without
    // a code will need a generated one.
    PuntoLuzExportacion p1{
        "A1 (A) + K1", 4, 30.0f,
        {Linea("C1", "A1", 1, 20, "Primera"), Linea("", "K1", 1, 10, "Segunda")}};
    PuntoLuzExportacion p2{"A2", 2, 7.5f, {Linea("", "A2", 1, 7.5f)}};

    const auto rs = LeeBc3(
        plataforma::Utf8A1252(FIEBDCPuntosLuz({p1, p2}, 0, Catalogo(), kTextos).texto));
    CompruebaCodigos(rs);
    // The root record has the unit \"u\" here, whereas the export by references leaves it empty.
    EXPECT_EQ(Busca(rs, "C", "EIE001")->campos[1], "u");
    // Points are numbered in list order with four digits, and their own quantities, 4 and 2,
    // appear at this level; the lines inside each point keep theirs.
    EXPECT_EQ(Hijos(rs, "EIE001"),
              (std::vector<std::string>{"PL0001 ", "1", "4", "PL0002 ", "1", "2"}));
    EXPECT_EQ(Busca(rs, "C", "PL0001 ")->campos,
              (std::vector<std::string>{"PL0001 ", "ud", "Punto de luz A1 (A) + K1", "30.00",
                                        "011006", "3"}));
    // One counter for the file, across the points.
    EXPECT_EQ(Hijos(rs, "PL0001 "), (std::vector<std::string>{"C1", "1", "1", "old1", "1", "1"}));
    EXPECT_EQ(Hijos(rs, "PL0002 "), (std::vector<std::string>{"old2", "1", "1"}));
    // The point's text spans several lines.
    EXPECT_EQ(Busca(rs, "T", "PL0001 ")->campos[1],
              "A1 (A)\r\nPrimera\r\n\r\nK1 (A)\r\nSegunda\r\n\r\n");
    EXPECT_FALSE(Busca(rs, "C", "OMDOPM01"));

    // A price per light point with prices hidden: the point costs the price per point.
    const auto conPL = LeeBc3(
        plataforma::Utf8A1252(FIEBDCPuntosLuz({p1, p2}, 5, Catalogo(false), kTextos).texto));
    CompruebaCodigos(conPL);
    EXPECT_EQ(Busca(conPL, "C", "PL0001 ")->campos[3], "5.00");
    // The labour record comes after the point's lines here, while the export by references puts
    // it, under another code, before the article.
    EXPECT_EQ(Hijos(conPL, "PL0002 "),
              (std::vector<std::string>{"old2", "1", "1", "OMDOPM01", "1", "1"}));
    EXPECT_EQ(Busca(conPL, "C", "OMDOPM01")->campos[3], "5.00");
    EXPECT_EQ(Busca(conPL, "C", "C1")->campos[3], "0.00");
}

TEST(ExportacionFIEBDC, MarksInsideTextsBecomeBlanks)
{
    LineaExportacion l = Linea("X|1", "R~1\\b", 1, 1, "Con \"comillas\" | barra \\ y ~ fin, ñ");
    const std::string bytes = plataforma::Utf8A1252(
        FIEBDCReferencias({l}, {}, 0, Catalogo(), kTextos).texto);
    EXPECT_NE(bytes.find('\xF1'), std::string::npos); // Windows-1252
    const auto rs = LeeBc3(bytes);
    CompruebaCodigos(rs);
    // Codes are cleaned too: \"X|1\" has to be looked up as \"X 1\".
    const Registro* t = Busca(rs, "T", "X 1");
    ASSERT_TRUE(t);
    ASSERT_EQ(t->campos.size(), 2u);
    // Each mark is replaced by exactly one blank, so \" | \" becomes three spaces, and quotation
    // marks are left alone.
    EXPECT_EQ(t->campos[1], "Con \"comillas\"   barra   y   fin, ñ");
    EXPECT_EQ(Busca(rs, "C", "X 1")->campos[2], "Luminaria R 1 b (A)");
}

TEST(ExportacionTexto, QuotedFieldsAndAmountsInTheUsersSeparators)
{
    const auto articulos = {Linea("A", "R\"1\"", 3, 0.5f, "Dice \"hola\", | y \\ ñ")};
    const auto accesorios = {Linea("", "K", 2, 1234.5f)};
    // The separators are given as thousands first, decimals second.
    const auto punto = TextoPresupuesto(articulos, accesorios, Catalogo(), kTextos, {",", "."});
    const auto lineas = LeeTexto(punto.texto);
    ASSERT_EQ(lineas.size(), 3u);
    EXPECT_EQ(lineas[0], (std::vector<std::string>{"Cantidad", "Referencia", "Descripción",
                                                   "Precio", "Total"}));
    // Quotes are doubled in the file and single again once read. Amounts below one have no leading
    // zero, so 0.5 gives .50, and the total is 3 x 0.5 = 1.50.
    EXPECT_EQ(lineas[1], (std::vector<std::string>{"3", "R\"1\" (A)", "Dice \"hola\", | y \\ ñ",
                                                   ".50", "1.50"}));
    // 2 x 1234.5 = 2469, enough to show the thousands separator in both price and total.
    EXPECT_EQ(lineas[2], (std::vector<std::string>{"2", "K (A)", "", "1,234.50", "2,469.00"}));

    const auto coma = LeeTexto(TextoPresupuesto(articulos, accesorios, Catalogo(), kTextos,
                                                {".", ","})
                                   .texto);
    EXPECT_EQ(coma[1][3], ",50");
    EXPECT_EQ(coma[2][4], "2.469,00");

    // Hiding prices removes the price and total columns altogether, from the heading as well as
    // from the rows, leaving three fields.
    const auto sinPrecios
        = LeeTexto(TextoPresupuesto(articulos, {}, Catalogo(false), kTextos, {}).texto);
    ASSERT_EQ(sinPrecios.size(), 2u);
    EXPECT_EQ(sinPrecios[0].size(), 3u);
    EXPECT_EQ(sinPrecios[1].size(), 3u);
}

TEST(ExportacionFIEBDC, PicturesNamedInTheGraphicsRecordAndCopiedBeside)
{
    CarpetaTemporalTest dir;
    LineaExportacion ambas = Linea("A", "A", 1, 1);
    ambas.RutaEsquema = dir.Escribe("DATOS/esq/Esquema.wmf", "wmf");
    ambas.RutaFoto = dir.Escribe("DATOS/fot/foto.jpg", "jpg");
    LineaExportacion soloFoto = Linea("B", "B", 1, 1);
    soloFoto.RutaFoto = dir / "DATOS/fot/falta.jpg"; // named, but missing
    LineaExportacion ninguna = Linea("C", "C", 1, 1);
    LineaExportacion yaAlli = Linea("D", "D", 1, 1);
    // This picture already lies in the output folder, so its source and destination are the same
    // file; its content must survive the export.
    yaAlli.RutaFoto = dir.Escribe("salida/propia.jpg", "propia");

    const auto e =
        FIEBDCReferencias({ambas, soloFoto, ninguna, yaAlli}, {}, 0, Catalogo(), kTextos);
    const auto rs = LeeBc3(plataforma::Utf8A1252(e.texto));
    // The record holds bare file names without folders, schematic before photo. Each name is
    // followed by a separator, which is why the list ends with an empty entry.
    EXPECT_EQ(Busca(rs, "G", "A")->Subcampos(1),
              (std::vector<std::string>{"Esquema.wmf", "foto.jpg", ""}));
    EXPECT_EQ(Busca(rs, "G", "B")->Subcampos(1), (std::vector<std::string>{"falta.jpg", ""}));
    EXPECT_EQ(Busca(rs, "G", "C")->campos, (std::vector<std::string>{"C", ""}));

    // The export succeeds even though falta.jpg cannot be copied: a missing picture does not make
    // the whole export fail.
    ASSERT_TRUE(EscribeExportacion(dir / "salida/obra.bc3", e));
    EXPECT_EQ(dir.Lee("salida/obra.bc3"), plataforma::Utf8A1252(e.texto));
    EXPECT_EQ(dir.Lee("salida/Esquema.wmf"), "wmf");
    EXPECT_EQ(dir.Lee("salida/foto.jpg"), "jpg");
    EXPECT_FALSE(std::filesystem::exists(dir / "salida/falta.jpg"));
    EXPECT_EQ(dir.Lee("salida/propia.jpg"), "propia");

    // The destination folder does not exist, and the failure is reported through the return value.
    EXPECT_FALSE(EscribeExportacion(dir / "no/existe/obra.bc3", e));
}

TEST(ExportacionFIEBDC, ParameterText)
{
    // Values follow one another with no separator, each ending where the next key begins. PR takes
    // all the rest, so the FE= and PL= after it belong to the project name and leave '0' and 12.5
    // untouched.
    const auto p = LeeParametrosExportacion("PP=1FE=0PL=12.50NR=3PR=Obra FE=1 PL=9");
    EXPECT_EQ(p.fe, '0');
    EXPECT_FLOAT_EQ(p.pl, 12.5f);
    EXPECT_EQ(p.pr, "Obra FE=1 PL=9");
    // The only PL= stands inside the project name, so the price per light point stays 0.
    const auto sinPL = LeeParametrosExportacion("PP=0FE=1NR=0PR=PL=7");
    EXPECT_EQ(sinPL.fe, '1');
    EXPECT_EQ(sinPL.pl, 0.0f);
    EXPECT_EQ(sinPL.pr, "PL=7");
    // Without an FE key the field is the null character, which is different from the digit '0'
    // given by FE=0.
    EXPECT_EQ(LeeParametrosExportacion("").fe, 0);
}
