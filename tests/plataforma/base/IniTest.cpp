/*
 * Checks reading, writing and removing keys of INI files, each test working on real files in a
 * temporary folder of its own. One sample text with repeated keys and sections, quotes and
 * Windows-1252 bytes feeds both the reading and the rewriting test, so a change to it has to be
 * carried into the table of expected values and into the edits that build the expected file. The
 * other tests start without a file, or let two processes write the same one at once.
 */
#include "plataforma/base/Ini.h"

#include "core/CarpetaTemporalTest.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <string>

using namespace plataforma;
namespace fs = std::filesystem;

namespace {

// The order of the lines matters. [ondix] repeats [ONDIX] in another case to show which section is
// taken, and the rewriting test expects new keys just before "[ Otra ]" and "[ondix]", where the
// sections above them end.
const char* const kFichero =
    "; comentario\r\n"
    "suelta=fuera de seccion\r\n"
    "[ONDIX]\r\n"
    "  Idioma =  ENG  \r\n"
    "IDIOMA=segundo\r\n"
    "VACIA=\r\n"
    "COMILLAS=\"  con espacios  \"\r\n"
    "SIMPLES='a'\r\n"
    "DESPAREJADAS=\"a'\r\n"
    "DOBLES=\"\"x\"\"\r\n"
    "linea sin igual\r\n"
    ";COMENTADA=1\r\n"
    "NUMERO=  -12abc\r\n"
    "TEXTO=abc\r\n"
    "LARGA=0123456789\r\n"
    "EURO=\x80 \xF1\r\n"
    "[ Otra ]\r\n"
    "IDIOMA=otra\r\n"
    "[ondix]\r\n"
    "SOLOSEGUNDA=x\r\n";

} // namespace

TEST(Ini, ReadsWithProfileSemantics)
{
    CarpetaTemporalTest dir;
    const fs::path f = dir.Escribe("win.ini", kFichero);
    struct Caso {
        const char* seccion;
        const char* clave;
        const char* esperado;
        // Cases that give no limit use 255, longer than any value in the sample, so only the two
        // with a limit of their own are cut.
        size_t limite = 255;
    };
    const Caso casos[] = {
        {"ondix", "IDIOMA", "ENG"},                // case ignored, trimmed, first match wins
        {"ONDIX", "VACIA", ""},                    // present but empty: not the default
        {"ONDIX", "COMILLAS", "  con espacios  "}, // one pair of quotes removed, inside kept
        {"ONDIX", "SIMPLES", "a"},
        {"ONDIX", "DESPAREJADAS", "\"a'"},
        {"ONDIX", "DOBLES", "\"x\""},              // only one pair
        {"ONDIX", "linea sin igual", "def"},       // malformed line ignored
        {"ONDIX", ";COMENTADA", "def"},
        {"ONDIX", "COMENTADA", "def"},
        {"ONDIX", "suelta", "def"},                // lines before any section belong to none
        {"OTRA", "idioma", "otra"},                // section name trimmed
        {"ONDIX", "SOLOSEGUNDA", "def"},           // only the first matching section counts
        {"NOHAY", "IDIOMA", "def"},
        {"ONDIX", "LARGA", "01234", 5},            // cut at the caller's limit
        {"NOHAY", "X", "d", 1},                    // the default is cut too
        {"ONDIX", "EURO", "\xE2\x82\xAC \xC3\xB1"},// Windows-1252 file text comes back as UTF-8
        {"ONDIX", "", "def"},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(LeeCadenaIni(f, c.seccion, c.clave, "def", c.limite), c.esperado)
            << "[" << c.seccion << "] " << c.clave;
    }
    EXPECT_EQ(LeeCadenaIni(dir / "no.ini", "ONDIX", "IDIOMA", "def"), "def");

    // The number is read from the front of the value, so "-12abc" gives -12. Text without leading
    // digits gives 0, while an empty value or a missing key gives the default, 7.
    EXPECT_EQ(LeeEnteroIni(f, "ONDIX", "NUMERO", 7), -12);
    EXPECT_EQ(LeeEnteroIni(f, "ONDIX", "TEXTO", 7), 0);
    EXPECT_EQ(LeeEnteroIni(f, "ONDIX", "VACIA", 7), 7);
    EXPECT_EQ(LeeEnteroIni(f, "ONDIX", "NOHAY", 7), 7);
}

TEST(Ini, WritingKeepsEveryOtherLine)
{
    CarpetaTemporalTest dir;
    const fs::path f = dir.Escribe("win.ini", kFichero);
    ASSERT_TRUE(EscribeCadenaIni(f, "Ondix", "idioma", "ESP"));
    ASSERT_TRUE(EscribeCadenaIni(f, "ONDIX", "NUEVA", ""));
    ASSERT_TRUE(EscribeCadenaIni(f, "OTRA", "DIR", "/home/u/Proyectos a\xC3\xB1o"));
    // The maker's Windows-1252 text comes back in UTF-8, as the programs write.
    std::string esperado = kFichero;
    // The line keeps the key as the file spells it, not the "idioma" of the call, and loses the
    // blanks around key and value. Only the first of the two IDIOMA lines changes.
    esperado.replace(esperado.find("  Idioma =  ENG  "), 17, "Idioma=ESP");
    esperado.insert(esperado.find("[ Otra ]"), "NUEVA=\r\n");
    esperado.insert(esperado.find("[ondix]"), "DIR=/home/u/Proyectos a\xC3\xB1o\r\n");
    esperado.replace(esperado.find("EURO=\x80 \xF1"), 8, "EURO=\xE2\x82\xAC \xC3\xB1");
    EXPECT_EQ(dir.Lee("win.ini"), esperado);
    // A key written with an empty value exists, so it reads back as empty and not as the default.
    EXPECT_EQ(LeeCadenaIni(f, "ONDIX", "NUEVA", "def"), "");
}

TEST(Ini, WritingCreatesFileAndSectionsAndRemovesKeys)
{
    CarpetaTemporalTest dir;
    const fs::path f = dir / "velmotmp.ini";
    ASSERT_TRUE(EscribeCadenaIni(f, "ONDIX", "A", "1"));
    // A line break inside a value is stored as a blank. Otherwise the rest of this value would
    // become a key C of its own, which the read below shows is not there.
    ASSERT_TRUE(EscribeCadenaIni(f, "VELMO", "B", "dos\nC=3"));
    EXPECT_EQ(dir.Lee("velmotmp.ini"), "[ONDIX]\r\nA=1\r\n\r\n[VELMO]\r\nB=dos C=3\r\n");
    EXPECT_EQ(LeeCadenaIni(f, "VELMO", "C", "def"), "def");

    ASSERT_TRUE(BorraClaveIni(f, "ondix", "a"));
    // Removing a key that is not there counts as success.
    ASSERT_TRUE(BorraClaveIni(f, "ONDIX", "NOHAY"));
    EXPECT_EQ(LeeCadenaIni(f, "ONDIX", "A", "def"), "def");
    ASSERT_TRUE(BorraSeccionIni(f, "velmo"));
    // The blank line that was put between the two sections stays when the second one goes.
    EXPECT_EQ(dir.Lee("velmotmp.ini"), "[ONDIX]\r\n\r\n");

    // A last line without a line break gets one before the new key.
    const fs::path g = dir.Escribe("g.ini", "[S]\nA=1");
    ASSERT_TRUE(EscribeCadenaIni(g, "S", "B", "2"));
    EXPECT_EQ(dir.Lee("g.ini"), "[S]\nA=1\nB=2\n");

    // A missing folder is not created: the write reports failure.
    EXPECT_FALSE(EscribeCadenaIni(dir / "no" / "x.ini", "S", "A", "1"));
}

TEST(Ini, TwoProcessesWritingAtOnceLoseNoKey)
{
    CarpetaTemporalTest dir;
    const fs::path f = dir / "win.ini";
    constexpr int kClaves = 40;
    pid_t hijos[2];
    for (int p = 0; p < 2; ++p) {
        hijos[p] = ::fork();
        ASSERT_GE(hijos[p], 0);
        // The child must leave through _exit, or it would go on to run the parent's part of this
        // test and the tests after it. Its exit status tells whether all its writes succeeded.
        if (hijos[p] == 0) {
            bool ok = true;
            for (int i = 0; i < kClaves; ++i)
                ok = EscribeCadenaIni(f, "ONDIX", "P" + std::to_string(p) + "_" + std::to_string(i),
                                      std::to_string(i)) && ok;
            ::_exit(ok ? 0 : 1);
        }
    }
    for (const pid_t h : hijos) {
        int estado = 0;
        ASSERT_EQ(::waitpid(h, &estado, 0), h);
        EXPECT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 0);
    }
    // Each child wrote P<child>_<i>=i, 80 keys in all. A key lost because one process overwrote
    // the other's file reads as -1, a value neither child writes.
    for (int p = 0; p < 2; ++p)
        for (int i = 0; i < kClaves; ++i)
            EXPECT_EQ(LeeEnteroIni(f, "ONDIX", "P" + std::to_string(p) + "_" + std::to_string(i), -1), i);
}
