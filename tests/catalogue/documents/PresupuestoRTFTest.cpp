/*
 * Exports budgets to RTF and checks the written text for rows, amounts, footnotes and escaping.
 * The fixture sets language, currency, price format and description before each test, and a helper
 * exports to the test folder and hands back the text to search. Expected amounts go through the
 * same number formatter and system separators, so they don't depend on the locale's decimal sign.
 * The last test also leaves the file name empty, which makes the export pick its own path.
 */
#include "../core/EntornoCatalogo.h"
#include "LineaPresupuestoPrueba.h"

#include "catalogue/core/TextosIdioma.h"
#include "catalogue/documents/DocRTF.h"
#include "common/FormatoNumero.h"
#include "plataforma/base/Texto1252.h"

using namespace catalogue;

namespace {

class PresupuestoRTFTest : public EntornoCatalogo
{
protected:
    void SetUp() override
    {
        Genera();
        CargaIdioma("ES");
        ConfiguracionCatalogo& c = ObtenConfiguracion();
        c.Precios = true;
        c.MonedaSimbolo = "€";
        c.FormatoPrecio = FormatoPrecioDe(2);
        // Braces and the backslash are RTF syntax, so this text shows whether data is escaped: the
        // single backslash here must come out as two.
        c.Descripcion = "Catálogo {demo} \\ 2026";
    }

    // The document's text as written (Windows-1252 read back as UTF-8).
    std::string Escribe(const ListaPresupuesto& articulos, const ListaPresupuesto& accesorios,
                        const std::string& parametros, int puntosLuz)
    {
        std::string fichero = (dir / "presupuesto.rtf").string();
        // An ASSERT can't be used in a function that returns a value, so a failed export is
        // recorded and the test goes on.
        EXPECT_EQ(ExportaPresupuestoRTF(articulos, accesorios, parametros, puntosLuz, fichero), 0);
        return plataforma::A1252Utf8(dir.Lee("presupuesto.rtf"));
    }

    static size_t Cuenta(const std::string& texto, const std::string& trozo)
    {
        size_t n = 0;
        // The search resumes one character further on, so overlapping matches count too: "aa" is
        // found twice in "aaa".
        for (size_t i = texto.find(trozo); i != std::string::npos; i = texto.find(trozo, i + 1))
            ++n;
        return n;
    }

    static std::string Importe(double v)
    {
        return common::FormateaNumero(FormatoPrecioDe(2), v, common::SeparadoresSistema());
    }
};

} // namespace

TEST_F(PresupuestoRTFTest, RequestTextLinesSignsLabourAndTotal)
{
    // The parameters are run together with no separator: PL is the labour price per light point,
    // NR the number of signs and PR the project title. The last argument is the count of light
    // points.
    const std::string rtf = Escribe({Linea("NV-100 {1}", 3, 10.5f)}, {Linea("QX-10", 2, 1.25f)},
                                    "NP=1PL=12.50NR=3PR=Alfa", 3);
    // Header with the project, texts escaped where they come from data.
    EXPECT_NE(rtf.find(TextoIdioma(355) + " Alfa"), std::string::npos);
    EXPECT_NE(rtf.find("NV-100 \\{1\\}"), std::string::npos);
    EXPECT_NE(rtf.find("Catálogo \\{demo\\} \\\\ 2026"), std::string::npos);
    EXPECT_NE(rtf.find(TextoIdioma(360) + " (€)"), std::string::npos);
    // 3 x 10.5 and 2 x 1.25 as lines, 3 signs, 3 light points at 12.5.
    EXPECT_NE(rtf.find(Importe(31.5)), std::string::npos);
    EXPECT_NE(rtf.find(Importe(2.5)), std::string::npos);
    EXPECT_NE(rtf.find(TextoIdioma(363)), std::string::npos);
    EXPECT_NE(rtf.find(TextoIdioma(364) + " " + Importe(12.5) + " €"), std::string::npos);
    EXPECT_NE(rtf.find(Importe(37.5)), std::string::npos);
    const size_t total = rtf.find(TextoIdioma(365));
    ASSERT_NE(total, std::string::npos);
    // Searched from the total's label onwards, so 31.5 + 2.5 + 37.5 = 71.5 must come after it. The
    // signs add nothing to the sum.
    EXPECT_NE(rtf.find(Importe(31.5 + 2.5 + 37.5), total), std::string::npos);
    EXPECT_NE(rtf.find(std::string(28, '_')), std::string::npos);
    // The signs row's price mark is the only one: its footnote, once.
    EXPECT_EQ(Cuenta(rtf, TextoIdioma(366)), 1u);
    EXPECT_EQ(rtf.back(), '\n');
}

TEST_F(PresupuestoRTFTest, DiscontinuedLinesMarkTheirPriceOnceWithTheFootnote)
{
    // The false flag marks a line as discontinued, so A and C show the mark instead of a price,
    // while B gives 2 x 3 = 6.
    const std::string rtf = Escribe({Linea("A", 1, 0, false), Linea("B", 2, 3)},
                                    {Linea("C", 1, 0, false)}, "PL=0.00NR=1PR=Beta", 3);
    // Three marks (the first line, the accessory, the signs); the footnote on the first only.
    EXPECT_EQ(Cuenta(rtf, TextoIdioma(366)), 1u);
    EXPECT_EQ(Cuenta(rtf, "{\\footnote"), 2u); // the maker's footnote and the mark's
    EXPECT_EQ(Cuenta(rtf, TextoIdioma(362) + "\\super *"), 3u);
    const size_t primera = rtf.find(TextoIdioma(362));
    // Both searches must land on the same position, which proves that the first mark carries the
    // footnote. The count of three above rules out both being npos.
    EXPECT_EQ(rtf.find(TextoIdioma(362) + "\\super * {\\footnote\\pard\\plain{\\super *}\\fs20 "
                       + TextoIdioma(366)),
              primera);
    EXPECT_EQ(rtf.find(TextoIdioma(364)), std::string::npos);   // PL 0: no labour row
    EXPECT_NE(rtf.find(Importe(6)), std::string::npos);
}

TEST_F(PresupuestoRTFTest, PricesHidden)
{
    // Changed after SetUp, which turns prices on for each test.
    ObtenConfiguracion().Precios = false;
    const std::string rtf = Escribe({Linea("A", 1, 5), Linea("D", 1, 0, false)}, {},
                                    "PL=12.50NR=2PR=Gamma", 2);
    EXPECT_EQ(rtf.find("(€)"), std::string::npos);
    EXPECT_EQ(rtf.find(TextoIdioma(364)), std::string::npos);
    EXPECT_EQ(rtf.find(TextoIdioma(365)), std::string::npos);
    // This sequence opens the mark's footnote only, so the maker's footnote isn't ruled out here.
    EXPECT_EQ(rtf.find("\\footnote\\pard\\plain{\\super"), std::string::npos);
    // The discontinued line and the signs row keep their wording even with prices hidden.
    EXPECT_EQ(Cuenta(rtf, TextoIdioma(362)), 2u);
    EXPECT_EQ(rtf.find(Importe(5)), std::string::npos);
}

TEST_F(PresupuestoRTFTest, SilentRequestWritesTheWorkingFolderFile)
{
    // Without the working folder the file cannot be created.
    std::string fichero;
    EXPECT_EQ(ExportaPresupuestoRTF({}, {}, "NR=0PR=Obra", 0, fichero), 1);
    // The chosen path is handed back through the argument even though the export failed.
    EXPECT_EQ(fichero, (dir / "tmp" / "PROYTMP" / "PRESUPUESTO.RTF").string());
    EXPECT_FALSE(std::filesystem::exists(fichero));

    std::filesystem::create_directories(dir / "tmp" / "PROYTMP");
    // The failed call left a path in the variable, and only an empty name makes the export choose
    // the working folder again.
    fichero.clear();
    EXPECT_EQ(ExportaPresupuestoRTF({Linea("A", 1, 5)}, {}, "NR=0PR=Obra", 1, fichero), 0);
    const std::string rtf = plataforma::A1252Utf8(dir.Lee("tmp/PROYTMP/PRESUPUESTO.RTF"));
    EXPECT_EQ(rtf.substr(0, 5), "{\\rtf");
    EXPECT_NE(rtf.find(TextoIdioma(355) + " Obra"), std::string::npos);
    EXPECT_EQ(rtf.find(TextoIdioma(363)), std::string::npos); // NR 0: no signs row

    // Without "PR=" the title is VelmoRTF.
    EXPECT_NE(Escribe({}, {}, "PL=1.00NR=0", 0).find(TextoIdioma(355) + " VelmoRTF"),
              std::string::npos);
}
