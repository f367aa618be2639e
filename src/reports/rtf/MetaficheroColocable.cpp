/*
 * Loads a metafile from disk, with or without the placeable header in front. Both loaders read the
 * whole file, decide by the key in its first four bytes, and leave to one shared step the cutting
 * out and checking of the standard metafile.
 */
#include "reports/rtf/MetaficheroColocable.h"

#include "plataforma/base/EscrituraAtomica.h"
#include "plataforma/dibujo/Reproductor.h"

namespace reports {

namespace {

constexpr uint32_t kClaveColocable = 0x9AC6CDD7u;
constexpr size_t kCabeceraColocable = 22;
constexpr size_t kCabeceraEstandar = 18;

uint32_t U16(std::string_view b, size_t pos)
{
    // A plain char may be signed; without the casts a byte such as 0xCD would spread ones over the
    // higher bits.
    return static_cast<unsigned char>(b[pos]) | (static_cast<unsigned char>(b[pos + 1]) << 8);
}

uint32_t U32(std::string_view b, size_t pos)
{
    return U16(b, pos) | (U16(b, pos + 2) << 16);
}

std::optional<std::string> Contenido(const std::filesystem::path& ruta)
{
    std::string b;
    if (!plataforma::LeeFichero(ruta, b))
        return std::nullopt;
    return b;
}

// The standard metafile at `inicio`, cut to the size its header gives; none when that
// size does not fit in the bytes.
std::optional<plataforma::Metafichero> Estandar(std::string_view b, size_t inicio)
{
    if (b.size() < inicio + kCabeceraEstandar)
        return std::nullopt;
    // The header counts 16-bit words. Widening before doubling keeps 0x80000000 words from
    // wrapping to 0.
    const uint64_t bytes = static_cast<uint64_t>(U32(b, inicio + 6)) * 2;
    // The subtraction cannot wrap, since the length was checked above.
    if (bytes < kCabeceraEstandar || bytes > b.size() - inicio)
        return std::nullopt;
    plataforma::Metafichero m{std::string(b.substr(inicio, bytes))};
    if (!plataforma::EsMetafichero(m.bytes))
        return std::nullopt;
    return m;
}

} // namespace

std::optional<plataforma::Metafichero> CargaMetaficheroColocable(const std::filesystem::path& ruta,
                                                                 plataforma::MarcoMetafichero* marco)
{
    const auto b = Contenido(ruta);
    if (!b || b->size() < kCabeceraColocable || U32(*b, 0) != kClaveColocable)
        return std::nullopt;
    auto m = Estandar(*b, kCabeceraColocable);
    if (m && marco) {
        // The box is signed: 0xFFFF is -1.
        auto i16 = [&](size_t pos) { return static_cast<int16_t>(U16(*b, pos)); };
        *marco = {i16(6), i16(8), i16(10), i16(12)};
    }
    return m;
}

std::optional<plataforma::Metafichero> CargaMetaficheroEstandar(const std::filesystem::path& ruta)
{
    const auto b = Contenido(ruta);
    // The length comes first because the key takes four bytes.
    if (!b || (b->size() >= 4 && U32(*b, 0) == kClaveColocable))
        return std::nullopt;
    return Estandar(*b, 0);
}

} // namespace reports
