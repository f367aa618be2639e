#include "plataforma/bd/Valor.h"

#include <charconv>
#include <cmath>
#include <sqlite3.h>

namespace plataforma {

namespace {

// sqlite's own printf ignores the process locale, so a real always prints with a point.
std::string TextoDeReal(double v)
{
    char* s = sqlite3_mprintf("%.15g", v);
    std::string r = s ? s : "";
    sqlite3_free(s);
    return r;
}

// Leading number of the text (blanks skipped, the rest ignored), as a text column
// reads as a number; from_chars never looks at the locale.
double RealDeTexto(const std::string& t)
{
    size_t i = t.find_first_not_of(" \t");
    if (i == std::string::npos)
        return 0.0;
    if (t[i] == '+')
        ++i;
    double r = 0.0;
    std::from_chars(t.data() + i, t.data() + t.size(), r);
    return r;
}

} // namespace

std::string Valor::ComoTexto() const
{
    if (auto e = std::get_if<int64_t>(&dato_))
        return std::to_string(*e);
    if (auto d = std::get_if<double>(&dato_))
        return TextoDeReal(*d);
    if (auto s = std::get_if<std::string>(&dato_))
        return *s;
    return {};
}

std::optional<std::string> Valor::ComoTextoONulo() const
{
    if (EsNulo())
        return std::nullopt;
    return ComoTexto();
}

long Valor::ComoEntero() const
{
    if (auto e = std::get_if<int64_t>(&dato_))
        return static_cast<long>(*e);
    if (auto d = std::get_if<double>(&dato_))
        return std::lround(*d);
    if (auto s = std::get_if<std::string>(&dato_))
        return std::lround(RealDeTexto(*s));
    return 0;
}

double Valor::ComoReal() const
{
    if (auto e = std::get_if<int64_t>(&dato_))
        return static_cast<double>(*e);
    if (auto d = std::get_if<double>(&dato_))
        return *d;
    if (auto s = std::get_if<std::string>(&dato_))
        return RealDeTexto(*s);
    return 0.0;
}

} // namespace plataforma
