// Deleting products from the project's list: the live database, the exchange file and
// the display table change together; the work folder's copies are the last good state.
#include "mainwindow/TFrameProdPresel.h"

#include "mainwindow/CambiosProdPresel.h"

#include "calculation/windows/TFormDistancias.h"
#include "common/EspacioTrabajo.h"
#include "common/ProyectoActual.h"
#include "common/Textos.h"
#include "mainwindow/link/DifusionesCatalogo.h"
#include "mainwindow/link/EstadoCatalogo.h"
#include "plataforma/base/Dialogos.h"
#include "plataforma/base/Numeros.h"
#include "plataforma/base/Texto1252.h"
#include "projectdb/AperturaProyecto.h"
#include "projectdb/BaseProductos.h"
#include "projectdb/BasesProyecto.h"
#include "projectdb/Contadores.h"
#include "projectdb/ListasDbf.h"
#include "projectdb/ModuloDatos.h"

#include <QTableView>

#include <cmath>
#include <vector>

namespace mainwindow {

namespace {

using plataforma::MB_ICONEXCLAMATION;
using plataforma::MB_ICONQUESTION;
using plataforma::MB_YESNO;

// The condition names one rowid, so where several rows share the key just the first of them goes.
// A product without codes is looked for by reference among the rows whose Codigos is NULL.
void BorraFilaAuxiliar(projectdb::TModuloDatos& m, const std::optional<std::string>& codigos,
                       const std::string& referencia)
{
    const FilaAuxiliar fila = FilaAuxiliarDe(codigos, referencia);
    m.Bd().Ejecuta("DELETE FROM AUXILIAR WHERE " + fila.condicion, fila.parametros);
}

} // namespace

// Both deletions call this before their question. A viewer that was not created or is hidden is
// left alone.
void CierraVisorCobertura()
{
    if (calculation::TFormDistancias* visor = calculation::ObtenFormDistancias(); visor && visor->isVisible())
        visor->close();
}

// Deletes the product of the current row in a fixed order: check, question, save, exchange file,
// live database, then ConfirmaCambio or DeshazCambio. The save has to come before the first
// change, because a roll-back restores the work folder's copies and would otherwise lose the
// user's unsaved work.
void TFrameProdPresel::bitbtnBorrarProdClick()
{
    projectdb::TModuloDatos* m = projectdb::ModuloDatos();
    if (!m || NumFilas() == 0)
        return;
    CierraVisorCobertura();
    std::optional<std::string> codigos = ValorFila("Codigos");
    std::string referencia = ValorFila("Referencia").value_or(std::string());
    // EsUbicableProducto gets pointers to copies, so the key used by the deletions below stays
    // exactly as the row holds it. A null pointer stands for a product without codes.
    std::string refBusqueda = referencia;
    std::optional<std::string> codBusqueda = codigos;
    const bool ubicable = projectdb::EsUbicableProducto(codBusqueda ? &*codBusqueda : nullptr, &refBusqueda);
    // The text of Utilizados is cut towards zero: "3.7" counts as 3, and a missing value as 0.
    const int unidades = static_cast<int>(std::trunc(std::stod(ValorFila("Utilizados").value_or("0"))));
    refActiva_ = referencia;
    codigosActivos_ = codigos;
    // Kept now because AbreRejilla refills the grid; it decides which row becomes current
    // afterwards.
    const int fila = Rejilla()->currentIndex().row();

    // An ubicable product with units in use is refused before anything is touched. One that is not
    // ubicable may go, and its units leave noUbicados further down.
    if (ubicable && unidades != 0) {
        plataforma::CajaMensaje(common::TextoPorId(557), common::TextoPorId(21),
                                MB_ICONEXCLAMATION | plataforma::MB_TASKMODAL);
        Rejilla()->setFocus();
        return;
    }
    if (plataforma::CajaMensaje(common::TextoPorId(770), common::TextoPorId(22), MB_YESNO | MB_ICONQUESTION) !=
        plataforma::IDYES) {
        Rejilla()->setFocus();
        return;
    }
    if (!GuardaPrimero())
        return;

    bool bien = true;
    // The database is tried only if the exchange file could be changed. A failure in either one
    // leads to DeshazCambio, which brings both back, so they never stay out of step here.
    if (projectdb::BorraReferenciaDbf(*m, RutaIntercambio(), codigos, referencia) != 0) {
        AvisoNoModificado(projectdb::kFicheroReferencias);
        bien = false;
    } else if (!m->BorraProductoPorCodigo(codigos, referencia)) {
        AvisoNoModificado(projectdb::kNombreMdbProyecto);
        bien = false;
    }
    if (bien) {
        BorraFilaAuxiliar(*m, codigos, referencia);
        if (!ubicable && unidades > 0) {
            // Only this product's items: a twin with or without codes keeps its own.
            auto& lista = common::ObtenProyectoActual()->noUbicados;
            // The matches are gathered first and removed afterwards, because the list keeps its
            // own position between PrimeroLista and SiguienteLista. The count is a limit too: with
            // 2 units and 3 matching items, the first two go.
            std::vector<const common::ProductoColocado*> suyos;
            for (common::ProductoColocado* p = lista.PrimeroLista();
                 p && static_cast<int>(suyos.size()) < unidades; p = lista.SiguienteLista())
                if (MismaClave(codigos, referencia, p->codigo, p->referencia))
                    suyos.push_back(p);
            for (const common::ProductoColocado* p : suyos)
                lista.QuitaDeLista(p);
        }
        ConfirmaCambio(*m);
    } else {
        DeshazCambio(*m);
    }

    AbreRejilla();
    // The product worked on is now the row that took the deleted one's place.
    refActiva_.reset();
    codigosActivos_.reset();
    if (NumFilas() > 0) {
        // The old row number is held inside the new count: deleting the last of 5 rows gives
        // min(4, 3) = 3, the new last row, while deleting row 1 stays on 1, now the next product.
        Rejilla()->setCurrentIndex(Rejilla()->model()->index(std::min(fila, NumFilas() - 1), 2));
        ObtenRefActivaGrid();
    }
    AnunciaCambio();
    if (ObtenPreciosCatalogoActual())
        PonLineaTotal();
    if (NumFilas() > 0)
        PonRefActivaGrid();
    Rejilla()->setFocus();
}

void TFrameProdPresel::bitbtBorrarNoUsadasClick()
{
    projectdb::TModuloDatos* m = projectdb::ModuloDatos();
    // The table is checked first, since the count needs it. Without the table, or with no row at
    // zero, the command ends with no question and no save.
    if (!m || !ExisteTablaAuxiliar(*m) ||
        m->Bd().Consulta("SELECT COUNT(*) AS N FROM AUXILIAR WHERE Utilizados = 0").Campo("N").ComoEntero() == 0)
        return;
    CierraVisorCobertura();
    if (plataforma::CajaMensaje(common::TextoPorId(556), common::TextoPorId(22), MB_YESNO | MB_ICONQUESTION) !=
        plataforma::IDYES)
        return;
    if (!GuardaPrimero())
        return;
    bool bien = true;
    // Here the database goes before the exchange file. As in the single deletion, the second is
    // tried only if the first worked, and either failure restores both.
    if (projectdb::BorraNoUtilizadosEnBase(*m, common::ObtenDirTemp() / projectdb::kNombreMdbProyecto) != 0) {
        AvisoNoModificado(projectdb::kNombreMdbProyecto);
        bien = false;
    } else if (projectdb::BorraNoUtilizadasDbf(*m, RutaIntercambio()) != 0) {
        AvisoNoModificado(projectdb::kFicheroReferencias);
        bien = false;
    }
    if (bien) {
        // The display table loses its rows only once both stores have changed, so after a failure
        // it still shows the products that were kept.
        m->Bd().Ejecuta("DELETE FROM AUXILIAR WHERE Utilizados = 0");
        ConfirmaCambio(*m);
    } else {
        DeshazCambio(*m);
    }
    // The grid is not reopened here, as the single deletion does; it is only marked as not open.
    abierta_ = false;
    AnunciaCambio();
    Rejilla()->setFocus();
}

} // namespace mainwindow
