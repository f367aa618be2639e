#include "mainwindow/link/PeticionesCatalogo.h"

#include "mainwindow/link/ArranqueCatalogo.h"
#include "mainwindow/link/EstadoCatalogo.h"
#include "mainwindow/link/MensajesCatalogo.h"
#include "mainwindow/link/VentanasCatalogo.h"
#include "plataforma/bus/Bus.h"
#include "plataforma/bus/MensajesRegistrados.h"

namespace mainwindow {

namespace {

constexpr int kEsperaVerFichaMs = 60000;
constexpr int kEsperaImpresionMs = 180000;

CargaProductosUsados cargaProductos;

std::optional<std::string>& IdEnActualizacion()
{
    static std::optional<std::string> id;
    return id;
}

bool Entregado(plataforma::ResultadoEnvio r)
{
    return r == plataforma::ResultadoEnvio::Entregado;
}

bool PideFicha(std::string_view referencia, unsigned mensaje, int esperaMs)
{
    EstadoCatalogo& e = ObtenEstadoCatalogo();
    if (!e.valido)
        return false;
    e.textoReferencia = plataforma::CortaTextoMensaje(referencia);
    if (e.textoReferencia.empty())
        return false;
    const auto ventana = VentanaCatalogoActual();
    return ventana && Entregado(plataforma::EnviaMensaje(*ventana, mensaje, e.textoReferencia, {esperaMs, true}));
}

int PideLote(unsigned mensaje)
{
    EstadoCatalogo& e = ObtenEstadoCatalogo();
    if (!e.valido)
        return 0;
    e.textosLote.clear();
    if (PrologoArranqueCatalogo() != 0)
        return -1;
    MuestraVentanaCatalogo();
    const auto ventana = VentanaCatalogoActual();
    const auto productos = cargaProductos ? cargaProductos() : std::nullopt;
    // A project without products has no sheet to send, which is no failure.
    if (!productos)
        return -1;
    for (const auto& p : *productos) {
        if (p.utilizados == 0 || p.referencia.empty())
            continue;
        e.textosLote.push_back(plataforma::CortaTextoMensaje(p.referencia));
        // A catalogue that has gone or stopped answering will not handle the rest either.
        if (!ventana || !Entregado(plataforma::EnviaMensaje(*ventana, mensaje, e.textosLote.back(),
                                                            {kEsperaImpresionMs, true})))
            return -1;
    }
    return 0;
}

} // namespace

void InstalaCargaProductosUsados(CargaProductosUsados carga)
{
    cargaProductos = std::move(carga);
}

bool PideVerFicha(std::string_view referencia)
{
    return PideFicha(referencia, ObtenMensajesCatalogo().verFichaCatalogo, kEsperaVerFichaMs);
}

bool PideImpresionFicha(std::string_view referencia)
{
    return PideFicha(referencia, ObtenMensajesCatalogo().imprimeFichaCatalogo, kEsperaImpresionMs);
}

int PideImpresionFichasProyecto()
{
    return PideLote(ObtenMensajesCatalogo().imprimeFichaCatalogo);
}

int PideExportacionFichasRTF()
{
    return PideLote(ObtenMensajesCatalogo().exportaFichaRTF);
}

int ActualizaReferenciaCatalogo(std::optional<std::string_view> referencia, std::string_view id)
{
    if (!HayVentanaCatalogo(id)) {
        CierraOtrosCatalogos();
        ArrancaCatalogoMinimizado(id);
    }
    const auto ventana = plataforma::BuscaVentana(kClaseCatalogo, id);
    if (!ventana) {
        DescartaCatalogo(id);
        return 2;
    }
    std::string texto;
    if (referencia) {
        ObtenEstadoCatalogo().textoReferencia = plataforma::CortaTextoMensaje(*referencia);
        texto = ObtenEstadoCatalogo().textoReferencia;
        // An empty text would read as the whole table: no such request is made.
        if (texto.empty())
            return 0;
    }
    // The reply to a whole-table refresh comes from this catalogue, whichever others run.
    const std::optional<std::string> anterior = IdEnActualizacion();
    if (!referencia)
        IdEnActualizacion() = std::string(id);
    // A whole-table refresh can be long and keeps the catalogue busy: no hang rule, but
    // no waiting for good either.
    const auto r = plataforma::EnviaMensaje(*ventana, ObtenMensajesCatalogo().actualizaReferencia, texto,
                                            {ObtenEsperasCatalogo().actualizaMs, false});
    IdEnActualizacion() = anterior;
    return Entregado(r) ? 0 : 2;
}

std::optional<std::string> IdCatalogoQueResponde()
{
    if (IdEnActualizacion())
        return IdEnActualizacion();
    return IdCatalogoEnEjecucion();
}

} // namespace mainwindow
