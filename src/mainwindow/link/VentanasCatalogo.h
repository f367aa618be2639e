#pragma once

#include "plataforma/bus/Bus.h"

#include <optional>
#include <string>
#include <string_view>

namespace mainwindow {

// Window classes and titles are part of the protocol between the two programs: they are
// fixed here, never taken from the translated texts.
inline constexpr const char* kClaseCatalogo = "TCatalogoBrenhart";
inline constexpr const char* kClaseCatalogoAntiguo = "ThunderForm";
inline constexpr const char* kTituloCatalogoAntiguo = "- Brenhart -";
inline constexpr const char* kClaseEntradaOndix = "TEntradaOndix";
inline constexpr const char* kClaseVentanaOndix = "VentanaOndix";
inline constexpr const char* kTituloVentanaMensajes = "VentanaMensajes";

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
