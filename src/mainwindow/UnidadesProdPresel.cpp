// The units of a product that the project holds without placing them: the live database,
// the exchange file, the display table and the project's items not placed change together.
#include "mainwindow/TFrameProdPresel.h"

#include "mainwindow/CambiosProdPresel.h"

#include "common/EspacioTrabajo.h"
#include "common/Plano.h"
#include "common/ProyectoActual.h"
#include "mainwindow/link/EstadoCatalogo.h"
#include "planedit/TFormModifUsadas.h"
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

// The kind of the new items: the product base's, else the display row's (a product the
// base no longer holds keeps the kind it was listed with).
uint16_t TipoProducto(const std::optional<std::string>& codigos, const std::string& referencia,
                      const std::optional<std::string>& tipoFila)
{
    // BuscaProducto takes pointers to modifiable strings, so it works on copies; a null first
    // pointer stands for a product without codes.
    std::string ref = referencia;
    std::optional<std::string> cod = codigos;
    if (const projectdb::Producto* p = projectdb::BuscaProducto(cod ? &*cod : nullptr, &ref))
        return p->TipoDpVelmo;
    // The row's kind comes as text and is converted through a number; with neither source the kind
    // is 0.
    return tipoFila ? static_cast<uint16_t>(plataforma::Valor(*tipoFila).ComoReal()) : 0;
}

// The project's items not placed of the product become `v`.
void AjustaNoUbicados(const std::optional<std::string>& codigos, const std::string& referencia, double v,
                      uint16_t tipo)
{
    auto& lista = common::ObtenProyectoActual()->noUbicados;
    // The matches are collected before any is removed, because the list keeps the position of the
    // walk itself.
    std::vector<const common::ProductoColocado*> suyos;
    for (common::ProductoColocado* p = lista.PrimeroLista(); p; p = lista.SiguienteLista())
        if (MismaClave(codigos, referencia, p->codigo, p->referencia))
            suyos.push_back(p);
    const double c = static_cast<double>(suyos.size());
    if (c > v) {
        // Only whole units are removed, the first found first: with 5 items and v = 3, the first
        // two go.
        const auto sobran = static_cast<size_t>(std::trunc(c - v));
        for (size_t i = 0; i < sobran; ++i)
            lista.QuitaDeLista(suyos[i]);
    } else if (c < v) {
        // Here too the fraction is dropped: from 2 items to v = 3.5, trunc(1.5) = 1 item is added.
        const auto faltan = static_cast<long>(std::trunc(v - c));
        for (long i = 0; i < faltan; ++i) {
            auto p = common::CreaProductoColocado();
            p->tamano = 118;
            p->referencia = referencia;
            p->tipo = tipo;
            p->codigo = codigos;
            common::InsertaProductoNoUbicado(std::move(p));
        }
    }
}

} // namespace

// Asks for the new number of units not placed and carries the difference through the project's
// database, the exchange file, AUXILIAR and the list in memory. The first failure undoes the
// database changes, and the list in memory is touched only after they are confirmed.
void TFrameProdPresel::bitbtModifCantidadClick()
{
    projectdb::TModuloDatos* m = projectdb::ModuloDatos();
    if (!m || NumFilas() == 0)
        return;
    ObtenRefActivaGrid();
    // Copies of the key, so that every step below works on the same product even if the members
    // change.
    const std::string referencia = refActiva_.value_or(std::string());
    const std::optional<std::string> codigos = codigosActivos_;
    const double n = plataforma::Valor(ValorFila("NoUbicados").value_or("0")).ComoReal();
    double v = n;
    {
        planedit::TFormModifUsadas dialogo(this, codigos.value_or(std::string()), referencia,
                                           static_cast<int>(n));
        // Any other way of closing leaves v equal to n, and nothing is changed.
        if (dialogo.exec() == 1)
            v = dialogo.unidades;
    }
    // From n = 4, an answer of 2.5 gives d = -1, while 4.6 gives d = 0 and ends here.
    const int d = static_cast<int>(std::trunc(v - n));
    // Less than a whole unit of difference changes no count.
    if (v == n || d == 0)
        return;
    // Nothing has been changed yet, so a refusal needs no undo.
    if (!GuardaPrimero())
        return;

    bool bien = true;
    // The exchange file is tried only after the database in the temporary folder accepted the
    // change; each failure names its own file.
    if (projectdb::CambiaNoUbicadosEnBase(*m, common::ObtenDirTemp() / projectdb::kNombreMdbProyecto, d, codigos,
                                          referencia) != 0) {
        AvisoNoModificado(projectdb::kNombreMdbProyecto);
        bien = false;
    } else if (projectdb::PasaNoUbicadasDbf(*m, RutaIntercambio(), referencia, d, codigos) != 0) {
        AvisoNoModificado(projectdb::kFicheroReferencias);
        bien = false;
    }
    if (bien) {
        const FilaAuxiliar fila = FilaAuxiliarDe(codigos, referencia);
        plataforma::Parametros p = fila.parametros;
        // The difference becomes ?2 only if fila.parametros holds exactly one value before it.
        p.push_back(plataforma::Valor(d));
        // max stops at 0: with 3 units used and d = -5, the row shows 0 instead of -2.
        m->Bd().Ejecuta("UPDATE AUXILIAR SET Utilizados = max(Utilizados + ?2, 0), "
                        "NoUbicados = max(NoUbicados + ?2, 0) WHERE " + fila.condicion, p);
        // Needs its own statement: within one UPDATE, SQL computes every right-hand side from the
        // old values, so Total would use the old Utilizados.
        m->Bd().Ejecuta("UPDATE AUXILIAR SET Total = Utilizados * Price WHERE " + fila.condicion, fila.parametros);
        ConfirmaCambio(*m);
        // Gets the target v, not the difference, and reaches the same count: from 4 items with v =
        // 2.5 one is removed, which leaves 3, as d = -1 does in the table.
        AjustaNoUbicados(codigos, referencia, v, TipoProducto(codigos, referencia, ValorFila("TipoDpVelmo")));
    } else {
        DeshazCambio(*m);
    }
    // From here on the steps run after a success and after an undo alike, so the grid is read
    // again in both cases.
    AnunciaCambio();
    if (ObtenPreciosCatalogoActual())
        PonLineaTotal();
    AbreRejilla();
    PonRefActivaGrid();
    Rejilla()->setFocus();
}

} // namespace mainwindow
