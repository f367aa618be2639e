#include "common/FicherosTrabajo.h"

#include "common/EspacioTrabajo.h"
#include "common/FicherosProyecto.h"
#include "common/PlantillasPlanos.h"
#include "common/ProyectoActual.h"
#include "common/Textos.h"
#include "plataforma/base/EscrituraAtomica.h"
#include "plataforma/base/EscrituraFondo.h"

#include <cstdlib>
#include <mutex>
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

namespace {

// The background writer's task that writes the last copy handed over.
uint64_t& UltimaCopiaTemporal()
{
    static uint64_t tarea = 0;
    return tarea;
}

// The memory of the copies serves one edit after another: 11 MB of freshly
// mapped pages cost more to touch than the copy costs to build.
struct MemoriaCopias {
    FormEscritura formulario; // the interface's thread only
    std::mutex m;
    std::string libre;        // the bytes of a copy already written
};

MemoriaCopias& Memoria()
{
    static MemoriaCopias memoria;
    return memoria;
}

} // namespace

int GrabaPlanoTemporal(const Plano* plano)
{
    if (!plano)
        return 4;
    // An older copy still on its way must not land over this one.
    EsperaPlanoTemporal();
    return EscribeFicheroPlano(plano, ObtenDirTemp() / kPlanoTemporal);
}

int GrabaPlanoActualTemporal()
{
    return GrabaPlanoTemporal(ObtenPlanoActual());
}

int EncargaPlanoTemporal(const Plano* plano)
{
    if (!plano)
        return 4;
    MemoriaCopias& memoria = Memoria();
    if (!FormaFicheroPlano(memoria.formulario, *plano))
        return 2;
    EsperaPlanoTemporal();
    std::string bytes;
    {
        std::lock_guard l(memoria.m);
        bytes = std::move(memoria.libre);
    }
    bytes.assign(memoria.formulario.Bytes());
    UltimaCopiaTemporal() = plataforma::EncargaEscritura(
        [ruta = ObtenDirTemp() / kPlanoTemporal, b = std::move(bytes)]() mutable {
            plataforma::EscribeFicheroAtomico(ruta, b);
            std::lock_guard l(Memoria().m);
            Memoria().libre = std::move(b);
        });
    return 0;
}

int EncargaPlanoActualTemporal()
{
    return EncargaPlanoTemporal(ObtenPlanoActual());
}

void EsperaPlanoTemporal()
{
    plataforma::EsperaEscritura(UltimaCopiaTemporal());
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
        if (!EsResumenPlano(&e) || !(static_cast<const ResumenPlano&>(e).flags & kPlanoPosterior))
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
