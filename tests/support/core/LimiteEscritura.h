#pragma once

#include <csignal>
#include <sys/resource.h>

// While it lives, no file of this process grows past `bytes`: the write that would
// fails (EFBIG), as on a disk that fills half way through a document.
class LimiteEscritura {
public:
    explicit LimiteEscritura(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &previo_);
        senal_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit r = previo_;
        r.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &r);
    }
    ~LimiteEscritura()
    {
        setrlimit(RLIMIT_FSIZE, &previo_);
        std::signal(SIGXFSZ, senal_);
    }
    LimiteEscritura(const LimiteEscritura&) = delete;
    LimiteEscritura& operator=(const LimiteEscritura&) = delete;

private:
    rlimit previo_{};
    void (*senal_)(int) = SIG_DFL;
};
