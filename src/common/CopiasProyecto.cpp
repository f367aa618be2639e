#include "common/CopiasProyecto.h"

#include "common/Ficheros.h"
#include "common/FicherosProyecto.h"
#include "common/Proyecto.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <set>
#include <string_view>

namespace fs = std::filesystem;

namespace common {

namespace {

constexpr size_t kAzar = 6; // the characters mkdtemp puts in place of XXXXXX

// The project folder a hidden copy belongs to; empty when the name is no copy's.
std::string CarpetaDeCopia(std::string_view nombre)
{
    if (nombre.size() <= 1 + kAzar || nombre.front() != '.')
        return {};
    const std::string_view resto = nombre.substr(1, nombre.size() - 1 - kAzar);
    for (const std::string_view sufijo : {kSufijoCopiaNueva, kSufijoCopiaVieja})
        if (resto.size() > sufijo.size() && resto.ends_with(sufijo))
            return std::string(resto.substr(0, resto.size() - sufijo.size()));
    return {};
}

std::vector<fs::path> CopiasDe(const fs::path& dir)
{
    std::vector<fs::path> copias;
    std::error_code ec;
    for (fs::directory_iterator it(dir.parent_path(), ec), fin; !ec && it != fin; it.increment(ec))
        if (EsCarpetaReal(*it) && CarpetaDeCopia(it->path().filename().string()) == dir.filename().string())
            copias.push_back(it->path());
    return copias;
}

bool TieneProyecto(const fs::path& dir)
{
    std::error_code ec;
    return fs::is_regular_file(dir / NombreFicheroProyecto(), ec);
}

// When the copy holds every file of its save: the time its project file was
// written, which tells the newest save.
std::optional<fs::file_time_type> CopiaCompleta(const fs::path& copia)
{
    std::error_code ec;
    if (fs::exists(copia / kMarcaCopiaIncompleta, ec) || !LeeNombreProyecto(copia / NombreFicheroProyecto()))
        return std::nullopt;
    const fs::file_time_type t = fs::last_write_time(copia / NombreFicheroProyecto(), ec);
    return ec ? std::nullopt : std::optional(t);
}

// A save moves the project's sub-folders into its new copy before the swap:
// those the folder lacks go back before the copy is removed.
void Quita(const fs::path& copia, const fs::path& dir)
{
    std::error_code ec;
    std::vector<fs::path> subcarpetas;
    for (fs::directory_iterator it(copia, ec), fin; !ec && it != fin; it.increment(ec))
        if (EsCarpetaReal(*it))
            subcarpetas.push_back(it->path());
    for (const fs::path& s : subcarpetas)
        if (!fs::exists(fs::symlink_status(dir / s.filename(), ec)))
            std::rename(s.c_str(), (dir / s.filename()).c_str());
    BorraArbolDirectorio(copia);
}

} // namespace

fs::path PlantillaCopiaProyecto(const fs::path& dir, const char* sufijo)
{
    return dir.parent_path() / ("." + dir.filename().string() + sufijo + std::string(kAzar, 'X'));
}

CopiasSobrantes RecogeCopiasSobrantes(const fs::path& dir)
{
    std::vector<fs::path> copias = CopiasDe(dir);
    if (copias.empty())
        return CopiasSobrantes::Ninguna;
    CopiasSobrantes r = CopiasSobrantes::Quitadas;
    if (!TieneProyecto(dir)) {
        auto elegida = copias.end();
        fs::file_time_type hora;
        for (auto c = copias.begin(); c != copias.end(); ++c)
            if (const auto t = CopiaCompleta(*c); t && (elegida == copias.end() || *t > hora)) {
                elegida = c;
                hora = *t;
            }
        // A rename takes the place of a missing or empty folder, never of one with files.
        if (elegida == copias.end() || std::rename(elegida->c_str(), dir.c_str()) != 0)
            return CopiasSobrantes::Retenidas;
        copias.erase(elegida);
        r = CopiasSobrantes::Repuesta;
    }
    for (const fs::path& c : copias)
        Quita(c, dir);
    return r;
}

std::vector<std::string> RecogeCopiasSobrantesDir(const fs::path& dirProyectos)
{
    std::set<std::string> carpetas;
    std::error_code ec;
    for (fs::directory_iterator it(dirProyectos, ec), fin; !ec && it != fin; it.increment(ec))
        if (std::string c = CarpetaDeCopia(it->path().filename().string()); !c.empty() && EsCarpetaReal(*it))
            carpetas.insert(std::move(c));
    std::vector<std::string> repuestas;
    for (const std::string& c : carpetas)
        if (RecogeCopiasSobrantes(dirProyectos / c) == CopiasSobrantes::Repuesta)
            repuestas.push_back(c);
    return repuestas;
}

} // namespace common
