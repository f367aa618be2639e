#pragma once

#include <QImage>

#include <filesystem>
#include <optional>
#include <string_view>

namespace catalogue {

// Whether the bytes hold a whole JPEG: its segments from the start mark to the end mark,
// none cut short. A cut file still decodes, as its first rows over grey.
bool JpegEntero(std::string_view bytes);

// The photo of a JPEG file; none when the file cannot be read, is not a JPEG or is cut short.
std::optional<QImage> CargaFotoJpeg(const std::filesystem::path& fichero);

} // namespace catalogue
