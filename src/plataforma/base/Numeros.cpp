/*
 * Converts between numbers and text with '.' as the decimal point, whatever locale the process or
 * thread has. Formatting switches the calling thread to one shared C locale and back, the prefix
 * parsers pass that same locale to strtod_l and strtol_l, and the whole-text parsers go through
 * from_chars, which uses none. Typed input takes the whole-text path after its commas become
 * points.
 */
#include "plataforma/base/Numeros.h"

#include <cerrno>
#include <clocale>
#include <charconv>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <locale.h>

namespace plataforma {

namespace {

locale_t LocaleC()
{
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
}

// Switches this thread to the C locale for the lifetime of the object.
class LocaleCHilo {
public:
    // uselocale returns the thread's previous locale, which the destructor puts back; other
    // threads are unaffected.
    LocaleCHilo() : anterior_(uselocale(LocaleC())) {}
    ~LocaleCHilo() { uselocale(anterior_); }
    LocaleCHilo(const LocaleCHilo&) = delete;
    LocaleCHilo& operator=(const LocaleCHilo&) = delete;

private:
    locale_t anterior_;
};

bool EsBlanco(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view SinBlancos(std::string_view s)
{
    while (!s.empty() && EsBlanco(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && EsBlanco(s.back()))
        s.remove_suffix(1);
    return s;
}

// The whole text (blanks around it aside) must be the number; from_chars
// ignores the locale but refuses a leading '+', which files may hold.
template <typename T>
bool LeeTodo(std::string_view texto, T& valor)
{
    texto = SinBlancos(texto);
    if (!texto.empty() && texto.front() == '+') {
        texto.remove_prefix(1);
        // Once the '+' is gone from_chars would accept a minus, so "+-5" would read as -5; a
        // second sign is refused here.
        if (!texto.empty() && (texto.front() == '+' || texto.front() == '-'))
            return false;
    }
    if (texto.empty())
        return false;
    T v{};
    const auto [p, ec] = std::from_chars(texto.data(), texto.data() + texto.size(), v);
    if (ec != std::errc() || p != texto.data() + texto.size())
        return false;
    valor = v;
    return true;
}

} // namespace

std::string FormatoC(const char* fmt, ...)
{
    LocaleCHilo c;
    va_list args;
    va_start(args, fmt);
    va_list copia;
    // The measuring call uses up its va_list, so it gets a copy and args stays fresh for the
    // second pass.
    va_copy(copia, args);
    const int n = std::vsnprintf(nullptr, 0, fmt, copia);
    va_end(copia);
    std::string r;
    if (n > 0) {
        // vsnprintf also writes a terminator: for "12.5" n is 4, the buffer takes 5 and is then
        // cut back to 4.
        r.resize(static_cast<size_t>(n) + 1);
        std::vsnprintf(r.data(), r.size(), fmt, args);
        r.resize(static_cast<size_t>(n));
    }
    va_end(args);
    return r;
}

double ValorRealC(std::string_view texto, size_t* leidos)
{
    // strtod_l needs a terminated buffer; the number part of a line is short.
    std::string copia(texto);
    const char* ini = copia.c_str();
    char* fin = nullptr;
    errno = 0;
    const double v = strtod_l(ini, &fin, LocaleC());
    const size_t n = fin ? static_cast<size_t>(fin - ini) : 0;
    if (leidos)
        *leidos = n;
    return n ? v : 0.0;
}

long ValorEnteroC(std::string_view texto, size_t* leidos)
{
    std::string copia(texto);
    const char* ini = copia.c_str();
    char* fin = nullptr;
    const long v = strtol_l(ini, &fin, 10, LocaleC());
    const size_t n = fin ? static_cast<size_t>(fin - ini) : 0;
    if (leidos)
        *leidos = n;
    return n ? v : 0;
}

bool LeeRealC(std::string_view texto, double& valor)
{
    double v = 0;
    // from_chars also accepts "inf" and "nan"; isfinite turns them away.
    if (!LeeTodo(texto, v) || !std::isfinite(v))
        return false;
    valor = v;
    return true;
}

bool LeeEnteroC(std::string_view texto, long& valor)
{
    return LeeTodo(texto, valor);
}

std::optional<double> LeeNumeroTecleado(std::string_view texto)
{
    std::string t(texto);
    // "2,5" gives 2.5, while "1,234.5" becomes "1.234.5", where from_chars stops at the second
    // point and the parse fails.
    for (char& c : t)
        if (c == ',')
            c = '.';
    double v = 0;
    if (!LeeRealC(t, v))
        return std::nullopt;
    return v;
}

} // namespace plataforma

namespace plataforma {

void FijaLocaleNumerico()
{
    std::setlocale(LC_NUMERIC, "C");
}

} // namespace plataforma
