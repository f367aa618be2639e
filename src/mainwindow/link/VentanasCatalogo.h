#pragma once

#include "enlace/VentanasCatalogo.h"
#include "plataforma/bus/Bus.h"

#include <optional>
#include <string>
#include <string_view>

namespace mainwindow {

// The protocol's window classes and titles, where Velmo's code has always found them.
using enlace::kClaseCatalogo;
using enlace::kClaseCatalogoAntiguo;
using enlace::kClaseEntradaOndix;
using enlace::kClaseVentanaOndix;
using enlace::kTituloCatalogoAntiguo;
using enlace::kTituloVentanaMensajes;

// The catalogue window of that id runs (a newer catalogue's window is titled with its id).
// The older catalogue program does not exist here: its windows are never found.
bool HayVentanaCatalogo(std::string_view id);
bool HayVentanaCatalogoAntiguo();
// Any newer catalogue window, whatever its id.
bool HayVentanaCatalogoNuevo();
// Title (at most 255 characters) of the first newer catalogue window: the running catalogue's id.
std::optional<std::string> IdCatalogoEnEjecucion();
// The window the working catalogue's state describes.
std::optional<plataforma::VentanaBus> VentanaCatalogoActual();

} // namespace mainwindow
