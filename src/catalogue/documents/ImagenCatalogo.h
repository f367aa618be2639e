#pragma once

#include <QImage>

#include <filesystem>
#include <optional>
#include <string>

namespace plataforma {
class Valor;
}

namespace catalogue {

// A picture named by the product database: path and file joined to the program folder
// as they stand ("\" read as a separator), found on disk ignoring case.
std::filesystem::path RutaImagenCatalogo(const plataforma::Valor& path, const plataforma::Valor& fichero);

// A field as the class library's text of it: numbers with 15 digits and the user's
// decimal separator.
std::string TextoCampo(const plataforma::Valor& v);

// The picture of a file: a Windows metafile played into an image of its frame's shape
// (`anchoMetafichero` pixels across), anything else read by its extension. None when
// the file cannot be read.
std::optional<QImage> CargaImagenCatalogo(const std::filesystem::path& fichero, int anchoMetafichero = 400);

} // namespace catalogue
