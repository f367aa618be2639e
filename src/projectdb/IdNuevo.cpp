/*
 * Takes a new identifier from the installed service, else makes one itself, turning an empty
 * result into nullopt.
 */
#include "projectdb/IdNuevo.h"

#include "common/Identificadores.h"
#include "projectdb/ModuloDatos.h"

namespace projectdb {

std::optional<std::string> NuevoId()
{
    if (const auto& servicio = TModuloDatos::Servicios().nuevoId)
        return servicio();
    std::string id = common::NuevoIdentificador();
    if (id.empty())
        return std::nullopt;
    return id;
}

} // namespace projectdb
