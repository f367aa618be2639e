#include "plataforma/base/Texto1252.h"

#include <gtest/gtest.h>

using namespace plataforma;

TEST(Texto1252, EveryByteSurvivesTheRoundTrip)
{
    std::string todos;
    for (int b = 0; b < 256; ++b)
        todos += static_cast<char>(b);
    EXPECT_EQ(Utf8A1252(A1252Utf8(todos)), todos);
}

TEST(Texto1252, KnownCharacters)
{
    struct Caso {
        const char* utf8;
        const char* cp1252;
    };
    const Caso casos[] = {
        {"\xE2\x82\xAC", "\x80"},           // euro sign
        {"a\xC3\xB1o", "a\xF1o"},           // ñ
        {"\xC2\xA3", "\xA3"},               // pound
        {"\xC5\xA0", "\x8A"},               // Š
        {"\xE2\x80\x9C" "x" "\xE2\x80\x9D", "\x93x\x94"},
        {"\xC3\xBF", "\xFF"},               // ÿ
    };
    for (const auto& c : casos) {
        EXPECT_EQ(Utf8A1252(c.utf8), c.cp1252) << c.utf8;
        EXPECT_EQ(A1252Utf8(c.cp1252), c.utf8) << c.utf8;
    }
}

TEST(Texto1252, CharactersOutsideBecomeQuestionMarks)
{
    EXPECT_EQ(Utf8A1252("a\xE4\xB8\xAD" "b"), "a?b");           // CJK
    EXPECT_EQ(Utf8A1252("\xF0\x9F\x98\x80"), "?");              // emoji: one character, one '?'
    EXPECT_EQ(Utf8A1252("\xCE\xB3"), "?");                      // Greek gamma
    EXPECT_EQ(Utf8A1252("x\xC3"), "x?");                        // cut sequence
    EXPECT_EQ(Utf8A1252("\xFFz"), "?z");                        // not UTF-8 at all
    // A byte below 0x80 always stands for itself: no sequence reaches one (an overlong
    // '{'), nor takes it along behind a lead byte.
    EXPECT_EQ(Utf8A1252("\xC3}"), "?}");
    EXPECT_EQ(Utf8A1252("\xC1\xBB" "a"), "??a");
    EXPECT_EQ(Utf8A1252("\xE0\x81\xBD"), "???");
    EXPECT_EQ(Utf8A1252("\xC0\x80"), "??");
    EXPECT_EQ(Utf8A1252("\xED\xA0\x80"), "???");              // a surrogate
    EXPECT_EQ(Utf8A1252("\xF4\x90\x80\x80"), "????");          // beyond U+10FFFF
    EXPECT_EQ(Utf8ACaracteres("\xC1\xBB"), (std::u32string{0xFFFD, 0xFFFD}));
}

// What the dialogs refuse: the first character the files would store as '?'.
TEST(Texto1252, TheFirstCharacterTheFilesCannotHoldIsNamed)
{
    const std::pair<const char*, std::optional<std::string>> casos[] = {
        {"Level 2 \u2013 Caf\u00e9 \u0141\u00f3d\u017a", "\u0141"}, // en dash and é are there, Ł is not
        {"Planta \u201cA\u201d \u20ac \u0160\u0152\u017d\u0178 \u00ff", std::nullopt},
        {"", std::nullopt},
        {"x \u03b3", "\u03b3"},
        {"\U0001F600 \u0141", "\U0001F600"}, // a character outside the basic plane, whole
        {"x\xC3", "\uFFFD"},                     // a cut sequence
    };
    for (const auto& [texto, esperado] : casos)
        EXPECT_EQ(CaracterNo1252(texto), esperado) << texto;
}

TEST(Texto1252, CaseFoldingCoversLatinLetters)
{
    EXPECT_TRUE(IgualesSinMayusculas("Ondix", "ONDIX"));
    EXPECT_TRUE(IgualesSinMayusculas("a\xC3\xB1o", "A\xC3\x91O"));     // año / AÑO
    EXPECT_TRUE(IgualesSinMayusculas("\xC5\x93", "\xC5\x92"));         // œ / Œ
    EXPECT_FALSE(IgualesSinMayusculas("abc", "abcd"));
    EXPECT_FALSE(IgualesSinMayusculas("\xC3\xB7", "\xC3\x97"));        // ÷ and × are not a pair
    EXPECT_EQ(MayusculasUtf8("lumpres.dbf \xC3\xA9"), "LUMPRES.DBF \xC3\x89");
    EXPECT_EQ(MinusculasUtf8("REFLUM.DBF"), "reflum.dbf");
}
