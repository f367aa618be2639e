/*
 * Reads, edits and writes tables whose records are byte strings of one fixed length, with the
 * deletion flag in byte 0. Abre and Crea both go through Nueva, which checks the structure and
 * computes the field offsets that the accessors depend on. The assignments end in PonBytes, which
 * keeps every field at its exact width. Changes stay in memory until Guarda or GuardaSinEsperar
 * writes the image made by Bytes.
 */
#include "plataforma/dbase/TablaDbf.h"

#include "plataforma/base/EscrituraAtomica.h"
#include "plataforma/base/EscrituraFondo.h"
#include "plataforma/base/Numeros.h"
#include "plataforma/base/Texto1252.h"

#include <cmath>
#include <limits>
#include <ctime>

namespace plataforma {

namespace {

constexpr unsigned char kVersion = 0x03;
constexpr char kFinCabecera = 0x0D;
constexpr char kFinFichero = 0x1A;
constexpr size_t kCabecera = 32;
constexpr size_t kDescriptor = 32;

// The caller must make sure that p + 1 is inside b. The casts keep bytes from 0x80 up positive
// where char is signed.
unsigned Lee16(const std::string& b, size_t p)
{
    return static_cast<unsigned char>(b[p]) | (static_cast<unsigned char>(b[p + 1]) << 8);
}

unsigned long Lee32(const std::string& b, size_t p)
{
    return static_cast<unsigned long>(Lee16(b, p)) | (static_cast<unsigned long>(Lee16(b, p + 2)) << 16);
}

// Overwrites in place, unlike an append: the buffer must already have its full size.
void Pon16(std::string& b, size_t p, unsigned v)
{
    b[p] = static_cast<char>(v & 0xFF);
    b[p + 1] = static_cast<char>((v >> 8) & 0xFF);
}

void Pon32(std::string& b, size_t p, unsigned long v)
{
    Pon16(b, p, v & 0xFFFF);
    Pon16(b, p + 2, (v >> 16) & 0xFFFF);
}

// Accepts 1 to 10 bytes from 0x21 to 0x7E. The limit of 10 leaves at least one NUL in the 11-byte
// name slot of a descriptor, which is how Abre finds the end of the name.
bool NombreValido(const std::string& n)
{
    if (n.empty() || n.size() > 10)
        return false;
    for (char c : n)
        if (static_cast<unsigned char>(c) <= ' ' || static_cast<unsigned char>(c) >= 0x7F)
            return false;
    return true;
}

std::string SinBlancos(std::string_view s)
{
    size_t a = s.find_first_not_of(' ');
    if (a == std::string_view::npos)
        return {};
    size_t b = s.find_last_not_of(' ');
    return std::string(s.substr(a, b - a + 1));
}

} // namespace

bool TablaDbf::EstructuraValida(const std::vector<CampoDbf>& campos)
{
    if (campos.empty() || campos.size() > 128)
        return false;
    // Starts at 1 for the deletion flag. The sum is the record length, which the header stores in
    // 16 bits.
    size_t total = 1;
    for (size_t i = 0; i < campos.size(); ++i) {
        const CampoDbf& c = campos[i];
        if (!NombreValido(c.nombre))
            return false;
        // Names that differ only in case count as duplicates, since IndiceCampo ignores case and
        // would find only the first.
        for (size_t j = 0; j < i; ++j)
            if (IgualesSinMayusculas(campos[j].nombre, c.nombre))
                return false;
        if (c.tipo == 'C') {
            if (c.longitud < 1 || c.longitud > 254 || c.decimales != 0)
                return false;
        } else if (c.tipo == 'N') {
            // Decimals need room for the point and one digit before it: a width of 5 allows up to
            // 3, as in "1.234", and a width of 2 allows none.
            if (c.longitud < 1 || c.longitud > 19 || c.decimales < 0
                || (c.decimales > 0 && c.decimales > c.longitud - 2))
                return false;
        } else {
            return false;
        }
        total += static_cast<size_t>(c.longitud);
    }
    return total <= 65535;
}

std::optional<TablaDbf> TablaDbf::Nueva(const std::vector<CampoDbf>& campos)
{
    if (!EstructuraValida(campos))
        return std::nullopt;
    TablaDbf t;
    t.campos_ = campos;
    // Offsets count from the deletion flag: widths 10 and 5 give offsets 1 and 11 and a record
    // length of 16.
    size_t d = 1;
    for (const CampoDbf& c : campos) {
        t.desplazamientos_.push_back(d);
        d += static_cast<size_t>(c.longitud);
    }
    t.longitudRegistro_ = d;
    return t;
}

std::optional<TablaDbf> TablaDbf::Crea(const std::filesystem::path& fichero, const std::vector<CampoDbf>& campos)
{
    std::optional<TablaDbf> t = Nueva(campos);
    if (!t)
        return std::nullopt;
    t->fichero_ = fichero;
    if (!t->Guarda())
        return std::nullopt;
    return t;
}

std::optional<TablaDbf> TablaDbf::Abre(const std::filesystem::path& fichero)
{
    std::string b;
    std::error_code ec;
    // With the error code, a missing path gives false here instead of throwing.
    if (!std::filesystem::is_regular_file(fichero, ec) || !LeeFichero(fichero, b))
        return std::nullopt;
    if (b.size() < kCabecera + 1 || static_cast<unsigned char>(b[0]) != kVersion)
        return std::nullopt;
    const unsigned long declarados = Lee32(b, 4);
    const size_t cabecera = Lee16(b, 8);
    const size_t longitud = Lee16(b, 10);
    // The smallest header is 32 + 32 + 1 = 65 bytes, for one field and the end mark; the smallest
    // record is the flag and one byte.
    if (cabecera < kCabecera + kDescriptor + 1 || cabecera > b.size() || longitud < 2)
        return std::nullopt;

    std::vector<CampoDbf> campos;
    size_t p = kCabecera;
    // Stops at the end mark, or when no whole descriptor fits before the data. The header may be
    // longer than its descriptors, because the records are located by its declared size.
    while (p + kDescriptor <= cabecera && b[p] != kFinCabecera) {
        CampoDbf c;
        // The name ends at the first NUL, and the search may run past the slot, so the length is
        // capped at 11. A name that really has 11 characters is then refused by Nueva.
        const size_t fin = b.find('\0', p);
        c.nombre = b.substr(p, std::min<size_t>(fin == std::string::npos ? 11 : fin - p, 11));
        c.tipo = b[p + 11];
        c.longitud = static_cast<unsigned char>(b[p + 16]);
        c.decimales = static_cast<unsigned char>(b[p + 17]);
        campos.push_back(c);
        p += kDescriptor;
    }
    std::optional<TablaDbf> t = Nueva(campos);
    // The declared length must equal the flag plus the field widths, or the computed offsets would
    // not match the stored records.
    if (!t || t->longitudRegistro_ != longitud)
        return std::nullopt;
    t->fichero_ = fichero;
    // Kept so that Bytes writes back the same language byte the file came with.
    t->idioma_ = static_cast<unsigned char>(b[29]);

    // Only a file that holds exactly the records its header declares (with or without the
    // end mark) is read: a cut or padded file would be written back without what it lost.
    const size_t datos = b.size() - cabecera;
    const size_t esperados = static_cast<size_t>(declarados) * longitud;
    if (datos != esperados && !(datos == esperados + 1 && b.back() == kFinFichero))
        return std::nullopt;
    // The declared count has already been matched with the file size, so this cannot reserve more
    // entries than the file holds.
    t->registros_.reserve(declarados);
    for (size_t i = 0; i < declarados; ++i)
        t->registros_.push_back(b.substr(cabecera + i * longitud, longitud));
    return t;
}

std::string TablaDbf::Bytes() const
{
    // Two fields give 32 + 64 + 1 = 97 bytes; the last one is the end mark.
    const size_t cabecera = kCabecera + kDescriptor * campos_.size() + 1;
    std::string b(cabecera, '\0');
    b[0] = static_cast<char>(kVersion);
    const std::time_t ahora = std::time(nullptr);
    std::tm fecha{};
    localtime_r(&ahora, &fecha);
    // tm_year counts from 1900, so 2024 is stored as 124; tm_mon counts from 0, hence the 1 added
    // below.
    b[1] = static_cast<char>(fecha.tm_year % 256);
    b[2] = static_cast<char>(fecha.tm_mon + 1);
    b[3] = static_cast<char>(fecha.tm_mday);
    Pon32(b, 4, registros_.size());
    Pon16(b, 8, static_cast<unsigned>(cabecera));
    Pon16(b, 10, static_cast<unsigned>(longitudRegistro_));
    b[29] = static_cast<char>(idioma_);
    size_t p = kCabecera;
    for (const CampoDbf& c : campos_) {
        // Replaces as many bytes as it writes, so nothing shifts and the rest of the slot keeps
        // its NULs.
        b.replace(p, c.nombre.size(), c.nombre);
        b[p + 11] = c.tipo;
        b[p + 16] = static_cast<char>(c.longitud);
        b[p + 17] = static_cast<char>(c.decimales);
        p += kDescriptor;
    }
    b[cabecera - 1] = kFinCabecera;
    b.reserve(cabecera + registros_.size() * longitudRegistro_ + 1);
    for (const std::string& r : registros_)
        b += r;
    b += kFinFichero;
    return b;
}

// A table made by Nueva has no path until PonFichero gives it one, and until then saving returns
// false.
bool TablaDbf::Guarda() const
{
    if (fichero_.empty())
        return false;
    return EscribeFicheroAtomico(fichero_, Bytes());
}

bool TablaDbf::GuardaSinEsperar() const
{
    return !fichero_.empty() && EscribeFicheroSinEsperar(fichero_, Bytes());
}

int TablaDbf::IndiceCampo(std::string_view nombre) const
{
    for (size_t i = 0; i < campos_.size(); ++i)
        if (IgualesSinMayusculas(campos_[i].nombre, nombre))
            return static_cast<int>(i);
    return -1;
}

int TablaDbf::NumVivos() const
{
    int n = 0;
    for (const std::string& r : registros_)
        if (r[0] != '*')
            ++n;
    return n;
}

// A record number out of range, negative ones included, throws std::out_of_range from at().
bool TablaDbf::Borrado(int registro) const
{
    return registros_.at(registro)[0] == '*';
}

void TablaDbf::MarcaBorrado(int registro, bool borrado)
{
    registros_.at(registro)[0] = borrado ? '*' : ' ';
}

// The flag byte is blank too, so the new record is live. Growing the vector may invalidate views
// obtained from BytesCampo.
int TablaDbf::AnadeEnBlanco()
{
    registros_.emplace_back(longitudRegistro_, ' ');
    return static_cast<int>(registros_.size()) - 1;
}

// Later records move down: if record 1 of 0 to 3 is removed, 2 becomes 1. Record numbers held
// elsewhere, such as those in an IndiceDbf, no longer match afterwards.
void TablaDbf::Empaqueta()
{
    std::erase_if(registros_, [](const std::string& r) { return r[0] == '*'; });
}

// The view refers to the record itself: it shows later changes to the field and must not outlive
// the record.
std::string_view TablaDbf::BytesCampo(int registro, int campo) const
{
    const std::string& r = registros_.at(registro);
    return std::string_view(r).substr(Desplazamiento(campo), campos_.at(campo).longitud);
}

std::string TablaDbf::TextoCrudo(int registro, int campo) const
{
    return A1252Utf8(BytesCampo(registro, campo));
}

std::string TablaDbf::Texto(int registro, int campo) const
{
    std::string s = TextoCrudo(registro, campo);
    size_t fin = s.find_last_not_of(' ');
    s.resize(fin == std::string::npos ? std::min<size_t>(s.size(), 1) : fin + 1);
    return s;
}

bool TablaDbf::EnBlanco(int registro, int campo) const
{
    return BytesCampo(registro, campo).find_first_not_of(' ') == std::string_view::npos;
}

// The blank test comes first, so the single blank that Texto gives for an empty field never gets
// out as a value. Numeric text loses its left padding ("   12" gives "12"), while character text
// keeps its leading blanks.
std::optional<std::string> TablaDbf::TextoONulo(int registro, int campo) const
{
    if (EnBlanco(registro, campo))
        return std::nullopt;
    if (campos_.at(campo).tipo == 'N')
        return SinBlancos(TextoCrudo(registro, campo));
    return Texto(registro, campo);
}

// Tells a blank field from a stored zero, which Entero and Real do not.
std::optional<double> TablaDbf::NumeroONulo(int registro, int campo) const
{
    if (EnBlanco(registro, campo))
        return std::nullopt;
    return Real(registro, campo);
}

long TablaDbf::Entero(int registro, int campo) const
{
    // Another tool may leave any number in a field: beyond the range of long it reads
    // as the range's end.
    constexpr double limite = 9223372036854775808.0; // 2^63
    static_assert(sizeof(long) == 8);
    const double v = std::trunc(Real(registro, campo));
    // 2^63 is exact as a double while the largest long is not, so the test is >= here. At the
    // other end -2^63 itself converts, hence the strict <. Converting a double outside the range
    // would be undefined behaviour.
    if (v >= limite)
        return std::numeric_limits<long>::max();
    if (v < -limite)
        return std::numeric_limits<long>::min();
    return static_cast<long>(v);
}

double TablaDbf::Real(int registro, int campo) const
{
    // "nan" and "inf" read as an unreadable number does.
    const double v = ValorRealC(TextoCrudo(registro, campo));
    return std::isfinite(v) ? v : 0.0;
}

// Replaces exactly the width of the field, so the record length never changes. At width 5, "12"
// becomes "   12" in a numeric field and "12   " in a character one. Longer input is cut, so the
// numeric callers check the size before they come here.
void TablaDbf::PonBytes(int registro, int campo, std::string_view bytes)
{
    std::string& r = registros_.at(registro);
    const size_t ancho = static_cast<size_t>(campos_.at(campo).longitud);
    std::string v(bytes.substr(0, ancho));
    if (campos_.at(campo).tipo == 'N')
        v.insert(0, ancho - v.size(), ' ');
    else
        v.append(ancho - v.size(), ' ');
    r.replace(Desplazamiento(campo), ancho, v);
}

// Text for a numeric field is parsed and formatted again: blank text makes it null, and text that
// is not a number returns false with the field untouched. A character field is written even when
// the result is false.
bool TablaDbf::AsignaTexto(int registro, int campo, std::string_view utf8)
{
    const CampoDbf& c = campos_.at(campo);
    if (c.tipo == 'N') {
        std::string limpio = SinBlancos(utf8);
        if (limpio.empty()) {
            AsignaNulo(registro, campo);
            return true;
        }
        double v = 0;
        if (!LeeRealC(limpio, v))
            return false;
        return AsignaNumero(registro, campo, v);
    }
    std::string bytes = Utf8A1252(utf8);
    // Measured after the conversion, because widths count encoded bytes: "ñ" takes two in UTF-8
    // but one in Windows-1252.
    const bool cabe = bytes.size() <= static_cast<size_t>(c.longitud);
    PonBytes(registro, campo, bytes);
    return cabe;
}

bool TablaDbf::AsignaNumero(int registro, int campo, double valor)
{
    const CampoDbf& c = campos_.at(campo);
    // A character field has 0 decimals by EstructuraValida, so 3.7 is stored there as "4".
    // AsignaTexto comes back here only for numeric fields, so the two cannot call each other
    // endlessly.
    if (c.tipo != 'N')
        return AsignaTexto(registro, campo, FormatoC("%.*f", c.decimales, valor));
    if (!std::isfinite(valor))
        return false;
    std::string t = FormatoC("%.*f", c.decimales, valor);
    // A small negative value may round to zero: -0.004 with 2 decimals prints as "-0.00" and loses
    // its sign, while "-0.10" keeps it. Done before the width test, so the sign does not take up a
    // place.
    if (t == "-0" || (t.starts_with("-0.") && t.find_first_not_of("-0.") == std::string::npos))
        t.erase(0, 1);
    if (t.size() > static_cast<size_t>(c.longitud))
        return false;
    PonBytes(registro, campo, t);
    return true;
}

bool TablaDbf::AsignaEntero(int registro, int campo, long valor)
{
    const CampoDbf& c = campos_.at(campo);
    // Whole-number fields skip the double, which cannot hold every integer above 2^53:
    // 9007199254740993 would change by one.
    if (c.tipo == 'N' && c.decimales == 0) {
        std::string t = FormatoC("%ld", valor);
        if (t.size() > static_cast<size_t>(c.longitud))
            return false;
        PonBytes(registro, campo, t);
        return true;
    }
    return AsignaNumero(registro, campo, static_cast<double>(valor));
}

void TablaDbf::AsignaNulo(int registro, int campo)
{
    PonBytes(registro, campo, "");
}

bool TablaDbf::AsignaCampo(int registro, int campo, const TablaDbf& origen, int registroOrigen, int campoOrigen)
{
    // Blank sources are dealt with first, so TextoONulo below has a value to dereference and the
    // search for the last non-blank finds one.
    if (origen.EnBlanco(registroOrigen, campoOrigen)) {
        AsignaNulo(registro, campo);
        return true;
    }
    const CampoDbf& c = campos_.at(campo);
    const CampoDbf& o = origen.campos_.at(campoOrigen);
    if (c.tipo == 'N') {
        if (o.tipo == 'N')
            return AsignaNumero(registro, campo, origen.Real(registroOrigen, campoOrigen));
        return AsignaTexto(registro, campo, *origen.TextoONulo(registroOrigen, campoOrigen));
    }
    if (o.tipo == 'N')
        return AsignaTexto(registro, campo, *origen.TextoONulo(registroOrigen, campoOrigen));
    // Character to character: the bytes as stored, leading blanks kept.
    std::string_view v = origen.BytesCampo(registroOrigen, campoOrigen);
    size_t fin = v.find_last_not_of(' ');
    v = v.substr(0, fin + 1);
    // PonBytes copies the bytes before it replaces any, so source and destination may be the same
    // field of the same table.
    PonBytes(registro, campo, v);
    return v.size() <= static_cast<size_t>(c.longitud);
}

bool CopiaRegistrosPorNombre(const TablaDbf& origen, TablaDbf& destino)
{
    // For each destination field, the index of the source field of that name, or -1; looked up
    // once rather than for every record.
    std::vector<int> mapa;
    for (const CampoDbf& c : destino.Campos())
        mapa.push_back(origen.IndiceCampo(c.nombre));
    bool todoCabe = true;
    // The two tables must be different objects: the count is read again on each turn, and a table
    // copied into itself would keep growing.
    for (int r = 0; r < origen.NumRegistros(); ++r) {
        if (origen.Borrado(r))
            continue;
        const int n = destino.AnadeEnBlanco();
        for (int f = 0; f < destino.NumCampos(); ++f) {
            const int o = mapa[static_cast<size_t>(f)];
            // A value that does not fit only lowers the result; the remaining fields and records
            // are still copied.
            if (o >= 0 && !origen.EnBlanco(r, o) && !destino.AsignaCampo(n, f, origen, r, o))
                todoCabe = false;
        }
    }
    return todoCabe;
}

} // namespace plataforma
