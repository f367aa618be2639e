#pragma once

#include <filesystem>
#include <string>

namespace catalogo {

// The market a demo catalogue is made for.
struct Mercado {
    std::string identificacion = "EUR_ES_261201"; // currency, market, edition date YYMMDD
    std::string nombre = "España";
    std::string moneda = "EUR";
    std::string monedaNombre = "Euro";
    std::string simbolo = "€";
    int decimales = 2;
    std::string precios = "Si";
    int codRecursoVosk = 1034;
    std::string paises = "34,351,376"; // countries allowed to see prices
    std::string paisPorDefecto = "34";
};

Mercado MercadoPorDefecto();
// Another market for the tests: pounds with no decimals, prices stored in lower case.
Mercado MercadoReinoUnido();

// Writes into `carpeta` (created when missing) everything the catalogue program reads:
// Productos.mdb, XP_SP_II.dbf, Vuvoriru.cfg, Idioma_ES.ini, Idioma_EN.ini, DGlobales/,
// photos, schemes and polar curves. Always the same content for one market.
// False, with the reason, when something could not be written.
bool GeneraCatalogo(const std::filesystem::path& carpeta, const Mercado& mercado, std::string* error = nullptr);

// Sample exchange files: Velmo's layout, and an older one without LUMENP, FICHTARVEP and
// TDPVELMO (nor CATALOGO). Rows name products of the demo catalogue.
bool EscribeRefLumEjemplo(const std::filesystem::path& fichero, bool antiguo);

} // namespace catalogo
