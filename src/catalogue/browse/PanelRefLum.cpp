// The linked browser's exchange panel: the project's product list in REFLUM.DBF.
#include "catalogue/browse/TEntradaOndix.h"

#include "catalogue/browse/IntercambioRefLum.h"
#include "catalogue/browse/ModeloRefLum.h"
#include "catalogue/browse/ModeloRejilla.h"
#include "catalogue/core/Abreviaturas.h"
#include "catalogue/core/CatalogoBrenhart.h"
#include "catalogue/core/ConfiguracionCatalogo.h"
#include "catalogue/core/Consultas.h"
#include "catalogue/core/Decodificacion.h"
#include "catalogue/core/Guarda.h"
#include "catalogue/core/ProductosMDB.h"
#include "catalogue/core/TextosIdioma.h"
#include "enlace/MensajesCatalogo.h"
#include "plataforma/base/Dialogos.h"
#include "plataforma/base/Texto1252.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <stdexcept>

namespace catalogue {

namespace {

constexpr int kAnchoReferenciaRefLum = 281;
constexpr int kBarraRefLum = 15; // the grid's vertical scroll bar

// The uses (column 0) and the flux (column 2) at least as wide as their headings in the
// font in use.
int AnchoFijoRefLum(const QHeaderView* cabecera, int columna)
{
    // With headings narrower than these minimums the columns get 42 and 55 pixels; a wider heading
    // sets the width itself.
    return std::max(columna == 0 ? 42 : 55, cabecera->sectionSizeHint(columna));
}

// The polar file Velmo calculates with; "0" for none.
std::string FicheroGlobal(int codFotometria)
{
    if (codFotometria == 0)
        return "0";
    const plataforma::Resultado r = Db().Consulta(
        "Select FicheroGlobal From DistribucionesFotometricas Where CodFotometria = ?", {codFotometria});
    // Anything but exactly one row with a file name counts as no file.
    return r.NumRegistros() == 1 && !r.En(0, 0).EsNulo() ? r.En(0, 0).ComoTexto() : std::string("0");
}

// Splits at each '+', so "a+b" gives two pieces. A text without '+', even an empty one, gives one
// piece, so callers can read piece 0 without a check.
std::vector<std::string> Piezas(const std::string& texto)
{
    std::vector<std::string> piezas;
    size_t desde = 0;
    while (true) {
        const size_t mas = texto.find('+', desde);
        piezas.push_back(Recorta(texto.substr(desde, mas == std::string::npos ? mas : mas - desde)));
        if (mas == std::string::npos)
            return piezas;
        desde = mas + 1;
    }
}

QAction* ItemFamilia(QMenu* menu, const QString& nombre)
{
    // Searches depth first. An entry that opens a submenu is passed over here and its submenu
    // searched instead; only the second loop accepts such an entry by its own name.
    for (QAction* a : menu->actions()) {
        if (a->objectName() == nombre && !a->menu())
            return a;
        if (a->menu())
            if (QAction* b = ItemFamilia(a->menu(), nombre))
                return b;
    }
    for (QAction* a : menu->actions())
        if (a->objectName() == nombre)
            return a;
    return nullptr;
}

} // namespace

// The panel is created without a parent, so the caller has to place it in a layout or window that
// will own it. The buttons stand in a column to the left of the grid.
QWidget* TEntradaOndix::CreaPanelRefLum()
{
    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("pRefLum"));
    auto* columna = new QVBoxLayout(panel);
    columna->setContentsMargins(0, 0, 0, 0);
    pnlTitVelmoPLuz = new QLabel(panel);
    pnlTitVelmoPLuz->setObjectName(QStringLiteral("pnlTitVelmoPLuz"));
    pnlTitVelmoPLuz->setAlignment(Qt::AlignCenter);
    pnlTitVelmoPLuz->setStyleSheet(QStringLiteral("font-weight: bold"));
    columna->addWidget(pnlTitVelmoPLuz);
    auto* fila = new QHBoxLayout;
    auto* botones = new QVBoxLayout;
    auto Boton = [this, panel, botones](const char* nombre, QStyle::StandardPixmap icono, auto manejador) {
        auto* b = new QPushButton(panel);
        b->setObjectName(QString::fromLatin1(nombre));
        b->setIcon(style()->standardIcon(icono));
        b->setFixedSize(32, 28);
        botones->addWidget(b);
        // Each command runs through Protegido, as several of them throw when the exchange file
        // cannot be read or written.
        connect(b, &QPushButton::clicked, this, [manejador] { Protegido(manejador); });
        return b;
    };
    btnPasarReferencia = Boton("btnPasarReferencia", QStyle::SP_ArrowRight, [this] { PasaARefLum(false); });
    btnPasarConjunto = Boton("btnPasarConjunto", QStyle::SP_MediaSeekForward, [this] { PasaARefLum(true); });
    btnInformaReferencia = Boton("btnInformaReferencia", QStyle::SP_ArrowLeft, [this] { btnInformaReferenciaClick(); });
    btnBorrarNoUsada = Boton("btnBorrarNoUsada", QStyle::SP_TrashIcon, [this] { btnBorrarNoUsadaClick(); });
    btnBorrarNoUsadas = Boton("btnBorrarNoUsadas", QStyle::SP_DialogDiscardButton, [this] { btnBorrarNoUsadasClick(); });
    botones->addStretch();
    fila->addLayout(botones);
    dbgRefLum = new QTableView(panel);
    dbgRefLum->setObjectName(QStringLiteral("dbgRefLum"));
    // The grid is the model's parent, so both are destroyed together.
    refLum_ = new ModeloRefLum(dbgRefLum);
    dbgRefLum->setModel(refLum_);
    dbgRefLum->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgRefLum->setSelectionMode(QAbstractItemView::SingleSelection);
    dbgRefLum->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgRefLum->verticalHeader()->setDefaultSectionSize(20);
    // Called once the model is set, because the widths depend on its headings.
    AnchosRefLum();
    fila->addWidget(dbgRefLum, 1);
    columna->addLayout(fila, 1);
    return panel;
}

void TEntradaOndix::AnchosRefLum()
{
    // The reference at least 281 pixels, so that an article and its set read apart, and
    // what the others leave beyond that.
    const int usos = AnchoFijoRefLum(dbgRefLum->horizontalHeader(), 0);
    const int flujo = AnchoFijoRefLum(dbgRefLum->horizontalHeader(), 2);
    dbgRefLum->setColumnWidth(0, usos);
    dbgRefLum->setColumnWidth(2, flujo);
    // With a viewport of 500 and fixed columns of 42 and 55 the reference gets 500 - 42 - 55 - 15
    // = 388. A viewport of 300 would leave 188, so it keeps 281 and the grid scrolls sideways.
    const int ancho = dbgRefLum->viewport()->width() - usos - flujo - kBarraRefLum;
    dbgRefLum->setColumnWidth(1, std::max(kAnchoReferenciaRefLum, ancho));
}

int TEntradaOndix::AnchoPanelRefLum() const
{
    // The buttons beside the grid, and the grid with its three columns and a scroll bar.
    const QHeaderView* cabecera = dbgRefLum->horizontalHeader();
    // With the smallest columns this is 42 + 281 + 55 + 15 = 393 pixels. It uses the same widths
    // as AnchosRefLum, so a panel of this size shows the reference at its minimum without sideways
    // scrolling.
    const int columnas =
        AnchoFijoRefLum(cabecera, 0) + kAnchoReferenciaRefLum + AnchoFijoRefLum(cabecera, 2) + kBarraRefLum;
    return btnPasarReferencia->width() + 12 + 2 * dbgRefLum->frameWidth() + columnas;
}

// The reference column takes up the change in width. AnchosRefLum uses the grid, so
// CreaPanelRefLum must have run before the first resize.
void TEntradaOndix::resizeEvent(QResizeEvent* e)
{
    TEntrada::resizeEvent(e);
    AnchosRefLum();
}

void TEntradaOndix::DespuesDeMostrar()
{
    AbreRefLum();
    // The grid has the focus: the sheet of its first row comes with it.
    dbgProductos->setFocus();
}

void TEntradaOndix::AlCerrar()
{
    // Stopped first, so that a pending update of the sheet does not fire after closing.
    tVerReferencia->stop();
    CierraRefLum();
}

void TEntradaOndix::AbreRefLum()
{
    // The flag is set before loading, because CargaVistaRefLum reads the file only when it is true
    // and otherwise empties the grid.
    refLumAbierta_ = ProductosMDB().AbreBaseRefLum();
    CargaVistaRefLum();
}

bool TEntradaOndix::RefLumDisponible()
{
    // Without the exchange file the panel stays empty; each of its commands tries to open
    // it again, which tells the user when it is still missing, and then does nothing.
    if (!refLumAbierta_)
        AbreRefLum();
    return refLumAbierta_;
}

void TEntradaOndix::CierraRefLum()
{
    // The rows go away together with the file, so no command can act on a row of a closed project
    // list.
    refLum_->PonFilas({}, ObtenConfiguracion().Identificacion);
    ProductosMDB().CierraBaseRefLum();
    refLumAbierta_ = false;
}

void TEntradaOndix::CargaVistaRefLum()
{
    std::vector<FilaVistaRefLum> filas;
    if (refLumAbierta_) {
        auto vista = LeeVistaRefLum(ProductosMDB().FicheroRefLum());
        // Thrown before PonFilas, so the grid keeps the rows it had.
        if (!vista)
            throw std::runtime_error("No se puede leer " + ProductosMDB().FicheroRefLum().string());
        filas = std::move(*vista);
    }
    refLum_->PonFilas(std::move(filas), ObtenConfiguracion().Identificacion);
    AnchosRefLum();
    // The model's reset has dropped the current row, so the first one is chosen. A caller that
    // wants another row calls LocalizaRefLum afterwards.
    if (refLum_->rowCount() > 0)
        dbgRefLum->setCurrentIndex(refLum_->index(0, 0));
}

int TEntradaOndix::FilaRefLumActual() const
{
    const QModelIndex i = dbgRefLum->currentIndex();
    // Gives -1 when there is no current row, as in an empty grid.
    return i.isValid() && i.row() < refLum_->rowCount() ? i.row() : -1;
}

std::optional<FilaEntradaOndix> TEntradaOndix::FilaActualRefLum() const
{
    const int f = FilaRefLumActual();
    if (f < 0)
        return std::nullopt;
    const FilaVistaRefLum& fila = refLum_->Filas()[static_cast<size_t>(f)];
    return FilaEntradaOndix{fila.Referencia, fila.Codigos};
}

void TEntradaOndix::LocalizaRefLum(const std::string& referencia, const std::string& codigos)
{
    const int f = refLum_->Busca(referencia, codigos);
    // When the row is gone the current one stays as it is.
    if (f >= 0)
        dbgRefLum->setCurrentIndex(refLum_->index(f, 0));
}

// The row is found again by its reference and codes, as its position may have changed in the file
// and in the sorted view.
void TEntradaOndix::RelocalizaRefLum(const FilaEntradaOndix& fila)
{
    CargaVistaRefLum();
    LocalizaRefLum(fila.referencia, fila.codigos);
}

// Asks Velmo to read the list again, so it has to be sent after the file was written.
void TEntradaOndix::AvisaVelmo() const
{
    TCatalogoBrenhart::EnviaMensaje(enlace::ObtenMensajesCatalogo().releeCatalogo);
}

void TEntradaOndix::PasaARefLum(bool conjunto)
{
    // A cursor moved less than a pause ago: the panel catches up before it is passed.
    tVerReferenciaTimer();
    // A product code of 0 means there is no article to pass.
    if (!RefLumDisponible() || codProducto_ == 0)
        return;
    const ConfiguracionCatalogo& conf = ObtenConfiguracion();
    PasoRefLum p;
    p.Referencia = conjunto ? ReferenciaConjunto() : edReferencia->text().toStdString();
    p.Codigos = conjunto ? CodigosConjunto() : CodigosArticulo();
    // The numbers behind the boxes: their texts do not read back under every locale.
    p.LumenEmerg = conjunto ? flujoConjuntoEmerg_ : ficha_->FlujoEmerg();
    p.LumenP = conjunto ? flujoConjuntoPRed_ : ficha_->FlujoPRed();
    const bool emergencia = ficha_->CodFotometria() != 0;
    const bool red = ficha_->CodFotometriaConRed() != 0;
    if (conjunto) {
        // The set's curve is used only when the article itself has photometry of that kind and the
        // set has a code for it; otherwise "0" is written. The article alone needs no such test,
        // as FicheroGlobal gives "0" for code 0.
        p.FichTarve = emergencia && codConjuntoEmerg_ != 0 ? FicheroGlobal(codConjuntoEmerg_) : "0";
        p.FichTarveP = red && codConjuntoRed_ != 0 ? FicheroGlobal(codConjuntoRed_) : "0";
    } else {
        p.FichTarve = FicheroGlobal(ficha_->CodFotometria());
        p.FichTarveP = FicheroGlobal(ficha_->CodFotometriaConRed());
    }
    p.Colocacion = colocacion_;
    // With prices switched off in the configuration the row gets 0.
    p.Price = conf.Precios ? (conjunto ? precioConjunto_ : ficha_->Precio()) : 0;
    // Calculable needs both a flux in its box and an emergency curve of the article, for a set as
    // well.
    p.Calculable = !edFlujoEmerg->text().isEmpty() && emergencia;
    p.TDPVelmo = tipoDispositivo_;
    // The namespace is written out because the member of the same name would hide the free
    // function. The question is asked only for another catalogue's row in use.
    const ResultadoPaso r = catalogue::PasaARefLum(ProductosMDB().FicheroRefLum(), p, conf.Identificacion, [] {
        return plataforma::CajaMensaje(TextoIdioma(211), TextoIdioma(210), plataforma::MB_YESNO) == plataforma::IDYES;
    });
    if (r == ResultadoPaso::Ilegible)
        throw std::runtime_error("No se puede leer " + ProductosMDB().FicheroRefLum().string());
    if (r == ResultadoPaso::Error)
        throw std::runtime_error("No se puede escribir " + ProductosMDB().FicheroRefLum().string());
    // The row was already this catalogue's, or the user refused: the file is unchanged, so neither
    // the grid nor Velmo needs to hear of it.
    if (r != ResultadoPaso::Escrito)
        return;
    CargaVistaRefLum();
    // Loading has put the cursor on the first row; this moves it to the row just written.
    LocalizaRefLum(p.Referencia, p.Codigos);
    AvisaVelmo();
}

void TEntradaOndix::btnBorrarNoUsadaClick()
{
    if (!RefLumDisponible())
        return;
    const int f = FilaRefLumActual();
    const auto& filas = refLum_->Filas();
    // Uses the count of the last reading; BorraNoUsadaRefLum checks it again in the file.
    if (f >= 0 && filas[static_cast<size_t>(f)].Utilizadas == 0) {
        // The row to show afterwards: the next one, or the previous one after the last.
        std::optional<FilaVistaRefLum> despues;
        // With rows A, B and C, deleting B leads to C, and deleting C leads to B. Deleting the
        // only row leaves nothing to look for.
        if (f + 1 < static_cast<int>(filas.size()))
            despues = filas[static_cast<size_t>(f) + 1];
        else if (f > 0)
            despues = filas[static_cast<size_t>(f) - 1];
        // Has to be a copy, like despues: loading the view replaces the vector that filas refers
        // to.
        const FilaVistaRefLum borrada = filas[static_cast<size_t>(f)];
        // The result is not needed, because the view is read again in either case and shows what
        // the file holds.
        BorraNoUsadaRefLum(ProductosMDB().FicheroRefLum(), borrada.Referencia, borrada.Codigos);
        CargaVistaRefLum();
        if (despues)
            LocalizaRefLum(despues->Referencia, despues->Codigos);
        dbgRefLum->setFocus();
    }
    // Velmo hears of it also when nothing went.
    AvisaVelmo();
}

void TEntradaOndix::btnBorrarNoUsadasClick()
{
    if (!RefLumDisponible())
        return;
    // The count returned is not used: the grid is reloaded and Velmo told even when nothing was
    // deleted.
    BorraNoUsadasRefLum(ProductosMDB().FicheroRefLum());
    CargaVistaRefLum();
    AvisaVelmo();
}

// Looks only through the rows the grid holds now and moves its cursor to the first match, ignoring
// case. A result without the Referencia field finds nothing and leaves the cursor alone.
bool TEntradaOndix::BuscaProducto(const std::string& referencia)
{
    const plataforma::Resultado& r = Modelo()->ObtenResultado();
    const int c = r.IndiceCampo("Referencia");
    for (int f = 0; c >= 0 && f < r.NumRegistros(); ++f) {
        if (plataforma::IgualesSinMayusculas(r.En(f, c).ComoTexto(), referencia)) {
            dbgProductos->setCurrentIndex(Modelo()->index(f, 0));
            return true;
        }
    }
    return false;
}

void TEntradaOndix::SeleccionaAcabado(int codAcabado, int codTipoAcabado)
{
    ficha_->SeleccionaAcabado(codAcabado, codTipoAcabado);
}

// Takes the exchange row back into the product sheet: finds its article in the grid, chooses the
// finishes and rebuilds the set of accessories. Nothing is written to the file.
void TEntradaOndix::btnInformaReferenciaClick()
{
    const auto actual = RefLumDisponible() ? FilaActualRefLum() : std::nullopt;
    if (!actual)
        return;
    // Keeps what stands before the first '+' and then before the first '(', so "R (A, B) + S"
    // gives R. This is the bare reference the product grid holds.
    std::string base = Recorta(actual->referencia.substr(0, actual->referencia.find('+')));
    base = Recorta(base.substr(0, base.find('(')));

    // Kept so that the cursor can return to this row when the article is not found.
    const int posicion = dbgProductos->currentIndex().row();
    dbgProductos->clearSelection();
    bool hallado = BuscaProducto(base);
    // The family is read before all products are shown, because that command changes what these
    // two return and the menu entry is looked up by the old codes.
    const int tipoArticulo = TipoArticuloActual();
    const int tipoMaterial = TipoMaterialActual();
    if (!hallado && (tipoArticulo != 0 || tipoMaterial != 0)) {
        // An article outside the family shown is looked for among all products.
        ActionTodosLosProductosExecute();
        hallado = BuscaProducto(base);
        // Still not found: the family shown before is opened again through its menu entry, if it
        // has one.
        if (!hallado)
            if (QAction* item = ItemFamilia(menuProductos, QStringLiteral("CTACTM_%1_%2").arg(tipoArticulo).arg(tipoMaterial)))
                ActionMenuProductosExecute(item);
    }
    if (!hallado) {
        // Done after the family is back, so the row number refers to the same list as before.
        if (posicion >= 0)
            dbgProductos->setCurrentIndex(Modelo()->index(posicion, 0));
        plataforma::CajaMensaje(TextoIdioma(390), TextoIdioma(388), plataforma::MB_OK);
        dbgRefLum->setFocus();
        return;
    }
    // Brings the sheet to the found article at once instead of after the pause. The finishes below
    // are checked against codProducto_, which must already be the new product.
    tVerReferenciaTimer();
    conjunto_.Vacia();

    // Piece 0 belongs to the article and the later ones to its accessories; codes and references
    // match by position.
    const std::vector<std::string> codigos = Piezas(actual->codigos);
    const std::vector<std::string> referencias = Piezas(actual->referencia);
    // Codes without a bracket carry no finishes, so the article keeps those the sheet gave it.
    if (codigos[0].find('(') != std::string::npos) {
        ElementoConjunto articulo;
        LeeCodigosArticulo(codigos[0], articulo);
        for (int acabado : articulo.CodAcabado) {
            if (acabado == 0)
                continue;
            int tipo = 0;
            // Fills tipo, which the selection needs. A finish this product does not accept is
            // reported and the others are still applied.
            if (CompruebaAcabadoProducto(codProducto_, acabado, tipo))
                SeleccionaAcabado(acabado, tipo);
            else
                plataforma::CajaMensaje(TextoIdioma(394), TextoIdioma(392), plataforma::MB_OK);
        }
        ficha_->PonReferenciaConAcabados();
        // The restored finishes give the article its price, flux and curves, as a user's choice does.
        ficha_->CalculaPrecio();
        // Flux and curve are computed into separate variables because a direct || would skip
        // loading the curve whenever there is a flux.
        const bool flujo = ficha_->CalculaFlujo();
        const bool curva = ficha_->CargaDistribucion();
        PonTabVisible(tsFotometria, flujo || curva);
    }
    for (size_t i = 1; i < codigos.size(); ++i) {
        // A reference text with fewer pieces than the codes gives an empty name, not a read past
        // the end.
        const std::string referencia = i < referencias.size() ? referencias[i] : std::string();
        ElementoConjunto a;
        float precio = 0;
        bool leido = true;
        try {
            LeeCodigosAccesorio(codigos[i], a);
        } catch (const std::invalid_argument&) {
            leido = false; // a codes text cut short: the accessories before it stay
        }
        // The price is asked only for codes that could be read. An accessory that fails is named
        // to the user and skipped, and the loop goes on with the next.
        if (!leido || !CalculaPrecioConAcabados(a.CodProducto, a.CodAcabado, precio)) {
            plataforma::CajaMensaje(TextoIdioma(391) + ": " + referencia, TextoIdioma(388), plataforma::MB_OK);
            continue;
        }
        // Added at the end, so the set keeps the order of the codes in the row.
        conjunto_.AnadeAlFinal({referencia, a.CodProducto, a.CodAcabado, precio});
        ComandosConjunto(true);
    }
    // Refreshed once, after the last accessory, and also when there is none, since the set was
    // emptied above.
    RefrescaConjunto();
    dbgRefLum->setFocus();
}

// Printing and the exports below work on the project's list, so each first makes sure that the
// exchange file is open.
void TEntradaOndix::ActionImprimirPresupuestoExecute()
{
    if (RefLumDisponible())
        TCatalogoBrenhart::ImprimePresupuestoProyecto("NP=1PL=0.00PR=", OrigenImpresion::Catalogo);
}

void TEntradaOndix::sbExportarFIEClick()
{
    if (RefLumDisponible())
        TCatalogoBrenhart::ExportaPresupuestoProyecto("PP=0FE=0PR=VelmoFIEBDC-3");
}

void TEntradaOndix::sbExportarTXTClick()
{
    // Differs from the FIE export only in the FE value of the parameter text.
    if (RefLumDisponible())
        TCatalogoBrenhart::ExportaPresupuestoProyecto("PP=0FE=1PR=VelmoFIEBDC-3");
}

void TEntradaOndix::sbExportarRTFClick()
{
    if (RefLumDisponible())
        TCatalogoBrenhart::ExportaPresupuestoProyecto(std::string("PP=1FE=2PL=35.60NR=3PR=") + "VelmoPresupuesto");
}

void TEntradaOndix::ActionVerEntradaCatalogoExecute()
{
    // Otra may give no window, and then nothing happens. show makes a hidden one visible, raise
    // puts it on top and activateWindow gives it the keyboard.
    if (TEntrada* catalogo = Otra()) {
        catalogo->show();
        catalogo->raise();
        catalogo->activateWindow();
    }
}

} // namespace catalogue
