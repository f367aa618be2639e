#pragma once

#include "calculation/Trama.h"

#include <functional>
#include <memory>

// A valid grid of 11 by 7 nodes with its values by column (lux, negative for none).
inline std::unique_ptr<calculation::Trama> TramaPorColumnas(double altura, const std::function<double(int)>& porColumna)
{
    auto t = calculation::CreaTrama();
    t->altura = altura;
    t->indicePaso = 7;
    t->paso = calculation::PasosTrama[7];
    t->columnas = 11;
    t->filas = 7;
    t->xmax = 10 * t->paso;
    t->ymax = 6 * t->paso;
    t->celdas.clear();
    for (int i = 0; i < t->columnas * t->filas; ++i) {
        const double v = porColumna(i % t->columnas);
        t->celdas.push_back(v < 0 ? calculation::kSinValor : static_cast<int32_t>(v * 100));
    }
    t->valida = 1;
    return t;
}

