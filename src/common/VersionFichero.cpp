/*
 * Reads the writer's name up to its NUL, or all 64 characters when the field is full.
 */
#include "common/VersionFichero.h"

#include <cstring>

namespace common {

std::string VersionFichero::Texto() const
{
    return std::string(texto.data(), strnlen(texto.data(), texto.size()));
}

} // namespace common
