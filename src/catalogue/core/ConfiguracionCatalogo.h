#pragma once

#include <string>
#include <string_view>

namespace catalogue {

// The catalogue's configuration, read once at start from the product database.
struct ConfiguracionCatalogo {
    std::string Identificacion;   // at most 255 characters
    std::string VersionBase;      // 2
    std::string FechaVersion;     // 8
    std::string Mercado;          // 255
    std::string Descripcion;      // 255
    bool Precios = false;
    std::string MonedaCodigoISO;  // 3
    int MonedaNumeroDecimales = 0;
    std::string MonedaSimbolo;    // 3
    int CodRecursoVosk = 0;
    std::string FormatoPrecio;    // empty until the decimals are read
};

ConfiguracionCatalogo& ObtenConfiguracion();

// "#,###,000." followed by that many zeros.
std::string FormatoPrecioDe(int decimales);

// The CATALOGOS list with `id` appended unless one of its comma-separated fields equals
// it ignoring case (as Velmo compares them); exactly `id` for an empty list.
std::string AnadeCatalogo(std::string_view lista, std::string_view id);

// The text without the blanks around it.
std::string Recorta(std::string_view texto);


} // namespace catalogue
