/*
 * Holds one process-wide, non-owning pointer to the installed views, null until one is set.
 */
#include "reports/informe/VistasInforme.h"

namespace reports {

namespace {
VistasInforme*& Instaladas()
{
    static VistasInforme* vistas = nullptr;
    return vistas;
}
} // namespace

void InstalaVistasInforme(VistasInforme* vistas) { Instaladas() = vistas; }
VistasInforme* ObtenVistasInforme() { return Instaladas(); }

} // namespace reports
