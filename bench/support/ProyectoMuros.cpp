/*
 * Builds a one-plan project on disk: it writes the folder, reads the plan back, imports the
 * drawing into it as often as asked, sets the plan's limits to its new extent and writes it over
 * the same file. A plan that cannot be read, imported into or written throws std::runtime_error.
 */
#include "support/ProyectoMuros.h"

#include "common/ExtensionPlano.h"
#include "common/FicherosProyecto.h"
#include "common/Geometria.h"
#include "common/Plano.h"
#include "dxf/OndixDXF.h"
#include "proyecto/CarpetasProyecto.h"

#include <stdexcept>

namespace bench {

ProyectoMuros EscribeProyectoMuros(const std::filesystem::path& carpeta, const std::filesystem::path& dibujo,
                                   int importaciones)
{
    ProyectoMuros r;
    r.carpeta = ::prueba::EscribeCarpetaProyecto(carpeta.parent_path(), carpeta.filename().string(),
                                                 {{"PLN0001", "Planta", 0}});
    const std::filesystem::path fichero = r.carpeta / "PLN0001";
    common::Plano plano;
    if (common::LeeFicheroPlano(&plano, fichero) != 0)
        throw std::runtime_error("the plan of the project cannot be read");
    for (int i = 0; i < importaciones; ++i)
        if (dxf::ImportaPlantillaDXF(dibujo, &plano) != 0)
            throw std::runtime_error("the drawing cannot be imported");
    plano.plantilla = {};
    double ext[4];
    common::ExtensionPlano(&plano, ext);
    // The extent comes as left, top, right, bottom, so ext[1] is yMax and ext[3] is yMin.
    plano.xMin = ext[0];
    plano.yMax = ext[1];
    plano.xMax = ext[2];
    plano.yMin = ext[3];
    if (common::EscribeFicheroPlano(&plano, fichero) != 0)
        throw std::runtime_error("the plan cannot be written");
    r.muros = common::NumElementosTipo(&plano.elementos, common::ElementoMuro);
    // Measured after the write, so that the size includes the imported walls.
    r.bytes = std::filesystem::file_size(fichero);
    return r;
}

} // namespace bench
