/*
 * Keeps the installed window implementation and the lists of open sheet and accessory windows,
 * which own their windows.
 */
#include "catalogue/core/Interfaz.h"

#include <stdexcept>

namespace catalogue {

namespace {

std::unique_ptr<InterfazCatalogo> instalada;

template <class T>
void Purga(std::vector<std::unique_ptr<T>>& lista)
{
    std::erase_if(lista, [](const std::unique_ptr<T>& v) { return !v->Visible(); });
}

} // namespace

void InstalaInterfaz(std::unique_ptr<InterfazCatalogo> interfaz)
{
    // The windows go before the interface is replaced, so their destructors run while the old one
    // still exists.
    FichasAbiertas().clear();
    AccesoriosAbiertos().clear();
    instalada = std::move(interfaz);
}

InterfazCatalogo& Interfaz()
{
    if (!instalada)
        throw std::logic_error("No hay interfaz de ventanas instalada");
    return *instalada;
}

bool HayInterfaz()
{
    return instalada != nullptr;
}

std::vector<std::unique_ptr<VentanaFicha>>& FichasAbiertas()
{
    // Built on the first call and shared from then on, so callers change the one list through the
    // reference.
    static std::vector<std::unique_ptr<VentanaFicha>> fichas;
    return fichas;
}

std::vector<std::unique_ptr<VentanaDocumento>>& AccesoriosAbiertos()
{
    static std::vector<std::unique_ptr<VentanaDocumento>> accesorios;
    return accesorios;
}

void PurgaFichasCerradas()
{
    Purga(FichasAbiertas());
}

void PurgaAccesoriosCerrados()
{
    Purga(AccesoriosAbiertos());
}

void RestauraVentanasEntrada()
{
    // One sheet on screen is enough to leave the browsers as they are.
    for (const auto& f : FichasAbiertas())
        if (f->Visible() && !f->Minimizada())
            return;
    Interfaz().RestauraEntradas();
}

} // namespace catalogue
