/*
 * Gathers what a calculation of the current plan needs from program-wide state: the plan, the two
 * grids, the photometric folders and the installed environment. The folders are worked out again
 * for each context, so a project saved or a catalogue changed in between is picked up by the next
 * one.
 */
#include "calculation/ContextoActual.h"

#include "common/EspacioTrabajo.h"
#include "common/ProyectoActual.h"
#include "plataforma/base/Carpetas.h"

namespace calculation {

namespace {

std::unique_ptr<EntornoCalculo> gEntorno;
std::function<std::string()> gCarpetaCatalogo;

} // namespace

std::unique_ptr<EntornoCalculo> InstalaEntornoCalculo(std::unique_ptr<EntornoCalculo> entorno)
{
    // The previous environment leaves with its ownership. Contexts hold only a plain pointer to
    // it, so it must not be destroyed while one still uses it.
    std::swap(entorno, gEntorno);
    return entorno;
}

void InstalaCarpetaCatalogo(std::function<std::string()> carpeta)
{
    gCarpetaCatalogo = std::move(carpeta);
}

CarpetasFotometria CarpetasFotometriaActuales()
{
    CarpetasFotometria c;
    const common::Proyecto* p = common::ObtenProyectoActual();
    const auto& proyectos = common::ObtenPathProy();
    if (p && p->guardado != 0 && proyectos)
        c.distlumProyecto = *proyectos / p->carpeta / "DISTLUM";
    if (gCarpetaCatalogo) {
        const std::string carpeta = gCarpetaCatalogo();
        if (!carpeta.empty())
            c.catalogo = std::filesystem::path(carpeta);
    }
    c.datosFoto = plataforma::CarpetaPrograma() / "DATOS" / "FOTO";
    return c;
}

ContextoCalculo ContextoPlanoActual()
{
    ContextoCalculo ctx;
    ctx.plano = common::ObtenPlanoActual();
    ctx.plano1 = TramaPlano1();
    ctx.plano2 = TramaPlano2();
    ctx.carpetas = CarpetasFotometriaActuales();
    ctx.entorno = gEntorno.get();
    return ctx;
}

} // namespace calculation
