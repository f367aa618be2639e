#include "plataforma/bd/Colacion.h"

#include <sqlite3.h>

#include <algorithm>

namespace plataforma {

namespace {

// Next code point of a UTF-8 text; a malformed byte stands for itself.
char32_t Siguiente(std::string_view s, size_t& i)
{
    const unsigned char c = static_cast<unsigned char>(s[i]);
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    if (extra && i + extra >= s.size()) {
        ++i;
        return c;
    }
    char32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
    for (int k = 1; k <= extra; ++k) {
        const unsigned char d = static_cast<unsigned char>(s[i + k]);
        if ((d & 0xC0) != 0x80) {
            ++i;
            return c;
        }
        cp = (cp << 6) | (d & 0x3F);
    }
    i += 1 + extra;
    return cp;
}

// Letter without its accent, so that sorting puts "Ábaco" beside "abaco".
char32_t Base(char32_t c)
{
    static const char tabla[] = "aaaaaaaceeeeiiiidnooooo/ouuuuyby"; // 0xE0 .. 0xFF
    if (c >= 0xE0 && c <= 0xFF && c != 0xF7)
        return static_cast<unsigned char>(tabla[c - 0xE0]);
    switch (c) {
    case 0x153: return 'o';
    case 0x161: return 's';
    case 0x17E: return 'z';
    default: return c;
    }
}

int Colacion(void*, int na, const void* a, int nb, const void* b)
{
    return ComparaSinMayusculas(std::string_view(static_cast<const char*>(a), na),
                                std::string_view(static_cast<const char*>(b), nb));
}

} // namespace

// Texts that differ only in case are equal; accents count, but only after the letters.
int ComparaSinMayusculas(std::string_view a, std::string_view b)
{
    // Keys and identifiers are mostly plain ASCII: their common ASCII start is compared
    // byte by byte, where a letter's lower case is its only form and no accent counts.
    size_t k = 0;
    for (const size_t n = std::min(a.size(), b.size()); k < n; ++k) {
        const auto x = static_cast<unsigned char>(a[k]);
        const auto y = static_cast<unsigned char>(b[k]);
        if ((x | y) >= 0x80)
            break;
        if (x == y)
            continue;
        const char32_t lx = MinusculaLatina(x);
        const char32_t ly = MinusculaLatina(y);
        if (lx != ly)
            return lx < ly ? -1 : 1;
    }
    int acento = 0;
    size_t i = k, j = k;
    while (i < a.size() && j < b.size()) {
        const char32_t x = MinusculaLatina(Siguiente(a, i));
        const char32_t y = MinusculaLatina(Siguiente(b, j));
        const char32_t bx = Base(x), by = Base(y);
        if (bx != by)
            return bx < by ? -1 : 1;
        if (!acento && x != y)
            acento = x < y ? -1 : 1;
    }
    if (i < a.size())
        return 1;
    if (j < b.size())
        return -1;
    return acento;
}

void RegistraColacion(sqlite3* db)
{
    sqlite3_create_collation(db, kColacionSinMayusculas, SQLITE_UTF8, nullptr, Colacion);
}

} // namespace plataforma
