/*
 * Keeps the one configuration object that callers share by reference, built on the first call,
 * beside stateless text helpers for price formats, catalogue lists and trimming.
 */
#include "catalogue/core/ConfiguracionCatalogo.h"

#include "plataforma/base/Texto1252.h"

namespace catalogue {

ConfiguracionCatalogo& ObtenConfiguracion()
{
    static ConfiguracionCatalogo configuracion;
    return configuracion;
}

std::string FormatoPrecioDe(int decimales)
{
    // A negative count becomes 0, since the cast to size_t would turn it into a huge length.
    return "#,###,000." + std::string(decimales > 0 ? static_cast<size_t>(decimales) : 0, '0');
}

std::string AnadeCatalogo(std::string_view lista, std::string_view id)
{
    if (lista.empty())
        return std::string(id);
    size_t desde = 0;
    // The last field has no comma after it, so its end is the text's size; the next start then
    // passes that size and ends the loop.
    while (desde <= lista.size()) {
        size_t coma = lista.find(',', desde);
        if (coma == std::string_view::npos)
            coma = lista.size();
        if (plataforma::IgualesSinMayusculas(lista.substr(desde, coma - desde), id))
            return std::string(lista);
        desde = coma + 1;
    }
    return std::string(lista) + "," + std::string(id);
}

std::string Recorta(std::string_view texto)
{
    const size_t a = texto.find_first_not_of(" \t\r\n");
    if (a == std::string_view::npos)
        return {};
    const size_t b = texto.find_last_not_of(" \t\r\n");
    return std::string(texto.substr(a, b - a + 1));
}

} // namespace catalogue
