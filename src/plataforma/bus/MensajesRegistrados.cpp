/*
 * Keeps a process-wide list of message names in which the position gives the id: the first name
 * gets 0xC000, the third 0xC002. Names are only appended, so an id stays valid while the process
 * runs.
 */
#include "plataforma/bus/MensajesRegistrados.h"

#include "plataforma/base/Texto1252.h"

#include <vector>

namespace plataforma {

namespace {

constexpr unsigned kPrimerId = 0xC000;

std::vector<std::string>& Nombres()
{
    static std::vector<std::string> nombres;
    return nombres;
}

} // namespace

unsigned RegistraMensaje(std::string_view nombre)
{
    auto& nombres = Nombres();
    for (size_t i = 0; i < nombres.size(); ++i)
        if (IgualesSinMayusculas(nombres[i], nombre))
            return kPrimerId + unsigned(i);
    nombres.emplace_back(nombre);
    return kPrimerId + unsigned(nombres.size() - 1);
}

std::string NombreMensaje(unsigned id)
{
    const auto& nombres = Nombres();
    // The lower bound goes first, as the unsigned subtraction would wrap below it.
    if (id < kPrimerId || id - kPrimerId >= nombres.size())
        return {};
    return nombres[id - kPrimerId];
}

std::string CortaTextoMensaje(std::string_view texto)
{
    return CortaCaracteres(texto, kMaxCaracteresTexto);
}

} // namespace plataforma
