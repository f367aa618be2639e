#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string_view>
#include <vector>

namespace plataforma {

class LoteEscrituras;

// Replaces a file as a whole: the bytes go to a temporary file beside the
// target, ".NAME.tmp" and six characters, and only Confirma() renames it into
// place and flushes the folder, so a crash, a power cut or a full disk never
// leaves a half-written or an older file where the new one was said written.
// Without Confirma() the temporary file is removed.
//
// An existing target that the user may not write is refused (Abierta() is
// false), as a plain open for writing would refuse it. A writable target in a
// folder that cannot take a temporary file is written in place instead, with a
// copy of its previous bytes kept in the temporary folder until Confirma()
// succeeds and put back otherwise. A replaced file keeps its mode; a new file
// gets the usual mode (0666 less the umask).
//
// Joined to a batch, Confirma() only completes the temporary file and hands it
// to the batch, which puts it in place with the others (a write in place is
// still confirmed at once).
class EscrituraAtomica {
public:
    explicit EscrituraAtomica(std::filesystem::path destino, LoteEscrituras* lote = nullptr);
    ~EscrituraAtomica();
    EscrituraAtomica(const EscrituraAtomica&) = delete;
    EscrituraAtomica& operator=(const EscrituraAtomica&) = delete;

    bool Abierta() const { return fd_ >= 0; }
    bool Escribe(std::string_view bytes);
    // Bytes over ones already written, at `pos` from the start (a length field
    // filled in once what it counts is written); the next Escribe goes on at the end.
    bool EscribeEn(uint64_t pos, std::string_view bytes);
    // The file the new bytes go to, for a writer that opens it by name and writes
    // it whole from its start (a PDF engine, a PDF joiner); Confirma() then puts
    // it in place as that writer left it. Empty when the write could not begin.
    std::filesystem::path Ruta();
    // Flushes, closes and puts the new bytes in place; false when any step (or
    // an earlier write) failed, in which case the target holds its old bytes.
    bool Confirma();

private:
    void AbreEnSitio();
    void Descarta();

    std::filesystem::path destino_;
    std::filesystem::path temporal_; // beside the target; empty when writing in place
    std::filesystem::path copia_;    // in place: the previous bytes, in the temporary folder
    LoteEscrituras* lote_ = nullptr;
    int fd_ = -1;
    bool fallo_ = false;
    bool escrito_ = false;
    bool porNombre_ = false; // written by another writer through Ruta()
};

// Many files replaced together, at the cost of one flush to disk instead of
// one per file: the joined writes leave their temporary files, Confirma()
// makes them all durable, then swaps each into place and flushes the folders.
// A failed or abandoned joined write, or a failure before the last swap,
// leaves every target as it was and removes the temporary files; so does
// destruction without Confirma(). A folder that cannot be flushed afterwards
// is reported as a failure, its files being whole in place.
//
// With the flush put off, Confirma() puts the files in place without waiting
// on the disk, and Sincroniza() flushes later those still there as it left
// them: a file that another write replaced meanwhile (a plan the rebuild of
// an opened project rewrites) was flushed by that write, and the disk is
// waited on once for it, not twice.
class LoteEscrituras {
public:
    enum class Flush { AlConfirmar, Aplazado };
    explicit LoteEscrituras(Flush flush = Flush::AlConfirmar) : flush_(flush) {}
    ~LoteEscrituras();
    LoteEscrituras(const LoteEscrituras&) = delete;
    LoteEscrituras& operator=(const LoteEscrituras&) = delete;

    // True when every joined write is in place (also when there was none).
    bool Confirma();
    // With the flush put off: the files Confirma() put in place that were not
    // replaced since, and their folders, go to disk. True when all did.
    bool Sincroniza();

private:
    friend class EscrituraAtomica;
    struct Pendiente {
        std::filesystem::path temporal;
        std::filesystem::path destino;
    };
    struct Puesto {
        std::filesystem::path destino;
        unsigned long long dispositivo = 0;
        unsigned long long inodo = 0;
    };
    void Anota(std::filesystem::path temporal, std::filesystem::path destino);
    void Falla() { fallo_ = true; }
    void Descarta();

    std::vector<Pendiente> pendientes_;
    std::vector<Puesto> puestos_; // in place, flush put off
    Flush flush_;
    bool fallo_ = false;
};

// A name of a temporary file this class makes (one a kill left behind, when
// no write is under way). Hidden, so no plan file name takes that form.
bool EsTemporalEscritura(std::string_view nombre);
// A temporary file of a write of the file named `fichero`, in that file's folder.
bool EsTemporalEscrituraDe(std::string_view nombre, std::string_view fichero);
// The form older versions gave their temporaries, "NAME.tmp" and six letters or
// digits. A plan file may be named so too: only a caller that knows the file is
// none of its project's plans may take it for a left-over.
bool EsTemporalEscrituraAntiguo(std::string_view nombre);

// Puts a folder's entries on disk, so that the renames into it last; true
// also where the file system does not flush folders, or the user may not
// read the folder.
bool SincronizaCarpeta(const std::filesystem::path& carpeta);
// Replaces the flushes of folders (SincronizaCarpeta) and of the files of
// batches, for the tests that check what is flushed when. Empty: fsync.
void InyectaSincronizacion(std::function<bool(const std::filesystem::path&)> sincroniza);

// The process's umask, read once: what a new file or folder leaves out of its mode.
unsigned MascaraCreacion();

bool EscribeFicheroAtomico(const std::filesystem::path& destino, std::string_view bytes);

// Reads a whole file; false when it cannot be opened or read.
bool LeeFichero(const std::filesystem::path& fichero, std::string& bytes);

} // namespace plataforma
