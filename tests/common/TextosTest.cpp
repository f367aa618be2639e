/*
 * Checks that texts looked up by number or by name change as language modules are loaded over the
 * built-in ones. Interpreta turns tab-separated lines into a module, CargaTextos lays it over the
 * texts in effect, and the two lookups show the result. Those texts are shared by the whole
 * process, so the fixture restores them around its tests. The last test queries a module directly
 * and loads nothing.
 */
#include "common/ModuloIdioma.h"
#include "common/Textos.h"

#include <gtest/gtest.h>

namespace common {
namespace {

class Textos : public ::testing::Test {
protected:
    void SetUp() override { RestableceTextos(); }
    void TearDown() override { RestableceTextos(); }
};

TEST_F(Textos, IdsOutsideTheTableGiveTheEmptyString)
{
    for (int id : {0, 12, 15, 111, 1076, 1190, -1})
        EXPECT_EQ(TextoPorId(id), "") << id;
    EXPECT_EQ(TextoPorId(2), "Sin Nombre");
    EXPECT_EQ(TextoPorId(626), "Valor incorrecto.\nTiene que ser un valor numérico y mayor que 0.");
    EXPECT_EQ(TextoPorId(267), "");
}

TEST_F(Textos, LoadingReplacesOnlyTheIdsTheModuleHolds)
{
    auto ingles = ModuloFicheroIdioma::Interpreta("2\tNo Name\n21\tERROR\n626\tBad value\n");
    // Two ways of leaving a text alone: 626 has no line at all, while 21 has a line with an empty
    // value.
    auto otro = ModuloFicheroIdioma::Interpreta("# lacks 626\n2\tSans nom\n21\t\n");
    ASSERT_TRUE(ingles && otro);
    CargaTextos(*ingles);
    EXPECT_EQ(TextoPorId(2), "No Name");
    EXPECT_EQ(TextoPorId(626), "Bad value");
    EXPECT_EQ(TextoPorId(8), "Gestor de Proyectos");
    CargaTextos(*otro);
    EXPECT_EQ(TextoPorId(2), "Sans nom");
    EXPECT_EQ(TextoPorId(21), "ERROR");         // an empty string keeps the text in effect
    EXPECT_EQ(TextoPorId(626), "Bad value");    // missing: the previous language stays
    CargaTextos(ModuloPropio());
    EXPECT_EQ(TextoPorId(626), "Valor incorrecto.\nTiene que ser un valor numérico y mayor que 0.");
}

TEST_F(Textos, NamedTextsAreTheirNameUntilLoaded)
{
    // The built-in text differs from its key in letter case, so this shows a real lookup and not
    // the key handed back.
    EXPECT_EQ(ObtenTextoRecurso("NOTATEXTO1"), "NotaTexto1");
    EXPECT_EQ(ObtenTextoRecurso("TXT_DEF_ALFA"), "TXT_DEF_ALFA");
    EXPECT_EQ(ObtenTextoRecurso("NotaTexto1"), "NotaTexto1");   // unknown: the name itself
    CargaTextos(ModuloPropio());
    // rfind with position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(ObtenTextoRecurso("NOTATEXTO1").rfind("Siguiendo las normativas", 0), 0u);
    auto modulo = ModuloFicheroIdioma::Interpreta("TXT_DEF_BETA\tSelf-rotation\n");
    ASSERT_TRUE(modulo);
    CargaTextos(*modulo);
    EXPECT_EQ(ObtenTextoRecurso("TXT_DEF_BETA"), "Self-rotation");
    EXPECT_EQ(ObtenTextoRecurso("NOTATEXTO1").rfind("Siguiendo las normativas", 0), 0u);
}

TEST_F(Textos, ALoadedTextIsCutAt255Characters)
{
    std::string largo(200, 'a');
    largo += std::string(60, 'x') ;
    // An é takes two bytes in UTF-8: 300 of them are 600 bytes, and the cut at 255 characters
    // leaves 510.
    std::string acentos;
    for (int i = 0; i < 300; ++i)
        acentos += "é";
    auto modulo = ModuloFicheroIdioma::Interpreta("2\t" + largo + "\n3\t" + acentos + "\n");
    ASSERT_TRUE(modulo);
    CargaTextos(*modulo);
    EXPECT_EQ(TextoPorId(2), largo.substr(0, 255));
    EXPECT_EQ(TextoPorId(3).size(), 255u * 2);
}

TEST(ModuloFicheroIdioma, ReadsEscapesAndRefusesMalformedLines)
{
    // Comments, blank lines and both line ends are accepted. A backslash before % is no known
    // escape and stays in the text.
    auto m = ModuloFicheroIdioma::Interpreta("# c\r\n\r\n13\tA \\\"%s\\\"\\nB %s\\%s\r\nNOTA\tx\\ty\n");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->Cadena(13), "A \"%s\"\nB %s\\%s");
    std::string t;
    ASSERT_TRUE(m->Recurso("NOTA", t));
    EXPECT_EQ(t, "x\ty");
    EXPECT_FALSE(m->Recurso("nota", t));
    EXPECT_EQ(m->Cadena(14), "");
    // One bad line refuses the whole module: no tab, a number with a letter behind it, an empty
    // key.
    for (const char* malo : {"13 sin tab\n", "12a\tx\n", "\tx\n"})
        EXPECT_EQ(ModuloFicheroIdioma::Interpreta(malo), nullptr) << malo;
    EXPECT_EQ(EscapaTextoIdioma("a\"b\\c\nd\te"), "a\\\"b\\\\c\\nd\\te");
    EXPECT_EQ(DesescapaTextoIdioma(EscapaTextoIdioma("a\"b\\c\nd\te")), "a\"b\\c\nd\te");
}

} // namespace
} // namespace common
