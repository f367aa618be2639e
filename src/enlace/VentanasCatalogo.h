#pragma once

namespace enlace {

// Window classes and titles are part of the protocol between the two programs: they are
// fixed here, never taken from the translated texts.
inline constexpr const char* kClaseCatalogo = "TCatalogoBrenhart";
inline constexpr const char* kClaseCatalogoAntiguo = "ThunderForm";
inline constexpr const char* kTituloCatalogoAntiguo = "- Brenhart -";
inline constexpr const char* kClaseEntradaOndix = "TEntradaOndix";
inline constexpr const char* kClaseVentanaOndix = "VentanaOndix";
inline constexpr const char* kTituloVentanaMensajes = "VentanaMensajes";

} // namespace enlace
