#include "reports/rtf/AnadeFicheroRTF.h"

#include "plataforma/base/EscrituraAtomica.h"

#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <unistd.h>

namespace reports {

namespace {

std::optional<std::string> Lee(const std::filesystem::path& ruta)
{
    std::ifstream in(ruta, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::string s(std::istreambuf_iterator<char>(in), {});
    if (in.bad())
        return std::nullopt;
    return s;
}

} // namespace

int AnadeFicheroRTF(const std::filesystem::path& destino, const std::filesystem::path& origen)
{
    if (destino.empty() || origen.empty())
        return -1;
    // The destination is rewritten, so it must be writable; the source is only read.
    if (::access(destino.c_str(), W_OK) != 0)
        return -2;
    auto actual = Lee(destino);
    if (!actual)
        return -2;
    const auto anadido = Lee(origen);
    if (!anadido)
        return -2;
    const size_t llave = actual->rfind('}');
    if (llave == std::string::npos)
        return -5;
    // The source and one "}" are written over the destination from its last brace on;
    // whatever lay beyond the new end stays, as the document always ended that way.
    std::string nuevo = actual->substr(0, llave) + *anadido + "}";
    if (nuevo.size() < actual->size())
        nuevo += actual->substr(nuevo.size());
    return plataforma::EscribeFicheroAtomico(destino, nuevo) ? 0 : -4;
}

} // namespace reports
