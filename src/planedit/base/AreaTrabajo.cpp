/*
 * Keeps the registered work area in one unowned, file-local pointer.
 */
#include "planedit/base/AreaTrabajo.h"

namespace planedit {

namespace {
AreaTrabajo* g_area = nullptr;
}

AreaTrabajo* ObtenAreaTrabajo()
{
    return g_area;
}

void PonAreaTrabajo(AreaTrabajo* area)
{
    g_area = area;
}

} // namespace planedit
