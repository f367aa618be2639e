#pragma once

#include <string>
#include <string_view>

namespace common {

// Taking paths apart. Paths are UTF-8 with '/' as separator (paths stored the
// Windows way are converted when read, plataforma::RutaDesdeWindows).

// The part before the last '/'; the whole path when it has no '/' after its first character.
std::string ExtraeDirectorio(std::string_view ruta);
// The part after the last '/'; the whole path when it has none.
std::string ExtraeNombreFichero(std::string_view ruta);

// Drive numbers of paths that still carry a Windows "X:" prefix (0 = A); a
// Linux path has none and gives the number of C:, where such paths lived.
int UnidadDeRuta(std::string_view ruta);
// `unidad` receives UnidadDeRuta(ruta); `ruta` is cut before its last '/', and
// receives the current folder when nothing is left. Returns `ruta`.
std::string& SeparaUnidadYDirectorio(int& unidad, std::string& ruta);

// In place: the file-name part is lower-cased and cut at its first '.'.
// Returns the file-name part.
std::string NombreSinExtension(std::string& ruta);
// The file-name part, lower-cased, without extension.
std::string CopiaNombreSinExtension(std::string_view ruta);
// The extension after the last '.' of the file-name part, lower-cased (also in
// `ruta` itself), without the dot; "" when there is none.
std::string ExtensionFichero(std::string& ruta);

} // namespace common
