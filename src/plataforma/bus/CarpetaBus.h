#pragma once

#include <filesystem>
#include <optional>

namespace plataforma {

// Folder where the endpoints of this user's programs are published: $VELMO_BUS_DIR
// when set (tests), else "bus" in the per-user run folder. It is created with mode 0700;
// a folder that is not ours (or is a symbolic link) is refused.
std::optional<std::filesystem::path> CarpetaBus();

} // namespace plataforma
