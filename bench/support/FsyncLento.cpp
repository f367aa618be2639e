// Preloaded into a program (LD_PRELOAD), makes every fsync and fdatasync wait
// VELMO_FSYNC_MS milliseconds more, as a network share's flushes do.
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <dlfcn.h>

namespace {

void Retrasa()
{
    static const long ms = [] {
        const char* v = std::getenv("VELMO_FSYNC_MS");
        return v ? std::atol(v) : 30L;
    }();
    timespec t{ms / 1000, (ms % 1000) * 1000000L};
    while (nanosleep(&t, &t) != 0 && errno == EINTR) {
    }
}

template <typename F>
F Real(const char* nombre)
{
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, nombre));
}

} // namespace

extern "C" int fsync(int fd)
{
    static const auto real = Real<int (*)(int)>("fsync");
    Retrasa();
    return real(fd);
}

extern "C" int fdatasync(int fd)
{
    static const auto real = Real<int (*)(int)>("fdatasync");
    Retrasa();
    return real(fd);
}
