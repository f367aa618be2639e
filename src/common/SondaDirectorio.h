#pragma once

#include <filesystem>
#include <functional>
#include <string_view>

namespace common {

// Whether projects can be kept in a folder: a file and a sub-folder are made
// and removed in it. 0 usable, 1 missing, 2 not readable, 3 not writable (or
// the probe file cannot be written or deleted), 4 not a folder, 5 a sub-folder
// cannot be created, 6 it cannot be removed, -1 no unique probe name.
int CompruebaDirectorio(const std::filesystem::path& carpeta);

// The name of a probe file or folder: "TEMPX" and six letters or digits. The
// probe's folder names its maker (FirmaCarpeta), so that a tidy-up can remove
// one a kill left.
bool EsNombreSonda(std::string_view nombre);

// The steps of the probe, so that tests (which may run as root) can make any
// of them fail.
enum class PasoSonda {
    Existe, Lectura, Escritura, EsCarpeta, NombreUnico,
    CreaFichero, EscribeFichero, BorraFichero, CreaCarpeta, BorraCarpeta,
};
// True: that step fails for that folder. An empty function removes the hook.
using FalloSonda = std::function<bool(PasoSonda paso, const std::filesystem::path& carpeta)>;
void InyectaFalloSonda(FalloSonda fallo);

} // namespace common
