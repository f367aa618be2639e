/*
 * Finds catalogue windows on the bus by class and title. Each lookup is made afresh, so a result
 * tells only about the moment of the call.
 */
#include "mainwindow/link/VentanasCatalogo.h"

#include "mainwindow/link/EstadoCatalogo.h"
#include "mainwindow/link/IdCatalogo.h"
#include "plataforma/bus/MensajesRegistrados.h"

namespace mainwindow {

bool HayVentanaCatalogo(std::string_view id)
{
    // An older id is answered without a search.
    return EsCatalogoNuevo(id) && plataforma::BuscaVentana(kClaseCatalogo, id).has_value();
}

bool HayVentanaCatalogoAntiguo()
{
    return false;
}

bool HayVentanaCatalogoNuevo()
{
    return plataforma::BuscaVentana(kClaseCatalogo).has_value();
}

std::optional<std::string> IdCatalogoEnEjecucion()
{
    auto v = plataforma::BuscaVentana(kClaseCatalogo);
    if (!v)
        return std::nullopt;
    return plataforma::CortaTextoMensaje(v->titulo);
}

std::optional<plataforma::VentanaBus> VentanaCatalogoActual()
{
    const EstadoCatalogo& e = ObtenEstadoCatalogo();
    // Only the newer class is searched, so a state for an older edition yields nothing.
    if (e.claseVentana != kClaseCatalogo)
        return std::nullopt;
    return plataforma::BuscaVentana(e.claseVentana, e.tituloVentana);
}

} // namespace mainwindow
