#pragma once

#include <filesystem>
#include <string_view>

namespace plataforma {

// Replaces a file as a whole: the bytes go to a temporary file beside the
// target, and only Confirma() renames it into place, so a crash or a full disk
// never leaves a half-written file where a good one was. Without Confirma()
// the temporary file is removed.
//
// An existing target that the user may not write is refused (Abierta() is
// false), as a plain open for writing would refuse it. A writable target in a
// folder that cannot take a temporary file is written in place instead, with a
// copy of its previous bytes kept in the temporary folder until Confirma()
// succeeds and put back otherwise. A replaced file keeps its mode; a new file
// gets the usual mode (0666 less the umask).
class EscrituraAtomica {
public:
    explicit EscrituraAtomica(std::filesystem::path destino);
    ~EscrituraAtomica();
    EscrituraAtomica(const EscrituraAtomica&) = delete;
    EscrituraAtomica& operator=(const EscrituraAtomica&) = delete;

    bool Abierta() const { return fd_ >= 0; }
    bool Escribe(std::string_view bytes);
    // Flushes, closes and puts the new bytes in place; false when any step (or
    // an earlier write) failed, in which case the target holds its old bytes.
    bool Confirma();

private:
    void AbreEnSitio();
    void Descarta();

    std::filesystem::path destino_;
    std::filesystem::path temporal_; // beside the target; empty when writing in place
    std::filesystem::path copia_;    // in place: the previous bytes, in the temporary folder
    int fd_ = -1;
    bool fallo_ = false;
    bool escrito_ = false;
};

// The process's umask, read once: what a new file or folder leaves out of its mode.
unsigned MascaraCreacion();

bool EscribeFicheroAtomico(const std::filesystem::path& destino, std::string_view bytes);

// Reads a whole file; false when it cannot be opened or read.
bool LeeFichero(const std::filesystem::path& fichero, std::string& bytes);

} // namespace plataforma
