#include "mainwindow/link/ArranqueCatalogo.h"

#include "mainwindow/link/Catalogos.h"
#include "mainwindow/link/DifusionesCatalogo.h"
#include "mainwindow/link/EstadoCatalogo.h"
#include "mainwindow/link/IdCatalogo.h"
#include "mainwindow/link/MensajesCatalogo.h"
#include "mainwindow/link/VentanasCatalogo.h"
#include "plataforma/base/Resolutor.h"
#include "plataforma/base/Texto1252.h"
#include "plataforma/bus/Bus.h"
#include "plataforma/bus/MensajesRegistrados.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <chrono>

namespace mainwindow {

namespace {

EsperasCatalogo esperas;

constexpr int kPasoMs = 10;
constexpr int kEsperaAbreMs = 10000;

// The path of the installed catalogue `id`, when installed and present.
std::optional<std::filesystem::path> ProgramaInstalado(std::string_view id)
{
    auto lista = ListaCatalogos();
    const CatalogoInstalado* c = BuscaCatalogo(lista, id);
    if (!c)
        return std::nullopt;
    return plataforma::ResuelveSinMayusculas(plataforma::RutaDesdeWindows(c->programa));
}

// Started with an argument vector: a path with blanks is one argument, never a shell line.
bool Lanza(const std::filesystem::path& programa, bool minimizado)
{
    QProcess proceso;
    proceso.setProgram(QString::fromStdString(programa.string()));
    proceso.setArguments({QStringLiteral("ONDIX")});
    if (minimizado) {
        // The show state the catalogue's browser starts in.
        auto entorno = QProcessEnvironment::systemEnvironment();
        entorno.insert(QStringLiteral("VELMO_CATALOGO_MINIMIZADO"), QStringLiteral("1"));
        proceso.setProcessEnvironment(entorno);
    }
    return proceso.startDetached();
}

enum class Respuesta { Ninguna, Aceptada, OtroCatalogo };

// Looks for the started catalogue's window: any newer catalogue window answers, and it is
// accepted only when titled with the id (the older program cannot run here).
Respuesta EsperaVentana(std::string_view id)
{
    for (int t = 0;; t += kPasoMs) {
        if (const auto v = plataforma::BuscaVentana(kClaseCatalogo))
            return plataforma::IgualesSinMayusculas(v->titulo, id) ? Respuesta::Aceptada : Respuesta::OtroCatalogo;
        if (t >= esperas.ventanaMs)
            return Respuesta::Ninguna;
        EsperaCatalogo(kPasoMs);
    }
}

bool Arranca(std::string_view id, bool minimizado)
{
    const auto programa = ProgramaInstalado(id);
    if (!programa)
        return false;
    if (HayVentanaCatalogo(id))
        return true;
    if (!Lanza(*programa, minimizado))
        return false;
    const Respuesta r = EsperaVentana(id);
    if (minimizado && r != Respuesta::OtroCatalogo)
        EsperaCatalogoListo(id, esperas.minimizadoMs);
    return r == Respuesta::Aceptada;
}

} // namespace

void DescartaCatalogo(std::string_view id)
{
    QuitaCatalogo(id);
    if (plataforma::IgualesSinMayusculas(id, ObtenCatalogoActual()))
        PonCatalogoDisponible(0);
    CierraOtrosCatalogos();
}

void PonEsperasCatalogo(const EsperasCatalogo& e)
{
    esperas = e;
}

const EsperasCatalogo& ObtenEsperasCatalogo()
{
    return esperas;
}

void EsperaCatalogo(int ms)
{
    plataforma::ProcesaMensajesBus(ms);
}

void EsperaCatalogoListo(std::string_view id, int maxMs)
{
    if (maxMs <= 0)
        return;
    const auto v = plataforma::BuscaVentana(kClaseCatalogo, id);
    if (!v) {
        EsperaCatalogo(maxMs);
        return;
    }
    // The catalogue serves no request before its start-up ends, and acts on none it does not
    // know: the send returns as soon as it is ready.
    static const unsigned sondeo = plataforma::RegistraMensaje("Velmo_SondeoCatalogo");
    plataforma::EnviaMensaje(*v, sondeo, {}, {maxMs, false});
}

bool ArrancaCatalogo(std::string_view id)
{
    return Arranca(id, false);
}

bool ArrancaCatalogoMinimizado(std::string_view id)
{
    return Arranca(id, true);
}

void CierraOtrosCatalogos()
{
    if (HayVentanaCatalogoAntiguo()) {
        PonAtenderMensajesCatalogo(0);
        CierraCatalogoAntiguo();
        PonAtenderMensajesCatalogo(1);
    }
    if (HayVentanaCatalogoNuevo())
        CierraCatalogo();
}

bool MuestraVentanaCatalogo()
{
    if (!ObtenEstadoCatalogo().valido || !VentanaCatalogoActual())
        return false;
    AbreVentanaCatalogo();
    return true;
}

void AbreVentanaCatalogo()
{
    if (const auto v = VentanaCatalogoActual())
        plataforma::EnviaMensaje(*v, ObtenMensajesCatalogo().abreVentanaOndix, {}, {kEsperaAbreMs, true});
}

bool AseguraCatalogo()
{
    if (MuestraVentanaCatalogo())
        return true;
    CierraOtrosCatalogos();
    const std::string id = ObtenCatalogoActual();
    if (ArrancaCatalogo(id))
        return true;
    DescartaCatalogo(id);
    return false;
}

int PrologoArranqueCatalogo()
{
    const std::string id = ObtenCatalogoActual();
    if (HayVentanaCatalogo(id))
        return 0;
    CierraOtrosCatalogos();
    if (ArrancaCatalogo(id)) {
        EsperaCatalogoListo(id, esperas.prologoMs);
        return 0;
    }
    DescartaCatalogo(id);
    return -1;
}

} // namespace mainwindow
