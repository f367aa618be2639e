// The preselected list's catalogue actions that print a sheet, keep the list for new
// projects and show a product's coverage distances.
#include "mainwindow/TFrameProdPresel.h"

#include "calculation/windows/TFormDistancias.h"
#include "common/Textos.h"
#include "mainwindow/TFormPrincipal.h"
#include "mainwindow/formas/TFormBarraProgeso.h"
#include "mainwindow/link/ArranqueCatalogo.h"
#include "mainwindow/link/EstadoCatalogo.h"
#include "mainwindow/link/PeticionesCatalogo.h"
#include "mainwindow/link/VentanasCatalogo.h"
#include "plataforma/base/Dialogos.h"
#include "plataforma/base/Numeros.h"
#include "plataforma/impresion/PartesPdf.h"
#include "projectdb/BaseProductos.h"
#include "projectdb/BasesProyecto.h"
#include "projectdb/ListasDbf.h"
#include "projectdb/ModuloDatos.h"
#include "reports/printer/ImpresoraGuardada.h"

#include <QPrinter>
#include <QTableView>

namespace mainwindow {

namespace {

using plataforma::MB_ICONEXCLAMATION;

void Aviso(const std::string& texto, int titulo, unsigned estilo = MB_ICONEXCLAMATION)
{
    plataforma::CajaMensaje(texto, common::TextoPorId(titulo), estilo);
}

} // namespace

bool TFrameProdPresel::AseguraVentanaFicha(int esperaMs)
{
    if (HayVentanaCatalogo(ObtenCatalogoActual()))
        return true;
    if (!AseguraCatalogo()) {
        Aviso(common::TextoPorId(349), 21);
        RellenaComboBoxCatalogos();
        return false;
    }
    EsperaCatalogoListo(ObtenCatalogoActual(), esperaMs);
    return true;
}

void TFrameProdPresel::bitbtImprimirFichaClick()
{
    if (!AseguraVentanaFicha(ObtenEsperasCatalogo().fichaImprimirMs))
        return;
    // The catalogue prints on the printer kept in the settings: the dialog only chooses it.
    QPrinter impresora;
    // A print service that does not answer leaves the dialog open for a PDF file.
    const reports::ImpresoraElegida r = reports::EligeImpresoraGuardada(impresora, [] {
        Aviso(common::TextoPorId(1186), 21, MB_ICONEXCLAMATION | plataforma::MB_TOPMOST);
    });
    if (r.eleccion == reports::EleccionImpresora::Desaparecida)
        Aviso(common::TextoPorId(331), 21, MB_ICONEXCLAMATION | plataforma::MB_TOPMOST);
    if (r.eleccion != reports::EleccionImpresora::Elegida)
        return;
    // The catalogue writes a file of its own beside a PDF file chosen: the chosen file
    // receives the sheet.
    std::optional<plataforma::PartesPdf> partes;
    if (!r.destino.fichero.empty())
        partes.emplace(r.destino.fichero);
    const std::string referencia = ValorFila("Referencia").value_or(std::string());
    MuestraVentanaCatalogo();
    PideImpresionFicha(referencia);
    if (partes && !partes->Une(true))
        Aviso(common::TextoPorId(108), 103);
}

void TFrameProdPresel::bibtGuardarPreseleccionadosClick()
{
    projectdb::TModuloDatos* m = projectdb::ModuloDatos();
    if (!m)
        return;
    ObtenRefActivaGrid();
    if (projectdb::CreaPlantillaCatalogo(*m) != 0) {
        Aviso(plataforma::FormatoC(common::TextoPorId(512).c_str(), "DATOS", ObtenCatalogoActual().c_str()), 21);
        return;
    }
    projectdb::GuardaPreseleccionVersion();
    if (TFormPrincipal* p = FormPrincipal())
        p->ActualizaListas();
    PonRefActivaGrid();
}

void TFrameProdPresel::bitbtVerCoberturaClick()
{
    ObtenRefActivaGrid();
    if (!refActiva_)
        return;
    QWidget* principal = FormPrincipal() ? static_cast<QWidget*>(FormPrincipal()) : window();
    calculation::TFormDistancias* visor = calculation::ObtenFormDistancias();
    // A hidden viewer takes its inputs from the plan again; a shown one keeps the user's.
    const bool carga = !visor || !visor->isVisible();
    if (!visor)
        visor = calculation::FormDistancias(principal);
    if (!visor->isVisible())
        visor->move(principal->x() + static_cast<int>((principal->width() - visor->width()) * 0.5),
                    principal->y() + static_cast<int>((principal->height() - visor->height()) * 0.5));
    {
        TFormBarraProgeso progreso(visor);
        progreso.Muestra(3);
        progreso.Avanza(plataforma::FormatoC(common::TextoPorId(554).c_str(), refActiva_->c_str()));
        visor->CalculaReferencia(codigosActivos_, refActiva_, carga);
        visor->AvisaErrores();
        visor->show();
    }
}

void TFrameProdPresel::SigueVisorCobertura()
{
    calculation::TFormDistancias* visor = calculation::ObtenFormDistancias();
    if (!visor || !visor->isVisible() || NumFilas() == 0)
        return;
    std::string referencia = ValorFila("Referencia").value_or(std::string());
    std::optional<std::string> codigos = ValorFila("Codigos");
    if (projectdb::TipoCalculoProducto(codigos ? &*codigos : nullptr, &referencia) != 0) {
        bitbtVerCoberturaClick();
        Rejilla()->setFocus();
        return;
    }
    calculation::BorraFormDistancias();
    Aviso(plataforma::FormatoC(common::TextoPorId(710).c_str(), referencia.c_str()), 22,
          plataforma::MB_ICONINFORMATION);
}

} // namespace mainwindow
