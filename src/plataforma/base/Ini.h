#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace plataforma {

// Initialization files with the profile semantics both programs rely on:
// - sections and keys are matched ignoring case; the first matching section,
//   and in it the first matching key, wins;
// - values are trimmed and one pair of surrounding quotes (" or ') is removed;
//   "KEY=" reads as empty (the default is only for an absent key);
// - lines starting with ';' are comments; lines without '=' are ignored when
//   reading and kept as they are when writing, as is every other line;
// - a line ends in CR LF, LF or a bare CR; new lines take the file's own line end
//   (CR LF in a file without any);
// - each line is read as UTF-8 when its bytes are UTF-8, else as Windows-1252 (the
//   maker's files, a line left by an older tool); a write stores every line in
//   UTF-8, so that any path keeps: a UTF-8 line byte for byte, a Windows-1252 one
//   with the same text; the texts given and returned are UTF-8;
// - every call reads the file (nothing is cached); every write holds an
//   advisory lock on the file's folder for its read-modify-write and replaces
//   the file atomically, since both programs write the same files.

// `limite` is the most characters returned (a Windows buffer of N bytes holds N - 1).
std::string LeeCadenaIni(const std::filesystem::path& fichero, std::string_view seccion,
                         std::string_view clave, std::string_view porDefecto, size_t limite = 255);

// The leading integer of the value; an absent key or an empty value gives the default,
// a value that does not start with a number gives 0.
int LeeEnteroIni(const std::filesystem::path& fichero, std::string_view seccion,
                 std::string_view clave, int porDefecto);

// Writes "clave=valor" (an empty value writes "clave="), creating the section and
// the file when missing. Line breaks in the value become spaces so that a value
// can never add lines to the file. False when the file cannot be written.
bool EscribeCadenaIni(const std::filesystem::path& fichero, std::string_view seccion,
                      std::string_view clave, std::string_view valor);

// Removes the key (true when it was absent too); false when the file cannot be written.
bool BorraClaveIni(const std::filesystem::path& fichero, std::string_view seccion,
                   std::string_view clave);

// Removes the section header and every line up to the next section.
bool BorraSeccionIni(const std::filesystem::path& fichero, std::string_view seccion);

} // namespace plataforma
