#pragma once

#include <filesystem>
#include <optional>

namespace plataforma {

// Folder where the endpoints of this user's programs are published: $VELMO_BUS_DIR
// when set, else $XDG_RUNTIME_DIR/velmo-bus, else /tmp/velmo-bus-<uid>. It is created
// with mode 0700; a folder that is not ours (or is a symbolic link) is refused.
std::optional<std::filesystem::path> CarpetaBus();

} // namespace plataforma
