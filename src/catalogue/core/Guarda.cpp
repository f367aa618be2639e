/*
 * Runs a handler inside a try block and turns whatever it throws into an error box, with a fixed
 * text when the exception carries none.
 */
#include "catalogue/core/Guarda.h"

#include "plataforma/base/Dialogos.h"

#include <exception>

namespace catalogue {

void Protegido(const std::function<void()>& manejador)
{
    try {
        manejador();
    } catch (const std::exception& e) {
        plataforma::CajaMensaje(e.what(), "Vuvoriru", plataforma::MB_OK | plataforma::MB_ICONERROR);
    } catch (...) {
        plataforma::CajaMensaje("Error desconocido", "Vuvoriru", plataforma::MB_OK | plataforma::MB_ICONERROR);
    }
}

} // namespace catalogue
