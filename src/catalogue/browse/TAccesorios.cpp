/*
 * Shows the accessories that apply to one catalogue article in a window with a list on the left
 * and the chosen accessory's sheet on the right. It runs either as a modal chooser that hands back
 * one accessory, or as a viewer kept in a shared list of open windows. In both cases the article's
 * data must be set first; loading the list then picks a row and fills the sheet from the database,
 * and a timer follows later row changes. Finishes, price, flux and polar curve go through a sheet
 * model that works on this window's own controls.
 */
#include "catalogue/browse/TAccesorios.h"

#include "catalogue/browse/ConsultaProductos.h"
#include "catalogue/browse/ModeloRejilla.h"
#include "catalogue/core/Abreviaturas.h"
#include "catalogue/core/ConfiguracionCatalogo.h"
#include "catalogue/documents/AccesoriosFicha.h"
#include "catalogue/documents/ConsultaFicha.h"
#include "catalogue/documents/FotoJpeg.h"
#include "catalogue/documents/ImpresionFicha.h"
#include "catalogue/documents/ImpresoraCatalogo.h"
#include "catalogue/core/Guarda.h"
#include "catalogue/core/ProductosMDB.h"
#include "catalogue/core/Programa.h"
#include "catalogue/core/TextosIdioma.h"
#include "plataforma/base/Dialogos.h"
#include "plataforma/dibujo/ContextoPintor.h"
#include "plataforma/dibujo/Reproductor.h"
#include "plataforma/ui/ModeloResultado.h"
#include "plataforma/ui/TextoEdit.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QShortcut>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <fstream>
#include <iterator>

namespace catalogue {

namespace {

// Fills a two-column table with label and value pairs. Setting the row count first drops surplus
// rows from the previous accessory, and an empty vector leaves no rows. The table takes ownership
// of the new items and deletes the ones they replace, so nothing is freed here.
void Filas(QTableWidget* tabla, const std::vector<std::pair<std::string, std::string>>& filas)
{
    tabla->setRowCount(static_cast<int>(filas.size()));
    for (int i = 0; i < static_cast<int>(filas.size()); ++i) {
        tabla->setItem(i, 0, new QTableWidgetItem(QString::fromStdString(filas[i].first)));
        tabla->setItem(i, 1, new QTableWidgetItem(QString::fromStdString(filas[i].second)));
    }
}

// Makes the read-only label and value table used for both characteristics and tariff. It starts
// with no rows, since Filas sets the count at each load, and the two columns share the width
// equally. The parent widget owns the table.
QTableWidget* Rejilla(QWidget* padre, const char* nombre)
{
    auto* t = new QTableWidget(0, 2, padre);
    t->setObjectName(QString::fromLatin1(nombre));
    t->horizontalHeader()->hide();
    t->verticalHeader()->hide();
    t->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return t;
}

} // namespace

// Builds the key by which an open viewer is found again. Finishes equal to 0 add nothing: product
// 120 with finishes 3, 0 and 5 gives "Ac120_3_5", and with no finishes it gives "Ac120".
std::string NombreVentanaAccesorios(int codProducto, const CodigosAcabado& acabados)
{
    std::string nombre = "Ac" + std::to_string(codProducto);
    for (int a : acabados)
        if (a != 0)
            nombre += "_" + std::to_string(a);
    return nombre;
}

namespace {
// Copies the article into the window's public fields. This has to happen before
// CargaListaAccesorios, which reads the product code, reference, fluxes and mode from them. The
// article's finishes are not copied, as they serve only to form the viewer's name.
void DaArticulo(TAccesorios& v, const ArticuloAccesorios& a, const char* modo)
{
    v.CodProductoArticulo = a.CodProductoArticulo;
    v.ReferenciaArticulo = a.ReferenciaArticulo;
    v.CodFotometriaArticulo = a.CodFotometriaArticulo;
    v.FlujoEmergArticulo = a.FlujoEmergArticulo;
    v.FlujoPRedArticulo = a.FlujoPRedArticulo;
    v.Modo = modo;
}
} // namespace

// Runs the window as a modal chooser and returns the choice, or nullopt when the article has no
// accessories or the user leaves without selecting. The window is a local object, so the results
// are copied out of its fields before it is destroyed on return.
std::optional<AccesorioConjunto> EligeAccesorio(const ArticuloAccesorios& articulo, int codSeleccionar)
{
    TAccesorios ventana("Ac");
    DaArticulo(ventana, articulo, "Seleccion");
    if (!ventana.CargaListaAccesorios(codSeleccionar))
        return std::nullopt;
    ventana.EjecutaSeleccion();
    if (!ventana.Seleccionado)
        return std::nullopt;
    return AccesorioConjunto{ventana.ReferenciaSeleccionada, ventana.CodProductoSeleccionado,
                             ventana.AcabadosSeleccionados, ventana.PrecioSeleccionado};
}

// Shows a viewer for the article, reusing the one already open under the same name. It returns
// false when the article has no accessories; a new window is then dropped without ever entering
// the list.
bool MuestraAccesorios(const ArticuloAccesorios& articulo, int codSeleccionar)
{
    // Closed viewers go first, before the loop below walks the list, so that the search and the
    // cascade position count only what remains.
    PurgaAccesoriosCerrados();
    auto& lista = AccesoriosAbiertos();
    const std::string nombre = NombreVentanaAccesorios(articulo.CodProductoArticulo, articulo.CodAcabado);
    for (auto& v : lista) {
        // The list's element type is wider than TAccesorios, so an entry needs both the name and
        // the right type to be reused.
        auto* ventana = v->Nombre() == nombre ? dynamic_cast<TAccesorios*>(v.get()) : nullptr;
        if (!ventana)
            continue;
        // A reused window keeps the article data it was given when it was made; only its list and
        // sheet are loaded again, with the requested accessory selected.
        if (!ventana->CargaListaAccesorios(codSeleccionar))
            return false;
        ventana->show();
        ventana->raise();
        return true;
    }
    auto nueva = std::make_unique<TAccesorios>(nombre);
    DaArticulo(*nueva, articulo, "Vision");
    if (!nueva->CargaListaAccesorios(codSeleccionar))
        return false;
    // The raw pointer is taken before the move, because nueva is empty afterwards. The list owns
    // the window from then on.
    TAccesorios* ventana = nueva.get();
    lista.push_back(std::move(nueva));
    // Windows are cascaded by their place in the list: the first goes to 0,0 and the third, with n
    // = 2, to 60,60.
    const int n = static_cast<int>(lista.size() - 1);
    ventana->move(30 * n, 30 * n);
    ventana->show();
    ventana->raise();
    return true;
}

// Builds the whole window in code, with controls created once and filled again at each load. No
// data is read here: the article fields are not set yet, and the choice of visible buttons and
// pages waits for CargaListaAccesorios.
TAccesorios::TAccesorios(std::string nombre, QWidget* padre) : QMainWindow(padre), nombre_(std::move(nombre))
{
    setObjectName(QString::fromStdString(nombre_));
    setWindowTitle(Texto(224));
    resize(800, 550);
    // Print and exit from the menu in both modes; in selection mode Salir leaves without a choice.
    menuBar()->setObjectName(QStringLiteral("MenuAccesorios"));
    QMenu* menuAccesorio = menuBar()->addMenu(Texto(225));
    menuAccesorio->setObjectName(QStringLiteral("menuAccesorio"));
    OpImprimirFicha = menuAccesorio->addAction(Texto(226));
    OpImprimirFicha->setObjectName(QStringLiteral("OpImprimirFicha"));
    connect(OpImprimirFicha, &QAction::triggered, this, [this] { Protegido([this] { OpImprimirFichaClick(); }); });
    menuAccesorio->addSeparator();
    OpSalir = menuAccesorio->addAction(Texto(227));
    OpSalir->setObjectName(QStringLiteral("OpSalir"));
    connect(OpSalir, &QAction::triggered, this, &QWidget::close);
    auto* central = new QWidget(this);
    setCentralWidget(central);
    auto* columna = new QVBoxLayout(central);
    auto* fila = new QHBoxLayout;
    auto* lblRef = new QLabel(Texto(231), central);
    lblRef->setObjectName(QStringLiteral("lblRefArticuloConf"));
    edRefArticuloConf = new QLineEdit(central);
    edRefArticuloConf->setObjectName(QStringLiteral("edRefArticuloConf"));
    edRefArticuloConf->setReadOnly(true);
    fila->addWidget(lblRef);
    fila->addWidget(edRefArticuloConf, 1);
    columna->addLayout(fila);

    auto* cuerpo = new QHBoxLayout;
    dbgListaAccesorios = new QTableView(central);
    dbgListaAccesorios->setObjectName(QStringLiteral("dbgListaAccesorios"));
    lista_ = new ModeloRejilla(dbgListaAccesorios);
    dbgListaAccesorios->setModel(lista_);
    dbgListaAccesorios->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgListaAccesorios->setSelectionMode(QAbstractItemView::SingleSelection);
    dbgListaAccesorios->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgListaAccesorios->setFixedWidth(197);
    dbgListaAccesorios->verticalHeader()->hide();
    dbgListaAccesorios->horizontalHeader()->setStretchLastSection(true);
    // The filter lets eventFilter see the list's focus changes and navigation keys, which drive
    // the timer.
    dbgListaAccesorios->installEventFilter(this);
    cuerpo->addWidget(dbgListaAccesorios);

    auto* derecha = new QVBoxLayout;
    auto* filaRef = new QHBoxLayout;
    auto* lblReferencia = new QLabel(Texto(235), central);
    lblReferencia->setObjectName(QStringLiteral("lblReferencia"));
    edReferencia = new QLineEdit(central);
    edReferencia->setObjectName(QStringLiteral("edReferencia"));
    edReferencia->setReadOnly(true);
    filaRef->addWidget(lblReferencia);
    filaRef->addWidget(edReferencia, 1);
    derecha->addLayout(filaRef);

    pcFichaAccesorio = new QTabWidget(central);
    pcFichaAccesorio->setObjectName(QStringLiteral("pcFichaAccesorio"));
    tsDesDimFot = new QWidget;
    tsDesDimFot->setObjectName(QStringLiteral("tsDesDimFot"));
    auto* rejilla = new QGridLayout(tsDesDimFot);
    auto* lblDescripcion = new QLabel(Texto(237), tsDesDimFot);
    lblDescripcion->setObjectName(QStringLiteral("lblDescripcion"));
    rejilla->addWidget(lblDescripcion, 0, 0, 1, 2);
    memDescripcion = new QPlainTextEdit(tsDesDimFot);
    memDescripcion->setObjectName(QStringLiteral("memDescripcion"));
    memDescripcion->setReadOnly(true);
    rejilla->addWidget(memDescripcion, 1, 0, 1, 2);
    iEsquema = new QLabel(tsDesDimFot);
    iEsquema->setObjectName(QStringLiteral("iEsquema"));
    iEsquema->setAlignment(Qt::AlignCenter);
    iEsquema->setStyleSheet(QStringLiteral("background: white"));
    iEsquema->setMinimumSize(200, 157);
    rejilla->addWidget(iEsquema, 2, 0, 3, 1);
    iFoto = new QLabel(tsDesDimFot);
    iFoto->setObjectName(QStringLiteral("iFoto"));
    iFoto->setAlignment(Qt::AlignCenter);
    iFoto->setStyleSheet(QStringLiteral("background: white"));
    iFoto->setMinimumSize(200, 157);
    iFoto->setToolTip(Texto(238));
    rejilla->addWidget(iFoto, 2, 1);
    auto* lblFoto = new QLabel(Texto(239), tsDesDimFot);
    lblFoto->setObjectName(QStringLiteral("lblFoto"));
    rejilla->addWidget(lblFoto, 3, 1);
    memTituloFoto = new QPlainTextEdit(tsDesDimFot);
    memTituloFoto->setObjectName(QStringLiteral("memTituloFoto"));
    memTituloFoto->setReadOnly(true);
    memTituloFoto->setMaximumHeight(41);
    rejilla->addWidget(memTituloFoto, 4, 1);
    // The scheme takes 0.658 of the page's width, the photo the rest; the memo keeps its
    // height and the pictures take what the window gives.
    rejilla->setColumnStretch(0, 658);
    rejilla->setColumnStretch(1, 342);
    memDescripcion->setFixedHeight(145);
    rejilla->setRowStretch(2, 1);
    pcFichaAccesorio->addTab(tsDesDimFot, Texto(236));

    tsCaracteristicasAcabados = new QWidget;
    tsCaracteristicasAcabados->setObjectName(QStringLiteral("tsCaracteristicasAcabados"));
    auto* carac = new QVBoxLayout(tsCaracteristicasAcabados);
    auto* gbCaracteristicas = new QGroupBox(Texto(251), tsCaracteristicasAcabados);
    gbCaracteristicas->setObjectName(QStringLiteral("gbCaracteristicas"));
    auto* grupoCarac = new QVBoxLayout(gbCaracteristicas);
    sgCaracteristicas = Rejilla(gbCaracteristicas, "sgCaracteristicas");
    grupoCarac->addWidget(sgCaracteristicas);
    carac->addWidget(gbCaracteristicas, 1);
    auto* gbAcabados = new QGroupBox(Texto(252), tsCaracteristicasAcabados);
    gbAcabados->setObjectName(QStringLiteral("gbAcabados"));
    auto* acabados = new QGridLayout(gbAcabados);
    // Eight label and combo pairs match the eight default finish fields that CargaFicha selects.
    // They start hidden, so an accessory does not show empty finish rows before the model has
    // worked on them.
    for (int i = 0; i < 8; ++i) {
        controles_.lblAcabado[i] = new QLabel(gbAcabados);
        controles_.lblAcabado[i]->setObjectName(QStringLiteral("lblAcabado%1").arg(i + 1));
        controles_.cbAcabado[i] = new QComboBox(gbAcabados);
        controles_.cbAcabado[i]->setObjectName(QStringLiteral("cbAcabado%1").arg(i + 1));
        controles_.lblAcabado[i]->hide();
        controles_.cbAcabado[i]->hide();
        acabados->addWidget(controles_.lblAcabado[i], i, 0);
        acabados->addWidget(controles_.cbAcabado[i], i, 1);
    }
    // Labels and combos share the group's width in halves.
    acabados->setColumnStretch(0, 1);
    acabados->setColumnStretch(1, 1);
    carac->addWidget(gbAcabados);
    pcFichaAccesorio->addTab(tsCaracteristicasAcabados, Texto(250));

    tsFotometria = new QWidget;
    tsFotometria->setObjectName(QStringLiteral("tsFotometria"));
    auto* foto = new QVBoxLayout(tsFotometria);
    auto* flujos = new QHBoxLayout;
    auto* lblFlujoResultante = new QLabel(Texto(256), tsFotometria);
    lblFlujoResultante->setObjectName(QStringLiteral("lblFlujoResultante"));
    flujos->addWidget(lblFlujoResultante);
    lblFlujoPRed = new QLabel(Texto(258), tsFotometria);
    lblFlujoPRed->setObjectName(QStringLiteral("lblFlujoPRed"));
    edFlujoPRed = new QLineEdit(tsFotometria);
    edFlujoPRed->setObjectName(QStringLiteral("edFlujoPRed"));
    edFlujoPRed->setReadOnly(true);
    lblFlujoEmerg = new QLabel(Texto(257), tsFotometria);
    lblFlujoEmerg->setObjectName(QStringLiteral("lblFlujoEmerg"));
    edFlujoEmerg = new QLineEdit(tsFotometria);
    edFlujoEmerg->setObjectName(QStringLiteral("edFlujoEmerg"));
    edFlujoEmerg->setReadOnly(true);
    // The mains group first, the emergency group after it.
    for (QWidget* w : {static_cast<QWidget*>(lblFlujoPRed), static_cast<QWidget*>(edFlujoPRed),
                       static_cast<QWidget*>(lblFlujoEmerg), static_cast<QWidget*>(edFlujoEmerg)})
        flujos->addWidget(w);
    flujos->addStretch();
    foto->addLayout(flujos);
    auto* lblCPolares = new QLabel(Texto(259), tsFotometria);
    lblCPolares->setObjectName(QStringLiteral("lblCPolares"));
    foto->addWidget(lblCPolares);
    iCPolar = new QLabel(tsFotometria);
    iCPolar->setObjectName(QStringLiteral("iCPolar"));
    iCPolar->setScaledContents(true);
    iCPolar->setFixedSize(240, 240);
    foto->addWidget(iCPolar, 1, Qt::AlignCenter);
    pcFichaAccesorio->addTab(tsFotometria, Texto(255));

    tsTarifa = new QWidget;
    tsTarifa->setObjectName(QStringLiteral("tsTarifa"));
    auto* tarifa = new QVBoxLayout(tsTarifa);
    sgTarifa = Rejilla(tsTarifa, "sgTarifa");
    tarifa->addWidget(sgTarifa);
    pcFichaAccesorio->addTab(tsTarifa, Texto(260));
    derecha->addWidget(pcFichaAccesorio, 1);
    cuerpo->addLayout(derecha, 1);
    columna->addLayout(cuerpo, 1);

    auto* botones = new QHBoxLayout;
    btnSeleccionar = new QPushButton(Texto(233), central);
    btnSeleccionar->setObjectName(QStringLiteral("btnSeleccionar"));
    btnCancelar = new QPushButton(Texto(234), central);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    btnSalir = new QPushButton(Texto(232), central);
    btnSalir->setObjectName(QStringLiteral("btnSalir"));
    botones->addStretch();
    for (QPushButton* b : {btnSeleccionar, btnCancelar, btnSalir})
        botones->addWidget(b);
    columna->addLayout(botones);
    connect(btnSeleccionar, &QPushButton::clicked, this, [this] { btnSeleccionarClick(); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] { btnCancelarClick(); });
    // This hides the window without a close event, so closeEvent does not run. That suits the
    // viewer, where no event loop is waiting; in selection mode the button is not visible, since
    // hiding alone would leave EjecutaSeleccion in its loop.
    connect(btnSalir, &QPushButton::clicked, this, &QWidget::hide);
    iFoto->installEventFilter(this);
    // F7 reaches the same print handler as the menu, and window context makes it work whichever
    // control of this window has the focus.
    auto* f7 = new QShortcut(QKeySequence(Qt::Key_F7), this);
    f7->setContext(Qt::WindowShortcut);
    connect(f7, &QShortcut::activated, this, [this] { Protegido([this] { OpImprimirFichaClick(); }); });

    // The accessory's copy of the sheet model: its finishes, and the article's flux and
    // curve through the accessory.
    controles_.edReferencia = edReferencia;
    controles_.lblFlujoEmerg = lblFlujoEmerg;
    controles_.edFlujoEmerg = edFlujoEmerg;
    controles_.lblFlujoPRed = lblFlujoPRed;
    controles_.edFlujoPRed = edFlujoPRed;
    controles_.iCPolar = iCPolar;
    controles_.sgTarifa = sgTarifa;
    // The finish arrays and the control pointers must all be in controles_ by now, as the model
    // receives it at construction.
    modelo_ = std::make_unique<ModeloFicha>(VarianteFicha::Accesorio, controles_, this);

    tVerAccesorio = new QTimer(this);
    tVerAccesorio->setObjectName(QStringLiteral("tVerAccesorio"));
    // The timer repeats while the list has the focus, and each tick only compares codes unless the
    // row has changed. A mouse press on the list calls the same check at once, without waiting out
    // the 350 ms.
    tVerAccesorio->setInterval(350);
    connect(tVerAccesorio, &QTimer::timeout, this, [this] { Protegido([this] { ComparaYCarga(); }); });
    connect(dbgListaAccesorios, &QTableView::pressed, this, [this] { Protegido([this] { ComparaYCarga(); }); });

    // Every page's tab in view at the first size, as a page control of several rows shows
    // them (the English captions want some 40 pixels more than 800 give them).
    layout()->activate();
    // Both layouts are activated by hand because the window has not been shown yet, and the tab
    // widget's width would not reflect the layout. If the tabs want 600 pixels and the widget has
    // 564, falta is 600 + 4 - 564 = 40 and the window grows from 800 to 840.
    centralWidget()->layout()->activate();
    const int falta = pcFichaAccesorio->tabBar()->sizeHint().width() + 4 - pcFichaAccesorio->width();
    if (falta > 0)
        resize(width() + falta, height());
}

TAccesorios::~TAccesorios() = default;

// Loads the accessories of the article, selects the requested one and fills its sheet. It needs
// the article fields and Modo already set, and is meant to run before the window is shown. With no
// accessories it shows a message and returns false, leaving the previous list and sheet untouched.
bool TAccesorios::CargaListaAccesorios(int codAccesorio)
{
    const bool seleccion = Modo == "Seleccion";
    btnSeleccionar->setVisible(seleccion);
    btnCancelar->setVisible(seleccion);
    btnSalir->setVisible(!seleccion);
    plataforma::PonTextoEdit(edRefArticuloConf, QString::fromStdString(ReferenciaArticulo));
    plataforma::Resultado r = AccesoriosAplicables(Db(), CodProductoArticulo);
    if (r.NumRegistros() == 0) {
        plataforma::CajaMensaje(TextoIdioma(266), TextoIdioma(265), 0);
        return false;
    }
    // Column 1 of the result holds the accessory's product code. When codAccesorio is not in the
    // list the first row stays selected; if it appeared twice, the last match would win. The
    // search must come before the result is moved into the model below.
    int fila = 0;
    for (int i = 0; i < r.NumRegistros(); ++i)
        if (r.En(i, 1).ComoEntero() == codAccesorio)
            fila = i;
    lista_->PonResultado(std::move(r));
    // The columns of the view "ListaAccesorios" that the list has, with their short titles;
    // the reference alone when the view offers none of them.
    std::vector<ColumnaVista> vista;
    LeeVistaListaFicha(vista, "ListaAccesorios");
    std::vector<ModeloRejilla::Columna> columnas;
    for (const ColumnaVista& c : vista)
        if (c.ListaVer && lista_->ObtenResultado().IndiceCampo(c.Campo) >= 0)
            columnas.push_back({c.Campo, c.CortoText});
    if (columnas.empty())
        columnas.push_back({"Referencia", "Referencia"});
    lista_->PonColumnas(std::move(columnas));
    dbgListaAccesorios->setCurrentIndex(lista_->index(fila, 0));
    // No flux of the article: no photometry page.
    const bool hayFlujo = FlujoEmergArticulo != 0 || FlujoPRedArticulo != 0;
    // Pages are looked up by widget rather than by a fixed index, so adding or reordering tabs
    // does not break these calls. The tariff page follows the configuration's price switch, the
    // same one that decides whether a price is returned from a selection.
    pcFichaAccesorio->setTabVisible(pcFichaAccesorio->indexOf(tsFotometria), hayFlujo);
    pcFichaAccesorio->setTabVisible(pcFichaAccesorio->indexOf(tsTarifa), ObtenConfiguracion().Precios);
    lblFlujoPRed->setVisible(FlujoPRedArticulo != 0);
    edFlujoPRed->setVisible(FlujoPRedArticulo != 0);
    lblFlujoEmerg->setVisible(FlujoEmergArticulo != 0);
    edFlujoEmerg->setVisible(FlujoEmergArticulo != 0);
    // Recording the code together with the direct load keeps the next timer tick from loading the
    // same sheet again.
    codAccesorioActual_ = static_cast<int>(lista_->ObtenResultado().En(fila, 1).ComoEntero());
    CargaFicha();
    return true;
}

// Loads the sheet only when the current row's product code differs from the one last loaded, so it
// can be called on each tick and each press at little cost. With no current row it does nothing.
void TAccesorios::ComparaYCarga()
{
    const QModelIndex actual = dbgListaAccesorios->currentIndex();
    if (!actual.isValid())
        return;
    const int cod = static_cast<int>(lista_->ObtenResultado().En(actual.row(), 1).ComoEntero());
    if (cod == codAccesorioActual_)
        return;
    // The code is stored before loading, so a load that fails is not tried again on each tick;
    // moving to another row and back does try again.
    codAccesorioActual_ = cod;
    CargaFicha();
}

// Fills all pages of the sheet for the current row. The product code and material type come from
// the list, the material type decides which extra columns are read, and one query brings those
// columns together with the texts, picture files and default finishes. The result stays in ficha_,
// which the select and print handlers use later.
void TAccesorios::CargaFicha()
{
    ++cargas_;
    const QModelIndex actual = dbgListaAccesorios->currentIndex();
    if (!actual.isValid())
        return;
    const plataforma::Resultado& l = lista_->ObtenResultado();
    const int producto = static_cast<int>(l.En(actual.row(), 1).ComoEntero());
    std::vector<ColumnaVista> columnas;
    std::string vista;
    LeeVistaTipoMaterial(columnas, l.En(actual.row(), 2).ComoTexto(), vista);
    CompruebaVista(Db(), columnas, vista);
    // Each piece ends in a comma and a space, which is valid only because fixed fields follow in
    // the query. Columns are qualified with their table, as several joined tables share field
    // names.
    std::string seleccion;
    for (const ColumnaVista& c : columnas)
        seleccion += c.Tabla + "." + c.Campo + ", ";
    for (int i = 1; i <= 8; ++i)
        seleccion += "Productos.CodAcabado" + std::to_string(i) + "Defecto, ";
    // Without a view for the material type the join is left out altogether, since an empty name
    // would make the SQL invalid.
    const std::string carac = vista.empty() ? std::string() :
        " LEFT OUTER JOIN " + vista + " ON Productos.CodProducto=" + vista + ".CodProducto";
    // Outer joins keep the product's row even when it has no series, format, photo or scheme. F
    // and E are the accessory's own photo and scheme, FF and EF those of its format. The product
    // code is bound as a parameter rather than written into the text.
    ficha_ = Db().Consulta(
        "Select " + seleccion +
        "Productos.CodProducto, Productos.CodTipoMaterial, Productos.Referencia AS RefAccesorio, "
        "Formatos.Descripcion AS DescripFormato, Funcionamientos.Descripcion AS DescripFuncionamiento, "
        "Productos.DescripcionSuma_SN, Productos.Descripcion AS DescripProducto, "
        "Productos.DescripcionPorCatalogo AS DescripProduCatalogo, F.Path AS FPath, F.Fichero AS FFichero, "
        "F.Titulo AS FTitulo, E.Path AS EPath, E.Fichero AS EFichero, FF.Path AS FFPath, FF.Fichero AS FFFichero, "
        "FF.Titulo AS FFTitulo, EF.Path AS EFPath, EF.Fichero AS EFFichero "
        "From Productos LEFT OUTER JOIN Series ON Productos.CodSerie=Series.CodSerie "
        "LEFT OUTER JOIN TiposArticulo ON Series.CodTipoArticulo=TiposArticulo.CodTipoArticulo "
        "LEFT OUTER JOIN GruposProducto ON Productos.CodGrupoProducto=GruposProducto.CodGrupoProducto "
        "LEFT OUTER JOIN Funcionamientos ON Productos.CodFuncionamiento=Funcionamientos.CodFuncionamiento "
        "LEFT OUTER JOIN Formatos ON Productos.CodFormato=Formatos.CodFormato "
        "LEFT OUTER JOIN Fotos F ON Productos.CodFoto=F.CodFoto LEFT OUTER JOIN Esquemas E ON "
        "Productos.CodEsquema=E.CodEsquema LEFT OUTER JOIN Fotos FF ON Formatos.CodFoto=FF.CodFoto LEFT OUTER JOIN "
        "Esquemas EF ON Formatos.CodEsquema=EF.CodEsquema" + carac + " Where Productos.CodProducto=?",
        {producto});
    if (ficha_.NumRegistros() == 0)
        return;
    auto T = [this](const char* campo) { return ficha_.Campo(campo).ComoTexto(); };
    const std::string referencia = T("RefAccesorio");

    // Description.
    QStringList lineas;
    for (const std::string& l : LineasDescripcion(ficha_))
        lineas << QString::fromStdString(l);
    memDescripcion->setPlainText(lineas.join('\n'));

    // Scheme and photo: the accessory's own, else its format's.
    if (!T("EFichero").empty())
        CargaEsquema(FicheroImagen(T("EPath"), T("EFichero")));
    else if (!T("EFFichero").empty())
        CargaEsquema(FicheroImagen(T("EFPath"), T("EFFichero")));
    else
        iEsquema->hide();
    std::string titulo;
    // The choice rests on the file name alone: if the accessory names a photo that cannot be
    // loaded, the photo is hidden and the format's one is not tried.
    if (!T("FFichero").empty()) {
        CargaFoto(FicheroImagen(T("FPath"), T("FFichero")));
        titulo = T("FTitulo");
    } else if (!T("FFFichero").empty()) {
        CargaFoto(FicheroImagen(T("FFPath"), T("FFFichero")));
        titulo = T("FFTitulo");
    } else {
        iFoto->hide();
    }
    // During the first load the window is not shown yet, so isVisible() is false even for a loaded
    // photo. isHidden() tells an explicit hide apart from that, and the title is dropped only when
    // there is no photo to go with it.
    memTituloFoto->setPlainText(iFoto->isVisible() || !iFoto->isHidden() ? QString::fromStdString(Recorta(titulo)) : QString());

    std::vector<std::pair<std::string, std::string>> caracteristicas, tarifa;
    for (const ColumnaVista& c : columnas) {
        // A field missing from the result still gives a row, with an empty value. A column may go
        // to the characteristics, to the tariff, to both or to neither, according to its own
        // flags.
        const int i = ficha_.IndiceCampo(c.Campo);
        const std::string valor = i < 0 ? std::string() : ficha_.Campo(i).ComoTexto();
        if (c.FichaCarac)
            caracteristicas.emplace_back(c.LargoText, valor);
        if (c.FichaTarifa)
            tarifa.emplace_back(c.LargoText, valor);
    }
    Filas(sgCaracteristicas, caracteristicas);
    Filas(sgTarifa, tarifa);

    // The accessory opens with its default finishes.
    ArticuloFicha accesorio;
    LeeArticuloFicha(producto, accesorio);
    accesorio.Referencia = referencia;
    // The model gets the article's fluxes and photometry code before any calculation, because the
    // flux shown is the article's seen through the accessory. The curve is loaded only when
    // CalculaFlujo returns true.
    modelo_->PonArticuloBase(FlujoEmergArticulo, FlujoPRedArticulo, CodFotometriaArticulo);
    modelo_->CargaAcabados(accesorio, {});
    modelo_->PonReferenciaConAcabados();
    modelo_->CalculaPrecio();
    if (modelo_->CalculaFlujo())
        modelo_->CargaDistribucion();
}

// Scales the photo to fit the label's minimum size of 200 by 157 and keeps its proportions: a 400
// by 300 picture becomes 200 by 150. The minimum size is used because the real size is not settled
// before the window is shown. A photo that cannot be read clears and hides the label.
void TAccesorios::CargaFoto(const std::string& ruta)
{
    const std::optional<QImage> i = CargaFotoJpeg(ruta);
    if (!i) {
        iFoto->clear();
        iFoto->hide();
        return;
    }
    iFoto->setPixmap(QPixmap::fromImage(*i).scaled(iFoto->minimumSize(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    iFoto->show();
}

void TAccesorios::CargaEsquema(const std::string& ruta)
{
    // Schemes are Windows metafiles, played stretched into the picture's area.
    std::ifstream f(ruta, std::ios::binary);
    plataforma::Metafichero wmf{std::string(std::istreambuf_iterator<char>(f), {})};
    QImage imagen(iEsquema->minimumSize(), QImage::Format_RGB32);
    imagen.fill(Qt::white);
    bool hecho = false;
    // A file that could not be opened has its fail bit set without end of file, so nothing is
    // played and the label is hidden below. The drawing context lives only inside this block and
    // is gone before the image becomes a pixmap.
    if (f.good() || f.eof()) {
        plataforma::ContextoImagen dc(imagen);
        hecho = plataforma::ReproduceMetaficheroEstirado(dc, wmf, {0, 0, imagen.width(), imagen.height()});
    }
    if (!hecho) {
        iEsquema->clear();
        iEsquema->hide();
        return;
    }
    iEsquema->setPixmap(QPixmap::fromImage(imagen));
    iEsquema->show();
}

// Stores the choice in the public fields that EligeAccesorio reads once the loop ends. The
// reference is taken as shown in the sheet, and the finishes are those now held by the model, not
// necessarily the defaults. The product code is 0 when no sheet is loaded.
void TAccesorios::btnSeleccionarClick()
{
    ReferenciaSeleccionada = edReferencia->text().toStdString();
    CodProductoSeleccionado = ficha_.NumRegistros() ? static_cast<int>(ficha_.Campo("CodProducto").ComoEntero()) : 0;
    AcabadosSeleccionados = modelo_->Acabados();
    // The number the tariff shows, never read back from its text.
    PrecioSeleccionado = ObtenConfiguracion().Precios ? modelo_->Precio() : 0;
    // The flag is set before close(), because closing ends the modal loop and the caller then
    // looks at it.
    Seleccionado = true;
    close();
}

void TAccesorios::btnCancelarClick()
{
    ReferenciaSeleccionada.clear();
    PrecioSeleccionado = 0;
    Seleccionado = false;
    close();
}

// Blocks until the window is closed, while events go on being handled. Modality is set before
// show(), as Qt does not apply a change to a window already visible. bucle_ points to a local
// loop, so it is cleared as soon as exec() returns.
void TAccesorios::EjecutaSeleccion()
{
    setWindowModality(Qt::ApplicationModal);
    QEventLoop bucle;
    bucle_ = &bucle;
    show();
    bucle.exec();
    bucle_ = nullptr;
}

// Prints the current accessory's sheet. The empty check comes first, so the printer is not asked
// for when there is nothing to print, and a false return from that choice ends the method.
void TAccesorios::OpImprimirFichaClick()
{
    if (ficha_.NumRegistros() == 0 || !EligeImpresoraCatalogo())
        return;
    // The article's own fluxes: the printed sheet applies the accessory's factor once.
    DatosFicha d;
    // The data mixes two products on purpose: reference, photometry and fluxes belong to the
    // article, while product code, material type and finishes belong to the accessory.
    d.Referencia = edRefArticuloConf->text().toStdString();
    d.CodFotometria = CodFotometriaArticulo;
    d.FlujoEmerg = FlujoEmergArticulo;
    d.FlujoPRed = FlujoPRedArticulo;
    d.CodProducto = static_cast<int>(ficha_.Campo("CodProducto").ComoEntero());
    d.CodTipoMaterial = static_cast<int>(ficha_.Campo("CodTipoMaterial").ComoEntero());
    d.CodAcabado = modelo_->Acabados();
    ImprimeFichaAccesorio(d);
}

void TAccesorios::iFotoDblClick()
{
    MuestraFotoAmpliada(iFoto->pixmap());
}

// Opens the enlarged photo on a double click, which is consumed here, and runs the timer only
// while the list has the focus. List events are passed on, so the table still handles its own
// keys. Starting a running timer begins its 350 ms again, so holding an arrow key does not load a
// sheet for each row passed.
bool TAccesorios::eventFilter(QObject* objeto, QEvent* e)
{
    if (objeto == iFoto && e->type() == QEvent::MouseButtonDblClick) {
        iFotoDblClick();
        return true;
    }
    if (objeto == dbgListaAccesorios) {
        if (e->type() == QEvent::FocusIn)
            tVerAccesorio->start();
        else if (e->type() == QEvent::FocusOut)
            tVerAccesorio->stop();
        else if (e->type() == QEvent::KeyPress && EsTeclaNavegacion(static_cast<QKeyEvent*>(e)->key()))
            tVerAccesorio->start(); // restarts the pause
    }
    return QMainWindow::eventFilter(objeto, e);
}

// Common end of the window in both modes. It stops the timer so that no sheet is loaded after
// closing, and quits the modal loop if one is running; in the viewer bucle_ is null. Selecting,
// cancelling, the menu's exit and the window frame all come through here.
void TAccesorios::closeEvent(QCloseEvent* e)
{
    tVerAccesorio->stop();
    QMainWindow::closeEvent(e);
    if (bucle_)
        bucle_->quit();
}

} // namespace catalogue
