/*
 * Checks the printed report's page geometry and its text helpers by drawing on a recording context
 * and reading back what arrived. Coordinates are tenths of a millimetre with y negative downwards,
 * so a larger y is higher on the page. Expected positions are derived from the printable rectangle
 * and from the recorder's rule that a character is as wide as its font is high. The page counter,
 * the text table and the catalogue description are program-wide, so tests set or restore them.
 */
#include "reports/informe/Informe.h"
#include "reports/informe/TextoFormateado.h"

#include "ContextoRegistro.h"
#include "common/Textos.h"
#include "mainwindow/link/EstadoCatalogo.h"

#include <gtest/gtest.h>
#include <utility>

using namespace reports;
using plataforma::Rectangulo;

TEST(NombreFabricante, StoredFarsuInAnyCapitalsElseTheMaker)
{
    // The comparison ignores capitals but needs the whole word, and a match comes back as it was
    // stored: "farsu" stays in lower case. Null, empty, longer and shorter names all give the
    // default maker.
    const struct {
        std::optional<std::string_view> dado;
        const char* esperado;
    } casos[] = {
        {std::nullopt, "Brenhart"}, {"", "Brenhart"},       {"FARSU", "FARSU"},
        {"farsu", "farsu"},         {"Farsu x", "Brenhart"}, {"Fars", "Brenhart"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(NombreFabricante(c.dado), c.esperado) << (c.dado ? *c.dado : "null");
}

TEST(TextoFormateado, ConversionsTakeTheValuesInOrder)
{
    // A value that itself contains %s is inserted as it is and not scanned again.
    EXPECT_EQ(RellenaTexto("Nota %d: %s", {"3", "a %s b"}), "Nota 3: a %s b");
    // Width and precision are ignored because the values arrive already formatted, and %% prints
    // one percent sign without using up a value.
    EXPECT_EQ(RellenaTexto("%5.2f%% de %ld", {"1.00", "7"}), "1.00% de 7");
    // A conversion without a value and a stray percent sign.
    EXPECT_EQ(RellenaTexto("%s y %s", {"uno"}), "uno y ");
    EXPECT_EQ(RellenaTexto("50 %", {}), "50 %");
}

// The report is built on the recorder, so the recorder must be declared first. The page is 200 by
// 287 mm.
class InformeTest : public ::testing::Test {
protected:
    void SetUp() override { common::RestableceTextos(); }
    ContextoRegistro dc;
    Informe informe{dc, 200, 287};
};

TEST_F(InformeTest, PrintableRectangleIs15MmInsideInLometric)
{
    // 15 mm is 150 units: the right edge is (200 - 15) * 10 = 1850 and the bottom -(287 - 15) * 10
    // = -2720.
    EXPECT_EQ(informe.RectanguloImprimible(), (Rectangulo{150, -150, 1850, -2720}));
    EXPECT_EQ(dc.ModoMapeo(), plataforma::MM_LOMETRIC);
    EXPECT_EQ(dc.ModoFondo(), plataforma::TRANSPARENT);
    // Negative heights ask for the character height itself: 6 mm for titles and 4 mm for text.
    EXPECT_EQ(informe.FuenteTitulo().Descripcion().alto, -60);
    EXPECT_EQ(informe.FuenteTexto().Descripcion().alto, -40);
    EXPECT_EQ(PaginaInforme(), 1);
}

TEST_F(InformeTest, FrameWithPlanNameEndingFiveMmFromTheRightEdge)
{
    PaginaInforme() = 7;
    informe.NuevaPagina("Obra", "Planta baja");
    // The counter already points at the next page, while the footer checked below carries the
    // number 7 it had on entry.
    EXPECT_EQ(PaginaInforme(), 8);
    const Rectangulo r = informe.RectanguloImprimible();
    ASSERT_EQ(dc.rectangulos.size(), 1u);
    EXPECT_EQ(dc.rectangulos[0], r);
    ASSERT_EQ(dc.lineas.size(), 2u);
    // The two rules lie 5 mm inside the top and bottom edges and bound the header and footer
    // bands: y is -200 and -2670.
    EXPECT_EQ(dc.lineas[0].first.y, r.arriba - 50);
    EXPECT_EQ(dc.lineas[1].first.y, r.abajo + 50);

    // Font 25 high, ascent 20: baseline centred in the 5 mm band.
    const int32_t yh = r.arriba - (50 - 25) / 2 - 20;
    const auto* etiqueta = dc.Busca(common::TextoPorId(116));
    ASSERT_NE(etiqueta, nullptr);
    EXPECT_EQ(etiqueta->x, r.izquierda + 50);
    EXPECT_EQ(etiqueta->y, yh);
    EXPECT_EQ(etiqueta->fuente.peso, 700);
    const auto* proyecto = dc.Busca("Obra");
    ASSERT_NE(proyecto, nullptr);
    // The name starts where the bold label ends. size() counts bytes and the recorder counts
    // characters, so the sum holds while text 116 is plain ASCII.
    EXPECT_EQ(proyecto->x, r.izquierda + 50 + 25 * int32_t(common::TextoPorId(116).size()));
    EXPECT_EQ(proyecto->fuente.peso, 300);
    EXPECT_TRUE(proyecto->fuente.cursiva);

    const auto* plano = dc.Busca("Planta baja");
    ASSERT_NE(plano, nullptr);
    EXPECT_EQ(plano->x, r.derecha - 50);
    // The name is drawn right-aligned, so its x is the right end of the text and not its start.
    EXPECT_EQ(plano->alineacion & plataforma::TA_RIGHT, plataforma::TA_RIGHT);
    const auto* etiquetaPlano = dc.Busca(common::TextoPorId(117));
    ASSERT_NE(etiquetaPlano, nullptr);
    // "Planta baja" has 11 characters of 25 units, so the label is anchored 275 units left of the
    // name's right end, at 1525.
    EXPECT_EQ(etiquetaPlano->x, r.derecha - 50 - 25 * 11);
    EXPECT_EQ(etiquetaPlano->y, yh);
    EXPECT_EQ(etiquetaPlano->fuente.peso, 700);
    EXPECT_FALSE(etiquetaPlano->fuente.cursiva);

    const auto* pie = dc.Busca("Página nº: 7");
    ASSERT_NE(pie, nullptr);
    EXPECT_EQ(pie->y, r.abajo + 20);
    EXPECT_EQ(pie->x, (r.izquierda + r.derecha) / 2);
    EXPECT_EQ(pie->fuente.peso, 400);
}

TEST_F(InformeTest, ProjectLevelFrameHasNoPlanPartAndALongNameIsCutAtABlank)
{
    // 25 units a character: the left half leaves room for about 29 characters after the label.
    const std::string largo = "Residencia de estudiantes del campus norte fase dos";
    informe.MarcoPagina(largo, std::nullopt, 1);
    EXPECT_EQ(dc.Busca(common::TextoPorId(117)), nullptr);
    // The middle of the page, x = 1000, is the limit for the project's half of the header.
    const int32_t medio = (informe.RectanguloImprimible().izquierda + informe.RectanguloImprimible().derecha) / 2;
    int textosProyecto = 0;
    for (const auto& t : dc.textos)
        if (largo.starts_with(t.texto) && !t.texto.empty()) {
            ++textosProyecto;
            EXPECT_LE(t.x + 25 * int32_t(t.texto.size()), medio);
            EXPECT_NE(t.texto.back(), ' ');
            // The character after the cut must be a blank, so no word is split. A name printed
            // whole would read the string's closing null here and fail.
            EXPECT_EQ(largo[t.texto.size()], ' ');
        }
    EXPECT_EQ(textosProyecto, 1);
}

TEST_F(InformeTest, NotesRunDownFromTheirFirstBaselineAtTheirStep)
{
    const Rectangulo r = informe.RectanguloImprimible();
    // 30 units a character over 1640 units: 54 characters a line.
    std::string texto = "palabra";
    for (int i = 0; i < 7; ++i)
        texto += " palabra";
    // With "Nota 2: " the text has 71 characters. Five words fill the first line up to 47, a sixth
    // would reach 55, so three words go to the second line.
    informe.ImprimeNotaTexto(2, 6.5, texto);
    ASSERT_EQ(dc.textos.size(), 2u);
    // The height is given in millimetres above the bottom edge, so 6.5 is 65 units. The next line
    // goes 30 lower, which is the font's height.
    EXPECT_EQ(dc.textos[0].y, r.abajo + 65);
    EXPECT_EQ(dc.textos[0].x, r.izquierda + 30);
    EXPECT_EQ(dc.textos[1].y, r.abajo + 65 - 30);
    EXPECT_EQ(dc.textos[0].fuente.alto, -30);
    // The blank at the break is dropped from both lines, so putting one back must restore the
    // whole note.
    EXPECT_EQ(dc.textos[0].texto + " " + dc.textos[1].texto, "Nota 2: " + texto);
    EXPECT_EQ(informe.LineasNota("Nota 2: " + texto), 2);

    dc.textos.clear();
    informe.ImprimeNota(1, 6);
    ASSERT_FALSE(dc.textos.empty());
    EXPECT_EQ(dc.textos[0].y, r.abajo + 60);
    EXPECT_TRUE(dc.textos[0].texto.starts_with("Nota 1: "));

    dc.textos.clear();
    informe.NotaPrecio(9);
    ASSERT_GE(dc.textos.size(), 2u); // text 360 is long
    EXPECT_TRUE(dc.textos[0].texto.starts_with("(*) "));
    // 9 mm is the first baseline, and the second line is one step of 30 below it.
    EXPECT_EQ(dc.textos[1].y, r.abajo + 90 - 30);

    dc.textos.clear();
    informe.NotaNormativa(3, 13);
    ASSERT_GE(dc.textos.size(), 2u);
    EXPECT_TRUE(dc.textos[0].texto.starts_with("Nota 3: Medidas"));

    dc.textos.clear();
    // A note without text draws nothing at all, not even its "Nota 1: " label.
    informe.ImprimeNotaTexto(1, 6, std::nullopt);
    EXPECT_TRUE(dc.textos.empty());
}

TEST_F(InformeTest, NoteLinesAreCountedAsTheyPrint)
{
    // Nine-letter words, 54 characters a line: four words after "Nota 1: ", then five a
    // line, so ten take three lines where their width alone would give two.
    std::string texto = "aaaaaaaaa";
    for (int i = 1; i < 10; ++i)
        texto += " aaaaaaaaa";
    // One short note, then ten words on three lines, then twenty words filling 4, 5, 5, 5 and 1,
    // which is five lines.
    for (const std::string& t : {std::string("corta"), texto, texto + " " + texto}) {
        SCOPED_TRACE(t.size());
        dc.textos.clear();
        informe.ImprimeNotaTexto(1, 20, t);
        // LineasNota has to break lines exactly as printing does, or space reserved with it would
        // not match the note.
        EXPECT_EQ(informe.LineasNota("Nota 1: " + t), int32_t(dc.textos.size()));
    }
}

TEST_F(InformeTest, ACatalogueNoteOfSeveralLinesEndsOnItsLine)
{
    const Rectangulo r = informe.RectanguloImprimible();
    std::string descripcion = "Tarifa";
    for (int i = 0; i < 14; ++i)
        descripcion += " catalogo";
    std::string& actual = mainwindow::ObtenEstadoCatalogo().descripcion;
    // The description is program-wide. The old value is put back before the first assertion,
    // because a failed ASSERT leaves the test at once and would let the long text reach other
    // tests.
    const std::string antes = std::exchange(actual, descripcion);
    informe.ImprimeNota(2, 6);
    // Must be asked while the long description is still in place, since the rise depends on its
    // number of lines.
    const double elevacion = informe.ElevacionNotaCatalogo();
    actual = antes;
    // Three lines 4 mm apart, the last on the 6 mm line, clear of the page number 2 mm
    // above the bottom; notes over it rise as much.
    ASSERT_EQ(dc.textos.size(), 3u);
    EXPECT_EQ(dc.textos[0].y, r.abajo + 140);
    EXPECT_EQ(dc.textos[1].y, r.abajo + 100);
    EXPECT_EQ(dc.textos[2].y, r.abajo + 60);
    // Two lines above the last one, 4 mm each, make 8 mm.
    EXPECT_EQ(elevacion, 8.0);
}
