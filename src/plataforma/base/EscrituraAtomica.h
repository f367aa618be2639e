#pragma once

#include <filesystem>
#include <string_view>

namespace plataforma {

// Replaces a file as a whole: the bytes go to a temporary file beside the
// target, and only Confirma() renames it into place, so a crash or a full disk
// never leaves a half-written file where a good one was. Without Confirma()
// the temporary file is removed.
class EscrituraAtomica {
public:
    explicit EscrituraAtomica(std::filesystem::path destino);
    ~EscrituraAtomica();
    EscrituraAtomica(const EscrituraAtomica&) = delete;
    EscrituraAtomica& operator=(const EscrituraAtomica&) = delete;

    bool Abierta() const { return fd_ >= 0; }
    bool Escribe(std::string_view bytes);
    // Flushes, closes and renames over the target; false when any step (or an
    // earlier write) failed, in which case the target is untouched.
    bool Confirma();
    const std::filesystem::path& Temporal() const { return temporal_; }

private:
    void Descarta();

    std::filesystem::path destino_;
    std::filesystem::path temporal_;
    int fd_ = -1;
    bool fallo_ = false;
};

bool EscribeFicheroAtomico(const std::filesystem::path& destino, std::string_view bytes);

// Reads a whole file; false when it cannot be opened or read.
bool LeeFichero(const std::filesystem::path& fichero, std::string& bytes);

} // namespace plataforma
