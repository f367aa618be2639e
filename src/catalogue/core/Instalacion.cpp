/*
 * Reads the installation's settings from an INI file into a plain struct and applies the rule on
 * prices to it.
 */
#include "catalogue/core/Instalacion.h"

#include "catalogue/core/ConfiguracionCatalogo.h"

#include "plataforma/base/Ini.h"
#include "plataforma/base/Numeros.h"

#include <algorithm>

namespace catalogue {

Instalacion LeeInstalacion(const std::filesystem::path& cfg)
{
    Instalacion i;
    std::string paises = plataforma::LeeCadenaIni(cfg, "Mercado", "PAISES", "", 999);
    size_t desde = 0;
    // For "34,351" the pieces start at 0 and 3, and the next start, 7, passes the size 6 and ends
    // the loop. Empty pieces are dropped, so an empty setting gives an empty list.
    while (desde <= paises.size()) {
        size_t coma = paises.find(',', desde);
        if (coma == std::string::npos)
            coma = paises.size();
        std::string p = Recorta(paises.substr(desde, coma - desde));
        if (!p.empty())
            i.paisesConPrecios.push_back(p);
        desde = coma + 1;
    }
    long cod = 0;
    // Text that does not parse leaves the code unset, and PreciosPermitidos then refuses whatever
    // the country.
    if (plataforma::LeeEnteroC(plataforma::LeeCadenaIni(cfg, "Mercado", "CODRECURSOVOSK", ""), cod))
        i.codRecursoVosk = static_cast<int>(cod);
    i.paisPorDefecto = plataforma::LeeCadenaIni(cfg, "Mercado", "PAIS_POR_DEFECTO", "", 5);
    i.web = plataforma::LeeCadenaIni(cfg, "General", "WEB", "");
    return i;
}

bool PreciosPermitidos(const Instalacion& instalacion, const std::string& pais, int codRecursoVosk)
{
    const auto& p = instalacion.paisesConPrecios;
    return instalacion.codRecursoVosk && *instalacion.codRecursoVosk == codRecursoVosk &&
           std::find(p.begin(), p.end(), pais) != p.end();
}

} // namespace catalogue
