/*
 * Chooses the catalogue that new projects start with and remembers its id. The id is held in one
 * static string, which LeeVersionCatalogoTrabajo fills from the configuration and
 * GrabaCatalogoTrabajo updates together with the file. EligeCatalogoTrabajo compares against that
 * string, so it has to be read beforehand. Access to the product base goes through a replaceable
 * set of functions.
 */
#include "mainwindow/link/CatalogoTrabajo.h"

#include "common/Configuracion.h"
#include "common/Proyecto.h"
#include "common/Textos.h"
#include "mainwindow/link/IdCatalogo.h"
#include "plataforma/base/Carpetas.h"
#include "projectdb/ListasDbf.h"
#include "plataforma/base/Dialogos.h"
#include "plataforma/base/Ini.h"
#include "plataforma/base/Resolutor.h"
#include "plataforma/base/Texto1252.h"

#include <algorithm>
#include <vector>

namespace mainwindow {

namespace fs = std::filesystem;

namespace {

// Fills the absent members, since calling an empty std::function throws.
ServiciosCatalogo ConPropios(ServiciosCatalogo s)
{
    if (!s.numReferenciasBase)
        s.numReferenciasBase = projectdb::NumReferenciasBase;
    if (!s.copiaBaseAVersion)
        s.copiaBaseAVersion = projectdb::CopiaBaseAVersion;
    return s;
}

ServiciosCatalogo& Servicios()
{
    static ServiciosCatalogo s = ConPropios({});
    return s;
}

std::string& VersionTrabajo()
{
    static std::string v;
    return v;
}

} // namespace

void InstalaServiciosCatalogo(ServiciosCatalogo servicios) { Servicios() = ConPropios(std::move(servicios)); }

void LeeVersionCatalogoTrabajo()
{
    VersionTrabajo() = plataforma::LeeCadenaIni(common::FicheroConfiguracion(), kSeccionOndix,
                                                "VERSION_CATALOGO_TRABAJO", "", 1023);
}

const std::string& ObtenVersionCatalogoTrabajo() { return VersionTrabajo(); }

// Forgets the id in memory only; the configuration keeps its value.
void LiberaVersionCatalogoTrabajo() { VersionTrabajo().clear(); }

void GrabaCatalogoTrabajo(std::string_view id)
{
    // An id that differs only in case leaves both the memory and the file as they were.
    if (plataforma::IgualesSinMayusculas(id, VersionTrabajo()))
        return;
    VersionTrabajo() = id;
    plataforma::EscribeCadenaIni(common::FicheroConfiguracion(), kSeccionOndix, "VERSION_CATALOGO_TRABAJO", id);
}

std::optional<std::string> BuscaCarpetaCatalogoAntiguo()
{
    const fs::path datos = plataforma::ResuelveSinMayusculas(plataforma::CarpetaPrograma() / "DATOS")
                               .value_or(plataforma::CarpetaPrograma() / "DATOS");
    std::vector<std::string> nombres;
    std::error_code ec;
    // With the error code, a DATOS folder that cannot be opened gives an empty loop instead of an
    // exception, and the result is nullopt.
    for (const fs::directory_entry& e : fs::directory_iterator(datos, ec)) {
        const std::string nombre = e.path().filename().string();
        if (nombre.starts_with('.') || !e.is_directory(ec) || plataforma::IgualesSinMayusculas(nombre, "FOTO"))
            continue;
        nombres.push_back(nombre);
    }
    // Name order, so that the choice does not depend on the file system.
    std::sort(nombres.begin(), nombres.end());
    for (const std::string& nombre : nombres) {
        const auto lumpres = plataforma::ResuelveSinMayusculas(datos / nombre / "LUMPRES.DBF");
        // A folder without the list, or with no live record in it, is passed over: if the first
        // name has 0 records and the second 12, the second is returned.
        if (lumpres && Servicios().numReferenciasBase(*lumpres) > 0)
            return nombre;
    }
    return std::nullopt;
}

// Listing the catalogues also rewrites the installed list in the configuration, so even a call
// that keeps the remembered choice can change the file.
std::unique_ptr<CatalogoInstalado> EligeCatalogoTrabajo(UsoEleccionCatalogo uso)
{
    std::unique_ptr<CatalogoInstalado> elegido;
    ListaCatalogosInstalados lista = ListaCatalogos();
    if (lista.Vacia()) {
        std::optional<std::string> carpeta = BuscaCarpetaCatalogoAntiguo();
        if (!carpeta && uso != UsoEleccionCatalogo::Configuracion) {
            if (Servicios().copiaBaseAVersion() == 0) {
                // The copy returns only a status, so a second search finds the name of the new
                // folder.
                carpeta = BuscaCarpetaCatalogoAntiguo();
            } else {
                // A failed copy only warns; the choice goes on with kIdSinPrecios.
                plataforma::CajaMensaje(common::TextoPorId(320), common::TextoPorId(21),
                                        plataforma::MB_OK | plataforma::MB_ICONEXCLAMATION |
                                            plataforma::MB_TOPMOST);
            }
        }
        elegido = CatalogoDesdeId(carpeta.value_or(kIdSinPrecios));
    } else {
        CatalogoInstalado* c = BuscaCatalogo(lista, VersionTrabajo());
        // The entry is copied because the list that owns it ends with this function. The list is
        // not empty here, so there is a last entry to fall back on.
        elegido = std::make_unique<CatalogoInstalado>(c ? *c : *lista.UltimoLista());
    }

    // At start-up the id may equal the remembered one, yet its currency, decimals and prices must
    // still reach common. The comparison has to come before GrabaCatalogoTrabajo, which changes
    // the remembered id.
    if (uso == UsoEleccionCatalogo::Arranque || !plataforma::IgualesSinMayusculas(elegido->id, VersionTrabajo())) {
        GrabaCatalogoTrabajo(elegido->id);
        // The reference new projects receive.
        common::PonCatalogoTrabajo(elegido->id.c_str(), elegido->descripcion.c_str(), elegido->moneda,
                                   static_cast<uint16_t>(elegido->decimales),
                                   static_cast<uint8_t>(elegido->precios));
    }
    return elegido;
}

} // namespace mainwindow
