#pragma once

#include "mainwindow/link/Catalogos.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace mainwindow {

// What the choice of the working catalogue needs of the product base: its own
// operations unless replaced (tests install fakes; absent members are the real ones).
struct ServiciosCatalogo {
    // Live records of a LUMPRES.DBF product list.
    std::function<int(const std::filesystem::path& lumpres)> numReferenciasBase = {};
    // Copies the product base into a folder of its version under DATOS; 0 done.
    std::function<int()> copiaBaseAVersion = {};
};
void InstalaServiciosCatalogo(ServiciosCatalogo servicios);

// The remembered default catalogue for new projects, [ONDIX] VERSION_CATALOGO_TRABAJO.
void LeeVersionCatalogoTrabajo();
const std::string& ObtenVersionCatalogoTrabajo();
void LiberaVersionCatalogoTrabajo();
// Remembers and writes `id` when it differs, ignoring case, from the one remembered.
void GrabaCatalogoTrabajo(std::string_view id);

// The folder under DATOS of an older edition's product base: the first folder
// in name order (FOTO and hidden ones aside) whose LUMPRES.DBF holds a live
// record. Its name is that edition's id.
std::optional<std::string> BuscaCarpetaCatalogoAntiguo();

// Who asks for the default catalogue.
enum class UsoEleccionCatalogo {
    Arranque,        // always remembers and sets the choice
    NuevoProyecto,   // only when it differs from the remembered one
    Configuracion,   // as a new project, without copying the product base
};

// Chooses the default catalogue: the remembered one when installed, else the
// last installed one; with none installed, an older edition's product base
// (copied into its version folder when there is none yet), else "XXX_000".
std::unique_ptr<CatalogoInstalado> EligeCatalogoTrabajo(UsoEleccionCatalogo uso);

} // namespace mainwindow
