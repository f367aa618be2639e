#pragma once

#include <filesystem>

namespace reports {

// Inserts the whole RTF file `origen` before the last "}" of `destino`, so that it
// becomes a group at the end of the destination's body. 0, or -1 a path missing,
// -2 a file cannot be opened, -3 no memory, -4 the write failed, -5 no "}" in the
// destination. The source is only read; on failure the destination is unchanged.
int AnadeFicheroRTF(const std::filesystem::path& destino, const std::filesystem::path& origen);

} // namespace reports
