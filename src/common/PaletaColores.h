#pragma once

#include <array>

namespace common {

// The fixed palette of 30 colours that plan windows, the plan raster and the
// results drawings selected on displays of at most 256 colours. Displays are
// true-colour now: the table and the interface stay, selecting and restoring
// have nothing to do.
class PaletaColores {
public:
    struct Color {
        unsigned char r, g, b;
        bool operator==(const Color&) const = default;
    };
    static constexpr int kEntradas = 30;
    static const std::array<Color, kEntradas>& Colores();

    PaletaColores() = default;
    ~PaletaColores() = default;
    PaletaColores(const PaletaColores&) = delete;
    PaletaColores& operator=(const PaletaColores&) = delete;

    // The palette realized in the context: none on a true-colour display.
    template <typename Contexto>
    const void* Selecciona(Contexto&)
    {
        return nullptr;
    }
    template <typename Contexto>
    void Restaura(Contexto&)
    {
    }
};

} // namespace common
