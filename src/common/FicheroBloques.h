#pragma once

#include "common/VersionFichero.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace plataforma {
class EscrituraAtomica;
class LoteEscrituras;
}

namespace common {

// A form, chunk or group being read or written. A chunked file is "FORM",
// a u32 with the file size minus 8, a 4-character file type, then tagged
// chunks (tag, u32 data length, data; no padding); a group's data are chunks.
struct BloqueFichero {
    std::array<char, 4> etiqueta{};
    uint32_t longitud = 0;
    // Reading: bytes of the form or group consumed so far, headers included
    // (a form starts at 4, its type). Writing: bytes written into it so far.
    uint32_t acumulado = 0;
    std::string datos;       // after LeeDatosBloque
    uint64_t posicion = 0;   // file offset of the data (reading) or of the length field (writing)

    std::string_view Etiqueta() const { return {etiqueta.data(), etiqueta.size()}; }
    bool Es(std::string_view tag) const { return Etiqueta() == tag; }
};

// Writes one form. The bytes go to a temporary file beside the target that
// replaces it only when the form is closed whole, in passes of about
// kBloqueEscritura bytes (a group's length is filled in where it was left once
// the group is closed); without a path the form is built in memory only (Bytes()).
class FormEscritura {
public:
    FormEscritura();
    ~FormEscritura();
    FormEscritura(const FormEscritura&) = delete;
    FormEscritura& operator=(const FormEscritura&) = delete;

    // 0, or 1 when the file cannot be started. Joined to a batch, the file is
    // put in place when the batch is confirmed.
    int AbreFormEscritura(std::string_view tipo, const std::filesystem::path& ruta,
                          plataforma::LoteEscrituras* lote = nullptr);
    int AbreFormEscritura(std::string_view tipo);
    // The chunk's size + 8, added to the parent's acumulado; -1 on failure.
    int64_t EscribeBloque(BloqueFichero& padre, std::string_view etiqueta, std::string_view datos);
    // A group with a placeholder length; the caller fills it, closes it with
    // TerminaGrupo and adds its acumulado + 8 to the enclosing descriptor.
    std::optional<BloqueFichero> IniciaGrupo(std::string_view etiqueta);
    int TerminaGrupo(BloqueFichero& grupo);
    // Writes the length field (the form's acumulado + 4) and puts the file in
    // place: 0, 1 when the form was not open, 2 when it could not be stored.
    int CierraFormEscritura(uint32_t longitud);

    // The form built in memory (without a path).
    const std::string& Bytes() const { return bytes_; }
    // Room for the forms built in memory from now on: `memoria`'s, when it holds more
    // than the form's own (what either held is dropped). Not while a form is open.
    void DaMemoria(std::string memoria);
    size_t Capacidad() const { return bytes_.capacity(); }

    static constexpr size_t kBloqueEscritura = size_t{1} << 20;

private:
    // The length field at file offset `pos`, in the bytes not yet written or over
    // those written; false when it lies past what the form holds or the write failed.
    bool PonLongitud(uint64_t pos, uint32_t longitud);
    // Writes out what the buffer holds once it is full (to a file only).
    void Vuelca(bool aunqueNoLleno = false);

    std::unique_ptr<plataforma::EscrituraAtomica> fichero_;
    std::string bytes_;      // with a file: what is not written yet
    uint64_t volcados_ = 0;  // bytes written to the file before bytes_
    bool abierta_ = false;
    bool fallo_ = false;
};

// Reads one form. Every length is checked against its parent (and so against
// the file): a chunk that would run past it ends the reading and marks the
// file as damaged; nothing is allocated beyond what the file holds. The file
// is read forward through one window of it, never a seek per chunk.
class FormLectura {
public:
    FormLectura();
    ~FormLectura();
    FormLectura(const FormLectura&) = delete;
    FormLectura& operator=(const FormLectura&) = delete;

    // 0; 1 cannot be opened; 2 the 12 bytes cannot be read; 3 not "FORM", another
    // type, or the size is not length + 8. On 0 the form gets the type, its
    // length and acumulado 4.
    int AbreFormLectura(std::string_view tipo, const std::filesystem::path& ruta, BloqueFichero& form);
    // The next chunk of the parent, its length + 8 added to the parent's
    // acumulado; nothing at the parent's end or when the chunk is damaged.
    std::optional<BloqueFichero> LeeCabeceraBloque(BloqueFichero& padre);
    // 0, 1 on a short read (nothing kept).
    int LeeDatosBloque(BloqueFichero& bloque);
    // The chunk's data without a copy, good until the next read of this form;
    // nothing on a short read.
    std::optional<std::string_view> VistaDatosBloque(const BloqueFichero& bloque);
    int SaltaBloque(BloqueFichero& bloque);
    int CierraFormLectura();

    // Some length ran past its parent or the file (the parent's reading stopped
    // there; its enclosing groups can go on).
    bool Danado() const { return danado_; }

    // Bytes read at most at once while walking the file.
    static constexpr size_t kVentana = size_t{256} * 1024;

private:
    // The `n` bytes at `pos` of the file, from the window (refilled from `pos` when
    // they are not all in it) or, longer than the window, read straight into `destino`.
    bool Lee(uint64_t pos, char* destino, size_t n);
    // The `n` bytes at `pos` (at most the window) in the window; null on a short read.
    const char* EnVentana(uint64_t pos, size_t n);

    int fd_ = -1;
    uint64_t tamano_ = 0;
    bool danado_ = false;
    std::string ventana_;
    uint64_t inicioVentana_ = 0; // file offset of ventana_[0]
    std::string grande_;         // the data of a chunk longer than the window
};

// The version record of every project and plan file.
int64_t EscribeVersion(FormEscritura& f, BloqueFichero& padre, VersionFichero& v);
std::optional<VersionFichero> LeeVersion(FormLectura& f, BloqueFichero& bloque);
std::optional<VersionFichero> VersionDeDatos(std::string_view datos);
const VersionFichero& VersionPrograma();
void PonTextoVersion(std::string_view texto);
void BorraVersionLeida();
VersionFichero& VersionLeida();
std::string TextoVersionLeida();
bool ObtenPermiteVersionPosterior();
void PonPermiteVersionPosterior(bool permite);
// Too new: its oldest readable date sorts after this program's format date.
bool EsVersionPosterior(const VersionFichero& v);

} // namespace common
