/*
 * Builds the browser window that shows, below the product grid, a tabbed sheet of the article
 * under the cursor and an exchange table beside it. Cursor moves, navigation keys and grid focus
 * start one 350 ms timer; its tick compares the row's product code with codProducto_ and, when
 * they differ, CargaFicha runs one statement and fills the pages. Finishes, price, flux and curve
 * go through ficha_, which works on the widgets gathered in controles_, so the sheet panel must be
 * built before it. A load that finds its article ends by updating the set.
 */
#include "catalogue/browse/TEntradaOndix.h"

#include "catalogue/browse/ConsultaProductos.h"
#include "catalogue/browse/ModeloRefLum.h"
#include "catalogue/browse/ModeloRejilla.h"
#include "catalogue/browse/TAccesorios.h"
#include "catalogue/core/Abreviaturas.h"
#include "catalogue/core/Arranque.h"
#include "catalogue/core/ConfiguracionCatalogo.h"
#include "catalogue/core/Guarda.h"
#include "catalogue/core/ProductosMDB.h"
#include "catalogue/core/TextosIdioma.h"
#include "catalogue/documents/AccesoriosFicha.h"
#include "catalogue/documents/ConsultaFicha.h"
#include "catalogue/documents/FotoJpeg.h"
#include "catalogue/documents/ImagenCatalogo.h"
#include "common/FormatoNumero.h"
#include "plataforma/base/Dialogos.h"
#include "reports/printer/ConfImpresora.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QScreen>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace catalogue {

namespace {

// Read-only box owned by its parent. The object name lets findChild reach it, as PonTextosPanel
// does with the labels that have no member.
QLineEdit* Caja(QWidget* padre, const char* nombre)
{
    auto* c = new QLineEdit(padre);
    c->setObjectName(QString::fromLatin1(nombre));
    c->setReadOnly(true);
    return c;
}

// The label starts without text: captions are put later by PonTextosPanel, so that building the
// panel needs no texts.
QLabel* Etiqueta(QWidget* padre, const char* nombre)
{
    auto* l = new QLabel(padre);
    l->setObjectName(QString::fromLatin1(nombre));
    return l;
}

// A label meant for a pixmap. Contents are not stretched, so a picture scaled by CargaImagen keeps
// its proportions; the two polar curve labels turn stretching on after this call.
QLabel* Imagen(QWidget* padre, const char* nombre)
{
    auto* i = Etiqueta(padre, nombre);
    i->setAlignment(Qt::AlignCenter);
    i->setMinimumSize(120, 100);
    i->setScaledContents(false);
    return i;
}

// The panel's sheet statement: the technical-sheet window's columns, Velmo's three and
// the descriptions and pictures. A finish position without a finish (default 0) keeps
// its article: those joins are outer.
std::string SentenciaFichaPanel(const std::vector<ColumnaVista>& columnas, const std::string& vista)
{
    std::string s = "Select ";
    // The view's columns go first, each qualified with its table because the joined tables share
    // column names such as CodProducto or Path.
    for (size_t i = 0; i < columnas.size(); ++i)
        s += (i ? ", " : "") + columnas[i].Tabla + "." + columnas[i].Campo;
    // Everything added from here on starts with a comma, so the list needs a first column even
    // when there is no view.
    if (columnas.empty())
        s += "Productos.Referencia";
    // Eight finish positions, numbered from 1. For k = 1 this adds Productos.CodAcabado1Defecto,
    // then Acabado1.Acabado AS Acabado1, Acabado1.CodTipoAcabado AS CodTipoAcabado1 and
    // TiposAcabado1.TipoAcabado AS TipoAcabado1.
    for (int k = 1; k <= 8; ++k) {
        const std::string n = std::to_string(k);
        s += ", Productos.CodAcabado" + n + "Defecto, Acabado" + n + ".Acabado AS Acabado" + n + ", Acabado" + n +
             ".CodTipoAcabado AS CodTipoAcabado" + n + ", TiposAcabado" + n + ".TipoAcabado AS TipoAcabado" + n;
    }
    // The picture aliases tell four sources apart: F and E are the article's photo and scheme, FF
    // and EF those of its format. CargaFicha reads them by these names, so a renamed alias must
    // change there too.
    s += ", Productos.CodProducto, Productos.CodTipoMAterial, GruposProducto.GrupoProducto"
         ", Productos.ProyectableEnVelmo_SN, Productos.CodTipoDispositivoVelmo, Formatos.ColocacionInicial"
         ", TiposArticulo.Descripcion As DescripTipoArticulo , Formatos.Descripcion As DescripFormato , "
         "Funcionamientos.Descripcion As DescripFuncionamiento , Productos.DescripcionSuma_SN , "
         "Productos.descripcion As DescripProducto , Productos.DescripcionPorCatalogo As DescripProduCatalogo "
         ", Fotos.Path As FPath, Esquemas.Path As EPath , FotosFormatos.Path As FFPath , EsquemasFormatos.Path As EFPath "
         ", Fotos.Fichero As FFichero, Esquemas.Fichero As EFichero , FotosFormatos.Fichero As FFFichero , "
         "EsquemasFormatos.Fichero As EFFichero "
         ", Fotos.Titulo As FTitulo, Esquemas.Titulo As ETitulo , FotosFormatos.Titulo As FFTitulo , "
         "EsquemasFormatos.Titulo As EFTitulo ";
    // The joins are collected first because the From clause opens with as many parentheses as
    // there are joins.
    std::vector<std::string> uniones;
    // An inner join: an article that is not in the view gives no row at all, and CargaFicha then
    // stops early.
    if (!vista.empty())
        uniones.push_back(" INNER JOIN " + vista + " ON Productos.CodProducto = " + vista + ".CodProducto");
    // Series comes before TiposArticulo, whose condition uses Series.CodTipoArticulo. These three
    // are inner joins, so the article needs its series, article type and product group to appear.
    uniones.push_back(" INNER JOIN Series ON Productos.CodSerie=Series.CodSerie");
    uniones.push_back(" INNER JOIN TiposArticulo ON Series.CodTipoArticulo=TiposArticulo.CodTipoArticulo");
    uniones.push_back(" INNER JOIN GruposProducto ON Productos.CodGrupoProducto = GruposProducto.CodGrupoProducto");
    for (int k = 1; k <= 8; ++k) {
        const std::string n = std::to_string(k);
        uniones.push_back(" LEFT OUTER JOIN Acabados AS Acabado" + n + " ON Productos.CodAcabado" + n +
                          "Defecto = Acabado" + n + ".CodAcabado");
        // The finish type hangs from the finish joined just before, so the pair must stay in this
        // order; without a finish both come back null.
        uniones.push_back(" LEFT OUTER JOIN TiposAcabado AS TiposAcabado" + n + " ON Acabado" + n +
                          ".CodTipoAcabado=TiposAcabado" + n + ".CodTipoAcabado");
    }
    uniones.push_back(" LEFT OUTER JOIN Fotos on Productos.CodFoto=Fotos.CodFoto");
    uniones.push_back(" LEFT OUTER JOIN Esquemas on Productos.CodEsquema=Esquemas.CodEsquema");
    uniones.push_back(" LEFT OUTER JOIN Funcionamientos ON Productos.CodFuncionamiento=Funcionamientos.CodFuncionamiento");
    // Formatos must precede the two joins below, which take the format's own photo and scheme
    // through its codes.
    uniones.push_back(" LEFT OUTER JOIN Formatos ON Productos.CodFormato=Formatos.CodFormato");
    uniones.push_back(" LEFT OUTER JOIN Fotos FotosFormatos on Formatos.CodFoto=FotosFormatos.CodFoto");
    uniones.push_back(" LEFT OUTER JOIN Esquemas EsquemasFormatos on Formatos.CodEsquema=EsquemasFormatos.CodEsquema");
    // Each join is nested in its own parentheses, giving From ((Productos JOIN a) JOIN b). There
    // are 3 inner joins, 16 for finishes and 6 more, so 25 parentheses open without a view and 26
    // with one; the loop closes one per join.
    s += " From " + std::string(uniones.size(), '(') + "Productos";
    for (const std::string& u : uniones)
        s += u + ")";
    // The product code is passed as a parameter, so the text depends only on the view and its
    // columns.
    return s + " where Productos.CodProducto = ? ";
}

} // namespace

// The order matters: the base class makes the list area, menus and toolbar, then the panels are
// built, then ficha_ is created on their controls, and only then are texts and first states put.
TEntradaOndix::TEntradaOndix() : TEntrada(kClaseEntradaOndix, true, 165)
{
    // The list above, the sheet and the exchange table side by side below it.
    auto* vertical = new QSplitter(Qt::Vertical, centralWidget());
    vertical->setObjectName(QStringLiteral("spLista"));
    // The splitter takes the list's place in the central layout before the list is moved into it;
    // the other way round the layout would no longer hold the widget to replace.
    centralWidget()->layout()->replaceWidget(areaLista_, vertical);
    vertical->addWidget(areaLista_);
    spPaneles = new QSplitter(Qt::Horizontal, vertical);
    spPaneles->setObjectName(QStringLiteral("spPaneles"));
    spPaneles->addWidget(CreaPanelFicha());
    spPaneles->addWidget(CreaPanelRefLum());
    // Equal factors share out later resizing evenly, both here and between list and panels; the
    // first widths are set separately below.
    spPaneles->setStretchFactor(0, 1);
    spPaneles->setStretchFactor(1, 1);
    vertical->addWidget(spPaneles);
    vertical->setStretchFactor(0, 1);
    vertical->setStretchFactor(1, 1);
    CreaMandos();
    // 760 lines where the screen has them; a laptop's 720 keep the whole window in view.
    int alto = 760;
    if (const QScreen* pantalla = screen())
        alto = std::min(alto, pantalla->availableGeometry().height());
    resize(1000, alto);
    // The exchange table whole beside the sheet at the window's first size.
    const int derecha = AnchoPanelRefLum();
    // Set after resize, since it uses the window's width. With a panel of 420 the 1000 pixels
    // split into 580 and 420; a panel wider than the window leaves the sheet 0, never a negative
    // size.
    spPaneles->setSizes({std::max(0, width() - derecha), derecha});

    // controles_ must already hold the sheet's widgets, which CreaPanelFicha stores in it.
    ficha_ = std::make_unique<ModeloFicha>(VarianteFicha::Panel, controles_, this);
    // A finish the user picks: the article's values, then the set's from its reference on.
    ficha_->TrasCambioAcabado = [this](bool aceptado, bool flujo, bool curva) {
        // A change that was not accepted leaves the page visibility and the derived values as they
        // are.
        if (!aceptado)
            return;
        // The photometry page is shown when either value exists, the same rule CargaFicha applies
        // to a new article.
        PonTabVisible(tsFotometria, flujo || curva);
        RefrescaDerivados();
    };

    tVerReferencia = new QTimer(this);
    tVerReferencia->setObjectName(QStringLiteral("tVerReferencia"));
    // The timer repeats, and start() on a running timer begins the interval again, so fast moves
    // load only the article on which the cursor rests for 350 ms.
    tVerReferencia->setInterval(350);
    // While the grid has the focus the ticks go on; tVerReferenciaTimer makes them cheap by
    // returning when the article has not changed.
    connect(tVerReferencia, &QTimer::timeout, this, [this] {
        Protegido([this] { tVerReferenciaTimer(); });
        // Started by a move from outside the grid: the one step is all it owes.
        if (!dbgProductos->hasFocus())
            tVerReferencia->stop();
    });
    // A search or another family moves the cursor too, with the grid out of focus: the panel
    // follows whatever moved it, so that the arrow passes the article the user sees.
    connect(dbgProductos->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { tVerReferencia->start(); });
    // Focus entering and leaving the grid is seen through eventFilter, where it starts and stops
    // the timer.
    dbgProductos->installEventFilter(this);

    // FormCreate: without prices, no tariff, no set price and a price column of width 0.
    if (!ObtenConfiguracion().Precios) {
        // Only what depends on prices is hidden here. PonTabVisible repeats the check for the
        // tariff, because each load asks for that page again.
        PonTabVisible(tsTarifa, false);
        edConjuntoPrecio->hide();
        lblConjuntoPrecio->hide();
        // The first column widens from 240 to 307 over the space the price column gives up.
        sgConjuntoAccesorios->setColumnWidth(0, 307);
        sgConjuntoAccesorios->setColumnWidth(1, 0);
    }
    LimpiaRejillaConjunto();
    ComandosConjunto(false);
    // Writes on controls of both panels, so it comes after both have been created.
    PonTextosPanel();
    refLum_->PonFilas({}, ObtenConfiguracion().Identificacion);
}

TEntradaOndix::~TEntradaOndix() = default;

// Adds the linked browser's commands to the menus and toolbar the base class built. They are
// looked up by object name and used directly, so those names must exist before this runs.
void TEntradaOndix::CreaMandos()
{
    auto* menuCatalogo = findChild<QMenu*>(QStringLiteral("menuCatalogo"));
    auto* menuArticulo = findChild<QMenu*>(QStringLiteral("menuArticulo"));
    // The set and budget buttons on a second row: on one row with the sheet buttons they
    // went into the bar's overflow menu at the window's first width.
    auto* primera = findChild<QToolBar*>(QStringLiteral("tbHerramientas"));
    addToolBarBreak();
    auto* barra = addToolBar(QString());
    barra->setObjectName(QStringLiteral("tbEnlazado"));
    barra->setMovable(false);
    // Makes a menu entry before the given action, or at the end when that is null. The handler
    // runs inside Protegido, and the menu owns the action.
    auto Accion = [this](QMenu* menu, QAction* antes, const char* nombre, int texto, auto manejador) {
        auto* a = new QAction(Texto(texto), menu);
        a->setObjectName(QString::fromLatin1(nombre));
        menu->insertAction(antes, a);
        connect(a, &QAction::triggered, this, [manejador] { Protegido(manejador); });
        return a;
    };
    // The toolbar gets its own action that triggers the menu's one, so each command has a single
    // handler. Enabling or disabling the menu action is copied to the button through changed, but
    // only for changes made after this connection.
    auto BotonEn = [this](QToolBar* en, QAction* antes, QAction* a, const char* nombre, int pista) {
        auto* b = new QAction(a->text(), en);
        en->insertAction(antes, b);
        b->setObjectName(QString::fromLatin1(nombre));
        b->setToolTip(Texto(pista));
        connect(b, &QAction::triggered, a, &QAction::trigger);
        connect(a, &QAction::changed, b, [a, b] { b->setEnabled(a->isEnabled()); });
    };
    // The null position puts the button at the end of the second row, so the order of calls is the
    // order on the bar.
    auto Boton = [&BotonEn, barra](QAction* a, const char* nombre, int pista) { BotonEn(barra, nullptr, a, nombre, pista); };
    // New entries go before the menu's current first one, so they end up in call order: complete
    // catalogue, budget, separator, then the old entries. On an empty menu value(0) is null and
    // they are simply appended.
    QAction* primero = menuCatalogo->actions().value(0);
    QAction* completo = Accion(menuCatalogo, primero, "menuVerEntradaCatalogo", 166,
                               [this] { ActionVerEntradaCatalogoExecute(); });
    QAction* presupuesto = Accion(menuCatalogo, primero, "menuImprimirPresupuesto", 167,
                                  [this] { ActionImprimirPresupuestoExecute(); });
    menuCatalogo->insertSeparator(primero);
    ActionImprimirConjunto = Accion(menuArticulo, nullptr, "menuImprimirFichaTecnicaConjunto", 95,
                                    [this] { ActionImprimirConjuntoExecute(); });
    ActionExportarConjuntoRTF = Accion(menuArticulo, nullptr, "menuExportarFichaTecnicaConjuntoRTF", 96,
                                       [this] { ActionExportarConjuntoRTFExecute(); });
    Boton(ActionImprimirConjunto, "sbImprimirFichaTecnicaConjunto", 104);
    Boton(ActionExportarConjuntoRTF, "sbExportarFichaTecnicaConjuntoRTF", 105);
    barra->addSeparator();
    Boton(presupuesto, "sbImprimirPresupuesto", 174);
    const std::pair<const char*, int> exportaciones[] = {{"sbExportarFIE", 175}, {"sbExportarTXT", 176}, {"sbExportarRTF", 177}};
    // The index ties caption, name, hint and handler together: 0 is FIE, 1 TXT, 2 RTF. A new
    // format needs its place in the caption list, the array and the branch below.
    for (int i = 0; i < 3; ++i) {
        QAction* b = barra->addAction(QStringLiteral("FIE;TXT;RTF").split(';')[i]);
        b->setObjectName(QString::fromLatin1(exportaciones[i].first));
        b->setToolTip(Texto(exportaciones[i].second));
        // The index is captured by value because the lambda outlives the loop.
        connect(b, &QAction::triggered, this, [this, i] {
            Protegido([this, i] {
                if (i == 0)
                    sbExportarFIEClick();
                else if (i == 1)
                    sbExportarTXTClick();
                else
                    sbExportarRTFClick();
            });
        });
    }
    // The complete catalogue goes on the first row, before the exit.
    QAction* salir = primera->findChild<QAction*>(QStringLiteral("sbSalir"));
    // Both insertions go before the exit, so the row ends with separator, catalogue, exit.
    primera->insertSeparator(salir);
    BotonEn(primera, salir, completo, "sbCatalogo", 179);

    // F8 prints the set, also an empty one (the article's sheet).
    auto* f8 = new QShortcut(QKeySequence(Qt::Key_F8), this);
    // Works with the focus on any control of this window. It calls the handler directly instead of
    // triggering the menu action, so a disabled action does not block the key.
    f8->setContext(Qt::WindowShortcut);
    connect(f8, &QShortcut::activated, this, [this] { Protegido([this] { ActionImprimirConjuntoExecute(); }); });
}

// Builds the tabbed sheet with empty captions and returns it without a parent; the splitter that
// receives it becomes its owner. On the way it fills controles_, which the constructor then passes
// to ModeloFicha.
QWidget* TEntradaOndix::CreaPanelFicha()
{
    pcFicha = new QTabWidget;
    pcFicha->setObjectName(QStringLiteral("pcFicha"));
    // Tabs appear in the order of these calls. Later code finds a page by its widget and not by
    // its position, so reordering them is harmless to it.
    auto Pagina = [this](const char* nombre) {
        auto* p = new QWidget;
        p->setObjectName(QString::fromLatin1(nombre));
        pcFicha->addTab(p, QString());
        return p;
    };
    tsReferencia = Pagina("tsReferencia");
    tsDescripcion = Pagina("tsDescripcion");
    tsFoto = Pagina("tsFoto");
    tsEsquema = Pagina("tsEsquema");
    tsFotometria = Pagina("tsFotometria");
    tsTarifa = Pagina("tsTarifa");
    tsConjunto = Pagina("tsConjunto");
    tsFotometriaConjunto = Pagina("tsFotometriaConjunto");

    auto* referencia = new QVBoxLayout(tsReferencia);
    edReferencia = Caja(tsReferencia, "edReferencia");
    referencia->addWidget(edReferencia);
    auto* gbAcabados = new QGroupBox(tsReferencia);
    gbAcabados->setObjectName(QStringLiteral("gbAcabados"));
    auto* acabados = new QGridLayout(gbAcabados);
    // Two finishes per row, each a label and its combo: i = 5 goes to row 2, columns 2 and 3. All
    // start hidden and are hidden again at each load.
    for (int i = 0; i < 8; ++i) {
        controles_.lblAcabado[i] = Etiqueta(gbAcabados, "");
        controles_.lblAcabado[i]->setObjectName(QStringLiteral("lblAcabado%1").arg(i + 1));
        controles_.cbAcabado[i] = new QComboBox(gbAcabados);
        controles_.cbAcabado[i]->setObjectName(QStringLiteral("cbAcabado%1").arg(i + 1));
        controles_.lblAcabado[i]->hide();
        controles_.cbAcabado[i]->hide();
        acabados->addWidget(controles_.lblAcabado[i], i / 2, (i % 2) * 2);
        acabados->addWidget(controles_.cbAcabado[i], i / 2, (i % 2) * 2 + 1);
    }
    referencia->addWidget(gbAcabados);
    referencia->addStretch();
    controles_.edReferencia = edReferencia;

    auto* descripcion = new QVBoxLayout(tsDescripcion);
    memDescripcion = new QPlainTextEdit(tsDescripcion);
    memDescripcion->setObjectName(QStringLiteral("memDescripcion"));
    memDescripcion->setReadOnly(true);
    descripcion->addWidget(memDescripcion);

    auto* foto = new QVBoxLayout(tsFoto);
    iFoto = Imagen(tsFoto, "iFoto");
    // QLabel has no double-click signal, so the photo's double click is caught in eventFilter.
    iFoto->installEventFilter(this);
    foto->addWidget(iFoto);
    auto* esquema = new QVBoxLayout(tsEsquema);
    iEsquema = Imagen(tsEsquema, "iEsquema");
    esquema->addWidget(iEsquema);

    auto* fotometria = new QGridLayout(tsFotometria);
    controles_.lblFlujoEmerg = Etiqueta(tsFotometria, "lblFlujoEmerg");
    // The same widget is kept twice: as a member for this class and in controles_ for ficha_.
    edFlujoEmerg = controles_.edFlujoEmerg = Caja(tsFotometria, "edFlujoEmerg");
    controles_.lblFlujoPRed = Etiqueta(tsFotometria, "lblFlujoPRed");
    edFlujoPRed = controles_.edFlujoPRed = Caja(tsFotometria, "edFlujoPRed");
    controles_.lblCPolares = Etiqueta(tsFotometria, "lblCPolares");
    iCPolar = controles_.iCPolar = Imagen(tsFotometria, "iCPolar");
    // The curve is stretched to a fixed square, unlike the photo and scheme, which keep their
    // proportions.
    iCPolar->setScaledContents(true);
    iCPolar->setFixedSize(160, 160);
    fotometria->addWidget(controles_.lblFlujoEmerg, 0, 0);
    fotometria->addWidget(edFlujoEmerg, 0, 1);
    fotometria->addWidget(controles_.lblFlujoPRed, 1, 0);
    fotometria->addWidget(edFlujoPRed, 1, 1);
    fotometria->addWidget(controles_.lblCPolares, 2, 0, Qt::AlignTop);
    fotometria->addWidget(iCPolar, 2, 1);
    fotometria->setRowStretch(3, 1);

    auto* tarifa = new QVBoxLayout(tsTarifa);
    // One row per tariff column of the view, caption on the left and value on the right;
    // CargaFicha adds the rows.
    sgTarifa = controles_.sgTarifa = new QTableWidget(0, 2, tsTarifa);
    sgTarifa->setObjectName(QStringLiteral("sgTarifa"));
    sgTarifa->horizontalHeader()->hide();
    sgTarifa->verticalHeader()->hide();
    sgTarifa->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    sgTarifa->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tarifa->addWidget(sgTarifa);

    // Set page.
    auto* conjunto = new QGridLayout(tsConjunto);
    auto* lblReferenciaConjunto = Etiqueta(tsConjunto, "lblReferenciaConjunto");
    edReferenciaConjunto = Caja(tsConjunto, "edReferenciaConjunto");
    conjunto->addWidget(lblReferenciaConjunto, 0, 0);
    conjunto->addWidget(edReferenciaConjunto, 0, 1, 1, 2);
    auto* gbAccesorios = Etiqueta(tsConjunto, "gbAccesorios");
    conjunto->addWidget(gbAccesorios, 1, 0, 1, 3);
    sgConjuntoAccesorios = new QTableWidget(0, 2, tsConjunto);
    sgConjuntoAccesorios->setObjectName(QStringLiteral("sgConjuntoAccesorios"));
    sgConjuntoAccesorios->verticalHeader()->hide();
    sgConjuntoAccesorios->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sgConjuntoAccesorios->setSelectionBehavior(QAbstractItemView::SelectRows);
    sgConjuntoAccesorios->setSelectionMode(QAbstractItemView::SingleSelection);
    sgConjuntoAccesorios->setColumnWidth(0, 240);
    sgConjuntoAccesorios->setColumnWidth(1, 75);
    // The grid covers rows 2 to 5 of the first two columns, beside the four buttons stacked in the
    // third. Another button would need one more row here and the price line moved down.
    conjunto->addWidget(sgConjuntoAccesorios, 2, 0, 4, 2);
    auto Boton = [this](const char* nombre, auto manejador) {
        auto* b = new QPushButton(tsConjunto);
        b->setObjectName(QString::fromLatin1(nombre));
        connect(b, &QPushButton::clicked, this, [manejador] { Protegido(manejador); });
        return b;
    };
    btnAgregar = Boton("btnAgregar", [this] { btnAgregarClick(); });
    btnVer = Boton("btnVer", [this] { btnVerClick(); });
    btnBorrar = Boton("btnBorrar", [this] { btnBorrarClick(); });
    btnBorrarTodos = Boton("btnBorrarTodos", [this] { btnBorrarTodosClick(); });
    // Starts on the grid's first row, so the buttons take rows 2, 3, 4 and 5 and the price line
    // follows on row 6.
    int fila = 2;
    for (QPushButton* b : {btnAgregar, btnVer, btnBorrar, btnBorrarTodos})
        conjunto->addWidget(b, fila++, 2);
    lblConjuntoPrecio = Etiqueta(tsConjunto, "lblConjuntoPrecio");
    edConjuntoPrecio = Caja(tsConjunto, "edConjuntoPrecio");
    conjunto->addWidget(lblConjuntoPrecio, 6, 0);
    conjunto->addWidget(edConjuntoPrecio, 6, 1);
    conjunto->setColumnStretch(1, 1);
    // The grid takes the height the buttons leave.
    conjunto->setRowStretch(5, 1);

    auto* fotometriaConjunto = new QGridLayout(tsFotometriaConjunto);
    lblConjuntoFlujoEmerg = Etiqueta(tsFotometriaConjunto, "lblConjuntoFlujoEmerg");
    edConjuntoFlujoEmerg = Caja(tsFotometriaConjunto, "edConjuntoFlujoEmerg");
    lblConjuntoFlujoPRed = Etiqueta(tsFotometriaConjunto, "lblConjuntoFlujoPRed");
    edConjuntoFlujoPRed = Caja(tsFotometriaConjunto, "edConjuntoFlujoPRed");
    lblConjuntoCPolares = Etiqueta(tsFotometriaConjunto, "lblConjuntoCPolares");
    iConjuntoCPolar = Imagen(tsFotometriaConjunto, "iConjuntoCPolar");
    iConjuntoCPolar->setScaledContents(true);
    iConjuntoCPolar->setFixedSize(160, 160);
    fotometriaConjunto->addWidget(lblConjuntoFlujoEmerg, 0, 0);
    fotometriaConjunto->addWidget(edConjuntoFlujoEmerg, 0, 1);
    fotometriaConjunto->addWidget(lblConjuntoFlujoPRed, 1, 0);
    fotometriaConjunto->addWidget(edConjuntoFlujoPRed, 1, 1);
    fotometriaConjunto->addWidget(lblConjuntoCPolares, 2, 0, Qt::AlignTop);
    fotometriaConjunto->addWidget(iConjuntoCPolar, 2, 1);
    fotometriaConjunto->setRowStretch(3, 1);
    return pcFicha;
}

// Puts every caption and hint of both panels. It runs in the constructor and again at each article
// load, so it must only set texts and never depend on the article.
void TEntradaOndix::PonTextosPanel()
{
    const std::pair<QWidget*, int> paginas[] = {{tsReferencia, 180}, {tsDescripcion, 182}, {tsFoto, 183},
                                                {tsEsquema, 185},    {tsFotometria, 186},  {tsTarifa, 190},
                                                {tsConjunto, 192},   {tsFotometriaConjunto, 204}};
    for (const auto& [pagina, texto] : paginas)
        pcFicha->setTabText(pcFicha->indexOf(pagina), Texto(texto));
    findChild<QGroupBox*>(QStringLiteral("gbAcabados"))->setTitle(Texto(181));
    iFoto->setToolTip(Texto(184));
    controles_.lblFlujoEmerg->setText(Texto(187));
    controles_.lblFlujoPRed->setText(Texto(188));
    controles_.lblCPolares->setText(Texto(189));
    findChild<QLabel*>(QStringLiteral("lblReferenciaConjunto"))->setText(Texto(193));
    findChild<QLabel*>(QStringLiteral("gbAccesorios"))->setText(Texto(194));
    btnAgregar->setText(Texto(195));
    btnVer->setText(Texto(196));
    btnBorrar->setText(Texto(197));
    btnBorrarTodos->setText(Texto(200));
    // Appended to the two price captions, so a symbol of € reads as " (€)".
    const QString moneda = " (" + QString::fromStdString(ObtenConfiguracion().MonedaSimbolo) + ")";
    sgConjuntoAccesorios->setHorizontalHeaderLabels({Texto(201), Texto(202) + moneda});
    lblConjuntoPrecio->setText(Texto(203) + moneda);
    // The set's photometry page uses the same three texts as the article's.
    lblConjuntoFlujoEmerg->setText(Texto(187));
    lblConjuntoFlujoPRed->setText(Texto(188));
    lblConjuntoCPolares->setText(Texto(189));
    pnlTitVelmoPLuz->setText(Texto(212));
    btnPasarReferencia->setToolTip(Texto(205));
    btnPasarConjunto->setToolTip(Texto(206));
    btnInformaReferencia->setToolTip(Texto(207));
    btnBorrarNoUsada->setToolTip(Texto(208));
    btnBorrarNoUsadas->setToolTip(Texto(209));
}

void TEntradaOndix::PonTabVisible(QWidget* pagina, bool visible)
{
    // The tariff stays away while prices are not shown.
    if (pagina == tsTarifa && !ObtenConfiguracion().Precios)
        visible = false;
    // The page is hidden, not removed, so its index and widgets stay valid and it can be shown
    // again.
    pcFicha->setTabVisible(pcFicha->indexOf(pagina), visible);
}

// --- following the cursor ---

void TEntradaOndix::dbgProductosEnter()
{
    // Entering the grid loads the current article at once, without the 350 ms wait; the timer then
    // follows later moves.
    tVerReferenciaTimer();
    tVerReferencia->start();
    pcFicha->setCurrentWidget(tsReferencia);
}

void TEntradaOndix::dbgProductosExit()
{
    // Without the focus there is nothing to poll. A cursor move made from elsewhere starts the
    // timer again for a single step.
    tVerReferencia->stop();
}

// One step of following the cursor: chooses a row if there is none, and loads the sheet only when
// the row's product differs from the loaded one.
void TEntradaOndix::tVerReferenciaTimer()
{
    // A grid just filled stands on its first row.
    if (!dbgProductos->currentIndex().isValid() && Modelo()->rowCount() > 0)
        dbgProductos->setCurrentIndex(Modelo()->index(0, 0));
    // Read again because the lines above may just have set it; it stays invalid when the grid is
    // empty, and the sheet is then left alone.
    const QModelIndex actual = dbgProductos->currentIndex();
    if (!actual.isValid())
        return;
    const int codigo = EnteroFila(actual.row(), "CodProducto");
    // Most ticks end here: with the cursor at rest the code is equal and no query is made. Two
    // rows of the same product also count as no change.
    if (codigo == codProducto_)
        return;
    // Noted before loading, so a load that throws is not tried again at every tick.
    codProducto_ = codigo;
    CargaFicha(codigo, std::to_string(EnteroFila(actual.row(), "CodTipoMAterial")));
}

void TEntradaOndix::TeclaNavegacion()
{
    // Each key restarts the pause: the sheet loads once the keys stop.
    tVerReferencia->start();
}

// Focus changes are only observed and still reach the base class; the photo's double click is
// consumed.
bool TEntradaOndix::eventFilter(QObject* objeto, QEvent* e)
{
    if (objeto == dbgProductos) {
        if (e->type() == QEvent::FocusIn)
            Protegido([this] { dbgProductosEnter(); });
        else if (e->type() == QEvent::FocusOut)
            dbgProductosExit();
    }
    if (objeto == iFoto && e->type() == QEvent::MouseButtonDblClick) {
        iFotoDblClick();
        return true;
    }
    return TEntrada::eventFilter(objeto, e);
}

// Switching windows pauses the timer. Coming back restarts it only if the grid has the focus,
// since otherwise nothing needs following.
bool TEntradaOndix::event(QEvent* e)
{
    if (e->type() == QEvent::WindowActivate && dbgProductos->hasFocus())
        tVerReferencia->start();
    else if (e->type() == QEvent::WindowDeactivate)
        tVerReferencia->stop();
    return TEntrada::event(e);
}

void TEntradaOndix::iFotoDblClick()
{
    // Passes on the picture shown on the page, which CargaImagen has already scaled to fit 320 by
    // 240.
    MuestraFotoAmpliada(iFoto->pixmap());
}

// Loads a picture into its label and shows it. On failure the label is cleared and hidden, so the
// previous article's picture does not stay, and false lets the caller decide whether to signal it.
bool TEntradaOndix::CargaImagen(QLabel* imagen, const std::string& path, const std::string& fichero, bool jpeg)
{
    const auto ruta = RutaImagenCatalogo(plataforma::Valor(path), plataforma::Valor(fichero));
    const std::optional<QImage> i = jpeg ? CargaFotoJpeg(ruta) : CargaImagenCatalogo(ruta);
    if (!i) {
        imagen->clear();
        imagen->hide();
        return false;
    }
    // Fits the picture inside 320 by 240 with its proportions kept: 1600 by 800 becomes 320 by
    // 160. Smaller pictures are enlarged in the same way.
    imagen->setPixmap(QPixmap::fromImage(*i).scaled(QSize(320, 240), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    imagen->show();
    return true;
}

// Loads one article into the whole panel. The order is: view, row, texts, finishes, pictures,
// tariff, then the calculated values and the set that depends on them.
void TEntradaOndix::CargaFicha(int codProducto, const std::string& codTipoMaterial)
{
    ++cargas_;
    codProducto_ = codProducto;
    // The previous article's finishes are removed first, as the new one may use fewer positions.
    for (int i = 0; i < 8; ++i) {
        controles_.lblAcabado[i]->hide();
        controles_.cbAcabado[i]->hide();
        controles_.cbAcabado[i]->clear();
    }
    // A material type without a sheet view keeps the previous article's view.
    std::vector<ColumnaVista> columnas;
    std::string vista;
    // The new view is read into local variables, and columns and view name are replaced together,
    // so the statement never mixes the columns of one view with the join of another.
    if (LeeVistaTipoMaterial(columnas, codTipoMaterial, vista) && !columnas.empty()) {
        CompruebaVista(Db(), columnas, vista);
        columnas_ = std::move(columnas);
        vista_ = vista;
    }
    const plataforma::Resultado fila = Db().Consulta(SentenciaFichaPanel(columnas_, vista_), {codProducto});
    // Done before the check for an empty result, so the captions are put even when the article
    // gives no row.
    PonTextosPanel();
    if (fila.NumRegistros() == 0)
        return;
    // A column missing from the result reads as empty text, the same as an empty value, so the
    // checks below need only one test.
    auto T = [&fila](const char* campo) {
        const int c = fila.IndiceCampo(campo);
        return c < 0 ? std::string() : fila.Campo(c).ComoTexto();
    };
    colocacion_ = T("ColocacionInicial");
    tipoDispositivo_ = static_cast<int>(fila.Campo("CodTipoDispositivoVelmo").ComoEntero());

    ArticuloFicha articulo;
    LeeArticuloFicha(codProducto, articulo);
    // The reference is a column of the result only when the view includes it or there are no view
    // columns; otherwise the one from LeeArticuloFicha stands.
    if (fila.IndiceCampo("Referencia") >= 0)
        articulo.Referencia = T("Referencia");
    edReferencia->setText(QString::fromStdString(articulo.Referencia));

    QStringList lineas;
    for (const std::string& l : LineasDescripcion(fila))
        lineas << QString::fromStdString(l);
    memDescripcion->setPlainText(lineas.join('\n'));

    // The finishes must be loaded before the reference that includes them is put; until then
    // edReferencia shows the plain one set above.
    ficha_->CargaAcabados(articulo, {});
    ficha_->PonReferenciaConAcabados();

    // The article's own scheme wins and its format's is the substitute. The choice goes by the
    // file name being present, so an own scheme that fails to load does not fall back to the
    // format's.
    if (!T("EFichero").empty())
        CargaImagen(iEsquema, T("EPath"), T("EFichero"), false);
    else if (!T("EFFichero").empty())
        CargaImagen(iEsquema, T("EFPath"), T("EFFichero"), false);
    else
        iEsquema->hide();
    // Stays true when no photo is named, so the beep sounds only for a named photo that could not
    // be loaded. A scheme that fails is just hidden.
    bool foto = true;
    if (!T("FFichero").empty())
        foto = CargaImagen(iFoto, T("FPath"), T("FFichero"), true);
    else if (!T("FFFichero").empty())
        foto = CargaImagen(iFoto, T("FFPath"), T("FFFichero"), true);
    else
        iFoto->hide();
    if (!foto)
        plataforma::Pitido(plataforma::MB_OK);

    // Rebuilt from zero with the view columns marked for the tariff. A marked column that the
    // result lacks keeps its caption with an empty value.
    sgTarifa->setRowCount(0);
    for (const ColumnaVista& c : columnas_) {
        if (!c.FichaTarifa)
            continue;
        const int r = sgTarifa->rowCount();
        sgTarifa->setRowCount(r + 1);
        const int i = fila.IndiceCampo(c.Campo);
        sgTarifa->setItem(r, 0, new QTableWidgetItem(QString::fromStdString(c.LargoText)));
        sgTarifa->setItem(r, 1, new QTableWidgetItem(i < 0 ? QString() : QString::fromStdString(TextoCampo(fila.Campo(i)))));
    }
    // An empty tariff hides its page; with rows it is shown, unless PonTabVisible holds it back
    // because prices are off.
    PonTabVisible(tsTarifa, sgTarifa->rowCount() > 0);
    // The price kept as a number: the set and the exchange row take it, never the text.
    ficha_->CalculaPrecio();

    // Both calls are made before the test on purpose: written directly in the condition, a flux
    // found would skip loading the curve.
    const bool flujo = ficha_->CalculaFlujo();
    const bool curva = ficha_->CargaDistribucion();
    PonTabVisible(tsFotometria, flujo || curva);
    // Comes last because the set starts from the article's reference, price and flux, which are
    // ready only now.
    ActualizaConjunto();
}

} // namespace catalogue
