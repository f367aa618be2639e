/*
 * Makes, copies and completes sets of objectives, and holds the one program-wide default set,
 * which starts with the built-in values and is replaced as a whole.
 */
#include "common/Objetivos.h"

namespace common {

namespace {
Objetivos& PorDefecto()
{
    static Objetivos o;
    return o;
}
} // namespace

Objetivos ObjetivosIniciales() { return Objetivos{}; }

std::optional<Objetivos> CopiaObjetivos(const Objetivos* o)
{
    if (!o)
        return std::nullopt;
    return *o;
}

int PonNombreObjetivos(std::string* campo, const char* nombre)
{
    if (!campo)
        return -1;
    *campo = nombre ? nombre : "";
    return 0;
}

void CompletaObjetivosAntiguos(Objetivos& o)
{
    o.tipoObjetivos = Objetivos{}.tipoObjetivos;
    o.tamanoObjetivos = kTamanoObjetivos;
    o.alturaPlano2 = -1.0;
    o.factorMantenimiento = -1.0;
    // A set with 55 for the plane gets 55 for the routes, not the built-in 40.
    o.uniformidadRecorridos = o.uniformidadPlano;
}

const Objetivos& PonObjetivosPorDefecto(const Objetivos* o)
{
    // Null brings back the built-in values.
    PorDefecto() = o ? *o : ObjetivosIniciales();
    return PorDefecto();
}

const Objetivos& ObtenObjetivosPorDefecto() { return PorDefecto(); }

Objetivos CopiaObjetivosPorDefecto() { return PorDefecto(); }

} // namespace common
