/*
 * Turns a size in points into RTF half points and writes the underline flag and kind together.
 */
#include "reports/rtf/FuenteRTF.h"

#include <cmath>

namespace reports {

FuenteRTF::FuenteRTF(uint32_t numero, std::string_view familia, std::string_view nombre)
    : numero_(numero)
    , familia_(familia)
    , nombre_(nombre)
{
}

void FuenteRTF::PonTamano(double puntos)
{
    // A fraction of a half point is cut: 10.3 points give 20.
    const double medios = puntos * 2.0;
    tamano_ = medios > 0 ? static_cast<uint32_t>(medios) : 0;
}

void FuenteRTF::PonSubrayado(bool si)
{
    subrayado_ = si;
    tipoSubrayado_ = si ? 0 : -1;
}

void FuenteRTF::PonSubrayadoContinuo(bool si)
{
    subrayado_ = si;
    tipoSubrayado_ = si ? 1 : -1;
}

} // namespace reports
