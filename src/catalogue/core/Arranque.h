#pragma once

#include "plataforma/bus/Bus.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace catalogue {

// The program's start: language, single instance, data module, hidden main window and the
// windows of the installed interface, then the event loop until the hidden window closes.
// Always 0. Call it with a QApplication alive and the interface installed.
int EjecutaCatalogo(const std::vector<std::string>& argumentos);

// RutaPrograma, language texts and linked mode.
bool LeeConfiguracionInicial(const std::vector<std::string>& argumentos);

inline constexpr const char* kClaseEntradaCatalogo = "TEntradaCatalogo";
inline constexpr const char* kClaseEntradaOndix = "TEntradaOndix";

// The message a second instance sends to a visible browser to bring it to the front.
unsigned MensajeAlFrente();
// A browser's endpoint, published while it is visible: it answers only that message.
std::unique_ptr<plataforma::Extremo> PublicaEntrada(const std::string& clase, std::function<void()> alFrente);

} // namespace catalogue
