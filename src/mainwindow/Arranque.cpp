#include "mainwindow/Arranque.h"

#include "calculation/Calculo.h"
#include "calculation/ContextoActual.h"
#include "calculation/Isolux.h"
#include "common/Configuracion.h"
#include "common/FicherosTrabajo.h"
#include "common/DatosGenerales.h"
#include "common/EspacioTrabajo.h"
#include "common/FicheroBloques.h"
#include "common/FicherosProyecto.h"
#include "common/Idiomas.h"
#include "common/Monedas.h"
#include "common/Proyecto.h"
#include "common/ProyectoActual.h"
#include "common/SondaDirectorio.h"
#include "common/Textos.h"
#include "mainwindow/ErrorPrograma.h"
#include "mainwindow/TFormLstProys.h"
#include "mainwindow/VentanaMensajes.h"
#include "mainwindow/link/CatalogoTrabajo.h"
#include "mainwindow/link/Catalogos.h"
#include "mainwindow/link/DifusionesCatalogo.h"
#include "mainwindow/link/EstadoCatalogo.h"
#include "mainwindow/link/VentanasCatalogo.h"
#include "plataforma/base/Carpetas.h"
#include "plataforma/base/Dialogos.h"
#include "plataforma/base/Ini.h"
#include "plataforma/base/InstanciaUnica.h"
#include "plataforma/bd/BaseDatos.h"
#include "plataforma/bd/ErrorBD.h"
#include "projectdb/AperturaProyecto.h"
#include "projectdb/BasesProyecto.h"
#include "projectdb/ListasDbf.h"
#include "projectdb/ModuloDatos.h"
#include "reports/printer/ImpresoraGuardada.h"

#include <cstdlib>
#include <memory>
#include <optional>
#include <unistd.h>
#include <vector>

namespace mainwindow {

namespace fs = std::filesystem;
using namespace plataforma;

namespace {

struct EstadoArranque {
    ServiciosArranque servicios;
    fs::path rutaPrograma;
    fs::path dirPrograma;
    // The single-instance locks, held until the shut-down ends.
    std::vector<InstanciaUnica> instancias;
    bool conservaTrabajo = false;
};

EstadoArranque& E()
{
    static EstadoArranque e;
    return e;
}

void Caja(int id, std::string_view titulo, unsigned estilo)
{
    CajaMensaje(common::TextoPorId(id), titulo, estilo);
}

// The program file as the system names it, in the program folder in effect (tests move it).
fs::path RutaEjecutable()
{
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return CarpetaPrograma() / (ec ? fs::path("velmo") : exe.filename());
}

// Nothing here can hold our database layer as another program held the Windows driver:
// proving that an SQLite database opens is the whole check.
bool CapaBaseDatosUtilizable()
{
    try {
        BaseDatos prueba;
        prueba.Abre(":memory:");
        return prueba.Abierta();
    } catch (const ErrorBD&) {
        return false;
    }
}

// TEMP as found, for DIRTEMP; the folder in effect when TEMP is not set.
std::string DirTempComoSeEncontro()
{
    const char* t = std::getenv("TEMP");
    return t ? std::string(t) : common::ObtenDirTemp().string();
}

void EscribeClavesArranque()
{
    const fs::path ini = common::FicheroConfiguracion();
    EscribeCadenaIni(ini, kSeccionOndix, "VERSION", std::string(__DATE__) + "," + __TIME__);
    EscribeCadenaIni(ini, kSeccionOndix, "PROGONDIX", E().rutaPrograma.string());
    EscribeCadenaIni(ini, kSeccionOndix, "DIRONDIX", E().dirPrograma.string());
    EscribeCadenaIni(ini, kSeccionOndix, "DIRTEMP", DirTempComoSeEncontro());
    EscribeCadenaIni(ini, kSeccionOndix, "FICHERODEF", (E().dirPrograma / "DATOS" / projectdb::kFicheroDefLumpres).string());
    EscribeCadenaIni(ini, kSeccionOndix, "FICHEROEXPORT",
                     (common::ObtenDirTemp() / projectdb::kFicheroReferencias).string());
}

// Step 3: false when another program holds the lock. The lock lies beside the work folder it
// guards, so any two programs that would share that folder exclude each other, whatever session
// started them; the one in the runtime folder keeps a second program of a session off its bus.
bool TomaInstanciaUnica()
{
    constexpr const char* kMutex = "MUTEX_VELMO";
    const fs::path temporal = CarpetaTemporal();
    std::error_code ec;
    fs::create_directories(temporal, ec); // where it cannot be made, step 11 ends the start
    std::vector<InstanciaUnica> instancias;
    instancias.emplace_back(kMutex, temporal);
    instancias.emplace_back(kMutex);
    for (const InstanciaUnica& i : instancias)
        if (i.OtroEnEjecucion())
            return false;
    E().instancias = std::move(instancias);
    return true;
}

// Step 13: false when the user closed the program from the dialog.
bool CompruebaDirProyectos()
{
    const std::string leido =
        LeeCadenaIni(common::FicheroConfiguracion(), kSeccionOndix, "DIRPROYECTOS", "", 1023);
    const int codigo = leido.empty() ? 1 : common::CompruebaDirectorio(leido);
    if (codigo == 0) {
        common::CambiaDirProyectos(leido);
        return true;
    }
    return MuestraDirProyNoValido(TextoDirectorioNoValido(codigo, leido), leido) != 3;
}

// Step 21's new project; false when it could not be made.
bool ProyectoNuevo(bool releePathProy)
{
    E().conservaTrabajo = false;
    CierraBaseExportacionCatalogo();
    PonAtenderMensajesCatalogo(0);
    if (releePathProy)
        common::LeePathProy();
    else
        common::PonPathProy(common::ObtenDirProyectos());
    if (projectdb::AbreProyecto(std::nullopt) == -1) {
        Caja(502, common::TextoPorId(8), MB_OK);
        return false;
    }
    return true;
}

// The link state of a project's catalogue reference.
void EnlazaReferencia(const common::ReferenciaCatalogo& r)
{
    LimpiaCatalogoActual();
    PonCatalogoActual(r.id, r.moneda, static_cast<short>(r.decimales), r.precios, r.descripcion,
                      ProgramaCatalogo(r.id), DirDistLumCatalogo(r.id));
}

// Before a left-over project is read back (its plan computes the safety points as it is read):
// the link of the catalogue its file names, else of the working catalogue.
void EnlaceProvisional(const CatalogoInstalado& trabajo)
{
    common::Proyecto leido;
    if (common::LeeFicheroProyecto(common::ObtenDirTrabajo() / common::kFicheroProyecto, &leido) == 0 &&
        leido.catalogo) {
        EnlazaReferencia(*leido.catalogo);
        return;
    }
    LimpiaCatalogoActual();
    PonCatalogoActual(trabajo.id, trabajo.moneda, static_cast<short>(trabajo.decimales), trabajo.precios,
                      trabajo.descripcion, trabajo.programa, trabajo.dirDistLum);
}

// Steps 22 and 23: the project's catalogue and the link state. False: ends.
bool EnlazaCatalogoProyecto()
{
    common::Proyecto* p = common::ObtenProyectoActual();
    std::unique_ptr<CatalogoInstalado> registro;
    if (!p->catalogo) {
        projectdb::TModuloDatos* m = projectdb::ModuloDatos();
        const std::optional<std::string> moneda =
            m ? projectdb::MonedaBaseProyecto(*m, common::ObtenDirTemp() / projectdb::kNombreMdbProyecto)
              : std::nullopt;
        if (!moneda) {
            Caja(326, common::TextoPorId(21), MB_OK | MB_ICONEXCLAMATION | MB_TOPMOST);
            return false;
        }
        registro = CatalogoDesdeId(*moneda);
        if (!registro) {
            Caja(20, common::TextoPorId(21), MB_OK | MB_ICONEXCLAMATION | MB_TOPMOST);
            return false;
        }
        common::PonCatalogoProyecto(p, registro->id.c_str(), registro->descripcion.c_str(), registro->moneda,
                                    static_cast<uint16_t>(registro->decimales),
                                    static_cast<uint8_t>(registro->precios));
    }
    if (p->catalogo) {
        EnlazaReferencia(*p->catalogo);
    } else {
        LimpiaCatalogoActual();
        PonCatalogoActual(registro->id, registro->moneda, static_cast<short>(registro->decimales),
                          registro->precios, registro->descripcion, ProgramaCatalogo(registro->id),
                          DirDistLumCatalogo(registro->id));
    }
    return true;
}

FinArranque Secuencia()
{
    E().conservaTrabajo = false;
    // 1. Relative paths under DATOS rely on the program folder being the current one.
    E().rutaPrograma = RutaEjecutable();
    E().dirPrograma = E().rutaPrograma.parent_path();
    if (chdir(E().dirPrograma.c_str()) != 0) {
        // Nothing relies on it where the folder cannot be entered: every path is made absolute.
    }
    // 6, 7. Every message speaks the chosen language, the ones that end a start early too
    // (a second start of a program running in English).
    common::CopiaTablaMonedas();
    common::InicializaIdioma();
    // 2.
    if (!CapaBaseDatosUtilizable()) {
        Caja(507, "VELMO", MB_OK | MB_ICONEXCLAMATION);
        return FinArranque::Termina;
    }
    // 3. A second instance leaves the running one's work folder alone.
    if (!TomaInstanciaUnica()) {
        Pitido(MB_ICONASTERISK);
        Caja(11, "", MB_OK);
        return FinArranque::Termina;
    }
    // 5. From here every end runs the shut-down. Until start-up has looked at the work
    // folder, an end leaves it as it is.
    E().conservaTrabajo = true;
    // 8
    calculation::CreaTramasPrograma();
    if (!calculation::TramaPlano1())
        Caja(107, "", MB_OK);
    if (!calculation::TramaPlano2())
        Caja(107, "", MB_OK);
    // 9-11
    switch (common::InicializaDirectorios()) {
    case common::DirectoriosSinTemporal:
        CajaMensaje(common::TextoConValor(315, common::ObtenDirTemp().string()), common::TextoPorId(8),
                    MB_OK | MB_ICONEXCLAMATION);
        return FinArranque::TerminaConCierre;
    case common::DirectoriosTemporalInvalido:
        CajaMensaje(common::TextoConValor(316, common::ObtenDirTemp().string()), common::TextoPorId(8),
                    MB_OK | MB_ICONEXCLAMATION);
        return FinArranque::TerminaConCierre;
    case common::DirectoriosSinTrabajo:
        CajaMensaje(common::TextoConValor(315, common::ObtenDirTrabajo().string()), common::TextoPorId(8),
                    MB_OK | MB_ICONEXCLAMATION);
        return FinArranque::TerminaConCierre;
    default:
        break;
    }
    E().conservaTrabajo = common::HayProyectoTemporal();
    // 12, 13
    EscribeClavesArranque();
    // A print to a file that a run left under the printer key (the program killed mid-job).
    reports::ReponImpresoraGuardada();
    if (!CompruebaDirProyectos())
        return FinArranque::TerminaConCierre;
    // 14-16
    common::PonNombresPorDefecto(common::TextoPorId(2), common::TextoPorId(2));
    common::PonTextoVersion("VELMO");
    common::PonPermiteVersionPosterior(false);
    common::CargaObjetivosPorDefecto();
    common::CargaDatosGenerales();
    // 17
    if (!projectdb::ExistePlantillaBD()) {
        Caja(514, common::TextoPorId(21), MB_OK);
        return FinArranque::TerminaConCierre;
    }
    // 18-20
    LeeVersionCatalogoTrabajo();
    projectdb::InicializaBaseProductos();
    const std::unique_ptr<CatalogoInstalado> elegido = EligeCatalogoTrabajo(UsoEleccionCatalogo::Arranque);
    if (!elegido) {
        Caja(20, "", MB_OK | MB_ICONEXCLAMATION | MB_TOPMOST);
        return FinArranque::TerminaConCierre;
    }
    // 21. A project left by a run that did not end is offered back.
    std::optional<std::string> carpetaRecuperado;
    if (common::HayProyectoTemporal()) {
        EnlaceProvisional(*elegido);
        if (CajaMensaje(common::TextoPorId(77), "", MB_OKCANCEL) == IDOK) {
            if (projectdb::RecuperaProyectoTemporal() == 0) {
                carpetaRecuperado = ObtenDirDistLumCatalogoActual();
                // The edits taken back exist in the work folder alone, which a normal exit
                // empties: the project stays modified until it is saved.
                common::ObtenProyectoActual()->modificado = 1;
                common::LeePathProy();
            } else {
                Caja(215, "", MB_OK);
                if (!ProyectoNuevo(true))
                    return FinArranque::TerminaConCierre;
            }
        } else if (!ProyectoNuevo(false)) {
            return FinArranque::TerminaConCierre;
        }
    } else if (!ProyectoNuevo(false)) {
        return FinArranque::TerminaConCierre;
    }
    // 22, 23
    if (!EnlazaCatalogoProyecto())
        return FinArranque::TerminaConCierre;
    // A plan read back with another photometric folder than its project's catalogue's.
    if (carpetaRecuperado && *carpetaRecuperado != ObtenDirDistLumCatalogoActual()) {
        calculation::ContextoCalculo ctx = calculation::ContextoPlanoActual();
        calculation::CalculaPuntosSeguridad(ctx);
    }
    // 24
    AvisaReleerCatalogo();
    PonAtenderMensajesCatalogo(1);
    // 25. Catalogue programs left from another run or of another edition.
    if (HayVentanaCatalogoAntiguo())
        CierraCatalogoAntiguo();
    if (!HayVentanaCatalogo(ObtenCatalogoActual()) && HayVentanaCatalogoNuevo())
        CierraCatalogo();
    return FinArranque::Completo;
}

} // namespace

FinArranque InicializaPrograma()
{
    try {
        return Secuencia();
    } catch (const std::exception& e) {
        MuestraErrorPrograma(e.what());
    } catch (...) {
        MuestraErrorPrograma("");
    }
    return !E().instancias.empty() ? FinArranque::TerminaConCierre : FinArranque::Termina;
}

void FinalizaPrograma()
{
    // 1
    if (HayVentanaCatalogoNuevo())
        CierraVentanaEntradaCatalogo();
    if (HayVentanaCatalogoAntiguo())
        CierraCatalogoAntiguo();
    // 2-4
    calculation::LiberaTramasPrograma();
    calculation::LiberaValoresIsolux();
    LimpiaCatalogoActual();
    common::LiberaDatosGenerales();
    common::LiberaIdiomas();
    common::LiberaMonedas();
    // 5
    DestruyeVentanaMensajes();
    // 6, 7. An end of start-up before the user saw a left-over project keeps it.
    if (!E().conservaTrabajo) {
        common::CierraEspacioTrabajo();
        projectdb::FinalizaBaseProductos();
    }
    // 8
    LiberaVersionCatalogoTrabajo();
    E().rutaPrograma.clear();
    E().dirPrograma.clear();
    E().instancias.clear();
}

void InstalaServiciosArranque(ServiciosArranque servicios)
{
    E().servicios = std::move(servicios);
}

int MuestraDirProyNoValido(const std::string& texto, const fs::path& carpeta)
{
    return E().servicios.dirProyNoValido ? E().servicios.dirProyNoValido(texto, carpeta) : 2;
}

const fs::path& RutaPrograma() { return E().rutaPrograma; }
const fs::path& DirPrograma() { return E().dirPrograma; }
bool ConservaTrabajoPrevio() { return E().conservaTrabajo; }
void ArranqueTerminado() { E().conservaTrabajo = false; }

std::string TextoConValores(int id, std::initializer_list<std::string_view> valores)
{
    std::string t = common::TextoPorId(id);
    size_t desde = 0;
    for (std::string_view v : valores) {
        const size_t p = t.find("%s", desde);
        if (p == std::string::npos)
            break;
        t.replace(p, 2, v);
        desde = p + v.size();
    }
    return t;
}

} // namespace mainwindow
