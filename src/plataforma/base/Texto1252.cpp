/*
 * Converts text between UTF-8 and Windows-1252, and folds, compares and cuts UTF-8 text. Most of
 * the UTF-8 readers share SiguienteUtf8, which decodes one character and moves the caller's index
 * by at least one byte, so their loops end on malformed input too. CaracterA1252 decides which
 * characters have a byte, and both the check before storing and the conversion itself rest on it.
 * Changing case goes through Transforma, which decodes, maps one code to one code and encodes
 * again with AnadeUtf8. Nothing here keeps state between calls.
 */
#include "plataforma/base/Texto1252.h"

#include <array>

namespace plataforma {

namespace {

// 0x80..0x9F of Windows-1252; 0 marks the five unassigned bytes.
constexpr std::array<char16_t, 32> kAltos = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Picks the length by the size of the code and does not validate it, so callers must pass real
// characters. U+20AC takes three bytes: E2 (top 4 bits), 82 (middle 6) and AC (low 6).
void AnadeUtf8(std::string& s, char32_t c)
{
    if (c < 0x80) {
        s += static_cast<char>(c);
    } else if (c < 0x800) {
        s += static_cast<char>(0xC0 | (c >> 6));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        s += static_cast<char>(0xE0 | (c >> 12));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (c >> 18));
        s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
}

} // namespace

// The caller must ensure i < s.size(), since the first byte is read without a check.
char32_t SiguienteUtf8(std::string_view s, size_t& i)
{
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    int n = 0;
    char32_t c = 0;
    char32_t minimo = 0;
    // The lead byte gives the number of continuations n and the top bits of the code. minimo is
    // the smallest code that needs that length, which exposes overlong forms below.
    if ((b0 & 0xE0) == 0xC0) {
        n = 1;
        c = b0 & 0x1F;
        minimo = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        n = 2;
        c = b0 & 0x0F;
        minimo = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        n = 3;
        c = b0 & 0x07;
        minimo = 0x10000;
    } else {
        ++i;
        return 0xFFFD;
    }
    // The last continuation sits at i + n. A three-byte lead at index 5 of a 7-byte text needs
    // index 7, so it is cut short.
    if (i + n >= s.size()) {
        ++i;
        return 0xFFFD;
    }
    for (int k = 1; k <= n; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        // Only the lead byte is skipped, so the byte that broke the sequence is decoded next: C3
        // 41 gives U+FFFD and then 'A'.
        if ((b & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        c = (c << 6) | (b & 0x3F);
    }
    // An overlong form would smuggle in an ASCII byte ('{' as C1 BB) past whoever checks
    // the bytes; surrogates and codes beyond U+10FFFF are no characters either.
    if (c < minimo || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) {
        ++i;
        return 0xFFFD;
    }
    i += n + 1;
    return c;
}

// Leaves byte untouched when it returns false, so callers must test the result before using it.
bool CaracterA1252(char32_t c, unsigned char& byte)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
        byte = static_cast<unsigned char>(c);
        return true;
    }
    // A C1 code in an unassigned slot keeps its value, which makes A1252Utf8 reversible: byte 81
    // becomes U+0081 and comes back as 81. A code such as U+0080 is refused, because byte 80
    // belongs to U+20AC.
    if (c >= 0x80 && c < 0xA0 && kAltos[c - 0x80] == 0) {
        byte = static_cast<unsigned char>(c);
        return true;
    }
    // The position gives the byte: U+20AC is found at 0 and becomes 80, U+0178 at 31 and becomes
    // 9F.
    for (size_t k = 0; k < kAltos.size(); ++k) {
        if (kAltos[k] != 0 && kAltos[k] == c) {
            byte = static_cast<unsigned char>(0x80 + k);
            return true;
        }
    }
    return false;
}

std::optional<std::string> CaracterNo1252(std::string_view utf8)
{
    unsigned char b = 0;
    for (size_t i = 0; i < utf8.size();) {
        const char32_t c = SiguienteUtf8(utf8, i);
        if (!CaracterA1252(c, b)) {
            std::string r;
            AnadeUtf8(r, c);
            return r;
        }
    }
    return std::nullopt;
}

std::string Utf8A1252(std::string_view utf8)
{
    std::string r;
    // Enough for the whole result, as each character takes at least one byte of UTF-8 and gives
    // exactly one here.
    r.reserve(utf8.size());
    size_t i = 0;
    while (i < utf8.size()) {
        // ASCII is the same in both, a run at a time (the pictures of a document are all hex).
        size_t fin = i;
        while (fin < utf8.size() && static_cast<unsigned char>(utf8[fin]) < 0x80)
            ++fin;
        r.append(utf8.substr(i, fin - i));
        i = fin;
        // The text ended with the ASCII run, and SiguienteUtf8 must not be called at the end.
        if (i == utf8.size())
            break;
        const char32_t c = SiguienteUtf8(utf8, i);
        unsigned char b = '?';
        if (!CaracterA1252(c, b))
            b = '?';
        r += static_cast<char>(b);
    }
    return r;
}

std::string A1252Utf8(std::string_view bytes)
{
    std::string r;
    // Only a starting size: a byte from 80 up grows to two or three, and the string enlarges
    // itself if needed.
    r.reserve(bytes.size() + bytes.size() / 4);
    for (const char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        if (b < 0x80)
            r += ch;
        else if (b < 0xA0)
            // The unassigned bytes map to the C1 control of the same value, as Windows does.
            AnadeUtf8(r, kAltos[b - 0x80] != 0 ? kAltos[b - 0x80] : b);
        else
            AnadeUtf8(r, b);
    }
    return r;
}

} // namespace plataforma

namespace plataforma {

namespace {

char32_t MayusculaLatina(char32_t c)
{
    if (c >= 'a' && c <= 'z')
        return c - 32;
    // F7 is the division sign, which would otherwise turn into the multiplication sign D7.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7)
        return c - 32;
    switch (c) {
    case 0x0161: return 0x0160;
    case 0x0153: return 0x0152;
    case 0x017E: return 0x017D;
    case 0x00FF: return 0x0178;
    default: return c;
    }
}

// f never receives U+FFFD, since that code also marks a malformed byte; the source bytes are
// copied instead, which keeps a genuine U+FFFD as well.
template <typename F>
std::string Transforma(std::string_view s, F f)
{
    std::string r;
    r.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        const size_t ini = i;
        const char32_t c = SiguienteUtf8(s, i);
        if (c == 0xFFFD)
            r.append(s.substr(ini, i - ini)); // keep bytes that are not UTF-8 as they are
        else
            AnadeUtf8(r, f(c));
    }
    return r;
}

} // namespace

char32_t MinusculaLatina(char32_t c)
{
    if (c >= 'A' && c <= 'Z')
        return c + 32;
    // The range stops at DE because DF (ß) has no capital partner 32 places away: adding 32 would
    // give FF (ÿ).
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7)
        return c + 32;
    switch (c) {
    case 0x0160: return 0x0161;
    case 0x0152: return 0x0153;
    case 0x017D: return 0x017E;
    case 0x0178: return 0x00FF;
    default: return c;
    }
}

std::string MinusculasUtf8(std::string_view utf8)
{
    return Transforma(utf8, MinusculaLatina);
}

std::string MayusculasUtf8(std::string_view utf8)
{
    return Transforma(utf8, MayusculaLatina);
}

bool IgualesSinMayusculas(std::string_view a, std::string_view b)
{
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        const size_t ia = i, jb = j;
        const char32_t ca = SiguienteUtf8(a, i);
        const char32_t cb = SiguienteUtf8(b, j);
        // U+FFFD stands for whatever byte was malformed, so the source bytes decide; otherwise two
        // different broken bytes would compare equal.
        if (ca == 0xFFFD || cb == 0xFFFD) {
            if (a.substr(ia, i - ia) != b.substr(jb, j - jb))
                return false;
        } else if (MinusculaLatina(ca) != MinusculaLatina(cb)) {
            return false;
        }
    }
    // One text may end first; they are equal only when both are used up.
    return i == a.size() && j == b.size();
}

std::u32string Utf8ACaracteres(std::string_view utf8)
{
    std::u32string r;
    size_t i = 0;
    while (i < utf8.size())
        r += SiguienteUtf8(utf8, i);
    return r;
}

// Counts characters by skipping continuation bytes, without decoding. With maximo 2, "añb" (61 C3
// B1 62) is cut at index 3, after the whole ñ.
std::string CortaCaracteres(std::string_view utf8, size_t maximo)
{
    size_t caracteres = 0;
    size_t i = 0;
    while (i < utf8.size()) {
        // Tested only while bytes remain, so a text of exactly maximo characters comes back whole.
        if (caracteres == maximo)
            return std::string(utf8.substr(0, i));
        ++i;
        // Continuation bytes belong to the character just counted.
        while (i < utf8.size() && (static_cast<unsigned char>(utf8[i]) & 0xC0) == 0x80)
            ++i;
        ++caracteres;
    }
    return std::string(utf8);
}

} // namespace plataforma
