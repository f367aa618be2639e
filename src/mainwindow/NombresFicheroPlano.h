#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace mainwindow {

// Plan files live in the work folder under plain names: no folder in them, and
// not ".", ".." or a hidden name, which the project lists skip.
bool EsNombreFicheroPlanoValido(std::string_view nombre);

// Whether the folder holds a file of that name, ignoring letter case (plans
// are loaded by name ignoring case).
bool ExisteFicheroPlano(const std::filesystem::path& dir, std::string_view nombre);

enum class RenombreFichero { Hecho, SinNombre, Existe, NoValido, SinOrigen, Otro };

// Renames a plan file of the folder without ever replacing another file:
// a file of the new name, in any letter case, refuses the rename. The same
// name renames nothing and succeeds.
RenombreFichero RenombraFicheroPlano(const std::filesystem::path& dir, const std::string& viejo,
                                     const std::string& nuevo);

} // namespace mainwindow
