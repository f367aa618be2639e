/*
 * Offers plan code free functions that forward to hooks in one record shared by the whole program.
 * Principal() creates it on first use and returns a reference, so filling it and calling through
 * it meet; an unset bool hook answers false.
 */
#include "planedit/base/EnganchesPrincipal.h"

namespace planedit {

EnganchesPrincipal& Principal()
{
    static EnganchesPrincipal enganches;
    return enganches;
}

namespace {
void Llama(const std::function<void()>& f)
{
    if (f)
        f();
}
} // namespace

void ReabrePanelBusqueda()
{
    Llama(Principal().reabrePanelBusqueda);
}

void RecargaProductosPresel()
{
    Llama(Principal().recargaProductosPresel);
}

void GuardarProClick()
{
    Llama(Principal().guardarProClick);
}

bool MuestraPestanaPlanos()
{
    return Principal().muestraPestanaPlanos && Principal().muestraPestanaPlanos();
}

void MuestraPestanaProyecto()
{
    Llama(Principal().muestraPestanaProyecto);
}

bool PanelBusquedaAbierto()
{
    return Principal().panelBusquedaAbierto && Principal().panelBusquedaAbierto();
}

} // namespace planedit
