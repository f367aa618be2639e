/*
 * Serves one constant colour table, built on the first call and shared by all callers.
 */
#include "common/PaletaColores.h"

namespace common {

const std::array<PaletaColores::Color, PaletaColores::kEntradas>& PaletaColores::Colores()
{
    // Positions count from 0. Grey 130 stands at both 9 and 23, so a colour does not identify one
    // position; 19 to 29 climb in grey from 64 to 244.
    static const std::array<Color, kEntradas> colores = {{
        {0, 0, 0},       {0, 0, 160},     {0, 128, 0},     {0, 128, 128},   {128, 0, 0},
        {0, 64, 128},    {128, 64, 0},    {192, 192, 192}, {236, 233, 216}, {130, 130, 130},
        {128, 128, 128}, {0, 64, 0},      {0, 128, 255},   {0, 0, 255},     {255, 0, 0},
        {128, 255, 255}, {252, 125, 0},   {255, 255, 34},  {255, 255, 255},
        {64, 64, 64},    {84, 84, 84},    {104, 104, 104}, {124, 124, 124}, {130, 130, 130},
        {144, 144, 144}, {164, 164, 164}, {184, 184, 184}, {204, 204, 204}, {224, 224, 224},
        {244, 244, 244},
    }};
    return colores;
}

} // namespace common
