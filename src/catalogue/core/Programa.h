#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace catalogue {

// The program-wide state every part of the catalogue program reads: its own path,
// its folder and whether Velmo started it.
const std::string& RutaPrograma();
void FijaRutaPrograma(std::string ruta);
// The executable's path, as the system reports it for the running process.
std::string RutaEjecutable();
// plataforma::CarpetaPrograma(): the files of the program lie there.
std::filesystem::path CarpetaPrograma();
// A file of the program's folder, found ignoring case (files copied from Windows).
std::filesystem::path FicheroPrograma(std::string_view nombre);

bool ModoEnlazado();
void PonModoEnlazado(bool enlazado);
// True when some argument, lower-cased, is "ondix" as a whole (the program's own path included).
bool ArgumentosEnlazado(const std::vector<std::string>& argumentos);

// Language code: [General] IDIOMA_PROGRAMA of Vuvoriru.cfg, else [ONDIX] IDIOMA of
// WIN.INI, else "ES".
std::string CodigoIdiomaInicial();

// The numbers of a family menu item name "CTACTM_<article type>_<material type>".
// Throw std::invalid_argument when the part is not a decimal integer.
int ExtraeTipoArticulo(std::string_view nombre);
int ExtraeTipoMaterial(std::string_view nombre);

inline constexpr const char* kFicheroCfg = "Vuvoriru.cfg";
inline constexpr const char* kMutexCatalogo = "SemaforoCatalogoBrenhartEnEjecucion";
inline constexpr const char* kVersionPrograma = "4.10";

} // namespace catalogue
