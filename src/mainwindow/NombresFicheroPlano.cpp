/*
 * Checks names in a single folder and renames files there without overwriting. The rename tests
 * the new name, looks for a clash in any letter case, and then leaves the last word to the file
 * system, which also refuses a target that appears after the search.
 */
#include "mainwindow/NombresFicheroPlano.h"

#include "plataforma/base/Texto1252.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace mainwindow {

bool EsNombreFicheroPlanoValido(std::string_view nombre)
{
    return !nombre.empty() && nombre.front() != '.' && nombre.find('/') == std::string_view::npos &&
           nombre.find('\\') == std::string_view::npos;
}

bool ExisteFicheroPlano(const fs::path& dir, std::string_view nombre)
{
    // A folder that cannot be read counts as holding no such file: the error code ends the loop.
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), fin; !ec && it != fin; it.increment(ec))
        if (plataforma::IgualesSinMayusculas(it->path().filename().string(), nombre))
            return true;
    return false;
}

RenombreFichero RenombraFicheroPlano(const fs::path& dir, const std::string& viejo, const std::string& nuevo)
{
    if (nuevo.empty())
        return RenombreFichero::SinNombre;
    if (!EsNombreFicheroPlanoValido(nuevo))
        return RenombreFichero::NoValido;
    std::error_code ec;
    const bool hayViejo = fs::is_regular_file(dir / viejo, ec);
    // Settled before the clash search, which would find the file itself and answer Existe.
    if (nuevo == viejo)
        return hayViejo ? RenombreFichero::Hecho : RenombreFichero::SinOrigen;
    if (ExisteFicheroPlano(dir, nuevo))
        return RenombreFichero::Existe;
    // Tested after the clash, so a taken name is reported as Existe even when the origin is
    // missing too.
    if (!hayViejo)
        return RenombreFichero::SinOrigen;
    const std::string origen = (dir / viejo).string(), destino = (dir / nuevo).string();
    if (::renameat2(AT_FDCWD, origen.c_str(), AT_FDCWD, destino.c_str(), RENAME_NOREPLACE) == 0)
        return RenombreFichero::Hecho;
    // A file system without the no-replace rename: a hard link refuses an existing name too.
    if (errno == EINVAL && ::link(origen.c_str(), destino.c_str()) == 0) {
        ::unlink(origen.c_str());
        return RenombreFichero::Hecho;
    }
    switch (errno) {
    case EEXIST: return RenombreFichero::Existe;
    case ENOENT: return RenombreFichero::NoValido;
    default: return RenombreFichero::Otro;
    }
}

} // namespace mainwindow
