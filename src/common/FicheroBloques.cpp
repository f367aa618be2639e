/*
 * Writes and reads files made of nested blocks, each a 4-byte tag, a 4-byte length and the data,
 * inside an outer FORM. Writing appends to a buffer that is flushed to an atomic file when it
 * grows, or stays in memory when no path was given; lengths unknown at the start are patched in
 * afterwards. Reading walks a parent block header by header, with the parent's `acumulado` as the
 * cursor, and fetches data through a sliding window over the file. The last part encodes the
 * version record and keeps the program's version and the last one read.
 */
#include "common/FicheroBloques.h"

#include "common/Binario.h"
#include "plataforma/base/EscrituraAtomica.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace common {

namespace {

// All `n` bytes at `pos`, or false.
bool LeeEn(int fd, uint64_t pos, char* destino, size_t n)
{
    // pread may deliver less than asked, so the loop goes on from where it stopped; a result of 0
    // means the file ended too early.
    while (n > 0) {
        const ssize_t r = ::pread(fd, destino, n, static_cast<off_t>(pos));
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            return false;
        destino += r;
        pos += static_cast<uint64_t>(r);
        n -= static_cast<size_t>(r);
    }
    return true;
}

// The length counts the data only, not these eight bytes.
std::string Cabecera(std::string_view etiqueta, uint32_t longitud)
{
    std::string c(8, '\0');
    PonBytes(c, 0, etiqueta, 4);
    PonU32(c, 4, longitud);
    return c;
}

} // namespace

FormEscritura::FormEscritura() = default;
FormEscritura::~FormEscritura() = default;

int FormEscritura::AbreFormEscritura(std::string_view tipo, const std::filesystem::path& ruta,
                                     plataforma::LoteEscrituras* lote)
{
    fichero_ = std::make_unique<plataforma::EscrituraAtomica>(ruta, lote);
    if (!fichero_->Abierta()) {
        fichero_.reset();
        return 1;
    }
    bytes_.reserve(kBloqueEscritura + 64);
    return AbreFormEscritura(tipo);
}

// Starts with 12 bytes: FORM, a zero length that CierraFormEscritura fills in at offset 4, and the
// type's tag. Called directly, without a file opened first, it keeps the whole form in `bytes_`.
int FormEscritura::AbreFormEscritura(std::string_view tipo)
{
    bytes_ = Cabecera("FORM", 0);
    bytes_.append(Cabecera(tipo, 0), 0, 4);
    volcados_ = 0;
    fallo_ = false;
    abierta_ = true;
    return 0;
}

// Takes over only the allocation, never the content, and only between forms and when it is larger
// than the present buffer.
void FormEscritura::DaMemoria(std::string memoria)
{
    if (!abierta_ && memoria.capacity() > bytes_.capacity()) {
        memoria.clear();
        bytes_ = std::move(memoria);
    }
}

void FormEscritura::Vuelca(bool aunqueNoLleno)
{
    if (!fichero_ || bytes_.empty() || (!aunqueNoLleno && bytes_.size() < kBloqueEscritura))
        return;
    if (!fichero_->Escribe(bytes_))
        fallo_ = true;
    // Advances even after a failed write so that later positions still agree; `fallo_` carries the
    // failure to CierraFormEscritura.
    volcados_ += bytes_.size();
    bytes_.clear();
}

// A length field lies wholly in the file or wholly in the buffer, since headers are appended in
// one piece and Vuelca empties the buffer completely. With 1000 bytes flushed, position 1004 is
// offset 4 of the buffer.
bool FormEscritura::PonLongitud(uint64_t pos, uint32_t longitud)
{
    if (pos + 4 > volcados_ + bytes_.size())
        return false;
    if (pos >= volcados_) {
        PonU32(bytes_, static_cast<size_t>(pos - volcados_), longitud);
        return true;
    }
    std::string campo(4, '\0');
    PonU32(campo, 0, longitud);
    return fichero_->EscribeEn(pos, campo);
}

int64_t FormEscritura::EscribeBloque(BloqueFichero& padre, std::string_view etiqueta, std::string_view datos)
{
    // The limit keeps the size plus its 8 header bytes within 32 bits.
    if (!abierta_ || datos.size() > 0xFFFFFFF0u)
        return -1;
    bytes_ += Cabecera(etiqueta, static_cast<uint32_t>(datos.size()));
    bytes_ += datos;
    // The parent counts header and data: 10 bytes of data add 18.
    padre.acumulado += static_cast<uint32_t>(datos.size() + 8);
    Vuelca();
    return static_cast<int64_t>(datos.size()) + 8;
}

// Here `posicion` is the place of the length field, 4 bytes after the tag, while in reading it is
// the start of the data. Neither this nor TerminaGrupo touches the enclosing block's `acumulado`,
// so the caller has to add the finished group's length plus 8 there.
std::optional<BloqueFichero> FormEscritura::IniciaGrupo(std::string_view etiqueta)
{
    if (!abierta_)
        return std::nullopt;
    BloqueFichero g;
    std::memcpy(g.etiqueta.data(), Cabecera(etiqueta, 0).data(), 4);
    g.posicion = volcados_ + bytes_.size() + 4;
    bytes_ += Cabecera(etiqueta, 0);
    return g;
}

int FormEscritura::TerminaGrupo(BloqueFichero& grupo)
{
    if (!abierta_ || !PonLongitud(grupo.posicion, grupo.acumulado))
        return 1;
    grupo.longitud = grupo.acumulado;
    return 0;
}

// `longitud` has to include the 4 bytes of the type, because AbreFormLectura expects the file size
// to be exactly 8 more. One block with 10 bytes of data makes 4 + 18 = 22, in a file of 30 bytes.
int FormEscritura::CierraFormEscritura(uint32_t longitud)
{
    if (!abierta_)
        return 1;
    abierta_ = false;
    // Patched before the last flush, so a form still in the buffer needs no second write to the
    // file.
    const bool puesta = PonLongitud(4, longitud);
    if (!fichero_)
        return 0;
    Vuelca(true);
    // Confirmed only when the length and every flush went well; otherwise the write is dropped
    // unconfirmed and the result is 2.
    bool bien = puesta && !fallo_ && fichero_->Confirma();
    fichero_.reset();
    return bien ? 0 : 2;
}

FormLectura::FormLectura() = default;

FormLectura::~FormLectura()
{
    if (fd_ >= 0)
        ::close(fd_);
}

// Gives a pointer into the window, good only until the window moves or is released. `n` must not
// exceed kVentana, which both callers check, as a reloaded window is no longer than that.
// Reloading starts at `pos`, so reading forward through small blocks mostly stays in memory.
const char* FormLectura::EnVentana(uint64_t pos, size_t n)
{
    if (pos + n > tamano_)
        return nullptr;
    if (pos < inicioVentana_ || pos + n > inicioVentana_ + ventana_.size()) {
        ventana_.resize(static_cast<size_t>(std::min<uint64_t>(kVentana, tamano_ - pos)));
        inicioVentana_ = pos;
        if (!LeeEn(fd_, pos, ventana_.data(), ventana_.size())) {
            // Emptied so that a later request cannot take the failed read's bytes for file
            // content.
            ventana_.clear();
            return nullptr;
        }
    }
    return ventana_.data() + (pos - inicioVentana_);
}

bool FormLectura::Lee(uint64_t pos, char* destino, size_t n)
{
    if (n > kVentana)
        return pos + n <= tamano_ && LeeEn(fd_, pos, destino, n);
    const char* p = EnVentana(pos, n);
    if (p)
        std::memcpy(destino, p, n);
    return p != nullptr;
}

// Returns 1 when the path cannot be opened or is no regular file, 2 when the first 12 bytes cannot
// be read, and 3 when the tag, the type or the total size does not match. `form` is filled only on
// 0.
int FormLectura::AbreFormLectura(std::string_view tipo, const std::filesystem::path& ruta, BloqueFichero& form)
{
    CierraFormLectura();
    danado_ = false;
    ventana_.clear();
    inicioVentana_ = 0;
    // Never waiting on a pipe put under a project file's name: only a plain file is read.
    fd_ = ::open(ruta.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0)
        return 1;
    struct stat st {};
    if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
        CierraFormLectura();
        return 1;
    }
    tamano_ = static_cast<uint64_t>(st.st_size);
    char c[12];
    if (!Lee(0, c, 12)) {
        CierraFormLectura();
        return 2;
    }
    std::string_view cab(c, 12);
    uint32_t longitud = LeeU32(cab, 4);
    if (cab.substr(0, 4) != "FORM" || cab.substr(8, 4) != tipo.substr(0, 4) || tamano_ != uint64_t{longitud} + 8) {
        CierraFormLectura();
        return 3;
    }
    form = BloqueFichero{};
    std::memcpy(form.etiqueta.data(), c + 8, 4);
    form.longitud = longitud;
    // The type's 4 bytes count as already consumed, so the first child header is read at 8 + 4 =
    // 12.
    form.acumulado = 4;
    form.posicion = 8;
    return 0;
}

// Nothing is returned both at the normal end and on damage; `danado_` is set only for damage. The
// sums are done in 64 bits so that a huge length from the file cannot wrap round and pass the
// checks.
std::optional<BloqueFichero> FormLectura::LeeCabeceraBloque(BloqueFichero& padre)
{
    if (fd_ < 0 || padre.acumulado >= padre.longitud)
        return std::nullopt;
    uint64_t inicio = padre.posicion + padre.acumulado;
    char c[8];
    if (uint64_t{padre.acumulado} + 8 > padre.longitud || !Lee(inicio, c, 8)) {
        danado_ = true;
        return std::nullopt;
    }
    BloqueFichero b;
    std::memcpy(b.etiqueta.data(), c, 4);
    b.longitud = LeeU32(std::string_view(c, 8), 4);
    b.posicion = inicio + 8;
    uint64_t fin = uint64_t{padre.acumulado} + 8 + b.longitud;
    if (fin > padre.longitud || b.posicion + b.longitud > tamano_) {
        danado_ = true;
        return std::nullopt;
    }
    // The parent moves past the whole block at once, whether or not its data are read, which is
    // why SaltaBloque has nothing to move. In a form of length 22, a first block of 10 takes the
    // cursor from 4 to 22 and ends the walk.
    padre.acumulado = static_cast<uint32_t>(fin);
    return b;
}

// Gives the block its own copy of the data, assigned only after a complete read.
int FormLectura::LeeDatosBloque(BloqueFichero& b)
{
    if (fd_ < 0 || b.posicion + b.longitud > tamano_)
        return 1;
    std::string datos(b.longitud, '\0');
    if (!Lee(b.posicion, datos.data(), datos.size()))
        return 1;
    b.datos = std::move(datos);
    return 0;
}

// Avoids that copy, but the view lasts only until another read moves the window or refills
// `grande_`, or the file is closed. Blocks larger than the window go through `grande_`.
std::optional<std::string_view> FormLectura::VistaDatosBloque(const BloqueFichero& b)
{
    if (fd_ < 0 || b.posicion + b.longitud > tamano_)
        return std::nullopt;
    if (b.longitud > kVentana) {
        grande_.resize(b.longitud);
        if (!Lee(b.posicion, grande_.data(), grande_.size()))
            return std::nullopt;
        return std::string_view(grande_);
    }
    const char* p = EnVentana(b.posicion, b.longitud);
    if (!p)
        return std::nullopt;
    return std::string_view(p, b.longitud);
}

int FormLectura::SaltaBloque(BloqueFichero&) { return fd_ >= 0 ? 0 : 1; }

int FormLectura::CierraFormLectura()
{
    if (fd_ < 0)
        return 1;
    const int fd = fd_;
    // Marked closed before the call to close, so the destructor cannot close the descriptor again.
    fd_ = -1;
    ventana_ = std::string();
    grande_ = std::string();
    return ::close(fd) == 0 ? 0 : 1;
}

namespace {

struct EstadoVersiones {
    VersionFichero programa = [] {
        VersionFichero v;
        std::memcpy(v.fecha.data(), "20080214", 8);
        std::memcpy(v.fechaMinima.data(), "20070419", 8);
        std::memcpy(v.texto.data(), "VELMO", 5);
        return v;
    }();
    // A `tamano` of 0 is the state BorraVersionLeida restores; a decoded version carries
    // kTamanoVersion instead.
    VersionFichero leida = [] {
        VersionFichero v;
        v.tamano = 0;
        return v;
    }();
    bool permitePosterior = false;
};

EstadoVersiones& Versiones()
{
    static EstadoVersiones e;
    return e;
}

} // namespace

// Layout: size at 0, date at 4, minimum date at 12 and 64 bytes of text at 20, the last of them
// forced to NUL. It also sets `tamano` in the caller's object.
int64_t EscribeVersion(FormEscritura& f, BloqueFichero& padre, VersionFichero& v)
{
    v.tamano = kTamanoVersion;
    std::string r(kTamanoVersion, '\0');
    PonU32(r, 0, v.tamano);
    PonBytes(r, 4, v.Fecha(), 8);
    PonBytes(r, 12, v.FechaMinima(), 8);
    PonBytes(r, 20, std::string_view(v.texto.data(), v.texto.size()), 64);
    r[83] = '\0';
    return f.EscribeBloque(padre, "VERS", r);
}

std::optional<VersionFichero> VersionDeDatos(std::string_view datos)
{
    // A record too short to hold its own size field uses the length of the data instead.
    uint32_t guardado = datos.size() >= 4 ? LeeU32(datos, 0) : static_cast<uint32_t>(datos.size());
    std::string r = RegistroLeido(datos, kTamanoVersion, guardado);
    VersionFichero v;
    std::memcpy(v.fecha.data(), r.data() + 4, 8);
    std::memcpy(v.fechaMinima.data(), r.data() + 12, 8);
    std::memcpy(v.texto.data(), r.data() + 20, 64);
    v.texto[63] = '\0';
    v.tamano = kTamanoVersion;
    return v;
}

std::optional<VersionFichero> LeeVersion(FormLectura& f, BloqueFichero& bloque)
{
    if (f.LeeDatosBloque(bloque) != 0)
        return std::nullopt;
    return VersionDeDatos(bloque.datos);
}

const VersionFichero& VersionPrograma() { return Versiones().programa; }

void PonTextoVersion(std::string_view texto)
{
    auto& t = Versiones().programa.texto;
    t.fill('\0');
    // At most 63 bytes are copied, so the fill above always leaves a final NUL and no tail of a
    // longer earlier text.
    std::memcpy(t.data(), texto.data(), std::min<size_t>(texto.size(), 63));
}

void BorraVersionLeida()
{
    Versiones().leida = VersionFichero{};
    Versiones().leida.tamano = 0;
}

VersionFichero& VersionLeida() { return Versiones().leida; }
std::string TextoVersionLeida() { return Versiones().leida.Texto(); }
bool ObtenPermiteVersionPosterior() { return Versiones().permitePosterior; }
void PonPermiteVersionPosterior(bool permite) { Versiones().permitePosterior = permite; }

// Compares the program's date with the minimum date in the file, not with the file's own date.
// Eight digits, most significant first, order as text just as they do as numbers: 20080214 against
// 20080215 gives true, and equal dates give false.
bool EsVersionPosterior(const VersionFichero& v)
{
    return std::memcmp(VersionPrograma().fecha.data(), v.fechaMinima.data(), 8) < 0;
}

} // namespace common
