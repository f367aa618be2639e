#pragma once

#include <functional>

namespace catalogue {

// Every slot, timer and bus handler runs through here: an error that escapes it is shown
// in a message box and ends that handler, never the event loop.
void Protegido(const std::function<void()>& manejador);

} // namespace catalogue
