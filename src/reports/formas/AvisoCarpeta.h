#pragma once

#include <filesystem>

namespace reports {

// Message 316 about a folder that could not take a file, caption 21.
void AvisaCarpetaNoEscrita(const std::filesystem::path& carpeta);

} // namespace reports
