// The set composed on the linked browser's article.
#include "catalogue/browse/TEntradaOndix.h"

#include "catalogue/browse/TAccesorios.h"
#include "catalogue/core/Abreviaturas.h"
#include "catalogue/core/ConfiguracionCatalogo.h"
#include "catalogue/core/Conjunto.h"
#include "catalogue/core/ProductosMDB.h"
#include "catalogue/documents/ImagenCatalogo.h"
#include "common/FormatoNumero.h"
#include "plataforma/base/Dialogos.h"
#include "reports/printer/ConfImpresora.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTableWidget>

namespace catalogue {

namespace {

// Shared by the accessory rows and the set's total, so both follow the configured price format and
// the system separators.
QString Precio(float v)
{
    return QString::fromStdString(
        common::FormateaNumero(ObtenConfiguracion().FormatoPrecio, v, common::SeparadoresSistema()));
}

} // namespace

ArticuloAccesorios TEntradaOndix::ArticuloPanel() const
{
    return ArticuloDeFicha(ficha_->Datos());
}

// The grid keeps an empty row after the accessories, and that row can be current. With two
// accessories there are three rows, and row 2 gives -1 just as no selection does, so callers may
// index the list with any result that is not negative.
int TEntradaOndix::FilaConjuntoSeleccionada() const
{
    const int fila = sgConjuntoAccesorios->currentRow();
    return fila >= 0 && fila < static_cast<int>(conjunto_.Accesorios().size()) ? fila : -1;
}

void TEntradaOndix::ComandosConjunto(bool activos)
{
    ActionImprimirConjunto->setEnabled(activos);
    ActionExportarConjuntoRTF->setEnabled(activos);
    btnPasarConjunto->setEnabled(activos);
}

void TEntradaOndix::btnAgregarClick()
{
    if (codProducto_ == 0)
        return;
    // The code of the selected accessory is handed to the chooser as its preselection; 0 stands
    // for no selected row.
    const int fila = FilaConjuntoSeleccionada();
    const int preseleccion = fila < 0 ? 0 : conjunto_.Accesorios()[static_cast<size_t>(fila)].CodProducto;
    std::optional<AccesorioConjunto> elegido = EligeAccesorio(ArticuloPanel(), preseleccion);
    // An accessory already in the set is ignored without a word.
    if (!elegido || !conjunto_.Anade(std::move(*elegido)))
        return;
    // Reached after a successful addition, so the set cannot be empty and its commands can be
    // enabled without testing it.
    RefrescaConjunto();
    ComandosConjunto(true);
}

void TEntradaOndix::btnVerClick()
{
    const int fila = FilaConjuntoSeleccionada();
    if (fila >= 0)
        MuestraAccesorios(ArticuloPanel(), conjunto_.Accesorios()[static_cast<size_t>(fila)].CodProducto);
}

void TEntradaOndix::btnBorrarClick()
{
    const int fila = FilaConjuntoSeleccionada();
    if (fila < 0)
        return;
    // The row index serves as the list index because MuestraAccesoriosConjunto fills the grid in
    // list order. Refreshing straight after the removal keeps the two in step for the next click.
    conjunto_.Borra(static_cast<size_t>(fila));
    RefrescaConjunto();
    if (conjunto_.Vacio())
        ComandosConjunto(false);
}

void TEntradaOndix::btnBorrarTodosClick()
{
    conjunto_.Vacia();
    // Leaves the single empty row that MuestraAccesoriosConjunto would give for an empty list, so
    // only the derived data remain to be refreshed.
    LimpiaRejillaConjunto();
    ComandosConjunto(false);
    RefrescaDerivados();
}

void TEntradaOndix::ActualizaConjunto()
{
    edReferenciaConjunto->setText(edReferencia->text());
    // Runs before the grid, the empty test and the derived data, since all of them read the set as
    // this call leaves it for the current article.
    conjunto_.SigueArticulo(Db(), codProducto_);
    MuestraAccesoriosConjunto();
    if (conjunto_.Vacio())
        btnPasarConjunto->setEnabled(false);
    RefrescaDerivados();
}

void TEntradaOndix::RefrescaConjunto()
{
    MuestraAccesoriosConjunto();
    RefrescaDerivados();
}

// Recomputes what depends on both the article and its accessories: reference, price, flux and
// light distribution. Any change to the set has to end here, or the fields and the stored codes
// would still describe the previous one.
void TEntradaOndix::RefrescaDerivados()
{
    PonReferenciaConjunto();
    PonPrecioConjunto();
    // Both results are taken before they are combined. Calling the functions inside the || would
    // skip the second whenever there is a flux, leaving the previous curve and codes in place.
    const bool flujo = CalculaFlujoConjunto();
    const bool curva = CalculaDistribucionConjunto();
    PonTabVisible(tsFotometriaConjunto, flujo || curva);
}

void TEntradaOndix::LimpiaRejillaConjunto()
{
    sgConjuntoAccesorios->clearContents();
    sgConjuntoAccesorios->setRowCount(1);
}

void TEntradaOndix::MuestraAccesoriosConjunto()
{
    LimpiaRejillaConjunto();
    const auto& lista = conjunto_.Accesorios();
    // One row per accessory and always an empty one after them.
    sgConjuntoAccesorios->setRowCount(static_cast<int>(lista.size()) + 1);
    for (size_t i = 0; i < lista.size(); ++i) {
        const int fila = static_cast<int>(i);
        // The table takes ownership of the items, and clearContents deletes them on the next
        // refill.
        sgConjuntoAccesorios->setItem(fila, 0, new QTableWidgetItem(QString::fromStdString(lista[i].ReferenciaCompleta)));
        sgConjuntoAccesorios->setItem(fila, 1, new QTableWidgetItem(Precio(lista[i].Precio)));
    }
}

std::string TEntradaOndix::ReferenciaConjunto() const
{
    return conjunto_.ReferenciaConjunto(edReferencia->text().toStdString());
}

std::string TEntradaOndix::CodigosArticulo() const
{
    return ModeloConjunto::CodigosArticulo(codProducto_, ficha_->Acabados());
}

std::string TEntradaOndix::CodigosConjunto() const
{
    return conjunto_.CodigosConjunto(codProducto_, ficha_->Acabados());
}

void TEntradaOndix::PonReferenciaConjunto()
{
    edReferenciaConjunto->setText(QString::fromStdString(ReferenciaConjunto()));
}

void TEntradaOndix::PonPrecioConjunto()
{
    precioConjunto_ = conjunto_.PrecioConjunto(ficha_->Precio(), ObtenConfiguracion().Precios);
    edConjuntoPrecio->setText(Precio(precioConjunto_));
}

// Works out the set's flux from each flux of the article, emergency and mains, and returns whether
// the article has either. A flux that is not positive counts as absent: its member becomes 0 and
// its label and field are hidden.
bool TEntradaOndix::CalculaFlujoConjunto()
{
    const float emergencia = ficha_->FlujoEmerg();
    const float red = ficha_->FlujoPRed();
    flujoConjuntoEmerg_ = emergencia > 0 ? conjunto_.FlujoConjunto(Db(), emergencia) : 0;
    flujoConjuntoPRed_ = red > 0 ? conjunto_.FlujoConjunto(Db(), red) : 0;
    const std::pair<QLabel*, QLineEdit*> campos[] = {{lblConjuntoFlujoEmerg, edConjuntoFlujoEmerg},
                                                     {lblConjuntoFlujoPRed, edConjuntoFlujoPRed}};
    // -1 marks an absent flux, so that a set whose flux comes out as 0 is still shown. If the
    // article has 300 in emergency and 0 with mains, and the set gives 210, the values are 210 and
    // -1 and only the first pair is visible.
    const double valores[] = {emergencia > 0 ? flujoConjuntoEmerg_ : -1, red > 0 ? flujoConjuntoPRed_ : -1};
    for (int i = 0; i < 2; ++i) {
        const bool presente = valores[i] >= 0;
        campos[i].first->setVisible(presente);
        campos[i].second->setVisible(presente);
        campos[i].second->setText(presente ? QString::fromStdString(common::FormateaNumero(
                                                 "#####", valores[i], common::SeparadoresSistema()))
                                           : QString());
    }
    return emergencia > 0 || red > 0;
}

// Finds the set's distribution for each of the article's two photometry codes and shows a polar
// curve. The result tells whether a picture was loaded, not whether a code was found: a
// distribution without a picture still leaves its code stored.
bool TEntradaOndix::CalculaDistribucionConjunto()
{
    bool mostrada = false;
    auto Pasa = [&](int codArticulo, int& final) {
        // Cleared first, so that an early return does not leave the code of an earlier set.
        final = 0;
        if (codArticulo == 0)
            return;
        const int codigo = conjunto_.DistribucionConjunto(Db(), codArticulo);
        const plataforma::Resultado r = Db().Consulta(
            "Select * From DistribucionesFotometricas Where DistribucionesFotometricas.CodFotometria = ?", {codigo});
        // The code is kept only if it leads to exactly one distribution row.
        if (r.NumRegistros() != 1)
            return;
        final = codigo;
        if (r.Campo("FicheroPolar").EsNulo())
            return;
        const auto imagen = CargaImagenCatalogo(RutaImagenCatalogo(r.Campo("PathPolar"), r.Campo("FicheroPolar")));
        if (!imagen)
            return;
        // The mains curve, when there is one, takes the emergency one's place.
        iConjuntoCPolar->setPixmap(QPixmap::fromImage(*imagen));
        mostrada = true;
    };
    // Emergency goes before mains because the later picture replaces the earlier one. If the mains
    // curve has no picture to load, the emergency one stays.
    Pasa(ficha_->CodFotometria(), codConjuntoEmerg_);
    Pasa(ficha_->CodFotometriaConRed(), codConjuntoRed_);
    lblConjuntoCPolares->setVisible(mostrada);
    iConjuntoCPolar->setVisible(mostrada);
    if (!mostrada)
        iConjuntoCPolar->clear();
    return mostrada;
}

void TEntradaOndix::ActionImprimirFichasTecnicasExecute()
{
    // The printer is asked for only when there is an article, and a false answer drops the
    // printing. The empty second argument stands where the set's printing passes its elements.
    if (codProducto_ != 0 && EligeImpresora())
        Interfaz().ImprimeFichaTecnica(ficha_->Datos(), {});
}

void TEntradaOndix::ActionExportarFichasTecnicasRTFExecute()
{
    if (codProducto_ != 0)
        Interfaz().ExportaFichaTecnicaRTF(ficha_->Datos(), {});
}

DatosFicha TEntradaOndix::DatosConjunto() const
{
    return DatosDelConjunto(ficha_->Datos());
}

void TEntradaOndix::ActionImprimirConjuntoExecute()
{
    // Same sheet routine as for the single article, given the set's data and its list of elements.
    if (codProducto_ != 0 && EligeImpresora())
        Interfaz().ImprimeFichaTecnica(DatosConjunto(), conjunto_.Elementos());
}

void TEntradaOndix::ActionExportarConjuntoRTFExecute()
{
    if (codProducto_ != 0)
        Interfaz().ExportaFichaTecnicaRTF(DatosConjunto(), conjunto_.Elementos());
}

} // namespace catalogue
