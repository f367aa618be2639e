/*
 * Runs one table of names and pattern lists through the wildcard matcher, covering case folding,
 * lists split by semicolons and patterns with no wildcard.
 */
#include "plataforma/base/Comodines.h"

#include <gtest/gtest.h>

using plataforma::CoincideComodines;

TEST(Comodines, WindowsWildcards)
{
    struct Caso {
        const char* nombre;
        const char* patrones;
        bool coincide;
    };
    // "*abd" on "abcabd" needs a retry: "ab" fits at the start, fails at 'c', and the star must
    // then take "abc". An empty list matches nothing.
    const Caso casos[] = {
        {"INFORME.RTF", "*.rtf", true},
        {"informe.rtf.bak", "*.rtf", false},
        {"plano.dxf", "*.txt; *.DXF", true},
        {"LEEME", "*.*", true},           // "*.*" is every file, even without a dot
        {"LEEME", "*.?", false},
        {"plano1.pln", "plano?.pln", true},
        {"plano10.pln", "plano?.pln", false},
        {"a\xC3\xB1o.txt", "A\xC3\x91?.TXT", true}, // '?' is one character, not one byte
        {"[x].txt", "[x].txt", true},     // brackets are plain characters
        {"y.txt", "[xy].txt", false},
        {"abcabd", "*abd", true},
        {"", "*", true},
        {"a", "", false},
    };
    for (const auto& c : casos)
        EXPECT_EQ(CoincideComodines(c.nombre, c.patrones), c.coincide) << c.nombre << " ~ " << c.patrones;
}
