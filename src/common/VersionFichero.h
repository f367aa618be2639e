#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace common {

// The version record of every chunked file (84 bytes as stored): the format
// date of the writing program, the oldest format date able to read the file,
// and the writer's name.
struct VersionFichero {
    uint32_t tamano = 84;
    std::array<char, 8> fecha{};       // YYYYMMDD, no terminator
    std::array<char, 8> fechaMinima{};
    std::array<char, 64> texto{};      // NUL-terminated

    std::string_view Fecha() const { return {fecha.data(), fecha.size()}; }
    std::string_view FechaMinima() const { return {fechaMinima.data(), fechaMinima.size()}; }
    std::string Texto() const;
    bool operator==(const VersionFichero&) const = default;
};

constexpr uint32_t kTamanoVersion = 84;

} // namespace common
