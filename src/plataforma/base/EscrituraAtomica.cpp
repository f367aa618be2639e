#include "plataforma/base/EscrituraAtomica.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace plataforma {

namespace {

// umask can only be read by setting it: done once, before threads matter.
mode_t ModoNuevo()
{
    static const mode_t modo = [] {
        const mode_t m = umask(0);
        umask(m);
        return static_cast<mode_t>(0666 & ~m);
    }();
    return modo;
}

} // namespace

EscrituraAtomica::EscrituraAtomica(std::filesystem::path destino) : destino_(std::move(destino))
{
    // A link stays a link: the file it points to is the one replaced.
    std::error_code ec;
    if (std::filesystem::is_symlink(destino_, ec)) {
        const auto real = std::filesystem::canonical(destino_, ec);
        if (!ec)
            destino_ = real;
    }
    std::string plantilla = destino_.string() + ".tmpXXXXXX";
    std::vector<char> buf(plantilla.begin(), plantilla.end());
    buf.push_back('\0');
    fd_ = mkostemp(buf.data(), O_CLOEXEC);
    if (fd_ < 0)
        return;
    temporal_ = buf.data();
    // The replacement keeps the permissions of the file it replaces.
    struct stat st {};
    if (stat(destino_.c_str(), &st) == 0)
        fchmod(fd_, st.st_mode & 07777);
    else
        fchmod(fd_, ModoNuevo());
}

EscrituraAtomica::~EscrituraAtomica()
{
    Descarta();
}

void EscrituraAtomica::Descarta()
{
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
    const char* p = bytes.data();
    size_t resto = bytes.size();
    while (resto > 0) {
        const ssize_t n = ::write(fd_, p, resto);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            fallo_ = true;
            return false;
        }
        p += n;
        resto -= static_cast<size_t>(n);
    }
    return true;
}

bool EscrituraAtomica::Confirma()
{
    if (fd_ < 0 || fallo_) {
        Descarta();
        return false;
    }
    const bool ok = ::fsync(fd_) == 0 && ::close(fd_) == 0;
    fd_ = -1;
    if (!ok || std::rename(temporal_.c_str(), destino_.c_str()) != 0) {
        Descarta();
        return false;
    }
    temporal_.clear();
    return true;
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
