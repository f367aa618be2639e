#include "projectdb/AperturaProyecto.h"

#include "common/AutorCarpeta.h"
#include "common/CopiasProyecto.h"
#include "common/EspacioTrabajo.h"
#include "common/FicheroBloques.h"
#include "common/Ficheros.h"
#include "common/FicherosProyecto.h"
#include "common/FicherosTrabajo.h"
#include "common/PlantillasPlanos.h"
#include "common/ProyectoActual.h"
#include "common/SondaDirectorio.h"
#include "common/Textos.h"
#include "plataforma/base/Dialogos.h"
#include "plataforma/base/EscrituraAtomica.h"
#include "plataforma/base/EscrituraFondo.h"
#include "plataforma/base/InstanciaUnica.h"
#include "plataforma/base/Texto1252.h"
#include "plataforma/bd/ErrorBD.h"
#include "projectdb/BaseProductos.h"
#include "projectdb/BasesProyecto.h"
#include "projectdb/IntercambioProductos.h"
#include "projectdb/ListasDbf.h"
#include "projectdb/ModuloDatos.h"
#include "projectdb/Regenera.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using plataforma::MB_ICONEXCLAMATION;
using plataforma::MB_OK;

namespace projectdb {

namespace {

ServiciosApertura& Servicios()
{
    static ServiciosApertura s;
    return s;
}

void PreparaCalculo()
{
    if (Servicios().preparaCalculoPlano)
        Servicios().preparaCalculoPlano();
}

bool Existe(const fs::path& f)
{
    std::error_code ec;
    return fs::exists(f, ec);
}

// The exchange file may still be held by the catalogue program (answer 2):
// up to five attempts, a second apart from the second one on.
int RecargaConReintentos()
{
    int r = RecargaReferencias();
    for (int intento = 2; r == 2 && intento <= 5; ++intento) {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        r = RecargaReferencias();
    }
    return r;
}

void VaciaTrabajo()
{
    common::BorraFicherosDir(common::ObtenDirTrabajo());
}

void Aviso(const std::string& texto, int titulo)
{
    plataforma::CajaMensaje(texto, common::TextoPorId(titulo), MB_OK | MB_ICONEXCLAMATION);
}

// A new empty project becomes current with the working catalogue's product list.
int PreparaProyectoNuevo(TModuloDatos& m)
{
    common::ReiniciaProyectoActual();
    PreparaBaseVersion();
    GuardaReferenciasEnTrabajo();
    if (CopiaPlantillaCatalogoATemp(m) != 0 || CopiaBaseTempATrabajo() != 0 || common::GrabaProyectoEnTrabajo() != 0)
        return -1;
    CargaPlano(std::nullopt);
    common::OlvidaPlantillas();
    AvisoTiposNoGestionados();
    return 0;
}

// The project file must read whole before anything is built on it: a
// damaged not-placed group (6) would be saved back with part of its items.
bool ProyectoLegible(const fs::path& carpeta)
{
    common::Proyecto leido;
    return common::LeeFicheroProyecto(carpeta / common::kFicheroProyecto, &leido) == 0;
}

std::optional<fs::path> CarpetaUnica(const fs::path& plantilla)
{
    std::string p = plantilla.string();
    if (!mkdtemp(p.data()))
        return std::nullopt;
    return fs::path(p);
}

// A fresh folder beside `dir` for a copy of it.
std::optional<fs::path> CopiaHermana(const fs::path& dir, const char* sufijo)
{
    return CarpetaUnica(common::PlantillaCopiaProyecto(dir, sufijo));
}

std::function<int(const fs::path&, const fs::path&, unsigned)>& RenombreInyectado()
{
    static std::function<int(const fs::path&, const fs::path&, unsigned)> f;
    return f;
}

// 0, or the error of the rename.
int RenombraCarpeta(const fs::path& origen, const fs::path& destino, unsigned modo)
{
    if (RenombreInyectado())
        return RenombreInyectado()(origen, destino, modo);
    return ::renameat2(AT_FDCWD, origen.c_str(), AT_FDCWD, destino.c_str(), modo) == 0 ? 0 : errno;
}

// A user outside that group cannot give it: the file keeps the user's own.
void PonGrupo(const fs::path& p, gid_t grupo)
{
    [[maybe_unused]] const int r = ::chown(p.c_str(), static_cast<uid_t>(-1), grupo);
}

// The new copy takes the mode and group of what it replaces, so that a
// project shared in a group folder stays shared; new files keep the usual mode.
void ConservaModos(const fs::path& dir, const fs::path& nueva)
{
    struct stat st {};
    if (::stat(dir.c_str(), &st) != 0)
        return;
    ::chmod(nueva.c_str(), st.st_mode & 07777);
    PonGrupo(nueva, st.st_gid);
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(nueva, ec)) {
        struct stat viejo {};
        if (!e.is_regular_file(ec) || ::stat((dir / e.path().filename()).c_str(), &viejo) != 0
            || !S_ISREG(viejo.st_mode))
            continue;
        ::chmod(e.path().c_str(), viejo.st_mode & 07777);
        PonGrupo(e.path(), viejo.st_gid);
    }
}

// The copy still holds every file the save put in it, and its lock (where
// the file system gives locks) is still the save's: nothing that another
// program's clean-up removed is swapped in.
bool TieneEscritos(const fs::path& carpeta, const std::vector<std::string>& escritos)
{
    const std::vector<std::string> hay = common::FicherosDeCopia(carpeta);
    return std::includes(hay.begin(), hay.end(), escritos.begin(), escritos.end());
}

bool CopiaIntacta(const fs::path& nueva, const std::vector<std::string>& escritos,
                  const plataforma::InstanciaUnica& bloqueo)
{
    return (bloqueo.SinBloqueos() || bloqueo.EsDe(nueva / common::kBloqueoCopia)) && TieneEscritos(nueva, escritos);
}

} // namespace

void InyectaRenombreCarpetas(std::function<int(const fs::path&, const fs::path&, unsigned)> renombra)
{
    RenombreInyectado() = std::move(renombra);
}

void InstalaServiciosApertura(ServiciosApertura servicios)
{
    Servicios() = std::move(servicios);
}

void InstalaEligeCarpetaProyecto(std::function<std::optional<std::filesystem::path>()> elige)
{
    Servicios().eligeCarpetaProyecto = std::move(elige);
}

void InstalaGrabacionPlanoTemporal()
{
    common::InstalaGrabaPlanoTemporal(common::EncargaPlanoActualTemporal);
}

int AbreProyecto(const std::optional<std::string>& carpeta)
{
    TModuloDatos* m = ModuloDatos();
    if (!m)
        return -1;
    InstalaGrabacionPlanoTemporal();
    // No copy of the plan that leaves lands after the work folder is emptied.
    plataforma::EsperaEscrituras();
    CierraReferencias();
    BorraBaseTemp(*m);

    const fs::path trabajo = common::ObtenDirTrabajo();
    std::error_code ec;
    if (fs::is_directory(trabajo, ec)) {
        fs::remove(common::ObtenDirTemp() / common::kPlanoTemporal, ec);
        common::BorraTemporalesDe(common::ObtenDirTemp() / common::kPlanoTemporal);
        if (common::BorraFicherosDir(trabajo) != 0)
            return -1;
    } else if (!fs::create_directories(trabajo, ec)) {
        return -1;
    }

    int resultado = 0;
    bool nuevo = !carpeta;
    // The copy is flushed once the rebuild has rewritten what it rewrites:
    // the disk is waited on once per plan, not twice.
    plataforma::LoteEscrituras copia(plataforma::LoteEscrituras::Flush::Aplazado);
    if (carpeta) {
        const fs::path origen = common::ObtenPathProy().value_or(common::ObtenDirProyectos()) / *carpeta;
        // A folder browsed to straight may still hold what a save stopped half
        // way left: the mix of two saves is never what is opened.
        common::RecogeCopiasSobrantes(origen);
        if (!Existe(origen / common::kFicheroProyecto) || common::CopiaDirectorio(origen, trabajo, &copia) != 0
            || !copia.Confirma()) {
            resultado = -2;
            nuevo = true;
        }
    }
    if (!nuevo) {
        if (auto barra = CreaBarraProgreso()) {
            barra->Muestra(3);
            barra->Avanza("Sincronizando la Base de Luminarias...");
        }
        const common::Lista<common::EntradaPlano> resumenes = common::ListaPlanosDir(trabajo);
        if (const auto incompatibles = common::PlanosIncompatibles(resumenes)) {
            const int r = plataforma::CajaMensaje(common::TextoConValor(666, *incompatibles), common::TextoPorId(8),
                                                  plataforma::MB_YESNO | plataforma::MB_ICONINFORMATION);
            if (r != plataforma::IDYES) {
                VaciaTrabajo();
                nuevo = true;
            } else {
                common::PonPermiteVersionPosterior(true);
            }
        }
    }
    if (!nuevo && !ProyectoLegible(trabajo)) {
        resultado = -2;
        nuevo = true;
    } else if (!nuevo && AbreBaseDatosProyecto(*m, trabajo) == -1) {
        resultado = -3;
        nuevo = true;
    } else if (!nuevo && RecargaConReintentos() != 0) {
        resultado = -4;
        nuevo = true;
    } else if (!nuevo && RestauraBaseDesdeTrabajo(*m) != 0) {
        resultado = -5;
        Aviso(common::TextoConValor(511, common::ObtenDirTemp().string()), 21);
        nuevo = true;
    } else if (!nuevo) {
        // A working copy whose project file cannot be read is not kept
        // under the previous project's record.
        if (!copia.Sincroniza() || RecuperaProyectoTemporal() != 0) {
            resultado = -2;
            nuevo = true;
        } else if (common::ObtenProyectoActual()->carpeta != *carpeta) {
            common::ObtenProyectoActual()->carpeta = *carpeta;
            common::ObtenProyectoActual()->modificado = 1;
        }
    }
    if (nuevo) {
        if (carpeta)
            VaciaTrabajo();
        if (PreparaProyectoNuevo(*m) != 0)
            return -1;
    }
    AbreReferencias();
    ReconectaBaseTemp(*m);
    common::ObtenProyectoActual()->planos.PonComparadorLista(common::ComparaNombrePlano);
    return resultado;
}

namespace {

// The file names of the plans the project database lists; none when it cannot tell.
std::optional<std::vector<std::string>> FicherosPlanos(TModuloDatos& m)
{
    std::vector<std::string> ficheros;
    try {
        plataforma::Resultado filas = m.Bd().Consulta("SELECT NombreFichPlano FROM PLANOS");
        for (filas.Primero(); !filas.Eof(); filas.Siguiente())
            ficheros.push_back(filas.Campo("NombreFichPlano").ComoTextoONulo().value_or(std::string()));
    } catch (const plataforma::ErrorBD&) {
        return std::nullopt;
    }
    return ficheros;
}

} // namespace

int RecuperaProyectoTemporal()
{
    TModuloDatos* m = ModuloDatos();
    if (!m || !Existe(RutaBaseTemp()))
        return 5;
    InstalaGrabacionPlanoTemporal();
    plataforma::EsperaEscrituras(); // PLANO.TMP is read below
    AbreReferencias();
    ReconectaBaseTemp(*m);
    // What a write killed half way left is no file of the project; a name of the
    // older temporaries' form is one only when no plan of the project has it.
    common::BorraTemporalesEscritura(common::ObtenDirTrabajo(), FicherosPlanos(*m));
    common::BorraTemporalesDe(common::ObtenDirTemp() / common::kPlanoTemporal);
    common::Proyecto leido;
    if (common::LeeFicheroProyecto(common::ObtenDirTrabajo() / common::kFicheroProyecto, &leido) != 0)
        return 2;
    common::Proyecto* p = common::ObtenProyectoActual();
    *p = std::move(leido);
    p->modificado = 0;
    p->guardado = p->carpeta.empty() ? 0 : 1;
    p->planos = m->ListaPlanos(common::ObtenDirTrabajo());
    p->planos.PonComparadorLista(common::ComparaNombrePlano);
    p->numPlanos = static_cast<uint16_t>(p->planos.NumElementosLista());

    common::Plano* plano = common::ObtenPlanoActual();
    const fs::path temporal = common::ObtenDirTemp() / common::kPlanoTemporal;
    common::Plano copia;
    const int lp = Existe(temporal) ? common::LeeFicheroPlano(&copia, temporal) : -1;
    if (lp == 0 || lp == 5) {
        *plano = std::move(copia);
        try {
            if (m->ActualizaDatosProducto(plano) == 0)
                m->CargaColocados(plano);
        } catch (const plataforma::ErrorBD&) {
        }
        common::GrabaPlanoTemporal(plano);
    } else {
        common::ReiniciaPlanoActual();
    }
    plano->registrado = plano->fichero.empty() ? 0 : 1;
    common::OlvidaPlantillas();
    PreparaCalculo();
    AvisoTiposNoGestionados();
    return 0;
}

int GrabaPlanoActual()
{
    TModuloDatos* m = ModuloDatos();
    common::Plano* plano = common::ObtenPlanoActual();
    if (!m || common::GrabaPlanoActualTemporal() != 0 || GuardaReferenciasEnTrabajo() != 0
        || common::GrabaPlanoEnTrabajo(plano) != 0 || GrabaFilaPlano(*m, plano, std::nullopt) != 0)
        return -1;
    m->CierraConexion();
    const int copia = CopiaBaseTempATrabajo();
    AbreBaseProyecto(*m);
    return copia == 0 ? 0 : -1;
}

int GrabaProyecto()
{
    TModuloDatos* m = ModuloDatos();
    if (!m)
        return -1;
    // The exchange base and the plan's copy are on disk before the work folder is.
    plataforma::EsperaEscrituras();
    common::Plano* plano = common::ObtenPlanoActual();
    if (plano->registrado) {
        if (GrabaPlanoActual() != 0)
            return -1;
        plano->registrado = 1;
        plano->modificado = 0;
    } else {
        GuardaReferenciasEnTrabajo();
        m->CierraConexion();
        const int copia = CopiaBaseTempATrabajo();
        AbreBaseProyecto(*m);
        // The work copy of the database is what a save takes: a failed copy
        // is a failed write.
        if (copia != 0)
            return -1;
    }
    common::Proyecto* p = common::ObtenProyectoActual();
    p->planos = m->ListaPlanos(common::ObtenDirTrabajo());
    p->planos.PonComparadorLista(common::ComparaNombrePlano);
    p->numPlanos = static_cast<uint16_t>(p->planos.NumElementosLista());
    p->modificado = 1;
    return 0;
}

int CargaPlano(const std::optional<std::string>& fichero)
{
    TModuloDatos* m = ModuloDatos();
    common::Plano* plano = common::ObtenPlanoActual();
    if (!m)
        return -1;
    if (fichero && plataforma::IgualesSinMayusculas(*fichero, plano->fichero))
        return 0;
    const int recarga = RecargaConReintentos();
    if (recarga != 0)
        Aviso(common::TextoPorId(24), 22);
    if (RestauraBaseDesdeTrabajo(*m) != 0)
        Aviso(common::TextoConValor(511, common::ObtenDirTemp().string()), 22);
    if (!fichero) {
        common::ReiniciaPlanoActual();
        PreparaCalculo();
        return recarga;
    }
    if (const int r = common::LeePlano(plano, *fichero); r != 0)
        return r;
    int datos = 0;
    try {
        datos = m->ActualizaDatosProducto(plano);
    } catch (const plataforma::ErrorBD&) {
        datos = -1;
    }
    if (datos == -1)
        return -1;
    if (datos == 1) {
        GrabaPlanoActual();
        common::ObtenProyectoActual()->modificado = 1;
    }
    PreparaCalculo();
    return common::GrabaPlanoActualTemporal();
}

int BorraPlano(const std::string& idPlano)
{
    TModuloDatos* m = ModuloDatos();
    if (!m)
        return -1;
    if (m->RutaMdb())
        BorraTablaEnMdb(*m, "AUXILIAR", m->RutaMdb());
    common::Proyecto* p = common::ObtenProyectoActual();
    common::Plano* actual = common::ObtenPlanoActual();
    const common::EntradaPlano* borrado = nullptr;
    for (const common::EntradaPlano& e : p->planos)
        if (plataforma::IgualesSinMayusculas(e.id, idPlano))
            borrado = &e;
    if (!borrado)
        return -1;
    const bool eraActual = plataforma::IgualesSinMayusculas(idPlano, actual->id);
    const std::string ficheroBorrado = borrado->fichero;

    int resultado = 0;
    std::error_code ec;
    if (!fs::remove(common::ObtenDirTrabajo() / ficheroBorrado, ec)) {
        resultado = -1;
    } else {
        bool borrados = false;
        try {
            borrados = m->BorraPlanoPorId(idPlano);
        } catch (const plataforma::ErrorBD&) {
        }
        if (!borrados || ExportaProductosDbf(*m) != 0)
            resultado = -2;
    }
    if (eraActual) {
        if (p->planos.NumElementosLista() <= 1) {
            common::ReiniciaPlanoActual();
        } else {
            const common::EntradaPlano* otro = nullptr;
            for (const common::EntradaPlano& e : p->planos)
                if (!otro && e.fichero != ficheroBorrado)
                    otro = &e;
            const std::string fichero = otro ? otro->fichero : std::string();
            if (common::LeePlano(actual, fichero) != 0) {
                resultado = -3;
            } else {
                try {
                    m->ActualizaDatosProducto(actual);
                } catch (const plataforma::ErrorBD&) {
                }
            }
        }
        PreparaCalculo();
        common::GrabaPlanoActualTemporal();
        if (Servicios().invalidaTramas)
            Servicios().invalidaTramas();
    }
    common::OlvidaPlantilla(idPlano);
    GrabaProyecto();
    return resultado;
}

int CopiaProyectoADir(const fs::path& dir)
{
    plataforma::EsperaEscrituras();
    TModuloDatos* m = ModuloDatos();
    if (!m || common::GrabaProyectoEnTrabajo() != 0)
        return 1;
    // What an earlier save of this folder left beside it goes (or is put back) first.
    common::RecogeCopiasSobrantes(dir);
    std::error_code ec;
    const bool existe = fs::exists(dir, ec);
    // The new copy is made beside the folder and swapped in. Where the parent
    // takes no new folder, it is made inside and its files are put in place
    // one by one.
    bool alLado = true;
    std::optional<fs::path> nueva = CopiaHermana(dir, common::kSufijoCopiaNueva);
    if (!nueva && existe) {
        alLado = false;
        nueva = CarpetaUnica(common::PlantillaCopiaInterior(dir));
    }
    if (!nueva)
        return 1;
    auto falla = [&] {
        common::QuitaCopiaPropia(*nueva);
        return 1;
    };
    // The copy names this save, so that no clean-up (this program's or
    // another's, with or without locks) touches it while the save is alive.
    const common::CarpetaEnCurso enCurso(*nueva);
    common::FirmaCarpeta(*nueva);
    // Held until the swap: a clean-up that another program runs meanwhile
    // leaves this copy alone. A file system without locks is no reason to
    // fail: the copy's maker file keeps it, and the checks before and after
    // the swap still tell a copy that lost files.
    const plataforma::InstanciaUnica bloqueo = common::BloqueaCopia(*nueva);
    if (!common::CopiaLibre(bloqueo))
        return falla();
    // Until every file is in it, a copy left by a kill is never taken for a save.
    const fs::path marca = *nueva / common::kMarcaCopiaIncompleta;
    const fs::path trabajo = common::ObtenDirTrabajo();
    // A lock, maker or list file left in the project folder came along when it was opened.
    common::QuitaMarcasCopia(trabajo);
    if (!plataforma::EscribeFicheroAtomico(marca, "") || common::CopiaDirectorio(trabajo, *nueva) != 0)
        return falla();
    BorraTablaEnMdb(*m, "AUXILIAR", *nueva / kNombreMdbProyecto);
    if (CopiaReferenciasADirectorio(*nueva) != 0)
        return falla();
    ConservaModos(dir, *nueva);
    if (!fs::remove(marca, ec))
        return falla();
    std::vector<std::string> escritos = common::FicherosDeCopia(trabajo);
    escritos.emplace_back(kFicheroLumpres);
    std::sort(escritos.begin(), escritos.end());
    escritos.erase(std::unique(escritos.begin(), escritos.end()), escritos.end());
    // Complete, and its last changes (the marker gone, the sub-folders
    // moved in) on disk before it becomes the project.
    auto lista = [&] { return CopiaIntacta(*nueva, escritos, bloqueo) && plataforma::SincronizaCarpeta(*nueva); };
    // The project is said saved only once the renames that put it in place
    // are on disk: a power cut would otherwise bring back the previous save.
    const fs::path padre = dir.parent_path();
    auto hecho = [](const fs::path& carpeta) { return plataforma::SincronizaCarpeta(carpeta) ? 0 : 1; };

    if (!existe) {
        ::chmod(nueva->c_str(), 0777 & ~plataforma::MascaraCreacion());
        if (!lista() || RenombraCarpeta(*nueva, dir, 0) != 0)
            return falla();
        // Emptied under the save after all: no half project is left in its place.
        if (!TieneEscritos(dir, escritos))
            return RenombraCarpeta(dir, *nueva, 0) == 0 ? falla() : 1;
        common::QuitaMarcasCopia(dir);
        return hecho(padre);
    }
    if (!alLado) {
        if (!CopiaIntacta(*nueva, escritos, bloqueo))
            return falla();
        // Stopped half way, the next save or list read finishes the job.
        const bool enSitio = common::PonCopiaInteriorEnSitio(*nueva, dir, [](const fs::path& o, const fs::path& d) {
            return RenombraCarpeta(o, d, 0);
        });
        if (!enSitio)
            return 1; // the copy stays for the next save or list read to finish
        const int r = hecho(dir);
        common::QuitaCopiaPropia(*nueva);
        return r;
    }
    // Sub-folders of the previous save stay with the project.
    std::vector<fs::path> movidas;
    auto devuelve = [&] {
        for (const fs::path& p : movidas)
            RenombraCarpeta(*nueva / p.filename(), p, 0);
        return falla();
    };
    for (const auto& e : fs::directory_iterator(dir, ec)) {
        if (!e.is_directory() || e.is_symlink())
            continue;
        if (RenombraCarpeta(e.path(), *nueva / e.path().filename(), 0) != 0)
            return devuelve();
        movidas.push_back(e.path());
    }
    if (!lista())
        return devuelve();
    // The new copy and the previous save change places in one step, so that
    // the folder holds one of them at every instant.
    const int cambio = RenombraCarpeta(*nueva, dir, RENAME_EXCHANGE);
    if (cambio == 0) {
        // The previous save, now aside, is this save's until it is removed:
        // no other program's clean-up works in it meanwhile.
        const common::CarpetaEnCurso previaEnCurso(*nueva);
        common::FirmaCarpeta(*nueva);
        // Emptied under the save after all: the previous save goes back.
        if (!TieneEscritos(dir, escritos)) {
            if (RenombraCarpeta(*nueva, dir, RENAME_EXCHANGE) != 0)
                return 1;
            common::QuitaMarcasCopia(dir);
            return devuelve();
        }
        common::QuitaMarcasCopia(dir);
        const int r = hecho(padre);
        common::QuitaCopiaPropia(*nueva);
        return r;
    }
    if (cambio != EINVAL && cambio != ENOSYS)
        return devuelve();
    // A file system that cannot swap folders: the previous save is moved
    // aside, and put back if the new copy cannot take its place.
    const std::optional<fs::path> vieja = CopiaHermana(dir, common::kSufijoCopiaVieja);
    if (!vieja)
        return devuelve();
    fs::remove(*vieja, ec);
    if (RenombraCarpeta(dir, *vieja, 0) != 0)
        return devuelve();
    const common::CarpetaEnCurso viejaEnCurso(*vieja);
    common::FirmaCarpeta(*vieja);
    auto reponVieja = [&] {
        if (RenombraCarpeta(*vieja, dir, 0) != 0)
            return 1;
        common::QuitaMarcasCopia(dir);
        return devuelve();
    };
    if (RenombraCarpeta(*nueva, dir, 0) != 0)
        return reponVieja();
    if (!TieneEscritos(dir, escritos))
        return RenombraCarpeta(dir, *nueva, 0) == 0 ? reponVieja() : 1;
    common::QuitaMarcasCopia(dir);
    const int r = hecho(padre);
    common::QuitaCopiaPropia(*vieja);
    return r;
}

int PreguntaGrabarProyecto()
{
    common::Proyecto* p = common::ObtenProyectoActual();
    if (!p->modificado && !common::ObtenPlanoActual()->modificado)
        return 0;
    const int r = plataforma::CajaMensaje(common::TextoConValor(13, p->nombre), common::TextoPorId(8),
                                          plataforma::MB_YESNOCANCEL);
    if (r == plataforma::IDCANCEL)
        return 1;
    if (r == plataforma::IDNO)
        return 0;
    if (GrabaProyecto() != 0)
        return 1;
    if (p->carpeta.empty()) {
        common::PonPathProy(common::ObtenDirProyectos());
        const auto elegida = Servicios().eligeCarpetaProyecto
                                 ? Servicios().eligeCarpetaProyecto()
                                 : plataforma::DialogosActuales().Carpeta(common::TextoPorId(8), common::ObtenDirProyectos());
        if (!elegida || elegida->filename().empty())
            return 1;
        p->carpeta = elegida->filename().string();
        common::PonPathProy(elegida->parent_path());
    }
    // The folder the project was opened from or chosen in, as this run holds it.
    const fs::path destino = common::ObtenPathProy().value_or(common::ObtenDirProyectos()) / p->carpeta;
    if (common::CompruebaDirectorio(destino) == 3) {
        Aviso(common::TextoPorId(81) + "\n\n" + common::TextoConValor(316, destino.string()), 8);
        return 1;
    }
    if (CopiaProyectoADir(destino) != 0) {
        Aviso(common::TextoPorId(81), 8);
        return 1;
    }
    p->modificado = 0;
    p->guardado = 1;
    return 0;
}

} // namespace projectdb
