#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace plataforma {
class LoteEscrituras;
}

namespace common {

// Copying and deleting files and folders. Results: 0 success; the failure
// value each one lists. No routine shows a message.

// Copies `origen` to `destino` in pieces of at most 64000 bytes; 0 or -1.
// The copy goes to a temporary file beside `destino` that replaces it only
// when complete, so a failed copy leaves the old destination as it was.
int CopiaFichero(const std::filesystem::path& origen, const std::filesystem::path& destino);
// The same for a file another program holds open (the catalogue's exchange
// base): on Linux any open file can be read, so this is CopiaFichero.
int CopiaFicheroCompartido(const std::filesystem::path& origen, const std::filesystem::path& destino);
int CopiaFicheroModo(const std::filesystem::path& origen, const std::filesystem::path& destino,
                     bool compartido);

// A folder, not a link to one.
bool EsCarpetaReal(const std::filesystem::directory_entry& e);

// Every ordinary file of `origen` to the same name in `destino` (created when
// missing; sub-folders are not copied). The temporary file of an atomic write
// (EsTemporalEscritura) is no file of the folder's and is not copied. 1 when
// `origen` does not exist, when `destino` cannot be created, or at the first
// failed copy. Joined to the caller's batch, the copies are put in place when
// the caller confirms it.
int CopiaDirectorio(const std::filesystem::path& origen, const std::filesystem::path& destino,
                    plataforma::LoteEscrituras* lote = nullptr);
// As CopiaDirectorio, descending into every sub-folder.
int CopiaArbolDirectorio(const std::filesystem::path& origen, const std::filesystem::path& destino);

// Deletes every ordinary file of `carpeta` (sub-folders stay); goes on after a
// failure. 1 when the folder does not exist or any delete failed.
int BorraFicherosDir(const std::filesystem::path& carpeta);
// Deletes the temporary files that atomic writes killed half way left in
// `carpeta` (EsTemporalEscritura), and those of the older form
// (EsTemporalEscrituraAntiguo) that are not named in `ficherosPlanos`, the files
// of the project's plans (compared ignoring case; none when they are not known).
void BorraTemporalesEscritura(const std::filesystem::path& carpeta,
                              const std::optional<std::vector<std::string>>& ficherosPlanos);
// Deletes what atomic writes of `fichero` killed half way left beside it (a
// name EsTemporalEscrituraDe gives), plain files only. The caller knows that
// no write of that file is under way.
void BorraTemporalesDe(const std::filesystem::path& fichero);
// Deletes the folder with everything in it. 1 when it does not exist or cannot
// be removed at the end. Links are removed, never followed.
int BorraArbolDirectorio(const std::filesystem::path& carpeta);
// Deletes every ordinary file matching a folder followed by a name with
// Windows wildcards ("/tmp/x/*.tmp"). 1 when any delete failed; 0 when nothing matched.
int BorraFicherosPatron(const std::filesystem::path& patron);

} // namespace common
