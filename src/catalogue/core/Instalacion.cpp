#include "catalogue/core/Instalacion.h"

#include "plataforma/base/Ini.h"
#include "plataforma/base/Numeros.h"

#include <algorithm>

namespace catalogue {

namespace {

std::string Recorta(std::string s)
{
    const auto no = s.find_first_not_of(" \t");
    if (no == std::string::npos)
        return {};
    s.erase(0, no);
    s.erase(s.find_last_not_of(" \t") + 1);
    return s;
}

} // namespace

Instalacion LeeInstalacion(const std::filesystem::path& cfg)
{
    Instalacion i;
    std::string paises = plataforma::LeeCadenaIni(cfg, "Mercado", "PAISES", "", 999);
    size_t desde = 0;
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
