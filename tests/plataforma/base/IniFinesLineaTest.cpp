#include "plataforma/base/Ini.h"

#include "core/CarpetaTemporalTest.h"

#include <gtest/gtest.h>

using namespace plataforma;

// Whatever line ends a file has (an editor may leave a bare CR), a written key reads back,
// takes the file's own line end, and no other key changes.
TEST(Ini, WritingAKeyKeepsTheOthersWhateverTheLineEnds)
{
    const struct {
        const char* contenido;
        const char* despues;
    } casos[] = {
        {"", "[General]\r\nIdioma=en\r\n"},
        {"\r", "\r[General]\rIdioma=en\r"},
        {"[General]\rk=v\r", "[General]\rk=v\rIdioma=en\r"},
        {"[General]\r\nk=v\r\n", "[General]\r\nk=v\r\nIdioma=en\r\n"},
        {"[General]\nk=v\n", "[General]\nk=v\nIdioma=en\n"},
        {"[General]\rk=v", "[General]\rk=v\rIdioma=en\r"},
        {"[General]\rMoneda=EUR\r[Otra]\rk=w\r", "[General]\rMoneda=EUR\rIdioma=en\r[Otra]\rk=w\r"},
    };
    CarpetaTemporalTest dir;
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.contenido)));
        const auto f = dir.Escribe("x.ini", c.contenido);
        ASSERT_TRUE(EscribeCadenaIni(f, "General", "Idioma", "en"));
        EXPECT_EQ(LeeCadenaIni(f, "General", "Idioma", "def"), "en");
        EXPECT_EQ(dir.Lee("x.ini"), c.despues);
    }
    const auto f = dir.Escribe("y.ini", "[General]\rMoneda=EUR\r\n[Otra]\nk=w\r");
    EXPECT_EQ(LeeCadenaIni(f, "General", "Moneda", "def"), "EUR");
    EXPECT_EQ(LeeCadenaIni(f, "Otra", "k", "def"), "w");
}

// The programs' own files keep any path (UTF-8); the maker's files in Windows-1252 stay
// readable, and a byte-order mark does not hide the first section.
TEST(Ini, TextIsUtf8WhenItsBytesAreElseWindows1252)
{
    CarpetaTemporalTest dir;
    const auto f = dir / "win.ini";
    for (const char* ruta : {"/opt/Catálogo/vuvoriru", "/opt/Каталог/vuvoriru", "/opt/目录/vuvoriru"}) {
        ASSERT_TRUE(EscribeCadenaIni(f, "ONDIX", "PROGCATALOGO", ruta));
        EXPECT_EQ(LeeCadenaIni(f, "ONDIX", "PROGCATALOGO", "", 1023), ruta);
        EXPECT_NE(dir.Lee("win.ini").find(ruta), std::string::npos) << ruta;
    }
    const struct {
        const char* bytes;
        const char* valor;
    } casos[] = {
        {"[S]\r\nK=Cat\xE1logo \x80\r\n", "Cat\xC3\xA1logo \xE2\x82\xAC"},  // Windows-1252
        {"[S]\r\nK=Cat\xC3\xA1logo\r\n", "Cat\xC3\xA1logo"},                  // UTF-8
        {"\xEF\xBB\xBF[S]\r\nK=\xD0\x9A\r\n", "\xD0\x9A"},                   // UTF-8 with a mark
        {"\xEF\xBB\xBF[S]\r\nK=\xE1\r\n", "\xC3\xA1"},                      // a mark, then Windows-1252
        {"[S]\r\nK=\xC0\xAF\r\n", "\xC3\x80\xC2\xAF"},                       // overlong: not UTF-8
    };
    for (const auto& c : casos)
        EXPECT_EQ(LeeCadenaIni(dir.Escribe("m.ini", c.bytes), "S", "K", "def"), c.valor) << c.bytes;
}

// One line that is not UTF-8 (a path from an old share, a line of another tool) is read as
// Windows-1252 alone: the UTF-8 lines around it read as they are and a write keeps each of
// them byte for byte, storing that one line with the same text in UTF-8.
TEST(Ini, ALineThatIsNotUtf8ChangesNoOtherLine)
{
    const std::string antes = "[ONDIX]\r\n"
                              "PROYECTISTA=Mu\xC3\xB1oz Ib\xC3\xA1\xC3\xB1" "ez\r\n"
                              "NOTA=\\\\viejo\\Dise\xF1o\r\n"
                              "DIRPROYECTOS=/home/u/A\xC3\xB1o\r\n"
                              "EURO=\xE2\x82\xAC\r\n";
    CarpetaTemporalTest dir;
    const auto f = dir.Escribe("win.ini", antes);
    EXPECT_EQ(LeeCadenaIni(f, "ONDIX", "PROYECTISTA", ""), "Mu\xC3\xB1oz Ib\xC3\xA1\xC3\xB1" "ez");
    EXPECT_EQ(LeeCadenaIni(f, "ONDIX", "DIRPROYECTOS", ""), "/home/u/A\xC3\xB1o");
    EXPECT_EQ(LeeCadenaIni(f, "ONDIX", "NOTA", ""), "\\\\viejo\\Dise\xC3\xB1o");

    ASSERT_TRUE(EscribeCadenaIni(f, "ONDIX", "IDIOMA", "ESP"));
    std::string despues = antes;
    despues.replace(despues.find("\xF1"), 1, "\xC3\xB1");
    despues += "IDIOMA=ESP\r\n";
    EXPECT_EQ(dir.Lee("win.ini"), despues);
    EXPECT_EQ(LeeCadenaIni(f, "ONDIX", "NOTA", ""), "\\\\viejo\\Dise\xC3\xB1o");
    EXPECT_EQ(LeeCadenaIni(f, "ONDIX", "DIRPROYECTOS", ""), "/home/u/A\xC3\xB1o");
}
