#include "common/FicherosTrabajo.h"

#include "common/EspacioTrabajo.h"
#include "common/FicherosProyecto.h"
#include "common/PlantillasPlanos.h"
#include "common/ProyectoActual.h"
#include "common/Textos.h"

#include <cstdlib>
#include <unistd.h>

namespace fs = std::filesystem;

namespace common {

std::string TextoConValor(int id, std::string_view valor)
{
    std::string t = TextoPorId(id);
    const size_t p = t.find("%s");
    if (p != std::string::npos)
        t.replace(p, 2, valor);
    return t;
}

int ComparaNombrePlano(std::string_view nombre, const EntradaPlano& e)
{
    const int c = nombre.compare(e.nombre);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

int GrabaPlanoEnTrabajo(Plano* plano, plataforma::LoteEscrituras* lote)
{
    if (!plano)
        return 4;
    if (plano->fichero.empty()) {
        // The name is reserved by creating the file; the writer then replaces it.
        std::string plantilla = (ObtenDirTrabajo() / kPlantillaPlano).string();
        const int fd = mkstemp(plantilla.data());
        if (fd < 0)
            return 4;
        close(fd);
        plano->fichero = fs::path(plantilla).filename().string();
    }
    return ActualizaFicheroPlano(plano, ObtenDirTrabajo() / plano->fichero, lote);
}

int GrabaPlanoTemporal(const Plano* plano)
{
    if (!plano)
        return 4;
    return EscribeFicheroPlano(plano, ObtenDirTemp() / kPlanoTemporal);
}

int GrabaPlanoActualTemporal()
{
    return GrabaPlanoTemporal(ObtenPlanoActual());
}

int GrabaProyectoEnTrabajo()
{
    return EscribeFicheroProyecto(ObtenDirTrabajo() / kFicheroProyecto, ObtenProyectoActual());
}

int LeePlano(Plano* plano, const std::string& fichero)
{
    Plano nuevo;
    const int r = LeeFicheroPlano(&nuevo, ObtenDirTrabajo() / fichero);
    if (r != 0 && r != 5)
        return r;
    ApartaPlantilla(plano);
    *plano = std::move(nuevo);
    DevuelvePlantilla(plano);
    if (plano->fichero == fichero) {
        plano->modificado = 0;
    } else {
        plano->fichero = fichero;
        plano->modificado = 1;
    }
    plano->registrado = 1;
    return 0;
}

std::optional<std::string> PlanosIncompatibles(const Lista<EntradaPlano>& resumenes)
{
    std::string nombres;
    for (const EntradaPlano& e : resumenes) {
        if (!EsResumenPlano(&e) || !(static_cast<const ResumenPlano&>(e).flags & 1))
            continue;
        if (!nombres.empty())
            nombres += "\n";
        nombres += e.fichero;
    }
    if (nombres.empty())
        return std::nullopt;
    return nombres;
}

} // namespace common
