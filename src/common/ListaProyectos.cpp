/*
 * Fills the list in three steps: put right what an interrupted save left in the folder, read a
 * name from each visible sub-folder, then sort and append. The repair comes first so that a
 * project it puts back is found by the same call. If the folder cannot be opened, the iterator
 * starts at its end and the scan adds nothing.
 */
#include "common/ListaProyectos.h"

#include "common/CopiasProyecto.h"
#include "common/FicherosProyecto.h"
#include "common/FicherosTrabajo.h"
#include "common/Proyecto.h"
#include "common/Textos.h"
#include "plataforma/base/Dialogos.h"

#include <algorithm>
#include <optional>
#include <tuple>
#include <vector>

namespace common {

namespace fs = std::filesystem;

ListaEntradasProyecto ListaProyectosDir(const fs::path& dir)
{
    // The result is only 0 or 1, so it tells equality and not which name sorts first.
    ListaEntradasProyecto lista([](std::string_view nombre, const EntradaProyecto& e) {
        return nombre == e.nombre ? 0 : 1;
    });
    std::error_code ec;
    fs::create_directories(dir, ec);
    // A save that never ended may have left copies beside a project, or the
    // project only in a copy.
    for (const std::string& carpeta : RecogeCopiasSobrantesDir(dir)) {
        // When the name cannot be read, the message still shows the folder, as in " (casa2)".
        const std::optional<std::string> nombre = LeeNombreProyecto(dir / carpeta / NombreFicheroProyecto());
        plataforma::CajaMensaje(TextoConValor(1185, nombre.value_or("") + " (" + carpeta + ")"), TextoPorId(8),
                                plataforma::MB_ICONINFORMATION);
    }

    std::vector<EntradaProyecto> encontrados;
    for (const fs::directory_entry& e : fs::directory_iterator(dir, ec)) {
        const std::string carpeta = e.path().filename().string();
        if (carpeta.starts_with('.') || !e.is_directory(ec))
            continue;
        if (std::optional<std::string> nombre = LeeNombreProyecto(e.path() / NombreFicheroProyecto()))
            encontrados.push_back({std::move(*nombre), carpeta});
    }
    // The order the user sees must not depend on the file system.
    std::sort(encontrados.begin(), encontrados.end(), [](const EntradaProyecto& a, const EntradaProyecto& b) {
        // Two projects named "Casa" in folders "a" and "b" always come out in that order.
        return std::tie(a.nombre, a.carpeta) < std::tie(b.nombre, b.carpeta);
    });
    for (EntradaProyecto& e : encontrados)
        lista.InsertaFinalLista(std::make_unique<EntradaProyecto>(std::move(e)));
    return lista;
}

} // namespace common
