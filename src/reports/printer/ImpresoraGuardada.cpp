#include "reports/printer/ImpresoraGuardada.h"

#include "plataforma/base/Carpetas.h"
#include "plataforma/base/Dialogos.h"
#include "plataforma/base/IdentidadProceso.h"
#include "plataforma/base/Ini.h"
#include "plataforma/impresion/SistemaImpresion.h"
#include "reports/printer/ConfImpresora.h"

#include <QPrinter>

#include <algorithm>
#include <chrono>
#include <limits>
#include <optional>
#include <thread>
#include <utility>

namespace reports {

namespace {

constexpr const char* kSeccion = "ONDIX";
constexpr const char* kClave = "IMPRESORA";
constexpr const char* kNota = "IMPRESORAPREVIA";
// The running job's process, for a settings folder that gives no locks.
constexpr const char* kRegistro = "IMPRESORATRABAJO";
// Far more than a process's identity takes: a longer value is no record of ours.
constexpr size_t kLargoRegistro = 4096;
// Never a value read back: a value has no line breaks.
constexpr const char* kSinNota = "\n";

std::optional<std::string> Nota()
{
    std::string n = plataforma::LeeCadenaIni(plataforma::FicheroWinIni(), kSeccion, kNota, kSinNota,
                                             std::numeric_limits<size_t>::max());
    if (n == kSinNota)
        return std::nullopt;
    return n;
}

// The line under the key first, then the note gone: an end between the two leaves the
// note to do it again.
void Repon(const std::string& linea)
{
    if (plataforma::EscribeCadenaIni(plataforma::FicheroWinIni(), kSeccion, kClave, linea))
        plataforma::BorraClaveIni(plataforma::FicheroWinIni(), kSeccion, kNota);
}

// The lock of a job with its file under the key, beside the settings it guards; the system
// lets it go when the program ends, however it ends.
plataforma::InstanciaUnica BloqueoTrabajo()
{
    return plataforma::InstanciaUnica::EnFichero(plataforma::CarpetaWindows() / "impresora.lock", 0600);
}

// A value holds no line breaks: the identity's lines are joined by a character no host
// name, id or number of it has.
std::string Registro(const plataforma::IdentidadProceso& proceso)
{
    std::string r = proceso.Texto();
    std::replace(r.begin(), r.end(), '\n', '|');
    return r;
}

std::string RegistroLeido()
{
    return plataforma::LeeCadenaIni(plataforma::FicheroWinIni(), kSeccion, kRegistro, "", kLargoRegistro);
}

// The record of a job names a live process. Another program may have written anything
// there: what does not read as an identity names none.
bool RegistroVivo()
{
    std::string r = RegistroLeido();
    if (r.empty() || r.size() >= kLargoRegistro)
        return false;
    std::replace(r.begin(), r.end(), '|', '\n');
    const auto proceso = plataforma::IdentidadProceso::DeTexto(r);
    return proceso && plataforma::Estado(*proceso) == plataforma::EstadoProceso::Vivo;
}

// A job with its file under the key runs: another holds its lock or, where the lock cannot
// tell (no locks in the settings folder, or no lock file), its record names a live process.
bool TrabajoEnCurso(const plataforma::InstanciaUnica& bloqueo)
{
    return bloqueo.OtroEnEjecucion() || (!bloqueo.Tomada() && RegistroVivo());
}

// A start putting a note back holds the lock for a moment: waited for, up to a second.
plataforma::InstanciaUnica TomaBloqueoTrabajo()
{
    for (int intento = 0;; ++intento) {
        plataforma::InstanciaUnica b = BloqueoTrabajo();
        if (!b.OtroEnEjecucion() || intento == 100)
            return b;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

} // namespace

TrabajoConFicheroEnCurso::TrabajoConFicheroEnCurso() : bloqueo_(TomaBloqueoTrabajo())
{
    registro_ = Registro(plataforma::IdentidadPropia());
    if (!plataforma::EscribeCadenaIni(plataforma::FicheroWinIni(), kSeccion, kRegistro, registro_))
        registro_.clear();
}

TrabajoConFicheroEnCurso::TrabajoConFicheroEnCurso(TrabajoConFicheroEnCurso&& otro) noexcept
    : bloqueo_(std::move(otro.bloqueo_)), registro_(std::exchange(otro.registro_, {}))
{
}

TrabajoConFicheroEnCurso::~TrabajoConFicheroEnCurso()
{
    // A later job's record is left to it.
    if (!registro_.empty() && RegistroLeido() == registro_)
        plataforma::BorraClaveIni(plataforma::FicheroWinIni(), kSeccion, kRegistro);
}

LineaRepuesta::LineaRepuesta()
{
    // A note left by a job that ended halfway holds the line kept before that job.
    linea_ = Nota().value_or(ConfImpresora::LineaGuardada(kSeccion, kClave));
    plataforma::EscribeCadenaIni(plataforma::FicheroWinIni(), kSeccion, kNota, linea_);
}

LineaRepuesta::~LineaRepuesta()
{
    Repon(linea_);
}

void ReponImpresoraGuardada()
{
    if (!Nota())
        return;
    const plataforma::InstanciaUnica trabajo = BloqueoTrabajo();
    if (TrabajoEnCurso(trabajo))
        return;
    if (const auto nota = Nota())
        Repon(*nota);
}

bool TrabajoConFichero()
{
    return TrabajoEnCurso(BloqueoTrabajo());
}

int LeeImpresoraFueraDelTrabajo(ConfImpresora& conf)
{
    const int r = conf.Lee(kSeccion, Nota() ? kNota : kClave);
    if (r != 0)
        return r;
    plataforma::PreparacionImpresora p = conf.Preparacion();
    if (!p.fichero.empty()) {
        p.fichero.clear();
        if (p.impresora.empty())
            p.impresora = plataforma::SistemaImpresionActual().PorDefecto();
        conf.PonPreparacion(p);
    }
    return 0;
}

std::optional<ConfImpresora> ImpresoraFueraDelTrabajo()
{
    ConfImpresora conf;
    if (LeeImpresoraFueraDelTrabajo(conf) != 0 || conf.EstadoImpresora() == plataforma::EstadoImpresora::Desaparecida)
        return std::nullopt;
    return conf;
}

ImpresoraElegida EligeImpresoraGuardada(QPrinter& impresora, const std::function<void()>& sinServicio)
{
    ReponImpresoraGuardada();
    ConfImpresora conf;
    bool servicioCaido = false;
    if (conf.Lee("ONDIX", "IMPRESORA") == 0) {
        switch (conf.EstadoImpresora()) {
        case plataforma::EstadoImpresora::Desaparecida:
            plataforma::EscribeCadenaIni(plataforma::FicheroWinIni(), "ONDIX", "IMPRESORA", "");
            return {EleccionImpresora::Desaparecida, {}, {}, {}};
        case plataforma::EstadoImpresora::SinServicio:
            servicioCaido = true;
            if (sinServicio)
                sinServicio();
            break;
        case plataforma::EstadoImpresora::Disponible:
            break;
        }
    } else {
        conf.PonImpresora(impresora);
    }
    const auto elegida = plataforma::DialogosActuales().Impresora(conf.Preparacion());
    if (!elegida)
        return {EleccionImpresora::Cancelada, {}, {}, {}};
    ImpresoraElegida r{EleccionImpresora::Elegida, {}, {}, {}};
    if (servicioCaido && !elegida->fichero.empty())
        r.repone = std::make_unique<LineaRepuesta>();
    else if (!elegida->fichero.empty())
        r.trabajo.emplace();
    conf.PonPreparacion(*elegida);
    r.destino = conf.Aplica(impresora);
    conf.Graba("ONDIX", "IMPRESORA", *conf.DevMode(), *conf.DevNames());
    return r;
}

} // namespace reports
