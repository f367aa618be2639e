#pragma once

#include "plataforma/dibujo/ContextoPintor.h"

#include <QRect>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

// An image context that also keeps the texts written on it, each with the box it takes in
// logical units as measured with the selected font.
class ContextoTextos : public plataforma::ContextoImagen {
public:
    using ContextoImagen::ContextoImagen;
    int abajo = 1; // +1 where logical y grows down the picture, -1 where it grows up
    std::vector<std::string> textos;
    std::vector<QRect> cajas;
    std::vector<unsigned> alineaciones;
    void EscribeTexto(int32_t x, int32_t y, std::string_view texto) override
    {
        const plataforma::Tamano t = MideTexto(texto);
        const unsigned a = AlineacionTexto();
        const int32_t izquierda = (a & plataforma::TA_CENTER) == plataforma::TA_CENTER ? x - t.ancho / 2
                                  : (a & plataforma::TA_RIGHT)                         ? x - t.ancho
                                                                                       : x;
        const int32_t otro = (a & plataforma::TA_BOTTOM) ? y - abajo * t.alto : y + abajo * t.alto;
        textos.emplace_back(texto);
        cajas.emplace_back(izquierda, std::min(y, otro), t.ancho, t.alto);
        alineaciones.push_back(a);
        ContextoImagen::EscribeTexto(x, y, texto);
    }
};
