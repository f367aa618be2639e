#pragma once

#include <cstdint>
#include <string>

namespace plataforma {

// A Windows metafile kept as its bytes (the file form, without a placeable header):
// what the recorders produce and the RTF writer and the player take.
struct Metafichero {
    std::string bytes;
};

// The frame of an enhanced metafile, in hundredths of a millimetre.
struct MarcoMetafichero {
    int32_t izquierda = 0;
    int32_t arriba = 0;
    int32_t derecha = 0;
    int32_t abajo = 0;
};

// An enhanced metafile kept as its bytes, starting with its header record.
struct MetaficheroMejorado {
    std::string bytes;

    // The header's frame; all zero when the bytes hold no header.
    MarcoMetafichero Marco() const;
};

} // namespace plataforma
