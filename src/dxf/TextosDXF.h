#pragma once

#include <string_view>

namespace dxf {

// Equal ignoring the case of the letters a to z (names and codes of the drawing).
bool IgualesSinMayusculas(std::string_view a, std::string_view b);

} // namespace dxf
