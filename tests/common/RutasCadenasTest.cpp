/*
 * Checks the text helpers for paths, separated fields, character clean-up and number recognition,
 * mostly through tables of input and expected output. Several helpers rewrite the string they are
 * given, so the tests pass a local copy and check both the result and what is left in it. The edge
 * cases fix where a name is cut, which fields exist and when a text counts as a number.
 */
#include "common/Cadenas.h"
#include "common/Rutas.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace common;

TEST(Rutas, TakingPathsApart)
{
    struct Caso {
        const char* ruta;
        const char* directorio;
        const char* nombre;
        const char* sinExtension;
        const char* extension;
        const char* rutaTrasExtension;
    };
    // In "Proy/a.b.DXF" the bare name stops at the first dot, giving "a", while the extension
    // starts after the last one, giving "dxf". A dot in a folder name, as in dir.v2, does not
    // count.
    const Caso casos[] = {
        {"/home/u/Proy/PLANO1.PLN", "/home/u/Proy", "PLANO1.PLN", "plano1", "pln", "/home/u/Proy/PLANO1.pln"},
        {"Proy/a.b.DXF", "Proy", "a.b.DXF", "a", "dxf", "Proy/a.b.dxf"},
        {"LEEME", "LEEME", "LEEME", "leeme", "", "LEEME"},
        {"/raiz.txt", "/raiz.txt", "raiz.txt", "/raiz", "txt", "/raiz.txt"}, // no "/" after the first character
        {"dir.v2/fichero", "dir.v2", "fichero", "fichero", "", "dir.v2/fichero"},
        {"Proy/", "Proy", "", "", "", "Proy/"},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(ExtraeDirectorio(c.ruta), c.directorio) << c.ruta;
        EXPECT_EQ(ExtraeNombreFichero(c.ruta), c.nombre) << c.ruta;
        EXPECT_EQ(CopiaNombreSinExtension(c.ruta), c.sinExtension) << c.ruta;
        // A modifiable copy, because ExtensionFichero also lowers the case of the extension inside
        // the path it receives.
        std::string r = c.ruta;
        EXPECT_EQ(ExtensionFichero(r), c.extension) << c.ruta;
        EXPECT_EQ(r, c.rutaTrasExtension) << c.ruta;
    }
    std::string r = "/home/u/Proy/PLANO1.PLN";
    EXPECT_EQ(NombreSinExtension(r), "plano1");
    // The path loses its extension and its file name goes to lower case; the folders keep their
    // capitals.
    EXPECT_EQ(r, "/home/u/Proy/plano1");
}

TEST(Rutas, DrivesAndFolders)
{
    // Drives count from a as 0, so d is 3; a path without a drive letter gives 2.
    EXPECT_EQ(UnidadDeRuta("d:\\proyectos"), 3);
    EXPECT_EQ(UnidadDeRuta("/home/u"), 2);
    int unidad = -1;
    std::string r = "/home/u/x.pln";
    EXPECT_EQ(SeparaUnidadYDirectorio(unidad, r), "/home/u");
    EXPECT_EQ(unidad, 2);
    // With no folder in the path, the current directory is returned.
    r = "x.pln";
    EXPECT_EQ(SeparaUnidadYDirectorio(unidad, r), std::filesystem::current_path().string());
}

TEST(Cadenas, FieldsWithCommas)
{
    EXPECT_EQ(NumeroCampos("a,b,,d", ","), 4);
    // Fields count from 1. The third is present but empty, which differs from the nullopt given
    // for a position out of range.
    EXPECT_EQ(ExtraeCampo("a,b,,d", ",", 3), std::string());
    EXPECT_EQ(ExtraeCampo("a,b,,d", ",", 4), "d");
    EXPECT_EQ(ExtraeCampo("a, b", ",", 2), " b"); // not trimmed
    EXPECT_EQ(ExtraeCampo("a,b", ",", 3), std::nullopt);
    EXPECT_EQ(ExtraeCampo("a,b", ",", 0), std::nullopt);
    // An empty text has no fields, whereas one without separators has one.
    EXPECT_EQ(NumeroCampos("", ","), 0);
    EXPECT_EQ(ExtraeCampo("", ",", 1), std::nullopt);
    EXPECT_EQ(NumeroCampos("abc", ","), 1);
    EXPECT_EQ(ExtraeCampo("abc", ",", 1), "abc");
    EXPECT_EQ(NumeroCampos("a;b,c", ",;"), 3); // any separator character separates
    EXPECT_EQ(ExtraeCampo("a;b,c", ",;", 2), "b");
}

TEST(Cadenas, Cleaning)
{
    struct Caso {
        const char* antes;
        const char* despues;
    };
    // The first character is kept even when it is a space, so three spaces become one. Tabs are
    // not removed.
    const Caso blancos[] = {{"hola  ", "hola"}, {"   ", " "}, {"", ""}, {"a b", "a b"}, {"x\t ", "x\t"}};
    for (const auto& c : blancos) {
        std::string s = c.antes;
        QuitaBlancosFinales(s);
        EXPECT_EQ(s, c.despues) << '"' << c.antes << '"';
    }
    EXPECT_EQ(QuitaCaracter("1.234.567", '.'), "1234567");
    std::string s = "3,5";
    CambiaCaracter(s, ',', '.');
    EXPECT_EQ(s, "3.5");
    // A NUL replacement is ignored; the text stays as it was.
    CambiaCaracter(s, '.', '\0');
    EXPECT_EQ(s, "3.5");
}

TEST(Cadenas, NumberChecksIgnoreTheLocale)
{
    struct Caso {
        const char* texto;
        bool numero;
        bool noNegativo;
    };
    // A number at the start is enough: "12abc" reads 12. Infinities, nan and values too large for
    // a double, such as 1e999, are rejected, and -0 passes as not negative.
    const Caso casos[] = {
        {"12abc", true, true}, {"abc", false, false}, {"-3.5", true, false}, {"  0", true, true},
        {"2.5", true, true},   {"", false, false},    {".", false, false},   {"-0", true, true},
        {"3,5", true, true},   // reads 3
        {"inf", false, false}, {"-inf", false, false}, {"nan", false, false}, {"1e999", false, false},
        {"-1e999", false, false}, {" INFINITY", false, false},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(EsNumero(c.texto), c.numero) << c.texto;
        EXPECT_EQ(EsNumeroNoNegativo(c.texto), c.noNegativo) << c.texto;
    }
}
