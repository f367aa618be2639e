/*
 * Tells newer catalogue ids from the three fixed older ones and compares the edition date inside a
 * newer id with a limit. Both dates go through the same parser, and a date that fails to parse
 * makes the comparison false.
 */
#include "mainwindow/link/IdCatalogo.h"

#include "plataforma/base/Texto1252.h"

#include <array>
#include <optional>

namespace mainwindow {

namespace {

// YY, MM and DD of the first six characters, when they are digits.
std::optional<std::array<int, 3>> Fecha(std::string_view texto)
{
    if (texto.size() < 6)
        return std::nullopt;
    std::array<int, 3> r{};
    for (int i = 0; i < 6; ++i) {
        char c = texto[i];
        if (c < '0' || c > '9')
            return std::nullopt;
        // Two digits fill each slot: "061001" gives {6, 10, 1}.
        r[i / 2] = r[i / 2] * 10 + (c - '0');
    }
    return r;
}

} // namespace

bool EsCatalogoNuevo(std::string_view id)
{
    for (const char* antiguo : {kIdSinPrecios, kIdPesetas, kIdEuros})
        if (plataforma::IgualesSinMayusculas(id, antiguo))
            return false;
    return true;
}

bool VersionCatalogoMayorIgual(std::string_view id, std::string_view fecha)
{
    if (!EsCatalogoNuevo(id))
        return false;
    const size_t a = id.find('_');
    // For "EUR_001_061001" a is 3 and b is 7; with a single underscore b is npos and the id is
    // rejected below.
    const size_t b = a == std::string_view::npos ? a : id.find('_', a + 1);
    if (b == std::string_view::npos)
        return false;
    const auto edicion = Fecha(id.substr(b + 1));
    const auto limite = Fecha(fecha);
    if (!edicion || !limite)
        return false;
    return *edicion >= *limite;   // YY, then MM, then DD
}

} // namespace mainwindow
