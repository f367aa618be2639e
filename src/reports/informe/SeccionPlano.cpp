/*
 * Reads the current project and plan afresh on each call and copies out their names, so callers
 * hold no pointer to either, and builds the catalogue note's text.
 */
#include "reports/informe/SeccionPlano.h"

#include "common/Plano.h"
#include "common/Proyecto.h"
#include "common/ProyectoActual.h"
#include "mainwindow/link/EstadoCatalogo.h"
#include "reports/informe/TextoFormateado.h"

namespace reports {

std::string NombreProyectoInforme()
{
    const common::Proyecto* p = common::ObtenProyectoActual();
    return p ? p->nombre : std::string();
}

std::optional<std::string> NombrePlanoInforme()
{
    const common::Plano* p = common::ObtenPlanoActual();
    // Nothing, unlike an empty string, tells a missing plan from a nameless one.
    return p ? std::optional<std::string>(p->nombre) : std::nullopt;
}

std::string TextoNotaCatalogo(int numero)
{
    return TextoIdConValores(452, {std::to_string(numero), mainwindow::ObtenDescripcionCatalogoActual()});
}

} // namespace reports
