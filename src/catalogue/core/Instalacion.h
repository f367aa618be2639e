#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace catalogue {

// Settings of the installation kept in Vuvoriru.cfg beside the program: which countries
// and which CodRecursoVosk let the catalogue show prices, the country assumed when the
// user's locale names none (C, POSIX), and the maker's web address.
struct Instalacion {
    std::vector<std::string> paisesConPrecios; // telephone country codes
    std::optional<int> codRecursoVosk;
    std::string paisPorDefecto;
    std::string web;
};

// [Mercado] PAISES (comma-separated), CODRECURSOVOSK, PAIS_POR_DEFECTO; [General] WEB.
Instalacion LeeInstalacion(const std::filesystem::path& ficheroCfg);

// The market rule: prices may be shown for this country and CodRecursoVosk.
bool PreciosPermitidos(const Instalacion& instalacion, const std::string& pais, int codRecursoVosk);

} // namespace catalogue
