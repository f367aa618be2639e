#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace common {

// Little-endian fields at fixed offsets of a stored record; the record is a
// byte string already sized to hold them.
inline void PonU16(std::string& r, size_t off, uint16_t v)
{
    r[off] = static_cast<char>(v & 0xFF);
    r[off + 1] = static_cast<char>(v >> 8);
}
inline void PonU32(std::string& r, size_t off, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        r[off + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}
inline void PonU64(std::string& r, size_t off, uint64_t v)
{
    for (int i = 0; i < 8; ++i)
        r[off + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}
inline void PonI16(std::string& r, size_t off, int16_t v) { PonU16(r, off, static_cast<uint16_t>(v)); }
inline void PonI32(std::string& r, size_t off, int32_t v) { PonU32(r, off, static_cast<uint32_t>(v)); }
inline void PonF64(std::string& r, size_t off, double v)
{
    uint64_t u;
    std::memcpy(&u, &v, 8);
    PonU64(r, off, u);
}
inline void PonBytes(std::string& r, size_t off, std::string_view bytes, size_t ancho)
{
    for (size_t i = 0; i < ancho; ++i)
        r[off + i] = i < bytes.size() ? bytes[i] : '\0';
}

inline uint64_t LeeLE(std::string_view r, size_t off, int n)
{
    uint64_t v = 0;
    for (int i = n - 1; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(r[off + i]);
    return v;
}
inline uint16_t LeeU16(std::string_view r, size_t off) { return static_cast<uint16_t>(LeeLE(r, off, 2)); }
inline uint32_t LeeU32(std::string_view r, size_t off) { return static_cast<uint32_t>(LeeLE(r, off, 4)); }
inline int16_t LeeI16(std::string_view r, size_t off) { return static_cast<int16_t>(LeeU16(r, off)); }
inline int32_t LeeI32(std::string_view r, size_t off) { return static_cast<int32_t>(LeeU32(r, off)); }
inline double LeeF64(std::string_view r, size_t off)
{
    uint64_t u = LeeLE(r, off, 8);
    double v;
    std::memcpy(&v, &u, 8);
    return v;
}

// A stored record begins with its own size (16 bits); data too short to hold it
// count as their own length.
inline size_t TamanoGuardado(std::string_view datos)
{
    return datos.size() >= 2 ? LeeU16(datos, 0) : datos.size();
}

// The reading rule of stored records: a zero-filled record of the program's
// own size receives min(stored size, own size) bytes, never more than the
// data hold.
inline std::string RegistroLeido(std::string_view datos, size_t tamanoPropio, size_t tamanoGuardado)
{
    std::string r(tamanoPropio, '\0');
    size_t n = std::min({tamanoPropio, tamanoGuardado, datos.size()});
    r.replace(0, n, datos.substr(0, n));
    return r;
}

// The NUL-terminated strings that follow a record, read one after the other
// from an offset; what lies beyond the data is taken as missing (empty).
class CadenasTrasRegistro {
public:
    CadenasTrasRegistro(std::string_view datos, size_t desde) : datos_(datos), pos_(desde) {}
    // The bytes of the next string (Windows-1252 as stored).
    std::string_view Siguiente()
    {
        if (pos_ >= datos_.size())
            return {};
        std::string_view resto = datos_.substr(pos_);
        size_t fin = resto.find('\0');
        if (fin == std::string_view::npos) {
            pos_ = datos_.size();
            return resto;
        }
        pos_ += fin + 1;
        return resto.substr(0, fin);
    }

private:
    std::string_view datos_;
    size_t pos_;
};

} // namespace common
