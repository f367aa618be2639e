/*
 * Exports the project's budget, either by a request to the catalogue or, for RTF, by writing the
 * document here. GeneraPresupuestoRTF picks the way from the catalogue's edition and availability.
 * Both ways save the project first and then run a confirmation about references to other
 * catalogues, which can stop the export.
 */
#include "mainwindow/PresupuestoProyecto.h"

#include "common/DocumentoRTF.h"
#include "common/ProyectoActual.h"
#include "common/Textos.h"
#include "mainwindow/link/EstadoCatalogo.h"
#include "mainwindow/link/IdCatalogo.h"
#include "mainwindow/link/PeticionesPresupuesto.h"
#include "mainwindow/link/RefOtrosCatalogos.h"
#include "plataforma/base/Dialogos.h"
#include "plataforma/base/Numeros.h"
#include "projectdb/AperturaProyecto.h"
#include "reports/informe/PresupuestoRTF.h"

namespace mainwindow {

namespace {

constexpr int kTituloCatalogo = 76;
constexpr int kTituloExportador = 335;

using plataforma::MB_ICONEXCLAMATION;
using plataforma::MB_TOPMOST;

void Caja(const std::string& texto, int titulo, unsigned estilo = MB_ICONEXCLAMATION | MB_TOPMOST)
{
    plataforma::CajaMensaje(texto, common::TextoPorId(titulo), estilo);
}

std::string ConRuta(int id, const std::string& ruta)
{
    // The text with this id acts as a printf-style format, so its translations must keep the
    // single %s for the path.
    return plataforma::FormatoC(common::TextoPorId(id).c_str(), ruta.c_str());
}

} // namespace

void ExportaPresupuestoCatalogo(char formato, bool silencioso)
{
    // A catalogue that is not a new one is asked for RTF (2) only; formats 0 and 1 stop here,
    // before anything is saved.
    if (!EsCatalogoNuevo(ObtenCatalogoActual()) && formato != 2) {
        Caja(common::TextoPorId(506), kTituloCatalogo);
        return;
    }
    projectdb::GrabaProyecto();
    if (!ConfirmaRefOtrosCatalogos(kTituloCatalogo))
        return;
    const int r = PideExportacionPresupuesto(formato, silencioso);
    if (r == -2)
        Caja(common::TextoPorId(20), kTituloExportador);
    else if (r == -1)
        Caja(common::TextoPorId(338), kTituloExportador);
}

void GeneraPresupuestoRTF()
{
    // Goes first because the next condition reads the availability.
    ActualizaDisponibilidadCatalogo();
    if (VersionCatalogoMayorIgual(ObtenCatalogoActual(), kEdicionPresupuestoRTF) && ObtenCatalogoDisponible()) {
        ExportaPresupuestoCatalogo(2, false);
        return;
    }
    const std::string& proyecto = common::ObtenProyectoActual()->nombre;
    const auto ruta = common::EligeDocumentoRTF(
        plataforma::FormatoC("%s %s", common::TextoPorId(505).c_str(), proyecto.c_str()));
    // Without a chosen path nothing is saved or written.
    if (!ruta)
        return;
    projectdb::GrabaProyecto();
    if (!ConfirmaRefOtrosCatalogos(kTituloCatalogo))
        return;
    // Zero is success and gets a box without the exclamation icon.
    if (reports::EscribePresupuestoProyectoRTF(*ruta) == 0)
        Caja(ConRuta(436, ruta->string()), kTituloExportador, MB_TOPMOST);
    else
        Caja(ConRuta(442, ruta->string()), 21);
}

} // namespace mainwindow
