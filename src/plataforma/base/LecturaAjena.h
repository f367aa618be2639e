#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace plataforma {

// Reads a small file that other programs or users may have put there (a
// record in a shared folder): only a plain file, never through a link, never
// waiting on a pipe or a device, and only when it holds at most `maximo`
// bytes. false for anything else.
bool LeeFicheroAjeno(const std::filesystem::path& fichero, std::string& bytes, std::size_t maximo);

} // namespace plataforma
