#pragma once

#include <string>
#include <string_view>

namespace common {

// Identifiers of plans, placed products and beacon strips: a GUID in its
// 36-character lower-case text form. Files keep it in a 38-byte field (two
// zero bytes after it); an empty string stands for a cleared identifier.
constexpr size_t kLongitudId = 36;
constexpr size_t kCampoId = 38;

std::string NuevoIdentificador();

// What a 38-byte field holds: its bytes up to the first zero.
std::string IdDeCampo(std::string_view campo38);
// Compares the first 36 characters, as the clash rules do.
bool MismoId(std::string_view a, std::string_view b);

} // namespace common
