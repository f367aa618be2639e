#include "projectdb/AperturaProyecto.h"

#include "common/EspacioTrabajo.h"
#include "common/FicheroBloques.h"
#include "common/Ficheros.h"
#include "common/FicherosProyecto.h"
#include "common/FicherosTrabajo.h"
#include "common/ProyectoActual.h"
#include "common/SondaDirectorio.h"
#include "common/Textos.h"
#include "plataforma/base/Dialogos.h"
#include "plataforma/base/Texto1252.h"
#include "plataforma/bd/ErrorBD.h"
#include "projectdb/BaseProductos.h"
#include "projectdb/BasesProyecto.h"
#include "projectdb/IntercambioProductos.h"
#include "projectdb/ListasDbf.h"
#include "projectdb/ModuloDatos.h"
#include "projectdb/Regenera.h"

#include <chrono>
#include <cstdlib>
#include <thread>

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
    AvisoTiposNoGestionados();
    return 0;
}

// A fresh folder beside `dir` for a new copy of it.
std::optional<fs::path> CarpetaHermana(const fs::path& dir, const char* sufijo)
{
    std::string plantilla = (dir.parent_path() / ("." + dir.filename().string() + sufijo + "XXXXXX")).string();
    if (!mkdtemp(plantilla.data()))
        return std::nullopt;
    return fs::path(plantilla);
}

} // namespace

void InstalaServiciosApertura(ServiciosApertura servicios)
{
    Servicios() = std::move(servicios);
}

void InstalaGrabacionPlanoTemporal()
{
    common::InstalaGrabaPlanoTemporal(common::GrabaPlanoActualTemporal);
}

int AbreProyecto(const std::optional<std::string>& carpeta)
{
    TModuloDatos* m = ModuloDatos();
    if (!m)
        return -1;
    InstalaGrabacionPlanoTemporal();
    CierraReferencias();
    BorraBaseTemp(*m);

    const fs::path trabajo = common::ObtenDirTrabajo();
    std::error_code ec;
    if (fs::is_directory(trabajo, ec)) {
        fs::remove(common::ObtenDirTemp() / common::kPlanoTemporal, ec);
        if (common::BorraFicherosDir(trabajo) != 0)
            return -1;
    } else if (!fs::create_directories(trabajo, ec)) {
        return -1;
    }

    int resultado = 0;
    bool nuevo = !carpeta;
    if (carpeta) {
        const fs::path origen = common::ObtenPathProy().value_or(common::ObtenDirProyectos()) / *carpeta;
        if (!Existe(origen / common::kFicheroProyecto) || common::CopiaDirectorio(origen, trabajo) != 0) {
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
    if (!nuevo && AbreBaseDatosProyecto(*m, trabajo) == -1) {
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
        if (RecuperaProyectoTemporal() != 0) {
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

int RecuperaProyectoTemporal()
{
    TModuloDatos* m = ModuloDatos();
    if (!m || !Existe(RutaBaseTemp()))
        return 5;
    InstalaGrabacionPlanoTemporal();
    AbreReferencias();
    ReconectaBaseTemp(*m);
    common::Proyecto leido;
    const int r = common::LeeFicheroProyecto(common::ObtenDirTrabajo() / common::kFicheroProyecto, &leido);
    if (r != 0 && r != common::kProyectoNoUbicadosDanados)
        return 2;
    common::Proyecto* p = common::ObtenProyectoActual();
    *p = std::move(leido);
    p->modificado = 0;
    p->guardado = p->carpeta.empty() ? 0 : 1;
    p->planos = common::ListaPlanosTrabajo();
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
    p->planos = common::ListaPlanosTrabajo();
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
    GrabaProyecto();
    return resultado;
}

int CopiaProyectoADir(const fs::path& dir)
{
    TModuloDatos* m = ModuloDatos();
    if (!m || common::GrabaProyectoEnTrabajo() != 0)
        return 1;
    const std::optional<fs::path> nueva = CarpetaHermana(dir, ".nueva");
    if (!nueva)
        return 1;
    std::error_code ec;
    auto falla = [&] {
        fs::remove_all(*nueva, ec);
        return 1;
    };
    if (common::CopiaDirectorio(common::ObtenDirTrabajo(), *nueva) != 0)
        return falla();
    BorraTablaEnMdb(*m, "AUXILIAR", *nueva / kNombreMdbProyecto);
    if (CopiaReferenciasADirectorio(*nueva) != 0)
        return falla();

    if (!fs::exists(dir, ec)) {
        fs::rename(*nueva, dir, ec);
        return ec ? falla() : 0;
    }
    // Sub-folders of the previous save stay with the project.
    std::vector<fs::path> movidas;
    for (const auto& e : fs::directory_iterator(dir, ec)) {
        if (!e.is_directory() || e.is_symlink())
            continue;
        fs::rename(e.path(), *nueva / e.path().filename(), ec);
        if (ec) {
            for (const fs::path& p : movidas)
                fs::rename(*nueva / p.filename(), p, ec);
            return falla();
        }
        movidas.push_back(e.path());
    }
    const std::optional<fs::path> vieja = CarpetaHermana(dir, ".vieja");
    if (!vieja)
        return falla();
    fs::remove(*vieja, ec);
    fs::rename(dir, *vieja, ec);
    if (ec) {
        for (const fs::path& p : movidas)
            fs::rename(*nueva / p.filename(), p, ec);
        return falla();
    }
    fs::rename(*nueva, dir, ec);
    if (ec) {
        fs::rename(*vieja, dir, ec);
        for (const fs::path& p : movidas)
            fs::rename(*nueva / p.filename(), p, ec);
        return falla();
    }
    fs::remove_all(*vieja, ec);
    return 0;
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
        const auto elegida = plataforma::DialogosActuales().Carpeta(common::TextoPorId(8), common::ObtenDirProyectos());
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
