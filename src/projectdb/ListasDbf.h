#pragma once

#include "plataforma/dbase/TablaDbf.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace projectdb {

// Product lists in dBase files of one layout: the preselected list of each
// catalogue version (DATOS/<catalogue id>/LUMPRES.DBF), the project's own list
// (LUMPRES.DBF of the work folder) and the exchange file REFLUM.DBF of the
// temporary folder, which the catalogue program edits while the user composes
// the project's product list there.

inline constexpr const char* kFicheroLumpres = "LUMPRES.DBF";
inline constexpr const char* kFicheroReferencias = "REFLUM.DBF";
inline constexpr const char* kIndiceReferencias = "REFLUM.NDX";
inline constexpr const char* kFicheroDefLumpres = "LUMPRES.DEF";

// The turns the two programs take on the exchange file, carried by the
// message bus; installed at start-up by the catalogue link. Without it (tests)
// nothing is sent.
class EnlaceListas
{
public:
    virtual ~EnlaceListas() = default;
    // Asks the catalogue program to release the exchange file and handles
    // the pending messages.
    virtual void CierraBaseExportacion() = 0;
    // Tells every program to read the product list again (ReleeCatalogo).
    virtual void AvisaReleerCatalogo() = 0;
    // Switches off (false) or on the answering of catalogue messages.
    virtual void PonAtenderMensajesCatalogo(bool atender) = 0;
    // The working catalogue identifier read at start-up.
    virtual std::string IdCatalogoTrabajo() = 0;
};
void InstalaEnlaceListas(std::unique_ptr<EnlaceListas> enlace);
std::string IdCatalogoTrabajo();
// The ReleeCatalogo broadcast, and the same with this program's own answering
// switched off around it.
void AvisaReleerCatalogo();
void AvisaReleerSinAtender();

// One field of the layout, with the catalogue table its values come from.
struct OrigenCampo
{
    const char* tabla;
    const char* campo;
};
const std::vector<OrigenCampo>& OrigenCamposLumpres();
const std::vector<plataforma::CampoDbf>& CamposLumpres();

// Catalogue identifiers name folders under DATOS: letters, digits and '_'
// only, so that none can reach outside it.
bool IdCatalogoValido(std::string_view id);
std::filesystem::path CarpetaDatos();

void InicializaTablasBase();
void InicializaBaseProductos();
void FinalizaBaseProductos();

const std::filesystem::path& RutaReferencias();
const std::filesystem::path& RutaIndiceReferencias();
const std::filesystem::path& RutaBaseVersion();
bool ReferenciasAbiertas();

int AbreReferencias();
int CierraReferencias();
int CopiaReferenciasADirectorio(const std::filesystem::path& carpeta);
int GuardaReferenciasEnTrabajo();
int RecargaReferencias();
int PreparaBaseVersion();
int CompruebaEstructuraBase(const std::filesystem::path& ruta);
bool CompruebaEstructuraBaseTrabajo();
int BorraReferenciasNoDisponibles();
std::optional<std::string> VersionBaseProductos(const std::filesystem::path& ruta);
int CompactaReferencias();
int GuardaPreseleccionVersion();
int NumReferenciasBase(const std::filesystem::path& ruta);
int AnulaUtilizadasBase(plataforma::TablaDbf* tabla);
int CopiaBaseAVersion();

// A new empty list in the layout at that path (replacing a file there).
bool CreaListaVacia(const std::filesystem::path& ruta);
// The records of the exchange file in REFERENCIA order, deleted ones left
// out, as the index gives them; empty when it is not open.
std::vector<int> OrdenReferencias(const plataforma::TablaDbf& tabla);

} // namespace projectdb
