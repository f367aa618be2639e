/*
 * Turns the territory in the system locale's name into a telephone prefix through a fixed table. A
 * replaceable source function, when set, takes the place of the locale.
 */
#include "catalogue/core/Pais.h"

#include <QLocale>

#include <array>
#include <cctype>
#include <utility>

namespace catalogue {

namespace {

std::function<std::optional<std::string>()> fuentePais;

// The territories the maker sells in and their neighbours.
constexpr std::array<std::pair<const char*, const char*>, 48> kPrefijos = {{
    {"ES", "34"},  {"PT", "351"}, {"FR", "33"},  {"AD", "376"}, {"IT", "39"},  {"DE", "49"},
    {"GB", "44"},  {"IE", "353"}, {"NL", "31"},  {"BE", "32"},  {"LU", "352"}, {"CH", "41"},
    {"AT", "43"},  {"DK", "45"},  {"SE", "46"},  {"NO", "47"},  {"FI", "358"}, {"PL", "48"},
    {"CZ", "420"}, {"SK", "421"}, {"HU", "36"},  {"RO", "40"},  {"BG", "359"}, {"GR", "30"},
    {"TR", "90"},  {"RU", "7"},   {"MA", "212"}, {"DZ", "213"}, {"TN", "216"}, {"EG", "20"},
    {"US", "1"},   {"CA", "1"},   {"MX", "52"},  {"GT", "502"}, {"CR", "506"}, {"PA", "507"},
    {"CU", "53"},  {"DO", "1"},   {"CO", "57"},  {"VE", "58"},  {"EC", "593"}, {"PE", "51"},
    {"BO", "591"}, {"CL", "56"},  {"AR", "54"},  {"UY", "598"}, {"PY", "595"}, {"BR", "55"},
}};

std::optional<std::string> PaisDelLocale()
{
    // "es_ES", "C"...: the territory follows the underscore.
    const std::string nombre = QLocale::system().name().toStdString();
    // A name such as "C" has no underscore and ends here without a country.
    const size_t guion = nombre.find('_');
    if (guion == std::string::npos)
        return std::nullopt;
    // "es_ES" gives "ES" and so "34". An underscore at the very end gives an empty view, which the
    // length check of the lookup turns away.
    return PrefijoTelefonicoTerritorio(std::string_view(nombre).substr(guion + 1, 2));
}

} // namespace

std::optional<std::string> PrefijoTelefonicoTerritorio(std::string_view territorio)
{
    if (territorio.size() != 2)
        return std::nullopt;
    // toupper needs a value in the unsigned char range, and a plain char may be negative.
    const char a = static_cast<char>(std::toupper(static_cast<unsigned char>(territorio[0])));
    const char b = static_cast<char>(std::toupper(static_cast<unsigned char>(territorio[1])));
    // Codes are unique but prefixes are not: US, CA and DO share "1", so the table cannot be read
    // backwards to one territory.
    for (const auto& [codigo, prefijo] : kPrefijos)
        if (codigo[0] == a && codigo[1] == b)
            return std::string(prefijo);
    return std::nullopt;
}

std::optional<std::string> PaisUsuario()
{
    return fuentePais ? fuentePais() : PaisDelLocale();
}

void FijaFuentePais(std::function<std::optional<std::string>()> fuente)
{
    fuentePais = std::move(fuente);
}

} // namespace catalogue
