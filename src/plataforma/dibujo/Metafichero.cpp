/*
 * Reads the frame out of an enhanced metafile's header straight from its bytes.
 */
#include "plataforma/dibujo/Metafichero.h"

namespace plataforma {

namespace {

// Little-endian on any host; the caller checks that the four bytes exist.
int32_t LeeI32(const std::string& b, size_t pos)
{
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(b[pos + i]);
    return static_cast<int32_t>(v);
}

} // namespace

MarcoMetafichero MetaficheroMejorado::Marco() const
{
    // EMR_HEADER: type, size, bounds (16 bytes), frame at offset 24.
    MarcoMetafichero m;
    // The frame ends at 24 + 16 = 40.
    if (bytes.size() < 40 || LeeI32(bytes, 0) != 1)
        return m;
    m.izquierda = LeeI32(bytes, 24);
    m.arriba = LeeI32(bytes, 28);
    m.derecha = LeeI32(bytes, 32);
    m.abajo = LeeI32(bytes, 36);
    return m;
}

} // namespace plataforma
