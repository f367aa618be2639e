#pragma once

#include <cstdint>
#include <string_view>

namespace dxf {

// Values of group lines, read the way the drawing files are written whatever the locale:
// blanks before the number are allowed and anything after it is ignored. Each returns
// false, leaving the target untouched, when no number can be read.
bool LeeEnteroDXF(std::string_view texto, int32_t& valor);    // beyond 32 bits: the nearest limit
bool LeeSinSignoDXF(std::string_view texto, uint32_t& valor);  // a minus sign wraps, as "%u" does
bool LeeRealDXF(std::string_view texto, double& valor);        // finite values only

} // namespace dxf
