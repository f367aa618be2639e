#pragma once

#include <optional>
#include <string>

namespace projectdb {

// A new identifier (GUID text of 36 characters) from the installed service, or the
// program's own one when none is installed; nothing when none can be made.
std::optional<std::string> NuevoId();

} // namespace projectdb
