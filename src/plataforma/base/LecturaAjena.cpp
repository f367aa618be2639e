#include "plataforma/base/LecturaAjena.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace plataforma {

bool LeeFicheroAjeno(const std::filesystem::path& fichero, std::string& bytes, std::size_t maximo)
{
    // A device is not even opened: opening one may act on it.
    struct stat st {};
    if (::lstat(fichero.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    const int fd = ::open(fichero.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    // What was opened may have replaced what was looked at.
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && static_cast<std::size_t>(st.st_size) <= maximo;
    std::string r;
    if (ok) {
        // One byte more than its size tells a file that grew meanwhile.
        const std::size_t tamano = static_cast<std::size_t>(st.st_size);
        r.resize(tamano + 1);
        std::size_t leidos = 0;
        while (leidos < r.size()) {
            const ssize_t n = ::read(fd, r.data() + leidos, r.size() - leidos);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                ok = n == 0;
                break;
            }
            leidos += static_cast<std::size_t>(n);
        }
        ok = ok && leidos <= tamano;
        r.resize(leidos);
    }
    ::close(fd);
    if (ok)
        bytes = std::move(r);
    return ok;
}

} // namespace plataforma
