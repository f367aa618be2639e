#include "plataforma/base/EscrituraAtomica.h"

#include "plataforma/base/Carpetas.h"
#include "plataforma/base/EscrituraFondo.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <set>
#include <string>
#include <utility>
#include <sys/stat.h>
#include <unistd.h>

namespace plataforma {

namespace {

constexpr std::string_view kSufijoTemporal = ".tmp";
constexpr size_t kAzar = 6; // the characters mkostemp puts in place of XXXXXX

mode_t ModoNuevo()
{
    return static_cast<mode_t>(0666 & ~MascaraCreacion());
}

// mkostemp fills the X's in place: the name it made.
int CreaUnico(std::string& plantilla)
{
    return mkostemp(plantilla.data(), O_CLOEXEC);
}

bool EscribeTodo(int fd, const char* p, size_t resto)
{
    while (resto > 0) {
        const ssize_t n = ::write(fd, p, resto);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += n;
        resto -= static_cast<size_t>(n);
    }
    return true;
}

// Copies every byte of `origen` from its start to `destino` from its start and
// cuts `destino` there.
bool CopiaBytes(int origen, int destino)
{
    if (::lseek(origen, 0, SEEK_SET) < 0 || ::lseek(destino, 0, SEEK_SET) < 0)
        return false;
    char buf[65536];
    off_t total = 0;
    for (;;) {
        const ssize_t n = ::read(origen, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            break;
        if (!EscribeTodo(destino, buf, static_cast<size_t>(n)))
            return false;
        total += n;
    }
    return ::ftruncate(destino, total) == 0 && ::fsync(destino) == 0;
}

} // namespace

// umask can only be read by setting it: done once, before threads matter.
unsigned MascaraCreacion()
{
    static const mode_t mascara = [] {
        const mode_t m = umask(0);
        umask(m);
        return m;
    }();
    return mascara;
}

EscrituraAtomica::EscrituraAtomica(std::filesystem::path destino, LoteEscrituras* lote)
    : destino_(std::move(destino)), lote_(lote)
{
    // A link stays a link: the file it points to is the one replaced.
    std::error_code ec;
    if (std::filesystem::is_symlink(destino_, ec)) {
        const auto real = std::filesystem::canonical(destino_, ec);
        if (!ec)
            destino_ = real;
    }
    struct stat st {};
    const bool existe = ::stat(destino_.c_str(), &st) == 0;
    // A rename would replace a file the user may not write; an open would not.
    if (existe && ::faccessat(AT_FDCWD, destino_.c_str(), W_OK, AT_EACCESS) != 0)
        return;
    // A hidden name: no plan file takes one, whatever name the user gave it.
    std::string plantilla = (destino_.parent_path() / ("." + destino_.filename().string())).string()
                            + std::string(kSufijoTemporal) + std::string(kAzar, 'X');
    fd_ = CreaUnico(plantilla);
    if (fd_ >= 0) {
        temporal_ = plantilla;
        // The replacement keeps the permissions of the file it replaces.
        fchmod(fd_, existe ? (st.st_mode & 07777) : ModoNuevo());
        return;
    }
    if (existe && S_ISREG(st.st_mode))
        AbreEnSitio();
}

// The folder takes no temporary file: the target itself is written, its old
// bytes kept aside until the new ones are complete.
void EscrituraAtomica::AbreEnSitio()
{
    const int viejo = ::open(destino_.c_str(), O_RDWR | O_CLOEXEC);
    if (viejo < 0)
        return;
    std::string plantilla = (CarpetaTemporal() / (destino_.filename().string() + ".copiaXXXXXX")).string();
    const int copia = CreaUnico(plantilla);
    if (copia < 0) {
        ::close(viejo);
        return;
    }
    const bool guardada = CopiaBytes(viejo, copia);
    ::close(copia);
    if (!guardada || ::lseek(viejo, 0, SEEK_SET) != 0) {
        ::unlink(plantilla.c_str());
        ::close(viejo);
        return;
    }
    copia_ = plantilla;
    fd_ = viejo;
}

EscrituraAtomica::~EscrituraAtomica()
{
    // A joined write not handed over whole spoils its batch.
    if (lote_)
        lote_->Falla();
    Descarta();
}

void EscrituraAtomica::Descarta()
{
    if (!copia_.empty()) {
        // In place: the old bytes go back; the copy stays where it is when
        // they cannot.
        bool puesta = !escrito_;
        if (!puesta) {
            const int copia = ::open(copia_.c_str(), O_RDONLY | O_CLOEXEC);
            if (fd_ < 0)
                fd_ = ::open(destino_.c_str(), O_WRONLY | O_CLOEXEC);
            puesta = copia >= 0 && fd_ >= 0 && CopiaBytes(copia, fd_);
            if (copia >= 0)
                ::close(copia);
        }
        if (fd_ >= 0 && ::close(fd_) != 0)
            puesta = false;
        fd_ = -1;
        if (puesta)
            ::unlink(copia_.c_str());
        copia_.clear();
        return;
    }
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!temporal_.empty()) {
        ::unlink(temporal_.c_str());
        temporal_.clear();
    }
}

bool EscrituraAtomica::Escribe(std::string_view bytes)
{
    if (fd_ < 0 || fallo_)
        return false;
    escrito_ = true;
    if (!EscribeTodo(fd_, bytes.data(), bytes.size())) {
        fallo_ = true;
        return false;
    }
    return true;
}

bool EscrituraAtomica::EscribeEn(uint64_t pos, std::string_view bytes)
{
    if (fd_ < 0 || fallo_)
        return false;
    escrito_ = true;
    for (size_t hecho = 0; hecho < bytes.size();) {
        const ssize_t n = ::pwrite(fd_, bytes.data() + hecho, bytes.size() - hecho, static_cast<off_t>(pos + hecho));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            fallo_ = true;
            return false;
        }
        hecho += static_cast<size_t>(n);
    }
    return true;
}

std::filesystem::path EscrituraAtomica::Ruta()
{
    if (fd_ < 0)
        return {};
    escrito_ = true;
    porNombre_ = true;
    return temporal_.empty() ? destino_ : temporal_;
}

bool EscrituraAtomica::Confirma()
{
    if (fd_ < 0 || fallo_) {
        Descarta();
        return false;
    }
    if (!copia_.empty()) {
        escrito_ = true; // cut to the new length from here on
        // Another writer's file ends where that writer left it.
        const off_t fin = ::lseek(fd_, 0, porNombre_ ? SEEK_END : SEEK_CUR);
        if (fin < 0 || ::ftruncate(fd_, fin) != 0 || ::fsync(fd_) != 0) {
            Descarta();
            return false;
        }
        const bool cerrado = ::close(fd_) == 0;
        fd_ = -1;
        if (!cerrado) {
            Descarta();
            return false;
        }
        ::unlink(copia_.c_str());
        copia_.clear();
        lote_ = nullptr;
        return true;
    }
    if (lote_) {
        // The batch flushes and renames it with the others.
        const bool cerrado = ::close(fd_) == 0;
        fd_ = -1;
        if (!cerrado) {
            Descarta();
            return false;
        }
        lote_->Anota(std::exchange(temporal_, {}), destino_);
        lote_ = nullptr;
        return true;
    }
    const bool ok = ::fsync(fd_) == 0 && ::close(fd_) == 0;
    fd_ = -1;
    if (!ok || std::rename(temporal_.c_str(), destino_.c_str()) != 0) {
        Descarta();
        return false;
    }
    temporal_.clear();
    // The new name lasts only once its folder is on disk.
    return SincronizaCarpeta(destino_.parent_path());
}

namespace {

std::function<bool(const std::filesystem::path&)>& SincronizacionInyectada()
{
    static std::function<bool(const std::filesystem::path&)> f;
    return f;
}

bool SincronizaFichero(const std::filesystem::path& ruta)
{
    if (SincronizacionInyectada())
        return SincronizacionInyectada()(ruta);
    const int fd = ::open(ruta.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    return ::close(fd) == 0 && ok;
}

} // namespace

namespace {

bool AcabaEnSufijoTemporal(std::string_view nombre)
{
    if (nombre.size() <= kSufijoTemporal.size() + kAzar)
        return false;
    const std::string_view azar = nombre.substr(nombre.size() - kAzar);
    return nombre.substr(nombre.size() - kAzar - kSufijoTemporal.size(), kSufijoTemporal.size()) == kSufijoTemporal
           && std::all_of(azar.begin(), azar.end(), [](char c) {
                  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
              });
}

} // namespace

bool EsTemporalEscritura(std::string_view nombre)
{
    return nombre.starts_with('.') && nombre.size() > 1 + kSufijoTemporal.size() + kAzar
           && AcabaEnSufijoTemporal(nombre);
}

bool EsTemporalEscrituraDe(std::string_view nombre, std::string_view fichero)
{
    return nombre.size() == 1 + fichero.size() + kSufijoTemporal.size() + kAzar && nombre.starts_with('.')
           && nombre.substr(1, fichero.size()) == fichero && AcabaEnSufijoTemporal(nombre);
}

bool EsTemporalEscrituraAntiguo(std::string_view nombre)
{
    return !nombre.starts_with('.') && AcabaEnSufijoTemporal(nombre);
}

bool SincronizaCarpeta(const std::filesystem::path& carpeta)
{
    const std::filesystem::path c = carpeta.empty() ? "." : carpeta;
    if (SincronizacionInyectada())
        return SincronizacionInyectada()(c);
    const int fd = ::open(c.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A folder the user may write but not read cannot be flushed by them.
    if (fd < 0)
        return errno == EACCES;
    // Some file systems have nothing to flush for a folder and say so.
    const bool ok = ::fsync(fd) == 0 || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP;
    return ::close(fd) == 0 && ok;
}

void InyectaSincronizacion(std::function<bool(const std::filesystem::path&)> sincroniza)
{
    // The background writer calls the seam: it is never changed under a task at work.
    EsperaEscrituras();
    SincronizacionInyectada() = std::move(sincroniza);
}

LoteEscrituras::~LoteEscrituras()
{
    Descarta();
}

void LoteEscrituras::Anota(std::filesystem::path temporal, std::filesystem::path destino)
{
    pendientes_.push_back({std::move(temporal), std::move(destino)});
}

void LoteEscrituras::Descarta()
{
    for (const Pendiente& p : pendientes_)
        ::unlink(p.temporal.c_str());
    pendientes_.clear();
}

bool LoteEscrituras::Confirma()
{
    bool ok = !fallo_;
    // All the bytes are written before the first flush, so that the disk
    // takes them in one pass instead of one wait per file.
    for (size_t i = 0; ok && flush_ == Flush::AlConfirmar && i < pendientes_.size(); ++i)
        ok = SincronizaFichero(pendientes_[i].temporal);
    // Each new file swaps names with the old one, which stays under the
    // temporary name until every swap is done: a failed one swaps the
    // earlier ones back.
    enum class Paso { Intercambiado, Nuevo, SinVuelta };
    std::vector<Paso> hechos;
    for (size_t i = 0; ok && i < pendientes_.size(); ++i) {
        const char* temporal = pendientes_[i].temporal.c_str();
        const char* destino = pendientes_[i].destino.c_str();
        // A swap would move a folder aside where a rename is refused.
        struct stat st {};
        if (::lstat(destino, &st) == 0 && !S_ISREG(st.st_mode))
            ok = false;
        else if (::renameat2(AT_FDCWD, temporal, AT_FDCWD, destino, RENAME_EXCHANGE) == 0)
            hechos.push_back(Paso::Intercambiado);
        else if (errno == ENOENT && ::renameat2(AT_FDCWD, temporal, AT_FDCWD, destino, RENAME_NOREPLACE) == 0)
            hechos.push_back(Paso::Nuevo);
        // A file system that cannot swap gets the plain replacement.
        else if (errno == EINVAL && std::rename(temporal, destino) == 0)
            hechos.push_back(Paso::SinVuelta);
        else
            ok = false;
    }
    if (!ok) {
        for (size_t i = hechos.size(); i-- > 0;) {
            const Pendiente& p = pendientes_[i];
            if (hechos[i] == Paso::Intercambiado)
                ::renameat2(AT_FDCWD, p.temporal.c_str(), AT_FDCWD, p.destino.c_str(), RENAME_EXCHANGE);
            else if (hechos[i] == Paso::Nuevo)
                std::rename(p.destino.c_str(), p.temporal.c_str());
        }
        Descarta();
        return false;
    }
    std::set<std::filesystem::path> carpetas;
    for (size_t i = 0; i < pendientes_.size(); ++i) {
        if (hechos[i] == Paso::Intercambiado)
            ::unlink(pendientes_[i].temporal.c_str());
        carpetas.insert(pendientes_[i].destino.parent_path());
        struct stat st {};
        if (flush_ == Flush::Aplazado && ::lstat(pendientes_[i].destino.c_str(), &st) == 0)
            puestos_.push_back({pendientes_[i].destino, st.st_dev, st.st_ino});
    }
    pendientes_.clear();
    if (flush_ == Flush::Aplazado)
        return true;
    // The new names last only once their folders are on disk.
    for (const std::filesystem::path& c : carpetas)
        ok = SincronizaCarpeta(c) && ok;
    return ok;
}

bool LoteEscrituras::Sincroniza()
{
    bool ok = true;
    std::set<std::filesystem::path> carpetas;
    for (const Puesto& p : puestos_) {
        struct stat st {};
        if (::lstat(p.destino.c_str(), &st) == 0 && st.st_dev == p.dispositivo && st.st_ino == p.inodo)
            ok = SincronizaFichero(p.destino) && ok;
        carpetas.insert(p.destino.parent_path());
    }
    puestos_.clear();
    for (const std::filesystem::path& c : carpetas)
        ok = SincronizaCarpeta(c) && ok;
    return ok;
}

bool EscribeFicheroAtomico(const std::filesystem::path& destino, std::string_view bytes)
{
    EscrituraAtomica e(destino);
    return e.Escribe(bytes) && e.Confirma();
}

bool LeeFichero(const std::filesystem::path& fichero, std::string& bytes)
{
    const int fd = ::open(fichero.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    std::string r;
    char buf[65536];
    bool ok = true;
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ok = false;
            break;
        }
        if (n == 0)
            break;
        r.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    if (ok)
        bytes = std::move(r);
    return ok;
}

} // namespace plataforma
