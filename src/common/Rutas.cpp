/*
 * Splits paths into drive, folder, name and extension by searching the text; the disk is consulted
 * only for the current folder. Functions that take a non-const string also rewrite it, so callers
 * needing the original must pass a copy, as CopiaNombreSinExtension does.
 */
#include "common/Rutas.h"

#include "plataforma/base/Texto1252.h"

#include <filesystem>

namespace common {

namespace {

// Where the file-name part begins: after the last '/', or 0 when there is
// no '/' after the first character.
size_t InicioNombre(std::string_view ruta)
{
    const size_t barra = ruta.rfind('/');
    return barra == std::string_view::npos || barra == 0 ? 0 : barra + 1;
}

} // namespace

std::string ExtraeDirectorio(std::string_view ruta)
{
    // A '/' in first place does not count as a separator here, so "/casa" comes back whole, while
    // ExtraeNombreFichero gives "casa" for it.
    const size_t barra = ruta.rfind('/');
    if (barra == std::string_view::npos || barra == 0)
        return std::string(ruta);
    return std::string(ruta.substr(0, barra));
}

std::string ExtraeNombreFichero(std::string_view ruta)
{
    const size_t barra = ruta.rfind('/');
    return std::string(barra == std::string_view::npos ? ruta : ruta.substr(barra + 1));
}

int UnidadDeRuta(std::string_view ruta)
{
    if (ruta.size() >= 2 && ruta[1] == ':') {
        const char c = ruta[0];
        if (c >= 'a' && c <= 'z')
            return c - 'a';
        if (c >= 'A' && c <= 'Z')
            return c - 'A';
    }
    return 'C' - 'A';
}

std::string& SeparaUnidadYDirectorio(int& unidad, std::string& ruta)
{
    // Read before the cut, which can remove the prefix: "D:casa.dat" gives 3 and then, having no
    // '/', is emptied and replaced by the current folder.
    unidad = UnidadDeRuta(ruta);
    const size_t barra = ruta.rfind('/');
    ruta.resize(barra == std::string::npos ? 0 : barra);
    if (ruta.empty()) {
        std::error_code ec;
        // The error_code form does not throw; if the current folder cannot be read, ruta stays
        // empty.
        ruta = std::filesystem::current_path(ec).string();
    }
    return ruta;
}

std::string NombreSinExtension(std::string& ruta)
{
    const size_t ini = InicioNombre(ruta);
    std::string nombre = plataforma::MinusculasUtf8(std::string_view(ruta).substr(ini));
    // Cuts at the first dot, unlike ExtensionFichero, which takes the last: "/p/Casa.V2.DAT"
    // becomes "/p/casa" here, and there yields "dat".
    const size_t punto = nombre.find('.');
    if (punto != std::string::npos)
        nombre.resize(punto);
    ruta.replace(ini, std::string::npos, nombre);
    return nombre;
}

std::string CopiaNombreSinExtension(std::string_view ruta)
{
    std::string copia(ruta);
    return NombreSinExtension(copia);
}

std::string ExtensionFichero(std::string& ruta)
{
    const size_t punto = ruta.rfind('.');
    // A dot in a folder name is no extension: in "/p.v1/casa" the dot is at 2 and the name starts
    // at 6, so the result is empty.
    if (punto == std::string::npos || punto < InicioNombre(ruta) ||
        ruta.find('/', punto) != std::string::npos)
        return {};
    const std::string ext = plataforma::MinusculasUtf8(std::string_view(ruta).substr(punto + 1));
    ruta.replace(punto + 1, std::string::npos, ext);
    return ext;
}

} // namespace common
