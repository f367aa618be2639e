#pragma once

#include <cstdio>
#include <initializer_list>
#include <string>
#include <string_view>

namespace dxf::prueba {

// A drawing from its lines, each ended by the given line end.
inline std::string Dibujo(std::initializer_list<std::string_view> lineas, std::string_view fin = "\r\n")
{
    std::string s;
    for (auto l : lineas) {
        s += l;
        s += fin;
    }
    return s;
}

// An open stream over the bytes, for the readers that take one.
inline std::FILE* Flujo(const std::string& bytes)
{
    std::FILE* f = std::tmpfile();
    if (f) {
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::rewind(f);
    }
    return f;
}

} // namespace dxf::prueba
