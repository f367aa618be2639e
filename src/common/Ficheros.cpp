/*
 * Copies and deletes files and folders through std::filesystem and POSIX calls, reporting failures
 * as result codes instead of exceptions. File copies end in CopiaEnLote, which streams the bytes
 * into an atomic write; Copia runs it over a folder and gathers that folder's files in one batch.
 * Work on a folder's contents starts from a list taken by Entradas, so deleting or creating
 * entries does not disturb the walk. The deleting routines go on after an entry they cannot remove
 * and differ in which names and kinds of entry they pick.
 */
#include "common/Ficheros.h"

#include "plataforma/base/Comodines.h"
#include "plataforma/base/EscrituraAtomica.h"
#include "plataforma/base/Texto1252.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace common {

namespace fs = std::filesystem;

namespace {

constexpr size_t kPieza = 64000;

// Ordinary files only: links to files count, links to folders do not.
bool EsFicheroNormal(const fs::directory_entry& e)
{
    std::error_code ec;
    return e.is_regular_file(ec);
}

bool CreaSiFalta(const fs::path& carpeta)
{
    std::error_code ec;
    if (fs::is_directory(carpeta, ec))
        return true;
    // Creates the last level of the path only; a missing parent makes this fail.
    return fs::create_directory(carpeta, ec);
}

// The entries of a folder, read before anything in it changes; false when it cannot be read.
bool Entradas(const fs::path& carpeta, std::vector<fs::directory_entry>& entradas)
{
    std::error_code ec;
    fs::directory_iterator it(carpeta, ec);
    // A failed step sets `ec` and ends the loop, but the entries already read stay in the vector.
    // The deleting routines that ignore the result work on that partial list.
    for (; !ec && it != fs::directory_iterator(); it.increment(ec))
        entradas.push_back(*it);
    return !ec;
}

int CopiaEnLote(const fs::path& origen, const fs::path& destino, plataforma::LoteEscrituras* lote)
{
    const int fd = ::open(origen.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat st {};
    // Opening a folder read-only succeeds on Linux, so it has to be refused here and not at the
    // open.
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    plataforma::EscrituraAtomica salida(destino, lote);
    if (!salida.Abierta()) {
        ::close(fd);
        return -1;
    }
    // A 150000-byte file is read in pieces of 64000, 64000 and 22000 bytes, a 10-byte one through
    // a 10-byte buffer. A reported size of 0 still gets 1 byte, since a read of zero bytes would
    // look like the end of the file.
    const size_t tam = std::min<size_t>(kPieza, st.st_size > 0 ? static_cast<size_t>(st.st_size) : 1);
    auto buffer = std::make_unique<char[]>(tam);
    bool ok = true;
    for (;;) {
        const ssize_t n = ::read(fd, buffer.get(), tam);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            ok = false;
            break;
        }
        if (n == 0)
            break;
        if (!salida.Escribe(std::string_view(buffer.get(), static_cast<size_t>(n)))) {
            ok = false;
            break;
        }
    }
    ::close(fd);
    return ok && salida.Confirma() ? 0 : -1;
}

int Copia(const fs::path& origen, const fs::path& destino, bool arbol, plataforma::LoteEscrituras* delLlamador)
{
    std::error_code ec;
    std::vector<fs::directory_entry> entradas;
    // The destination is created before the source is listed, so one that lies directly in the
    // source is already among the entries and the equivalence test below meets it.
    if (!fs::is_directory(origen, ec) || !CreaSiFalta(destino) || !Entradas(origen, entradas))
        return 1;
    // A folder's files reach the disk together, at the cost of one flush;
    // one that fails leaves them all as they were.
    plataforma::LoteEscrituras propio;
    plataforma::LoteEscrituras& lote = delLlamador ? *delLlamador : propio;
    for (const auto& e : entradas) {
        const fs::path nombre = e.path().filename();
        if (EsFicheroNormal(e)) {
            if (plataforma::EsTemporalEscritura(nombre.string()))
                continue;
            if (CopiaEnLote(e.path(), destino / nombre, &lote) != 0)
                return 1;
        } else if (arbol && EsCarpetaReal(e)) {
            // A destination inside the source is not copied into itself again and again.
            if (fs::equivalent(e.path(), destino, ec))
                continue;
            // Each sub-folder gets a batch of its own, confirmed before this folder's; a later
            // failure here leaves the sub-folders already copied in place.
            if (Copia(e.path(), destino / nombre, true, nullptr) != 0)
                return 1;
        }
    }
    // With the caller's batch, 0 means only that the copies have joined it.
    return delLlamador || propio.Confirma() ? 0 : 1;
}

} // namespace

bool EsCarpetaReal(const fs::directory_entry& e)
{
    std::error_code ec;
    return e.is_directory(ec) && !e.is_symlink(ec);
}

int CopiaFicheroModo(const fs::path& origen, const fs::path& destino, bool)
{
    return CopiaEnLote(origen, destino, nullptr);
}

int CopiaFichero(const fs::path& origen, const fs::path& destino)
{
    return CopiaFicheroModo(origen, destino, false);
}

int CopiaFicheroCompartido(const fs::path& origen, const fs::path& destino)
{
    return CopiaFicheroModo(origen, destino, true);
}

int CopiaDirectorio(const fs::path& origen, const fs::path& destino, plataforma::LoteEscrituras* lote)
{
    return Copia(origen, destino, false, lote);
}

int CopiaArbolDirectorio(const fs::path& origen, const fs::path& destino)
{
    return Copia(origen, destino, true, nullptr);
}

int BorraFicherosDir(const fs::path& carpeta)
{
    std::error_code ec;
    std::vector<fs::directory_entry> entradas;
    if (!fs::is_directory(carpeta, ec) || !Entradas(carpeta, entradas))
        return 1;
    int r = 0;
    for (const auto& e : entradas)
        if (EsFicheroNormal(e) && ::unlink(e.path().c_str()) != 0)
            r = 1;
    return r;
}

namespace {

// Deletes the plain files of `carpeta` (a link is none) whose names `borra` picks.
template <typename Criterio>
void BorraFicherosSi(const fs::path& carpeta, Criterio borra)
{
    std::vector<fs::directory_entry> entradas;
    Entradas(carpeta, entradas);
    for (const auto& e : entradas) {
        std::error_code ec;
        // symlink_status does not follow links, so a link to a file stays, unlike in
        // BorraFicherosDir, where it counts as a file and the link is removed.
        if (e.symlink_status(ec).type() == fs::file_type::regular && borra(e.path().filename().string()))
            ::unlink(e.path().c_str());
    }
}

} // namespace

void BorraTemporalesEscritura(const fs::path& carpeta, const std::optional<std::vector<std::string>>& ficherosPlanos)
{
    // Without a list every name counts as a plan, which keeps all files of the older form; an
    // empty list protects none.
    auto esPlano = [&](const std::string& nombre) {
        return !ficherosPlanos || std::any_of(ficherosPlanos->begin(), ficherosPlanos->end(),
                           [&](const std::string& f) { return plataforma::IgualesSinMayusculas(f, nombre); });
    };
    BorraFicherosSi(carpeta, [&](const std::string& nombre) {
        return plataforma::EsTemporalEscritura(nombre)
               || (plataforma::EsTemporalEscrituraAntiguo(nombre) && !esPlano(nombre));
    });
}

void BorraTemporalesDe(const fs::path& fichero)
{
    const std::string nombre = fichero.filename().string();
    BorraFicherosSi(fichero.parent_path().empty() ? fs::path(".") : fichero.parent_path(),
                    [&](const std::string& n) { return plataforma::EsTemporalEscrituraDe(n, nombre); });
}

int BorraArbolDirectorio(const fs::path& carpeta)
{
    std::error_code ec;
    if (!fs::is_directory(fs::symlink_status(carpeta, ec)))
        return 1;
    std::vector<fs::directory_entry> entradas;
    Entradas(carpeta, entradas);
    for (const auto& e : entradas) {
        // The result of the recursion is dropped: whatever could not be deleted makes the rmdir of
        // this folder fail, and that gives the result.
        if (EsCarpetaReal(e))
            BorraArbolDirectorio(e.path());
        else
            ::unlink(e.path().c_str());
    }
    return ::rmdir(carpeta.c_str()) == 0 ? 0 : 1;
}

int BorraFicherosPatron(const fs::path& patron)
{
    const fs::path carpeta = patron.parent_path().empty() ? fs::path(".") : patron.parent_path();
    const std::string nombres = patron.filename().string();
    std::vector<fs::directory_entry> entradas;
    Entradas(carpeta, entradas);
    int r = 0;
    for (const auto& e : entradas)
        if (EsFicheroNormal(e) && plataforma::CoincideComodines(e.path().filename().string(), nombres) &&
            ::unlink(e.path().c_str()) != 0)
            r = 1;
    return r;
}

} // namespace common
