#pragma once

#include "plataforma/dibujo/Metafichero.h"

#include <filesystem>
#include <optional>

namespace reports {

// Reads a placeable metafile file: the standard metafile after its 22-byte header, and
// the header's bounding box when asked. None when the file cannot be read, lacks the
// placeable key, or its metafile claims more bytes than the file holds.
std::optional<plataforma::Metafichero> CargaMetaficheroColocable(
    const std::filesystem::path& ruta, plataforma::MarcoMetafichero* marco = nullptr);

// Reads a standard metafile file (no placeable header), its size as its header gives it.
std::optional<plataforma::Metafichero> CargaMetaficheroEstandar(const std::filesystem::path& ruta);

} // namespace reports
