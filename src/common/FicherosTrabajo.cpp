#include "common/FicherosTrabajo.h"

#include "common/EspacioTrabajo.h"
#include "common/FicherosProyecto.h"
#include "common/PlantillasPlanos.h"
#include "common/ProyectoActual.h"
#include "common/Textos.h"
#include "plataforma/base/EscrituraAtomica.h"
#include "plataforma/base/EscrituraFondo.h"

#include <cstdlib>
#include <memory>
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
// mapped pages cost more to touch than the copy costs to build. The background
// writer's tasks hold it too: it lasts until the last of them has run, also
// when the program ends through exit() with copies still on their way.
struct MemoriaCopias {
    FormEscritura formulario; // the interface's thread only
    std::mutex m;
    std::string libre;        // the bytes of a copy already written, or memory made ready for one
    std::string paraFormulario; // memory made ready for the form, handed to it at the next copy
    size_t capacidadFormulario = 0; // the form's room, as the interface's thread last saw it
};

const std::shared_ptr<MemoriaCopias>& Memoria()
{
    static const std::shared_ptr<MemoriaCopias> memoria = std::make_shared<MemoriaCopias>();
    return memoria;
}

// Room for `bytes` with every page of it touched.
std::string MemoriaTocada(size_t bytes)
{
    std::string s;
    s.resize(bytes);
    s.clear();
    return s;
}

// Makes the memory of the copies ready for a plan of about `bytes` on the
// background writer's thread, so that the next edit does not touch it first.
void PreparaMemoriaCopias(size_t bytes)
{
    // A plan that grows a little by its edits still fits.
    const size_t hueco = bytes + bytes / 4 + (size_t{64} << 10);
    plataforma::EncargaEscritura([memoria = Memoria(), hueco] {
        bool libre = false, formulario = false;
        {
            std::lock_guard l(memoria->m);
            libre = memoria->libre.capacity() < hueco;
            formulario = memoria->capacidadFormulario < hueco && memoria->paraFormulario.capacity() < hueco;
        }
        std::string paraLibre = libre ? MemoriaTocada(hueco) : std::string();
        std::string paraFormulario = formulario ? MemoriaTocada(hueco) : std::string();
        std::lock_guard l(memoria->m);
        if (paraLibre.capacity() > memoria->libre.capacity())
            memoria->libre = std::move(paraLibre);
        if (paraFormulario.capacity() > memoria->paraFormulario.capacity())
            memoria->paraFormulario = std::move(paraFormulario);
    });
}

} // namespace

void PreparaCopiaTemporal(const Plano& plano)
{
    // The plan file's chunks: each element's group, header and point list, its
    // points; each product and safety point with its texts.
    size_t bytes = size_t{64} << 10;
    for (const ElementoPlano& e : plano.elementos)
        bytes += 64 + 24 * static_cast<size_t>(e.puntos.NumElementosLista());
    bytes += 256 * static_cast<size_t>(plano.productos.NumElementosLista());
    bytes += 128 * static_cast<size_t>(plano.puntosSeguridad.NumElementosLista());
    PreparaMemoriaCopias(bytes);
}

int GrabaPlanoTemporal(const Plano* plano)
{
    if (!plano)
        return 4;
    // An older copy still on its way must not land over this one.
    EsperaPlanoTemporal();
    const fs::path ruta = ObtenDirTemp() / kPlanoTemporal;
    const int r = EscribeFicheroPlano(plano, ruta);
    std::error_code ec;
    const uintmax_t bytes = fs::file_size(ruta, ec);
    if (r == 0 && !ec)
        PreparaMemoriaCopias(static_cast<size_t>(bytes));
    return r;
}

int GrabaPlanoActualTemporal()
{
    return GrabaPlanoTemporal(ObtenPlanoActual());
}

int EncargaPlanoTemporal(const Plano* plano)
{
    if (!plano)
        return 4;
    MemoriaCopias& memoria = *Memoria();
    {
        std::lock_guard l(memoria.m);
        memoria.formulario.DaMemoria(std::move(memoria.paraFormulario));
        memoria.paraFormulario = std::string();
    }
    const bool formado = FormaFicheroPlano(memoria.formulario, *plano);
    {
        std::lock_guard l(memoria.m);
        memoria.capacidadFormulario = memoria.formulario.Capacidad();
    }
    if (!formado)
        return 2;
    EsperaPlanoTemporal();
    std::string bytes;
    {
        std::lock_guard l(memoria.m);
        bytes = std::move(memoria.libre);
    }
    bytes.assign(memoria.formulario.Bytes());
    UltimaCopiaTemporal() = plataforma::EncargaEscritura(
        [ruta = ObtenDirTemp() / kPlanoTemporal, b = std::move(bytes), m = Memoria()]() mutable {
            plataforma::EscribeFicheroAtomico(ruta, b);
            std::lock_guard l(m->m);
            m->libre = std::move(b);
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
