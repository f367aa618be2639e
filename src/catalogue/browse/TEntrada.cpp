/*
 * Builds the catalogue's browser window: a product grid with a family menu, incremental search,
 * filter conditions, and commands that open, print or export the sheets of the chosen rows.
 * Picking a family or the full list reads a column view, builds a DatosConsulta from it and hands
 * both to EligeVista, which makes them current. Later changes of order or filter edit
 * datosConsulta_ and go through Reconsulta, which refills the grid model. The text and parameters
 * of the filter are derived from condiciones_ and must change together with it. Row commands take
 * their rows from FilasSeleccionadas and read the product and finish codes with EnteroFila.
 */
#include "catalogue/browse/TEntrada.h"

#include "catalogue/browse/Busqueda.h"
#include "catalogue/browse/ModeloRejilla.h"
#include "catalogue/browse/TAccesorios.h"
#include "catalogue/browse/TValorCondicion.h"
#include "catalogue/core/Abreviaturas.h"
#include "catalogue/core/Arranque.h"
#include "catalogue/core/ConfiguracionCatalogo.h"
#include "catalogue/core/Guarda.h"
#include "catalogue/core/Instalacion.h"
#include "catalogue/core/Interfaz.h"
#include "catalogue/core/ProductosMDB.h"
#include "catalogue/core/Programa.h"
#include "catalogue/core/TextosIdioma.h"
#include "catalogue/documents/FotoJpeg.h"
#include "catalogue/documents/ImpresoraCatalogo.h"
#include "plataforma/base/Dialogos.h"
#include "plataforma/base/Numeros.h"
#include "plataforma/bd/ErrorBD.h"
#include "plataforma/bus/Bus.h"
#include "plataforma/ui/MedidasRejilla.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QPushButton>
#include <QShortcut>
#include <QTableView>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindowStateChangeEvent>

namespace catalogue {

namespace {

// Holds the action that ends the program. Being a local static it is built on first use, and the
// returned reference lets FijaFinPrograma replace it while closeEvent calls it.
std::function<void()>& FinPrograma()
{
    static std::function<void()> fin = [] { QCoreApplication::quit(); };
    return fin;
}

} // namespace

// Replaces the action run when the last browser closes. An empty function puts the default quit
// back, so closeEvent can call the stored one without testing it.
void FijaFinPrograma(std::function<void()> fin)
{
    FinPrograma() = fin ? std::move(fin) : [] { QCoreApplication::quit(); };
}

// The controls come first: CreaMenuFamilias inserts its entries into menuProductos and
// popupTiposArticulo, which CreaControles creates.
TEntrada::TEntrada(std::string clase, bool enlazado, int titulo) : clase_(std::move(clase)), enlazado_(enlazado)
{
    setObjectName(QString::fromStdString(clase_));
    CreaControles(titulo);
    CreaMenuFamilias();
}

TEntrada::~TEntrada() = default;

// Creates menus, toolbar, search row, grid, filter panel and picture frame, then wires them.
// enlazado_ selects between two sets of object names, texts and sizes, so a control that differs
// between the two kinds of browser needs both values here.
void TEntrada::CreaControles(int titulo)
{
    const ConfiguracionCatalogo& conf = ObtenConfiguracion();
    setWindowTitle(Texto(titulo) + " 4.10." + QString::fromStdString(conf.VersionBase) + " " +
                   QString::fromStdString(conf.Mercado));
    setMinimumSize(enlazado_ ? 450 : 550, 300);
    resize(800, 560);

    auto* barra = menuBar();
    auto* menuCatalogo = barra->addMenu(Texto(4));
    menuCatalogo->setObjectName(QStringLiteral("menuCatalogo"));
    menuProductos = barra->addMenu(Texto(10));
    menuProductos->setObjectName(QStringLiteral("menuProductos"));
    auto* menuArticulos = barra->addMenu(Texto(25));
    menuArticulos->setObjectName(QString::fromLatin1(enlazado_ ? "menuArticulo" : "menuArticulos"));
    auto* menuAyuda = barra->addMenu(Texto(30));
    menuAyuda->setObjectName(QStringLiteral("menuAyuda"));

    // Adds a menu entry whose handler runs inside Protegido. The handler is copied into the
    // connection, so it may capture this but not locals of CreaControles by reference.
    auto Accion = [this](QMenu* menu, const char* nombre, const QString& texto, auto manejador) {
        QAction* a = menu->addAction(texto);
        a->setObjectName(QString::fromLatin1(nombre));
        connect(a, &QAction::triggered, this, [manejador] { Protegido(manejador); });
        return a;
    };
    // Leaving goes through close(), so the decision to end the program stays in closeEvent, as it
    // does for F10 and the window's own close button.
    auto* salir = Accion(menuCatalogo, "menuSalirAplicacion", Texto(5), [this] { close(); });
    // The separator has to be the first entry of this menu: CreaMenuFamilias takes the first
    // action as its insertion point, which puts the families above the line and the full list
    // below it.
    menuProductos->addSeparator();
    menuTodos = Accion(menuProductos, "menuTodos", Texto(11), [this] { ActionTodosLosProductosExecute(); });
    auto* verFichas = Accion(menuArticulos, enlazado_ ? "menuFichaTecnica" : "menuVerFichasTecnicas",
                             Texto(enlazado_ ? 168 : 26), [this] { ActionVerFichasTecnicasExecute(); });
    auto* verAccesorios = Accion(menuArticulos, "menuVerAccesorios", Texto(enlazado_ ? 92 : 27),
                                 [this] { ActionVerAccesoriosExecute(); });
    auto* imprimir = Accion(menuArticulos, enlazado_ ? "menuImprimirFichaTecnica" : "menuImprimirFichasTecnicas",
                            Texto(enlazado_ ? 93 : 28), [this] { ActionImprimirFichasTecnicasExecute(); });
    auto* rtf = Accion(menuArticulos, enlazado_ ? "menuExportarFichaTecnicaRTF" : "menuExportarFichasTecnicasRTF",
                       Texto(enlazado_ ? 94 : 29), [this] { ActionExportarFichasTecnicasRTFExecute(); });
    // Looks among the existing top-level windows for the dialog by object name and runs it; when
    // none has that name the command does nothing.
    Accion(menuAyuda, "menuAcercaDe", Texto(31), [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QDialog*>(w); d && w->objectName() == QLatin1String("frmAcercaDe"))
                d->exec();
    });
    // The configured address is both the caption and the target. It is read once, here, and an
    // empty one makes the entry do nothing.
    const QString web = QString::fromStdString(LeeInstalacion(FicheroPrograma(kFicheroCfg)).web);
    menuWeb = Accion(menuAyuda, "menuWeb", web, [web] {
        if (!web.isEmpty())
            QDesktopServices::openUrl(QUrl::fromUserInput(web));
    });

    auto* herramientas = addToolBar(QString());
    herramientas->setObjectName(QStringLiteral("tbHerramientas"));
    herramientas->setMovable(false);
    // A toolbar button is an action of its own, with its own name and hint, that triggers the menu
    // action. The command therefore has a single handler, reached by both routes.
    auto Boton = [herramientas](QAction* a, const char* nombre, const QString& texto, int pista) {
        QAction* b = herramientas->addAction(texto);
        b->setObjectName(QString::fromLatin1(nombre));
        b->setToolTip(Texto(pista));
        connect(b, &QAction::triggered, a, &QAction::trigger);
    };
    Boton(verFichas, enlazado_ ? "sbVerFichaTecnica" : "sbVerFichasTecnicas", verFichas->text(), enlazado_ ? 173 : 40);
    Boton(verAccesorios, "sbVerAccesorios", verAccesorios->text(), enlazado_ ? 101 : 41);
    Boton(imprimir, enlazado_ ? "sbImprimirFichaTecnica" : "sbImprimirFichasTecnicas", imprimir->text(),
          enlazado_ ? 102 : 42);
    Boton(rtf, enlazado_ ? "sbExportarFichaTecnicaRTF" : "sbExportarFichasTecnicasRTF", rtf->text(),
          enlazado_ ? 103 : 43);
    Boton(salir, "sbSalir", salir->text(), 46);

    auto* central = new QWidget(this);
    setCentralWidget(central);
    auto* columna = new QVBoxLayout(central);
    lblTiposArticulo = new QLabel(central);
    lblTiposArticulo->setObjectName(QStringLiteral("lblTiposArticulo"));
    lblTiposArticulo->setToolTip(Texto(51));
    lblTiposArticulo->setAlignment(Qt::AlignCenter);
    lblTiposArticulo->setAutoFillBackground(true);
    lblTiposArticulo->setStyleSheet(QStringLiteral("background-color: #fffbf0; font-size: 12pt; font-weight: bold"));
    // A long family title never widens the window.
    lblTiposArticulo->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    columna->addWidget(lblTiposArticulo);
    // This hidden field holds the family title as it is, while the label above shows it after
    // EspaciaTexto. EligeVista writes both.
    txtTiposArticulo = new QLineEdit(central);
    txtTiposArticulo->setObjectName(QStringLiteral("txtTiposArticulo"));
    txtTiposArticulo->hide();
    btnTiposArticulo = new QPushButton(Texto(52), central);
    btnTiposArticulo->setObjectName(QStringLiteral("btnTiposArticulo"));
    btnTiposArticulo->hide();
    // The popup is filled by CreaMenuFamilias alongside the Products menu, and its entries run the
    // same handler, although its button starts hidden.
    popupTiposArticulo = new QMenu(btnTiposArticulo);
    popupTiposArticulo->setObjectName(QStringLiteral("popupTiposArticulo"));

    auto* fila = new QHBoxLayout;
    auto* lblBuscarPor = new QLabel(Texto(66), central);
    lblBuscarPor->setObjectName(QStringLiteral("lblBuscarPor"));
    cbBuscarPor = new QComboBox(central);
    cbBuscarPor->setObjectName(QStringLiteral("cbBuscarPor"));
    cbBuscarPor->setMinimumWidth(180);
    lblBusqueda = new QLabel(Texto(67), central);
    lblBusqueda->setObjectName(QStringLiteral("lblBusqueda"));
    edBusqueda = new QLineEdit(central);
    edBusqueda->setObjectName(QStringLiteral("edBusqueda"));
    edBusqueda->installEventFilter(this);
    lblColumna = new QLabel(central);
    lblColumna->setObjectName(QStringLiteral("lblColumna"));
    lblColumna->setVisible(enlazado_);
    for (QWidget* w : {static_cast<QWidget*>(lblBuscarPor), static_cast<QWidget*>(cbBuscarPor),
                       static_cast<QWidget*>(lblBusqueda), static_cast<QWidget*>(edBusqueda),
                       static_cast<QWidget*>(lblColumna)})
        fila->addWidget(w);
    fila->addStretch();
    columna->addLayout(fila);

    areaLista_ = new QWidget(central);
    auto* lista = new QVBoxLayout(areaLista_);
    lista->setContentsMargins(0, 0, 0, 0);
    dbgProductos = new QTableView(areaLista_);
    dbgProductos->setObjectName(QStringLiteral("dbgProductos"));
    modelo_ = new ModeloRejilla(dbgProductos);
    dbgProductos->setModel(modelo_);
    // Tells the model which row is current. The connection must follow setModel, since that call
    // gives the view a new selection model and a connection to the previous one would be lost.
    connect(dbgProductos->selectionModel(), &QItemSelectionModel::currentRowChanged, modelo_,
            [this](const QModelIndex& actual) { modelo_->PonFilaActual(actual.row()); });
    // A model reset clears the current index without emitting currentRowChanged, so the model is
    // told separately. With no current index the row passed is -1.
    connect(modelo_, &QAbstractItemModel::modelReset, this,
            [this] { modelo_->PonFilaActual(dbgProductos->selectionModel()->currentIndex().row()); });
    dbgProductos->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgProductos->setSelectionMode(QAbstractItemView::ExtendedSelection);
    dbgProductos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgProductos->verticalHeader()->setDefaultSectionSize(20);
    // The filter sees the grid's keys before the table does, which lets Enter open sheets and
    // Escape return to the search field.
    dbgProductos->installEventFilter(this);
    lista->addWidget(dbgProductos, 1);

    auto* filtros = new QHBoxLayout;
    lbCondiciones = new QListWidget(areaLista_);
    lbCondiciones->setObjectName(QStringLiteral("lbCondiciones"));
    lbCondiciones->setMaximumHeight(90);
    lbCondiciones->installEventFilter(this);
    filtros->addWidget(lbCondiciones, 1);
    auto* botones = new QVBoxLayout;
    btnFiltrar = new QPushButton(Texto(53), areaLista_);
    btnFiltrar->setObjectName(QStringLiteral("btnFiltrar"));
    btnFiltrar->setToolTip(Texto(54));
    btnBorrarFiltro = new QPushButton(Texto(59), areaLista_);
    btnBorrarFiltro->setObjectName(QStringLiteral("btnBorrarFiltro"));
    btnBorrarFiltro->setToolTip(Texto(60));
    btnBorrarFiltros = new QPushButton(Texto(61), areaLista_);
    btnBorrarFiltros->setObjectName(QStringLiteral("btnBorrarFiltros"));
    btnBorrarFiltros->setToolTip(Texto(62));
    for (QPushButton* b : {btnFiltrar, btnBorrarFiltro, btnBorrarFiltros})
        botones->addWidget(b);
    filtros->addLayout(botones);
    auto* opciones = new QVBoxLayout;
    auto* lblOpciones = new QLabel(Texto(69), areaLista_);
    lblOpciones->setObjectName(QStringLiteral("lblOpcionesFiltrado"));
    chbEncadenado = new QCheckBox(Texto(70), areaLista_);
    chbEncadenado->setObjectName(QStringLiteral("chbEncadenado"));
    chbEncadenado->setToolTip(Texto(71));
    chbEncadenado->setChecked(true);
    chbExacto = new QCheckBox(Texto(72), areaLista_);
    chbExacto->setObjectName(QStringLiteral("chbExacto"));
    chbExacto->setToolTip(Texto(73));
    opciones->addWidget(lblOpciones);
    opciones->addWidget(chbEncadenado);
    opciones->addWidget(chbExacto);
    opciones->addStretch();
    filtros->addLayout(opciones);
    lista->addLayout(filtros);
    columna->addWidget(areaLista_, 1);

    // The frame belongs to the window and to no layout, so it floats over the grid at a fixed
    // place. It stays hidden until MuestraFotoFormato has a picture for it.
    pIGrafico = new QFrame(this);
    pIGrafico->setObjectName(QStringLiteral("pIGrafico"));
    pIGrafico->setFrameShape(QFrame::Panel);
    pIGrafico->setGeometry(enlazado_ ? 518 : 551, enlazado_ ? 111 : 127, 209, 189);
    iGrafico = new QLabel(pIGrafico);
    iGrafico->setObjectName(QStringLiteral("iGrafico"));
    iGrafico->setGeometry(7, 7, 195, 176);
    iGrafico->setScaledContents(true);
    pIGrafico->hide();

    // activated is emitted for the user's choice and not for setCurrentIndex, so EligeVista and
    // dbg_otcProductos can move the combo box without running a second query.
    connect(cbBuscarPor, &QComboBox::activated, this, [this](int i) { Protegido([&] { cbBuscarPorChange(i); }); });
    connect(dbgProductos->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int c) { Protegido([&] { dbg_otcProductos(c); }); });
    connect(dbgProductos, &QTableView::doubleClicked, this,
            [this] { Protegido([this] { ActionVerFichasTecnicasExecute(); }); });
    // The button is watched through the event filter instead of its clicked signal because the
    // menu opens at the point where the mouse was pressed.
    btnFiltrar->installEventFilter(this);
    connect(btnBorrarFiltro, &QPushButton::clicked, this, [this] { Protegido([this] { btnBorrarFiltroClick(); }); });
    connect(btnBorrarFiltros, &QPushButton::clicked, this, [this] { Protegido([this] { btnBorrarFiltrosClick(); }); });

    // Window-wide keys: they work wherever the focus is inside this browser, but not while another
    // window is active.
    auto Atajo = [this](int tecla, auto manejador) {
        auto* s = new QShortcut(QKeySequence(tecla), this);
        s->setContext(Qt::WindowShortcut);
        connect(s, &QShortcut::activated, this, [manejador] { Protegido(manejador); });
    };
    Atajo(Qt::Key_F3, [this] { ActionVerFichasTecnicasExecute(); });
    Atajo(Qt::Key_F7, [this] { ActionImprimirFichasTecnicasExecute(); });
    Atajo(Qt::Key_F9, [this] { ActionVerAccesoriosExecute(); });
    Atajo(Qt::Key_F10, [this] { close(); });
}

// Gives each group of families one entry in the Products menu and one in the popup: a plain action
// for a group of one, a submenu with a leaf per material otherwise. The object names made by
// NombreFamilia carry the codes that ActionMenuProductosExecute later extracts, so the two must
// agree. A group must not be empty, since its first row supplies the caption.
void TEntrada::CreaMenuFamilias()
{
    // In the Products menu this is the separator. Inserting each group before the same action
    // keeps the groups in the order they were read.
    QAction* antes = menuProductos->actions().value(0);
    int numero = 0;
    for (const GrupoFamilias& grupo : LeeFamilias(Db(), enlazado_)) {
        for (bool popup : {false, true}) {
            QMenu* destino = popup ? popupTiposArticulo : menuProductos;
            // The popup holds exactly numero entries at this point, so the lookup is past the end
            // and gives null, which makes insertAction append. For the third group numero is 2,
            // the popup has entries 0 and 1, and value(2) is null.
            QAction* delante = popup ? popupTiposArticulo->actions().value(numero) : antes;
            const QString caption = QString::fromStdString(grupo.front().tipoArticulo);
            QAction* item = nullptr;
            if (grupo.size() == 1) {
                item = new QAction(caption, destino);
                connect(item, &QAction::triggered, this,
                        [this, item] { Protegido([&] { ActionMenuProductosExecute(item); }); });
            } else {
                auto* sub = new QMenu(caption, destino);
                for (const FilaFamilia& f : grupo) {
                    // The leaf's parent is the submenu; ActionMenuProductosExecute reads the
                    // group's title from that parent.
                    QAction* hoja = sub->addAction(QString::fromStdString(f.tipoMaterial));
                    hoja->setObjectName(QString::fromStdString(NombreFamilia(f, popup)));
                    connect(hoja, &QAction::triggered, this,
                            [this, hoja] { Protegido([&] { ActionMenuProductosExecute(hoja); }); });
                }
                item = sub->menuAction();
            }
            // A submenu's own entry takes the name, and so the codes, of the first family in its
            // group.
            item->setObjectName(QString::fromStdString(NombreFamilia(grupo.front(), popup)));
            destino->insertAction(delante, item);
        }
        ++numero;
    }
}

// Opens the starting list: the top-level Products entry with the fixed name below, or the full
// list when the menu has none. showEvent calls this on every show made by the program, so showing
// a hidden browser again starts over, without its earlier filter.
void TEntrada::FormShow()
{
    QAction* defecto = nullptr;
    for (QAction* a : menuProductos->actions())
        if (a->objectName() == QLatin1String("CTACTM_27_239"))
            defecto = a;
    if (defecto)
        ActionMenuProductosExecute(defecto);
    else
        ActionTodosLosProductosExecute();
    DespuesDeMostrar();
    raise();
    activateWindow();
}

// Turns a menu entry into the current list. The codes come from the entry's object name, the title
// from its caption; the view is then read, checked against the database and made into a query. An
// empty view or a failed check throws before EligeVista, so the grid and its conditions stay as
// they were.
void TEntrada::ActionMenuProductosExecute(QAction* item)
{
    // A leaf of a group names its family "group : material".
    QString familia = item->text();
    auto* padre = qobject_cast<QMenu*>(item->parent());
    // Top-level entries also have a menu as parent, so the parent alone does not tell a leaf.
    // Without this test a plain family would be titled with the name of the menu holding it. A
    // leaf "B" under the group "A" gives "A : B".
    const bool directo = menuProductos->actions().contains(item) || popupTiposArticulo->actions().contains(item);
    if (padre && !directo)
        familia = padre->title() + " : " + item->text();
    const std::string nombre = item->objectName().toStdString();
    Familia f{ExtraeTipoArticulo(nombre), ExtraeTipoMaterial(nombre), {}};
    tipoArticuloActual_ = f.tipoArticulo;
    tipoMaterialActual_ = f.tipoMaterial;
    // A copy is worked on, so a failure while reading or checking leaves columnasVista_ matching
    // what the grid shows.
    std::vector<ColumnaVista> vista = columnasVista_;
    LeeVistaTipoMaterial(vista, std::to_string(f.tipoMaterial), f.tablaCarac);
    if (vista.empty())
        throw plataforma::ErrorBD("La vista del tipo de material está vacía");
    CompruebaVista(Db(), vista, f.tablaCarac);
    // The query reads the view, so it is built before the view is handed over.
    const DatosConsulta d = ConsultaFamilia(vista, f, enlazado_);
    EligeVista(std::move(vista), familia.toStdString(), d);
}

// Lists products of every family. The codes 0 stand for no family chosen, and the columns come
// from a named view instead of a material type.
void TEntrada::ActionTodosLosProductosExecute()
{
    tipoArticuloActual_ = 0;
    tipoMaterialActual_ = 0;
    std::vector<ColumnaVista> vista;
    LeeVistaListaFicha(vista, "TodosLosProductos");
    if (vista.empty())
        throw plataforma::ErrorBD("La vista TodosLosProductos está vacía");
    CompruebaVista(Db(), vista, {});
    const DatosConsulta d = ConsultaTodos(vista, enlazado_);
    EligeVista(std::move(vista), {}, d);
    txtTiposArticulo->clear();
    // Written after EligeVista, which has just set this label from the empty family name.
    lblTiposArticulo->setText(QString::fromStdString(EspaciaTexto(TextoIdioma(11))));
}

// Makes a view and its query current and starts it without conditions. The old conditions go first
// because they name columns of the previous view; datosConsulta_ is replaced whole, so no filter
// or order of the earlier list survives.
void TEntrada::EligeVista(std::vector<ColumnaVista> vista, const std::string& familia, const DatosConsulta& d)
{
    txtTiposArticulo->setText(QString::fromStdString(familia));
    lblTiposArticulo->setText(QString::fromStdString(EspaciaTexto(familia)));
    columnasVista_ = std::move(vista);
    condiciones_.BorraCondiciones();
    lbCondiciones->clear();
    datosConsulta_ = d;
    Reconsulta();
    // The columns are set after the query so that they are matched against the new result.
    PonColumnasRejilla();
    cbBuscarPor->setCurrentIndex(0);
    edBusqueda->clear();
    // The combo box is on its first column but no heading was clicked, so none counts as
    // highlighted. The label is set last because it repeats the combo box's text.
    columnaResaltada_ = -1;
    PonEtiquetaColumna();
}

// Runs the statement described by datosConsulta_ and refills the grid, keeping its columns and
// highlighted heading and putting the cursor back on the first row. Callers change the order or
// filter first and then call this. On a database error the grid is left empty and the exception
// goes on to the caller.
void TEntrada::Reconsulta()
{
    sentencia_ = ConstruyeConsulta(datosConsulta_);
    plataforma::Resultado r;
    try {
        r = Db().Consulta(sentencia_, datosConsulta_.ParametrosFiltro);
    } catch (...) {
        // The grid stays closed until the next statement opens.
        modelo_->PonResultado({});
        modelo_->PonColumnas(modelo_->Columnas());
        throw;
    }
    modelo_->PonResultado(std::move(r));
    // The same columns find their fields in the new result.
    auto columnas = modelo_->Columnas();
    // The highlight is read before the columns are set and restored afterwards, so the marked
    // heading survives a new query whatever PonColumnas does to it.
    const int resaltada = modelo_->Resaltada();
    modelo_->PonColumnas(std::move(columnas));
    modelo_->Resalta(resaltada);
    PrimeraFilaActual();
}

// Moves the cursor without selecting. FilasSeleccionadas then finds no selection and falls back on
// this row. An empty result leaves no current row.
void TEntrada::PrimeraFilaActual()
{
    // An opened statement stands on its first row, which Enter, F3 and the commands take.
    if (modelo_->rowCount() > 0)
        dbgProductos->selectionModel()->setCurrentIndex(modelo_->index(0, 0), QItemSelectionModel::NoUpdate);
}

// Fills the grid headings and the search combo box in one pass over the visible columns, so index
// n means the same column in both; cbBuscarPorChange depends on that. If the second of four view
// columns is hidden, the third has index 1 in each.
void TEntrada::PonColumnasRejilla()
{
    std::vector<ModeloRejilla::Columna> columnas;
    cbBuscarPor->clear();
    for (const ColumnaVista& c : columnasVista_)
        if (c.ListaVer) {
            columnas.push_back({c.Campo, c.CortoText, -1});
            cbBuscarPor->addItem(QString::fromStdString(c.LargoText));
        }
    modelo_->PonColumnas(columnas);
    PrimeraFilaActual();
    // The widths need a second pass because the grid's columns exist only after PonColumnas. The
    // counter advances for visible columns alone, to match their grid positions.
    int i = 0;
    for (const ColumnaVista& c : columnasVista_)
        if (c.ListaVer)
            dbgProductos->setColumnWidth(i++, c.ListaLong);
    // A family's widths may be narrower than its titles.
    plataforma::AnchoParaTitulos(dbgProductos, 0);
}

// The combo box's index is used directly as the grid column. The highlight is set before the
// query, since Reconsulta saves and restores whatever is highlighted at that time.
void TEntrada::cbBuscarPorChange(int indice)
{
    if (indice < 0 || indice >= modelo_->columnCount())
        return;
    ResaltaTituloColumna(indice);
    PonColumnaBusqueda(modelo_->Columnas()[indice].campo);
    PonEtiquetaColumna();
}

// A click on a heading does the same as choosing the column in the combo box. The headings show
// the short title and the combo box the long one, so the entry is found through the field name.
void TEntrada::dbg_otcProductos(int columna)
{
    if (columna < 0 || columna >= modelo_->columnCount())
        return;
    const std::string largo = BuscaTextoLargoCampo(columnasVista_, modelo_->Columnas()[columna].campo);
    cbBuscarPor->setCurrentIndex(cbBuscarPor->findText(QString::fromStdString(largo)));
    ResaltaTituloColumna(columna);
    PonColumnaBusqueda(modelo_->Columnas()[columna].campo);
    PonEtiquetaColumna();
}

void TEntrada::ResaltaTituloColumna(int columna)
{
    columnaResaltada_ = columna;
    modelo_->Resalta(columna);
}

// Sorts by the given column and runs the query again; the filter is untouched. The typed text is
// dropped because it was matched against the previous column. A field not in the view leaves the
// order as it was.
void TEntrada::PonColumnaBusqueda(const std::string& campo)
{
    edBusqueda->clear();
    for (const ColumnaVista& c : columnasVista_)
        if (c.Campo == campo) {
            datosConsulta_.Ordenacion = OrdenBusqueda(columnasVista_, c, enlazado_);
            break;
        }
    Reconsulta();
}

void TEntrada::PonEtiquetaColumna()
{
    if (enlazado_)
        lblColumna->setText(Texto(68) + " " + cbBuscarPor->currentText());
}

// Handles a key of the incremental search. It works out the text the field would have, looks for a
// row matching it, and writes the field and moves the cursor only on a match. With "ab" in the
// field and "c" typed, "abc" is searched; if no row matches, the result is false and the field
// still reads "ab". Characters are added and removed at the end, wherever the caret is.
bool TEntrada::edBusquedaOnKeyPress(const QString& tecla, bool retroceso)
{
    QString texto = edBusqueda->text();
    // A fully selected text is replaced by the key, as in an ordinary field; a partial selection
    // is ignored.
    if (edBusqueda->hasSelectedText() && edBusqueda->selectedText() == texto)
        texto.clear();
    if (retroceso)
        texto.chop(1);
    else
        texto += tecla;
    // Nothing left to search for: the field is emptied and the cursor stays on its row.
    if (texto.isEmpty()) {
        edBusqueda->clear();
        return true;
    }
    const ColumnaVista* c = ColumnaPorTitulo(cbBuscarPor->currentText().toStdString());
    const plataforma::Resultado& r = modelo_->ObtenResultado();
    const int col = c ? r.IndiceCampo(c->Campo) : -1;
    if (col < 0)
        return false;
    // The kind of search follows the first value in the column that is not null. A column of
    // nulls, or an empty result, is searched as text.
    bool numerico = false;
    for (int f = 0; f < r.NumRegistros(); ++f)
        if (!r.En(f, col).EsNulo()) {
            numerico = !r.En(f, col).EsTexto();
            break;
        }
    std::optional<int> fila;
    if (numerico) {
        // A number accepts one digit at a time, so signs and decimal separators are dropped.
        // Backspace is let through because its key text is not a digit.
        if (!retroceso && (tecla.size() != 1 || !tecla[0].isDigit()))
            return false;
        // The view's first column goes along as the key, or the searched column itself when the
        // result lacks that field. at(0) cannot fail here, because a column of the view was found
        // above.
        const int clave = r.IndiceCampo(columnasVista_.at(0).Campo);
        fila = BuscaNumero(r, col, clave < 0 ? col : clave, texto.toStdString());
    } else {
        fila = BuscaTexto(r, col, texto.toStdString());
    }
    if (!fila)
        return false;
    edBusqueda->setText(texto);
    // The cursor moves without selecting, so Enter followed by a command acts on the row just
    // found.
    dbgProductos->selectionModel()->setCurrentIndex(modelo_->index(*fila, 0), QItemSelectionModel::NoUpdate);
    dbgProductos->scrollTo(modelo_->index(*fila, 0));
    return true;
}

// Finds a column by the long title shown in the combo box and the filter menus; the first match
// wins, so titles should differ within a view. The pointer is into columnasVista_ and is valid
// until EligeVista replaces that vector.
const ColumnaVista* TEntrada::ColumnaPorTitulo(const std::string& largo) const
{
    for (const ColumnaVista& c : columnasVista_)
        if (c.LargoText == largo)
            return &c;
    return nullptr;
}

// Builds the filter menu anew for each press, since the value lists depend on the conditions in
// force. Filter type 1 offers comparisons, 2 a text search and 0 the column's distinct values. The
// caller owns the menu and must keep it alive while it is open; null means there is nothing to
// offer.
std::unique_ptr<QMenu> TEntrada::MenuFiltro()
{
    auto menu = std::make_unique<QMenu>();
    menu->setObjectName(QStringLiteral("popupFiltro"));
    for (size_t i = 0; i < columnasVista_.size(); ++i) {
        const ColumnaVista& c = columnasVista_[i];
        if (!c.ListaFiltro || c.ListaTipoFiltro < 0 || c.ListaTipoFiltro > 2)
            continue;
        const QString nombre = QStringLiteral("Campo%1").arg(i);
        const QString titulo = QString::fromStdString(c.LargoText);
        auto Hoja = [this](QMenu* sub, const char* nombre, int texto, bool valor) {
            QAction* a = sub->addAction(Texto(texto));
            a->setObjectName(QString::fromLatin1(nombre));
            connect(a, &QAction::triggered, this, [this, a, valor] {
                Protegido([&] { valor ? ActionSelecionarValorExecute(a) : void(); });
            });
        };
        if (c.ListaTipoFiltro == 1 || c.ListaTipoFiltro == 2) {
            auto* sub = menu->addMenu(titulo);
            sub->menuAction()->setObjectName(nombre);
            if (c.ListaTipoFiltro == 1) {
                Hoja(sub, "menorIgual", 55, true);
                Hoja(sub, "Igual", 56, true);
                Hoja(sub, "mayorIgual", 57, true);
            } else {
                Hoja(sub, "FiltroCadena", 58, true);
            }
            continue;
        }
        // A list of values: the field's values under the conditions the check boxes choose.
        std::string filtro, orden;
        plataforma::Parametros parametros;
        if (chbEncadenado->isChecked()) {
            // A column that already has conditions is listed without them, or its menu would offer
            // just the values already let through. With conditions on A and B, A's list obeys B
            // alone, while a third column's list obeys both. When the box is unchecked no
            // condition applies.
            if (condiciones_.TieneCampo(c.Campo)) {
                FiltroSQL f = condiciones_.TextoCondicionesExcepto(c.Campo);
                filtro = std::move(f.texto);
                parametros = std::move(f.parametros);
                orden = datosConsulta_.Ordenacion;
            } else {
                filtro = datosConsulta_.Filtro;
                parametros = datosConsulta_.ParametrosFiltro;
            }
        }
        std::string interior;
        // The product statement becomes a subquery, so the values offered are ones that occur in
        // the current family. The field name is spliced into the text because a parameter can
        // stand only for a value; the conditions' values travel in parametros.
        ConstruyeConsulta(datosConsulta_.Seleccion, datosConsulta_.Tablas, interior, orden, filtro,
                          datosConsulta_.Uniones);
        if (!ExisteTablaCampo(Db(), c.Tabla, c.Campo))
            continue;
        plataforma::Resultado r;
        try {
            r = Db().Consulta("Select distinct " + c.Campo + " from (" + interior + ") cons Order by " + c.Campo,
                              parametros);
        } catch (const plataforma::ErrorBD&) {
            continue; // a column the product statement does not select
        }
        // With fewer than two distinct values the choice could not narrow the list, so the column
        // is left out.
        if (r.NumRegistros() < 2)
            continue;
        // The title ends in two spaces, which ActionSeleccionarAlternativaExecute trims before
        // looking the column up. Without the trim no column would match.
        auto* sub = menu->addMenu(titulo + "  ");
        sub->menuAction()->setObjectName(nombre);
        const bool formato = c.Campo == "Formato";
        for (int j = 0; j < r.NumRegistros(); ++j) {
            const std::string valor = r.En(j, 0).ComoTexto();
            QAction* a = sub->addAction(QString::fromStdString(valor));
            a->setObjectName(QStringLiteral("Vabien%1").arg(j));
            connect(a, &QAction::triggered, this, [this, a] { Protegido([&] { ActionSeleccionarAlternativaExecute(a); }); });
            // The value is captured by copy because it is local to the loop, while hovering
            // happens after this method has returned. Values of other columns hide the frame, so a
            // picture does not linger.
            if (formato)
                connect(a, &QAction::hovered, this, [this, valor] { Protegido([&] { MuestraFotoFormato(valor); }); });
            else
                connect(a, &QAction::hovered, pIGrafico, &QWidget::hide);
        }
        connect(sub, &QMenu::aboutToHide, pIGrafico, &QWidget::hide);
    }
    if (menu->actions().isEmpty())
        return nullptr;
    connect(menu.get(), &QMenu::aboutToHide, pIGrafico, &QWidget::hide);
    return menu;
}

// Shows the picture of a format while the pointer is over its menu entry. No matching row, an
// empty file name or an image that cannot be loaded hides the frame, which removes the previous
// format's picture.
void TEntrada::MuestraFotoFormato(const std::string& formato)
{
    plataforma::Resultado r = Db().Consulta(
        "Select * From Formatos,Fotos where  Formatos.CodFoto=Fotos.CodFoto AND  Formatos.Formato=? ", {formato});
    std::optional<QImage> imagen;
    if (r.NumRegistros() > 0 && !r.Campo("Fichero").ComoTexto().empty())
        imagen = CargaFotoJpeg(FicheroImagen(r.Campo("Path").ComoTexto(), r.Campo("Fichero").ComoTexto()));
    if (!imagen) {
        pIGrafico->hide();
        return;
    }
    iGrafico->setPixmap(QPixmap::fromImage(*imagen));
    pIGrafico->show();
    pIGrafico->raise();
}

// Opens the filter menu at the pressed point, converted from button to screen coordinates. The
// menu lives until this method returns, so its actions still exist while their handlers run inside
// exec.
void TEntrada::FiltroPresionado(const QPoint& donde)
{
    std::unique_ptr<QMenu> menu = MenuFiltro();
    QAction* elegida = menu ? menu->exec(btnFiltrar->mapToGlobal(donde)) : nullptr;
    pIGrafico->hide();
    if (enlazado_)
        dbgProductos->setFocus();
    (void)elegida; // its handler ran through its signal
}

// Asks for the value of a comparison or text condition and adds it. The column is recovered from
// the submenu's title and the operator from the entry's caption, so both texts are data as well as
// display. Closing the dialog with an empty field adds nothing.
void TEntrada::ActionSelecionarValorExecute(QAction* item)
{
    auto* columna = qobject_cast<QMenu*>(item->parent());
    if (!columna)
        return;
    const QString entrada = columna->title();
    const bool texto = item->objectName() == QLatin1String("FiltroCadena");
    // The first two characters of the caption are the operator, so texts 55 to 57 must begin with
    // it in every language. A caption starting "<= " gives "<="; one starting "= " gives "= ",
    // which is trimmed to "=" further down.
    const QString operador = item->text().left(2);
    TValorCondicion& dialogo = ValorCondicion();
    // The dialog is reused between calls, so the last value is cleared before it opens.
    dialogo.edValorCondicion->clear();
    dialogo.lblCondicion->setText(entrada + " " + (texto ? item->text() : operador) + " ");
    dialogo.exec();
    // A numeric value that is not a number is said and asked again, keeping what was typed.
    while (!texto && !dialogo.edValorCondicion->text().isEmpty() &&
           !plataforma::LeeNumeroTecleado(dialogo.edValorCondicion->text().toStdString())) {
        plataforma::CajaMensaje(TextoIdioma(222), TextoIdioma(220), plataforma::MB_OK | plataforma::MB_ICONEXCLAMATION);
        dialogo.edValorCondicion->selectAll();
        dialogo.exec();
    }
    const std::string valor = dialogo.edValorCondicion->text().toStdString();
    if (valor.empty())
        return;
    const ColumnaVista* c = ColumnaPorTitulo(entrada.toStdString());
    if (!c)
        return;
    if (texto) {
        AnadeYReconsulta(CondicionTexto(*c, item->text().toStdString(), valor));
        return;
    }
    // The condition is optional: when the operator and value do not make one, the list is left
    // unchanged.
    if (auto condicion = CondicionNumerica(*c, operador.trimmed().toStdString(), valor))
        AnadeYReconsulta(std::move(*condicion));
}

// Adds a condition for a value picked from a column's list. The caption is the value, and the
// check box is read at this moment, so changing it later does not alter conditions already added.
void TEntrada::ActionSeleccionarAlternativaExecute(QAction* item)
{
    auto* columna = qobject_cast<QMenu*>(item->parent());
    if (!columna)
        return;
    const ColumnaVista* c = ColumnaPorTitulo(columna->title().trimmed().toStdString());
    if (c)
        AnadeYReconsulta(CondicionValor(*c, item->text().toStdString(), chbExacto->isChecked()));
}

// Adds a condition and runs the query, undoing both if the database fails. The copy taken first
// restores the table, and the filter text and parameters are rebuilt from it so that the three
// agree. A condition that AnadeCondicion refuses changes nothing and causes no query.
void TEntrada::AnadeYReconsulta(CondicionFiltro c)
{
    const TablaCondiciones antes = condiciones_;
    if (!condiciones_.AnadeCondicion(std::move(c)))
        return;
    FiltroSQL f = condiciones_.TextoCondiciones();
    datosConsulta_.Filtro = std::move(f.texto);
    datosConsulta_.ParametrosFiltro = std::move(f.parametros);
    try {
        Reconsulta();
    } catch (...) {
        // A condition the database rejects is taken out again once its error is shown.
        condiciones_ = antes;
        FiltroSQL g = condiciones_.TextoCondiciones();
        datosConsulta_.Filtro = std::move(g.texto);
        datosConsulta_.ParametrosFiltro = std::move(g.parametros);
        // A second failure is swallowed so that it does not replace the first one: the throw at
        // the end passes on the error of the condition that was being added.
        try {
            Reconsulta();
        } catch (...) {
        }
        // The list is redrawn before the error leaves, so it shows the restored conditions.
        MuestraCondiciones();
        throw;
    }
    MuestraCondiciones();
}

// Line n of the list is condition n of the table. btnBorrarFiltroClick uses the row number as an
// index, so the order must not be changed for display.
void TEntrada::MuestraCondiciones()
{
    lbCondiciones->clear();
    lbCondiciones->setSelectionMode(QAbstractItemView::SingleSelection);
    for (const std::string& l : condiciones_.Lineas())
        lbCondiciones->addItem(QString::fromStdString(l));
}

void TEntrada::btnBorrarFiltroClick()
{
    const int fila = lbCondiciones->currentRow();
    // A list can have a current row that is not selected, so both are checked before anything is
    // removed.
    if (fila >= 0 && lbCondiciones->currentItem() && lbCondiciones->currentItem()->isSelected()) {
        condiciones_.BorraCondicion(static_cast<size_t>(fila));
        // takeItem detaches the line and passes its ownership to the caller, hence the delete. It
        // follows the removal from the table at the same index, which keeps the rows and
        // conditions aligned.
        delete lbCondiciones->takeItem(fila);
        FiltroSQL f = condiciones_.TextoCondiciones();
        datosConsulta_.Filtro = std::move(f.texto);
        datosConsulta_.ParametrosFiltro = std::move(f.parametros);
        Reconsulta();
    }
    if (enlazado_)
        dbgProductos->setFocus();
}

// Drops the whole filter but keeps the family and the order. The text and its parameters are
// cleared together, because the statement must receive as many values as it has placeholders.
void TEntrada::btnBorrarFiltrosClick()
{
    condiciones_.BorraCondiciones();
    lbCondiciones->clear();
    datosConsulta_.Filtro.clear();
    datosConsulta_.ParametrosFiltro.clear();
    Reconsulta();
    if (enlazado_)
        dbgProductos->setFocus();
}

// Reads an integer field of a grid row, giving 0 when the result lacks the field or the row is out
// of range. Callers may therefore ask for fields that a view does not select; 0 then means no
// code.
int TEntrada::EnteroFila(int fila, const char* campo) const
{
    const plataforma::Resultado& r = modelo_->ObtenResultado();
    const int c = r.IndiceCampo(campo);
    return c < 0 || fila < 0 || fila >= r.NumRegistros() ? 0 : static_cast<int>(r.En(fila, c).ComoEntero());
}

// Gives the rows a command acts on, in grid order. With nothing selected it selects the current
// row and returns that, so the user sees what was taken; without a current row the answer is
// empty.
std::vector<int> TEntrada::FilasSeleccionadas()
{
    auto* sel = dbgProductos->selectionModel();
    if (!sel->hasSelection()) {
        const QModelIndex actual = sel->currentIndex();
        if (!actual.isValid())
            return {};
        sel->select(actual, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    std::vector<int> filas;
    for (const QModelIndex& i : sel->selectedRows())
        filas.push_back(i.row());
    // selectedRows promises no order, so the rows are sorted and sheets open, print and export
    // from top to bottom.
    std::sort(filas.begin(), filas.end());
    return filas;
}

namespace {
// Collects the eight default finishes of a row. Index 0 reads CodAcabado1Defecto and index 7 reads
// CodAcabado8Defecto; one the result lacks stays 0.
std::array<int, 8> AcabadosFila(const TEntrada& e, int fila)
{
    std::array<int, 8> a{};
    for (int i = 0; i < 8; ++i)
        a[i] = e.EnteroFila(fila, ("CodAcabado" + std::to_string(i + 1) + "Defecto").c_str());
    return a;
}
} // namespace

// Gives the product's reference completed with its default finishes. It comes from the grid, or
// from the product table when the current view does not select it. The row must exist, since the
// grid value is read without a range check.
std::string TEntrada::ReferenciaAcabadosDefecto(int fila) const
{
    const plataforma::Resultado& r = modelo_->ObtenResultado();
    const int c = r.IndiceCampo("Referencia");
    std::string referencia = c < 0 ? std::string() : r.En(fila, c).ComoTexto();
    if (c < 0)
        referencia = Db().Escalar("Select Referencia From Productos Where CodProducto=?", {EnteroFila(fila, "CodProducto")}).ComoTexto();
    return ReferenciaConAcabados(Db(), referencia, AcabadosFila(*this, fila));
}

// Finds the photometric distribution for the product with its default finishes. Exactly one match
// counts: with none, or with two that cannot be told apart, the result is 0.
int TEntrada::DistribucionDefecto(int fila) const
{
    plataforma::Resultado r = Db().Consulta(
        "Select * From AcabadosDistribucion, DistribucionesFotometricas Where "
        "AcabadosDistribucion.CodFotometria= DistribucionesFotometricas.CodFotometria AND "
        "AcabadosDistribucion.CodProducto = " +
        std::to_string(EnteroFila(fila, "CodProducto")) + CondicionAcabados(AcabadosFila(*this, fila)));
    return r.NumRegistros() == 1 ? static_cast<int>(r.Campo("CodFotometria").ComoEntero()) : 0;
}

// Fills both flux values when exactly one record matches the product and its finishes. Otherwise
// the arguments are left untouched, so the caller must initialise them; the accessory window's
// fields start at 0.
void TEntrada::FlujoDefecto(int fila, float& emergencia, float& red) const
{
    plataforma::Resultado r =
        Db().Consulta("Select * From AcabadosFlujo Where AcabadosFlujo.CodProducto = " +
                      std::to_string(EnteroFila(fila, "CodProducto")) + CondicionAcabados(AcabadosFila(*this, fila)));
    if (r.NumRegistros() != 1)
        return;
    emergencia = static_cast<float>(r.Campo("Flujo").ComoReal());
    red = static_cast<float>(r.Campo("FlujoConRed").ComoReal());
}

// Opens a sheet for each chosen row, or brings forward the one already open. Windows are matched
// by a name built from the product code, 120 giving FichaCodProducto120, so two rows of one
// product share a sheet. Closed windows are purged first so that the search does not find them.
void TEntrada::ActionVerFichasTecnicasExecute()
{
    PurgaFichasCerradas();
    auto& fichas = FichasAbiertas();
    for (int fila : FilasSeleccionadas()) {
        const std::string nombre = "FichaCodProducto" + std::to_string(EnteroFila(fila, "CodProducto"));
        VentanaFicha* ventana = nullptr;
        for (auto& f : fichas)
            if (f->Nombre() == nombre)
                ventana = f.get();
        if (!ventana) {
            std::unique_ptr<VentanaFicha> nueva = Interfaz().CreaFicha(nombre);
            if (!nueva)
                return;
            // The raw pointer stays good after the push, because moving the unique_ptr changes the
            // owner and not the window's address.
            ventana = nueva.get();
            fichas.push_back(std::move(nueva));
            ventana->CargaFicha(EnteroFila(fila, "CodProducto"), std::to_string(EnteroFila(fila, "CodTipoMaterial")),
                                {}, {});
            // New windows cascade by their position in the list: the first goes to 0,0 and the
            // third to 60,60. The cast is needed because the sheet is known here by its interface,
            // which may not be a widget.
            if (auto* w = dynamic_cast<QWidget*>(ventana))
                w->move(30 * static_cast<int>(fichas.size() - 1), 30 * static_cast<int>(fichas.size() - 1));
        }
        ventana->Muestra();
        ventana->AlFrente();
    }
}

// Does for accessories what the sheets command does for sheets, but the window's name also
// includes the default finishes, so one product with different finishes gets separate windows. A
// window already open is just shown again, without reloading.
void TEntrada::ActionVerAccesoriosExecute()
{
    PurgaAccesoriosCerrados();
    auto& lista = AccesoriosAbiertos();
    for (int fila : FilasSeleccionadas()) {
        const int producto = EnteroFila(fila, "CodProducto");
        const std::string nombre = NombreVentanaAccesorios(producto, AcabadosFila(*this, fila));
        TAccesorios* ventana = nullptr;
        for (auto& v : lista)
            if (v->Nombre() == nombre)
                ventana = dynamic_cast<TAccesorios*>(v.get());
        if (ventana) {
            ventana->show();
            ventana->raise();
            continue;
        }
        auto nueva = std::make_unique<TAccesorios>(nombre);
        ventana = nueva.get();
        lista.push_back(std::move(nueva));
        // The article's fields and the mode must be set before the list is loaded, since the
        // window works from them.
        ventana->CodProductoArticulo = producto;
        ventana->ReferenciaArticulo = ReferenciaAcabadosDefecto(fila);
        ventana->CodFotometriaArticulo = DistribucionDefecto(fila);
        FlujoDefecto(fila, ventana->FlujoEmergArticulo, ventana->FlujoPRedArticulo);
        // Neither value is "Seleccion", so the window opens in view mode in both kinds of browser.
        ventana->Modo = enlazado_ ? "Vision" : "";
        // Code 0 asks for no particular accessory. When none applies, the window has already told
        // the user and is not shown; the loop goes on with the next row.
        if (!ventana->CargaListaAccesorios(0))
            continue;
        const int n = static_cast<int>(lista.size() - 1);
        ventana->move(30 * n, 30 * n);
        ventana->show();
    }
}

// Prints the sheet of each chosen row with its default finishes. The rows are gathered before the
// dialog, so with none to print the user is not asked for a printer.
void TEntrada::ActionImprimirFichasTecnicasExecute()
{
    const std::vector<int> filas = FilasSeleccionadas();
    // One print dialog for every row.
    if (filas.empty() || !EligeImpresora())
        return;
    // A PDF file chosen receives every sheet, or none: after a sheet that failed the rest are not printed.
    LoteImpresion lote;
    for (int fila : filas) {
        // Tested before each sheet, so a failure stops the remaining ones, while Termina is still
        // reached and closes the batch.
        if (lote.Fallido())
            break;
        DatosFicha d;
        d.CodProducto = EnteroFila(fila, "CodProducto");
        d.CodTipoMaterial = EnteroFila(fila, "CodTipoMaterial");
        d.CodAcabado = AcabadosFila(*this, fila);
        Interfaz().ImprimeFichaTecnica(d, {});
    }
    lote.Termina();
}

bool TEntrada::EligeImpresora()
{
    // As the sheet window does: the dialog starts from the current set-up, and a PDF file
    // chosen in it takes the first sheet (Velmo's stored printer never overwrites its file).
    return EligeImpresoraCatalogo();
}

// Exports one sheet per chosen row, built from the same codes and default finishes as printing,
// but without a printer dialog or a batch.
void TEntrada::ActionExportarFichasTecnicasRTFExecute()
{
    for (int fila : FilasSeleccionadas()) {
        DatosFicha d;
        d.CodProducto = EnteroFila(fila, "CodProducto");
        d.CodTipoMaterial = EnteroFila(fila, "CodTipoMaterial");
        d.CodAcabado = AcabadosFila(*this, fila);
        Interfaz().ExportaFichaTecnicaRTF(d, {});
    }
}

// Takes keys and presses from the search field, the grid, the condition list and the filter button
// before they act on them; true means the event goes no further. The handlers run inside Protegido
// because Qt does not support exceptions escaping from event handlers.
bool TEntrada::eventFilter(QObject* objeto, QEvent* e)
{
    if (objeto == edBusqueda && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            dbgProductos->setFocus();
            return true;
        }
        const bool retroceso = k->key() == Qt::Key_Backspace;
        // Keys that produce no text, such as arrows or Shift, are left to the field. The next test
        // does the same for control characters; Backspace is one too, which is why it is exempted
        // from both.
        if (!retroceso && k->text().isEmpty())
            return false;
        if (!retroceso && !k->text().at(0).isPrint())
            return false;
        bool aceptada = false;
        Protegido([&] { aceptada = edBusquedaOnKeyPress(k->text(), retroceso); });
        (void)aceptada;
        return true; // the handler wrote the field, or dropped the key
    }
    // Entering the search field drops the selection but keeps the cursor, so a later command takes
    // the row the search found and not rows selected earlier. The event itself continues to the
    // field.
    if (objeto == edBusqueda && e->type() == QEvent::FocusIn)
        dbgProductos->clearSelection();
    if (objeto == dbgProductos && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        switch (k->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            Protegido([this] { ActionVerFichasTecnicasExecute(); });
            return true;
        case Qt::Key_Escape:
            edBusqueda->setFocus();
            return true;
        default:
            // The key is noted and then passed on, so the table still moves its cursor.
            if (EsTeclaNavegacion(k->key()))
                TeclaNavegacion();
            break;
        }
    }
    if (objeto == lbCondiciones && e->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(e)->key() == Qt::Key_Delete) {
        Protegido([this] { btnBorrarFiltroClick(); });
        return true;
    }
    // Consuming the press keeps the button from going down or emitting clicked; the menu has
    // already opened and closed by the time this returns.
    if (objeto == btnFiltrar && e->type() == QEvent::MouseButtonPress) {
        const QPoint donde = static_cast<QMouseEvent*>(e)->position().toPoint();
        Protegido([&] { FiltroPresionado(donde); });
        return true;
    }
    return QMainWindow::eventFilter(objeto, e);
}

// Starts the browser when the program shows it. Spontaneous events come from the window system,
// for instance on restoring a minimized window, and are ignored so that the user's list and filter
// are kept.
void TEntrada::showEvent(QShowEvent* e)
{
    QMainWindow::showEvent(e);
    if (e->spontaneous())
        return;
    // Published once per showing: the endpoint is kept until hideEvent releases it. Its callback
    // brings this window back to the front, restoring it first if minimized.
    if (!extremo_)
        extremo_ = PublicaEntrada(clase_, [this] {
            if (isMinimized())
                showNormal();
            raise();
            activateWindow();
        });
    Protegido([this] { FormShow(); });
}

// Withdraws the endpoint when the window is really hidden. A minimized browser keeps it, so it can
// still be called back to the front.
void TEntrada::hideEvent(QHideEvent* e)
{
    QMainWindow::hideEvent(e);
    if (!isMinimized())
        extremo_.reset();
}

// Runs the closing hook, releases the query result, and ends the program unless the other browser
// is visible. Qt counts a minimized window as visible, so a minimized second browser keeps the
// program running.
void TEntrada::closeEvent(QCloseEvent* e)
{
    QMainWindow::closeEvent(e);
    AlCerrar();
    modelo_->PonResultado({});
    // The program ends with its last visible browser.
    if (!otra_ || !otra_->isVisible())
        FinPrograma()();
}

// Minimizes the program's other windows along with this browser, unless the second browser is
// still open on the screen. That keeps sheets and accessory windows from being left without a
// browser behind them.
void TEntrada::changeEvent(QEvent* e)
{
    QMainWindow::changeEvent(e);
    if (e->type() != QEvent::WindowStateChange || !isMinimized())
        return;
    const auto* cambio = static_cast<QWindowStateChangeEvent*>(e);
    // If the window was already minimized, another part of its state changed, and the other
    // windows must not be minimized again.
    if (cambio->oldState() & Qt::WindowMinimized)
        return;
    // The other browser hidden or minimized: the whole program goes down.
    if (!otra_ || !otra_->isVisible() || otra_->isMinimized())
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != this && w->isVisible() && !w->isMinimized() && w->isWindow())
                w->showMinimized();
}

// The browser without linking: it takes the false branch of each enlazado_ choice and the window
// title from text 1.
TEntradaCatalogo::TEntradaCatalogo() : TEntrada(kClaseEntradaCatalogo, false, 1) {}

} // namespace catalogue
