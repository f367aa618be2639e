/*
 * Builds the parameter text of a budget request and sends it to the working catalogue's window.
 * Both requests follow one path: check the state and run the start-up prologue, bring up the
 * window, clear the text of the last request, format the new one, refuse it if it would be cut,
 * keep it in the state and send it. The send waits up to three minutes for the catalogue to handle
 * the message.
 */
#include "mainwindow/link/PeticionesPresupuesto.h"

#include "common/ProyectoActual.h"
#include "mainwindow/link/ArranqueCatalogo.h"
#include "mainwindow/link/EstadoCatalogo.h"
#include "mainwindow/link/MensajesCatalogo.h"
#include "mainwindow/link/VentanasCatalogo.h"
#include "plataforma/base/Numeros.h"
#include "plataforma/bus/Bus.h"
#include "plataforma/bus/MensajesRegistrados.h"
#include "projectdb/ModuloDatos.h"

#include <optional>

namespace mainwindow {

namespace {

constexpr int kEsperaPresupuestoMs = 180000;

// The bus would cut a longer text without a word: such a text is never sent.
bool CabeEnMensaje(const std::string& texto)
{
    return plataforma::CortaTextoMensaje(texto).size() == texto.size();
}

// A hung catalogue is given up; one that went or did not answer in time has not made the budget.
bool Envia(const std::optional<plataforma::VentanaBus>& ventana, unsigned mensaje, const std::string& texto)
{
    return ventana && plataforma::EnviaMensaje(*ventana, mensaje, texto, {kEsperaPresupuestoMs, true}) ==
                          plataforma::ResultadoEnvio::Entregado;
}

} // namespace

ParametrosPresupuesto ParametrosImpresionPresupuesto(int np, double pl, int nr, std::string_view pr)
{
    const std::string nombre(pr);
    // With np 3, pl 1.5, two decimals, nr 12 and the name Casa this gives
    // "NP=3PL=1.50NR=12PR=Casa"; without prices the text is "PL=1.500000NR=12PR=Casa" and np is
    // left out.
    if (ObtenPreciosCatalogoActual())
        return plataforma::FormatoC("NP=%dPL=%.*lfNR=%dPR=%s", np, static_cast<int>(ObtenDecimalesCatalogoActual()),
                                    pl, nr, nombre.c_str());
    return plataforma::FormatoC("PL=%lfNR=%dPR=%s", pl, nr, nombre.c_str());
}

ParametrosPresupuesto ParametrosExportacionPresupuesto(int pp, int fe, double pl, int nr, std::string_view pr)
{
    const std::string nombre(pr);
    // PP and FE go out with or without prices; only the decimals of PL differ.
    if (ObtenPreciosCatalogoActual())
        return plataforma::FormatoC("PP=%dFE=%dPL=%.*lfNR=%dPR=%s", pp, fe,
                                    static_cast<int>(ObtenDecimalesCatalogoActual()), pl, nr, nombre.c_str());
    return plataforma::FormatoC("PP=%dFE=%dPL=%lfNR=%dPR=%s", pp, fe, pl, nr, nombre.c_str());
}

int PideImpresionPresupuesto(int np, double pl, int nr, std::string_view pr)
{
    EstadoCatalogo& e = ObtenEstadoCatalogo();
    // The state is tested first, so the prologue does not run for an invalid one.
    if (!e.valido || PrologoArranqueCatalogo() != 0)
        return -1;
    AbreVentanaCatalogo();
    // Cleared before the length check, so a refused request leaves no stale text behind.
    e.textoImpresion.clear();
    const ParametrosPresupuesto texto = ParametrosImpresionPresupuesto(np, pl, nr, pr);
    if (!CabeEnMensaje(texto))
        return -1;
    e.textoImpresion = texto;
    return Envia(VentanaCatalogoActual(), ObtenMensajesCatalogo().imprimePresupuesto, e.textoImpresion) ? 0 : -1;
}

int PideExportacionPresupuesto(char fe, bool silencioso)
{
    EstadoCatalogo& e = ObtenEstadoCatalogo();
    if (!e.valido || PrologoArranqueCatalogo() != 0)
        return -1;
    MuestraVentanaCatalogo();
    e.textoExportacion.clear();
    projectdb::TModuloDatos* m = projectdb::ModuloDatos();
    // Without a data module the count goes out as 0.
    const int nr = m ? m->NumRotulosProyecto() : 0;
    const common::Proyecto* proyecto = common::ObtenProyectoActual();
    // Silent sends PP=0, otherwise PP=1. fe travels as its numeric value, so 2 is written as FE=2.
    const ParametrosPresupuesto texto = ParametrosExportacionPresupuesto(silencioso ? 0 : 1, fe, proyecto->precioPuntoLuz, nr,
                                                               proyecto->nombre);
    if (!CabeEnMensaje(texto))
        return -2;
    e.textoExportacion = texto;
    const auto ventana = plataforma::BuscaVentana(kClaseCatalogo, ObtenCatalogoActual());
    return Envia(ventana, ObtenMensajesCatalogo().exportaPresupuesto, e.textoExportacion) ? 0 : -1;
}

} // namespace mainwindow
