#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

// Puts text into a field of a dBase III file as another tool would leave it, right-aligned
// in the field's width, whatever the field's type allows.
inline bool PonCampoCrudoDbf(const std::filesystem::path& ruta, int registro, int campo, std::string_view texto)
{
    std::string b;
    {
        std::ifstream in(ruta, std::ios::binary);
        b.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    auto u16 = [&b](std::size_t o) {
        return static_cast<std::size_t>(static_cast<unsigned char>(b.at(o)))
               | static_cast<std::size_t>(static_cast<unsigned char>(b.at(o + 1))) << 8;
    };
    std::size_t offset = 1; // after the deletion flag
    for (int f = 0; f < campo; ++f)
        offset += static_cast<unsigned char>(b.at(32 + 32 * f + 16));
    const std::size_t ancho = static_cast<unsigned char>(b.at(32 + 32 * campo + 16));
    if (texto.size() > ancho)
        return false;
    const std::size_t inicio = u16(8) + u16(10) * static_cast<std::size_t>(registro) + offset;
    b.replace(inicio, ancho, std::string(ancho - texto.size(), ' ') + std::string(texto));
    std::ofstream out(ruta, std::ios::binary | std::ios::trunc);
    out << b;
    return static_cast<bool>(out);
}
