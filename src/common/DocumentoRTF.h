#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace common {

// The save dialog of an RTF document (title 435, filter 443): it opens in the folder of the
// last RTF document and proposes "<name>.rtf", every "/" of the name made "-" so that the
// name stays one file name. A chosen document becomes the last RTF document and its folder
// the last RTF folder. Nothing when cancelled.
std::optional<std::filesystem::path> EligeDocumentoRTF(std::string_view nombre);

} // namespace common
