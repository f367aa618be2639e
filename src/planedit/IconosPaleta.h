#pragma once

#include <QIcon>

namespace planedit {

// The glyphs of the palette buttons, drawn in code.
enum class Glifo {
    Rectangulo, Circulo, Poligono, Linea,
    LupaMas, LupaIgual, Origen, Escala,
    PtoSeguridad, CuadroElectrico, Ruta,
};
QIcon IconoPaleta(Glifo glifo, const QColor& color);

} // namespace planedit
