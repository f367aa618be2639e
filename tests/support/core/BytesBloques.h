/*
 * Assembles chunked files as byte strings: little-endian numbers give the lengths, chunks are
 * joined by the caller, and the result is wrapped in a FORM container that a test can then patch.
 */
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Chunked-file bytes built by hand, for golden and damaged-file tests.
inline std::string U32LE(uint32_t v)
{
    std::string s(4, '\0');
    // Shifting makes the order independent of the host: 0x01020304 gives 04 03 02 01.
    for (int i = 0; i < 4; ++i)
        s[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    return s;
}

inline std::string U16LE(uint16_t v) { return U32LE(v).substr(0, 2); }

inline std::string F64LE(double d)
{
    uint64_t u;
    static_assert(sizeof u == sizeof d);
    __builtin_memcpy(&u, &d, 8);
    return U32LE(static_cast<uint32_t>(u)) + U32LE(static_cast<uint32_t>(u >> 32));
}

// The length counts the data alone, without tag or padding.
inline std::string Bloque(std::string_view etiqueta, std::string_view datos)
{
    return std::string(etiqueta) + U32LE(static_cast<uint32_t>(datos.size())) + std::string(datos);
}

inline std::string Form(std::string_view tipo, std::string_view bloques)
{
    // The length includes the type, taken as four bytes: 10 bytes of chunks give 14.
    return "FORM" + U32LE(static_cast<uint32_t>(bloques.size() + 4)) + std::string(tipo) + std::string(bloques);
}

// Bytes `desde` .. `desde + n` replaced.
inline std::string Parchea(std::string bytes, size_t desde, std::string_view nuevos)
{
    // Overwrites in place, so the length stays the same unless `nuevos` runs past the end; a start
    // beyond the end throws.
    bytes.replace(desde, nuevos.size(), nuevos);
    return bytes;
}
