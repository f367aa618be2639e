/*
 * Asks where to save a budget file, starting in the folder last chosen during this run or, before
 * any choice, in the initial documents folder.
 */
#include "catalogue/core/CarpetaPresupuesto.h"

#include "common/EspacioTrabajo.h"

namespace catalogue {

std::filesystem::path& UltimaCarpetaPresupuesto()
{
    static std::filesystem::path carpeta;
    return carpeta;
}

std::optional<std::filesystem::path> EligeFicheroPresupuesto(plataforma::PeticionFichero peticion)
{
    peticion.tipo = plataforma::TipoDialogoFichero::Guardar;
    peticion.carpetaInicial =
        UltimaCarpetaPresupuesto().empty() ? common::CarpetaInicialDocumentos() : UltimaCarpetaPresupuesto();
    // Without a chosen file the remembered folder stays as it was.
    auto elegido = plataforma::DialogosActuales().Fichero(peticion);
    if (elegido)
        UltimaCarpetaPresupuesto() = elegido->parent_path();
    return elegido;
}

} // namespace catalogue
