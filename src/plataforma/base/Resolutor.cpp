/*
 * Maps a path onto the spelling it has on disk. A path that exists as given is returned at once;
 * otherwise it is rebuilt from its root one component at a time, each looked up in the folder
 * found so far, and one component without a match ends the search.
 */
#include "plataforma/base/Resolutor.h"

#include "plataforma/base/Texto1252.h"

#include <string>

namespace plataforma {

namespace fs = std::filesystem;

namespace {

std::optional<fs::path> BuscaEnCarpeta(const fs::path& carpeta, const fs::path& nombre)
{
    std::error_code ec;
    const fs::path exacto = carpeta / nombre;
    // symlink_status does not follow links, so a dangling link matches here; the caller's closing
    // exists check does follow them and rejects it.
    if (fs::exists(fs::symlink_status(exacto, ec)))
        return exacto;
    const std::string buscado = nombre.string();
    std::optional<std::string> mejor;
    fs::directory_iterator it(carpeta.empty() ? fs::path(".") : carpeta, ec);
    if (ec)
        return std::nullopt;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec)
            break;
        const std::string n = it->path().filename().string();
        // Directory order is unspecified, so keeping the smallest name makes the choice
        // repeatable: "Foto.jpg" beats "foto.JPG", as 'F' sorts before 'f'.
        if (IgualesSinMayusculas(n, buscado) && (!mejor || n < *mejor))
            mejor = n;
    }
    if (!mejor)
        return std::nullopt;
    return carpeta / *mejor;
}

} // namespace

std::optional<fs::path> ResuelveSinMayusculas(const fs::path& ruta)
{
    if (ruta.empty())
        return std::nullopt;
    std::error_code ec;
    if (fs::exists(ruta, ec))
        return ruta;
    // Empty for a relative path: the first folder scanned is then ".", yet the result stays
    // relative.
    fs::path actual = ruta.root_path();
    for (const fs::path& parte : ruta.relative_path()) {
        const std::string p = parte.string();
        if (p.empty() || p == ".") {
            continue;
        }
        if (p == "..") {
            actual /= parte;
            continue;
        }
        const auto encontrado = BuscaEnCarpeta(actual, parte);
        if (!encontrado)
            return std::nullopt;
        actual = *encontrado;
    }
    if (!fs::exists(actual, ec))
        return std::nullopt;
    return actual;
}

fs::path RutaExistenteOIgual(const fs::path& ruta)
{
    const auto r = ResuelveSinMayusculas(ruta);
    return r ? *r : ruta;
}

fs::path RutaDesdeWindows(std::string_view ruta)
{
    std::string s(ruta);
    for (char& c : s)
        if (c == '\\')
            c = '/';
    return fs::path(s);
}

} // namespace plataforma
