/*
 * Looks a resource up by scanning the module's folder on each request, comparing file names
 * without case, and returns the bytes of the first regular file that matches; nothing is cached
 * between calls.
 */
#include "plataforma/base/ModuloRecursos.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <system_error>

namespace plataforma {

namespace {

bool IgualSinMayusculas(std::string_view a, std::string_view b)
{
    // The size test must come first: std::equal with three iterators reads as many bytes of b as a
    // has.
    return a.size() == b.size()
        && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

} // namespace

ModuloRecursos::ModuloRecursos(std::filesystem::path carpeta)
    : carpeta_(std::move(carpeta))
{
}

std::optional<std::string> ModuloRecursos::Recurso(std::string_view nombre) const
{
    if (nombre.empty() || nombre.find('/') != std::string_view::npos)
        return std::nullopt;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(carpeta_, ec)) {
        if (!e.is_regular_file(ec) || !IgualSinMayusculas(e.path().filename().string(), nombre))
            continue;
        std::ifstream in(e.path(), std::ios::binary);
        if (!in)
            return std::nullopt;
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    return std::nullopt;
}

} // namespace plataforma
