/*
 * Builds sorted lists of record numbers over a table, turns them into bytes and reads them back.
 * Construye fills the tags, Guarda writes what Bytes lays out, and Abre reads the same fields in
 * the same order, so a change of layout has to be made in both and needs another kVersion. Abre
 * takes the open table as well, because the stored record count and record length are compared
 * with it.
 */
#include "plataforma/dbase/IndiceDbf.h"

#include "plataforma/base/EscrituraAtomica.h"
#include "plataforma/base/Texto1252.h"

#include <algorithm>

namespace plataforma {

namespace {

constexpr char kMagia[] = "VNDX";
constexpr unsigned kVersion = 1;
constexpr size_t kNombre = 11;

void Pon16(std::string& b, unsigned v)
{
    b += static_cast<char>(v & 0xFF);
    b += static_cast<char>((v >> 8) & 0xFF);
}

void Pon32(std::string& b, unsigned long v)
{
    Pon16(b, v & 0xFFFF);
    Pon16(b, (v >> 16) & 0xFFFF);
}

// Cuts at 11 bytes and pads with NUL. A name that fills all 11 has no terminator, which
// Lector::Nombre allows for.
void PonNombre(std::string& b, const std::string& n)
{
    std::string v = n.substr(0, kNombre);
    v.resize(kNombre, '\0');
    b += v;
}

// Reads little-endian values from a byte string, failing past its end.
struct Lector
{
    const std::string& b;
    size_t p = 0;
    bool ok = true;

    // Once a read would pass the end, ok stays false and later reads give 0 without moving p, so a
    // caller may do several reads and test ok once. Each byte goes through unsigned char so that
    // 0x80 and above does not extend its sign into the higher bytes.
    unsigned long Lee(size_t n)
    {
        if (!ok || p + n > b.size()) {
            ok = false;
            return 0;
        }
        unsigned long v = 0;
        for (size_t i = 0; i < n; ++i)
            v |= static_cast<unsigned long>(static_cast<unsigned char>(b[p + i])) << (8 * i);
        p += n;
        return v;
    }
    std::string Nombre()
    {
        if (!ok || p + kNombre > b.size()) {
            ok = false;
            return {};
        }
        std::string n = b.substr(p, kNombre);
        n.resize(n.find('\0') == std::string::npos ? kNombre : n.find('\0'));
        p += kNombre;
        return n;
    }
};

} // namespace

IndiceDbf IndiceDbf::Construye(const TablaDbf& tabla, const std::vector<DescEtiqueta>& etiquetas)
{
    IndiceDbf i;
    i.numRegistros_ = static_cast<unsigned long>(tabla.NumRegistros());
    i.longitudRegistro_ = static_cast<unsigned>(tabla.LongitudRegistro());
    for (const DescEtiqueta& d : etiquetas) {
        const int campo = tabla.IndiceCampo(d.campo);
        if (campo < 0)
            continue;
        Etiqueta e{d.nombre, d.campo, {}};
        for (int r = 0; r < tabla.NumRegistros(); ++r)
            if (!tabla.Borrado(r))
                e.registros.push_back(r);
        // The list starts in ascending record order, so a stable sort keeps equal keys in physical
        // order. Keys are compared as padded bytes: in a numeric field of width 2, " 9" comes
        // before "10" because a blank sorts below a digit.
        std::stable_sort(e.registros.begin(), e.registros.end(), [&](int a, int b) {
            return tabla.BytesCampo(a, campo) < tabla.BytesCampo(b, campo);
        });
        i.etiquetas_.push_back(std::move(e));
    }
    return i;
}

std::string IndiceDbf::Bytes() const
{
    std::string b(kMagia, 4);
    Pon16(b, kVersion);
    Pon16(b, static_cast<unsigned>(etiquetas_.size()));
    Pon32(b, numRegistros_);
    Pon16(b, longitudRegistro_);
    for (const Etiqueta& e : etiquetas_) {
        PonNombre(b, e.nombre);
        PonNombre(b, e.campo);
        Pon32(b, e.registros.size());
        for (int r : e.registros)
            Pon32(b, static_cast<unsigned long>(r));
    }
    return b;
}

bool IndiceDbf::Guarda(const std::filesystem::path& fichero) const
{
    return EscribeFicheroAtomico(fichero, Bytes());
}

std::optional<IndiceDbf> IndiceDbf::Abre(const std::filesystem::path& fichero, const TablaDbf& tabla)
{
    std::string b;
    // A file shorter than four bytes also fails this comparison, so the reader can start at offset
    // 4.
    if (!LeeFichero(fichero, b) || b.compare(0, 4, kMagia) != 0)
        return std::nullopt;
    Lector l{b, 4};
    IndiceDbf i;
    const unsigned long version = l.Lee(2);
    const unsigned long n = l.Lee(2);
    i.numRegistros_ = l.Lee(4);
    i.longitudRegistro_ = static_cast<unsigned>(l.Lee(2));
    if (!l.ok || version != kVersion || i.numRegistros_ != static_cast<unsigned long>(tabla.NumRegistros())
        || i.longitudRegistro_ != tabla.LongitudRegistro())
        return std::nullopt;
    for (unsigned long t = 0; t < n && l.ok; ++t) {
        Etiqueta e;
        e.nombre = l.Nombre();
        e.campo = l.Nombre();
        const unsigned long cuenta = l.Lee(4);
        // A tag cannot list more records than the table has; this bounds the loop before any entry
        // is read.
        if (!l.ok || cuenta > i.numRegistros_)
            return std::nullopt;
        for (unsigned long k = 0; k < cuenta; ++k) {
            const unsigned long r = l.Lee(4);
            if (!l.ok || r >= i.numRegistros_)
                return std::nullopt;
            e.registros.push_back(static_cast<int>(r));
        }
        i.etiquetas_.push_back(std::move(e));
    }
    // Bytes left over after the last tag make the file invalid too.
    if (!l.ok || l.p != b.size())
        return std::nullopt;
    return i;
}

// The result points into etiquetas_, so it must not be kept beyond the life of this index.
const IndiceDbf::Etiqueta* IndiceDbf::Busca(std::string_view nombre) const
{
    for (const Etiqueta& e : etiquetas_)
        if (IgualesSinMayusculas(e.nombre, nombre))
            return &e;
    return nullptr;
}

} // namespace plataforma
