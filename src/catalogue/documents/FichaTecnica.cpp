/*
 * Shows the technical sheet of an article in a window with three pages: general data, finishes,
 * and the set formed with accessories. CreaControles builds the controls and hands those of the
 * article to the ModeloFicha, which from then on supplies its price, flux and current data.
 * CargaFicha fills the window from the database, while the set lives in conjunto_ and
 * MuestraConjunto redraws it after a change. Printing, RTF export and the accessories window take
 * the model's data at the moment of the order. The accessories windows and the enlarged photo are
 * reached through handlers that other modules install.
 */
#include "catalogue/documents/FichaTecnica.h"

#include "catalogue/core/Abreviaturas.h"
#include "catalogue/core/ConfiguracionCatalogo.h"
#include "catalogue/core/Conjunto.h"
#include "catalogue/core/Guarda.h"
#include "catalogue/core/ProductosMDB.h"
#include "catalogue/core/TextosIdioma.h"
#include "catalogue/documents/AccesoriosFicha.h"
#include "catalogue/documents/ComboAcabado.h"
#include "catalogue/documents/ConsultaFicha.h"
#include "catalogue/documents/FichaRTF.h"
#include "catalogue/documents/FotoJpeg.h"
#include "catalogue/documents/ImagenCatalogo.h"
#include "catalogue/documents/ImagenProporcional.h"
#include "catalogue/documents/ImpresionFicha.h"
#include "catalogue/documents/ImpresoraCatalogo.h"
#include "common/FormatoNumero.h"
#include "plataforma/base/Dialogos.h"
#include "plataforma/ui/IconoImpresora.h"
#include "plataforma/ui/TextoEdit.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>

namespace catalogue {

namespace {

// The three handlers are function-local statics: they are built on first use, so installing one
// does not depend on the start-up order of the modules. They are shared by all sheets and empty
// until installed.
VerAccesoriosArticulo& HookAccesorios()
{
    static VerAccesoriosArticulo ver;
    return ver;
}

EligeAccesorioArticulo& HookElige()
{
    static EligeAccesorioArticulo elige;
    return elige;
}

VerFotoAmpliada& ManejadorFoto()
{
    static VerFotoAmpliada ver;
    return ver;
}

QString Q(const std::string& s)
{
    return QString::fromStdString(s);
}

// Format and separators are read on each call, so a price redrawn after a settings change uses the
// new ones.
std::string Precio(float v)
{
    return common::FormateaNumero(ObtenConfiguracion().FormatoPrecio, v, common::SeparadoresSistema());
}

// The read-only grid of two columns, name and value, without headers. It belongs to `padre`, which
// deletes it.
QTableWidget* Rejilla(QWidget* padre, int filas)
{
    auto* t = new QTableWidget(filas, 2, padre);
    t->horizontalHeader()->hide();
    t->verticalHeader()->hide();
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->verticalHeader()->setDefaultSectionSize(20);
    t->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return t;
}

// Reuses the cell if it exists and creates it otherwise; the grid then owns it. The row must be
// there already, which is why callers raise the row count first.
void PonCelda(QTableWidget* t, int fila, int columna, const std::string& texto)
{
    auto* celda = t->item(fila, columna);
    if (!celda) {
        celda = new QTableWidgetItem;
        t->setItem(fila, columna, celda);
    }
    celda->setText(Q(texto));
}

} // namespace

// Built anew for each order, so the accessories window receives the finish and the photometry
// chosen at that moment, not those the sheet was opened with.
ArticuloAccesorios ArticuloDeFicha(const DatosFicha& d)
{
    ArticuloAccesorios a;
    a.CodProductoArticulo = d.CodProducto;
    a.CodAcabado = d.CodAcabado;
    a.ReferenciaArticulo = d.Referencia;
    a.CodFotometriaArticulo = d.CodFotometria;
    a.FlujoEmergArticulo = d.FlujoEmerg;
    a.FlujoPRedArticulo = d.FlujoPRed;
    return a;
}

// One handler for all sheets; installing another replaces it.
void InstalaVerFoto(VerFotoAmpliada ver)
{
    ManejadorFoto() = std::move(ver);
}

// Without a handler installed, the double click on the photo shows nothing.
void MuestraFotoAmpliada(const QPixmap& foto)
{
    if (ManejadorFoto())
        ManejadorFoto()(foto);
}

void InstalaVerAccesorios(VerAccesoriosArticulo ver)
{
    HookAccesorios() = std::move(ver);
}

// To be installed before the first sheet is created: CreaControles looks at this handler once to
// enable the add button, and a sheet already built does not look again.
void InstalaEligeAccesorio(EligeAccesorioArticulo elige)
{
    HookElige() = std::move(elige);
}

// The controls must exist before the groups are hidden and before the resize, whose event lays
// them out through Distribuye.
TFichaTecnica::TFichaTecnica(const std::string& nombre, QWidget* padre) : QMainWindow(padre), nombre_(nombre)
{
    setObjectName(Q(nombre));
    setMinimumSize(300, 300);
    CreaControles();
    // FormCreate: both tariff groups hidden while prices are not shown.
    if (!ObtenConfiguracion().Precios) {
        // This hidden state is also read later: MuestraTarifaConjunto uses it to decide whether
        // the set shows prices.
        gbTarifa_->hide();
        gbConjuntoTarifa_->hide();
    }
    resize(800, 701);
}

TFichaTecnica::~TFichaTecnica() = default;

// Builds the controls without texts; those come from PonTextosIdioma when a sheet is loaded. Most
// positions given here are provisional, since Distribuye replaces them, but the set page keeps the
// ones it gets here apart from its column widths.
void TFichaTecnica::CreaControles()
{
    menuArticulo_ = menuBar()->addMenu(QString());
    // The order is moved into the connection so that it outlives this function. Commands added
    // here run inside Protegido, and their place in acciones_ is the order of the calls.
    auto Accion = [this](std::function<void()> orden) {
        auto* a = new QAction(this);
        connect(a, &QAction::triggered, this, [orden = std::move(orden)] { Protegido(orden); });
        acciones_.push_back(a);
    };
    // The positions matter elsewhere: 3 and 4 are the set commands that get enabled and disabled,
    // 5 is exit, and the button names, the icons and the text ids 92 to 97 follow the same order.
    Accion([this] { VerAccesorios(0); });
    Accion([this] { ImprimeArticulo(); });
    Accion([this] { ExportaArticuloRTF(); });
    Accion([this] { ImprimeConjunto(); });
    Accion([this] { ExportaConjuntoRTF(); });
    auto* salir = new QAction(this);
    connect(salir, &QAction::triggered, this, &QWidget::hide);
    acciones_.push_back(salir);
    for (int i = 0; i < 5; ++i)
        menuArticulo_->addAction(acciones_[i]);
    menuArticulo_->addSeparator();
    menuArticulo_->addAction(salir);
    // The set commands wait for a set.
    acciones_[3]->setEnabled(false);
    acciones_[4]->setEnabled(false);

    auto* cliente = new QWidget(this);
    setCentralWidget(cliente);
    pBarraBotones_ = new QWidget(cliente);
    pBarraBotones_->setObjectName("pBarraBotones");
    const char* nombres[] = {"sbVerAccesorios", "sbImprimirFichaTecnica", "sbExportarFichaTecnicaRTF",
                             "sbImprimirFichaTecnicaConjunto", "sbExportarFichaTecnicaConjuntoRTF", "sbSalir"};
    // The print commands show a printer of our own: the style has none.
    const QIcon iconos[] = {style()->standardIcon(QStyle::SP_FileDialogContentsView), plataforma::IconoImpresora(),
                            style()->standardIcon(QStyle::SP_FileIcon), plataforma::IconoImpresora(),
                            style()->standardIcon(QStyle::SP_FileIcon), style()->standardIcon(QStyle::SP_DialogCloseButton)};
    // A button with a default action copies its text, icon, tooltip and enabled state, so
    // disabling an action greys the button along with the menu entry. Buttons are placed every 34
    // pixels: the sixth starts at 4 + 5 * 34 = 174.
    for (int i = 0; i < 6; ++i) {
        auto* b = new QToolButton(pBarraBotones_);
        b->setObjectName(nombres[i]);
        b->setDefaultAction(acciones_[i]);
        acciones_[i]->setIcon(iconos[i]);
        b->setAutoRaise(true);
        b->setGeometry(4 + i * 34, 2, 30, 28);
    }
    auto* logo = new QLabel(pBarraBotones_);
    logo->setObjectName("LogoBrenhart");
    logo->setPixmap(QPixmap(QStringLiteral(":/catalogo/logo_brenhart.png")));
    logo->setScaledContents(true);
    logo->resize(145, 28);

    lblReferencia_ = new QLabel(cliente);
    c_.edReferencia = new QLineEdit(cliente);
    c_.edReferencia->setObjectName("edReferencia");
    c_.edReferencia->setReadOnly(true);
    lblFabricante_ = new QLabel(cliente);
    lblFabricante_->setObjectName("lblFabricante");
    edFabricante_ = new QLineEdit(QStringLiteral("Brenhart"), cliente);
    edFabricante_->setObjectName("edFabricante");
    edFabricante_->setReadOnly(true);

    pcFicha_ = new QTabWidget(cliente);
    pcFicha_->setObjectName("pcFicha");
    tsGeneral_ = new QWidget;
    tsAcabados_ = new QWidget;
    tsConjunto_ = new QWidget;
    pcFicha_->addTab(tsGeneral_, QString());
    pcFicha_->addTab(tsAcabados_, QString());
    pcFicha_->addTab(tsConjunto_, QString());
    // Chosen before the signal is connected. The handler leads to tsConjuntoShow, which needs
    // modelo_, and that is not created until the end of this method.
    pcFicha_->setCurrentWidget(tsAcabados_);
    connect(pcFicha_, &QTabWidget::currentChanged, this, [this] {
        if (pcFicha_->currentWidget() == tsConjunto_)
            Protegido([this] { tsConjuntoShow(); });
    });

    // General page.
    lblSerie_ = new QLabel(tsGeneral_);
    lblSerie_->setGeometry(4, 4, 200, 16);
    edSerie_ = new QLineEdit(tsGeneral_);
    edSerie_->setReadOnly(true);
    lblTipoProducto_ = new QLabel(tsGeneral_);
    lblTipoProducto_->setGeometry(4, 48, 200, 16);
    edTipoProducto_ = new QLineEdit(tsGeneral_);
    edTipoProducto_->setReadOnly(true);
    gbCaracteristicas_ = new QGroupBox(tsGeneral_);
    sgCaracteristicas_ = Rejilla(gbCaracteristicas_, 0);
    sgCaracteristicas_->setGeometry(8, 20, 100, 100);
    lblDescripcion_ = new QLabel(tsGeneral_);
    memDescripcion_ = new QPlainTextEdit(tsGeneral_);
    memDescripcion_->setReadOnly(true);

    // Finishes page.
    gbAcabados_ = new QGroupBox(tsAcabados_);
    gbAcabados_->setObjectName("gbAcabados");
    // Eight finish slots, created hidden. The same count is used by the layout loop in Distribuye,
    // so both must change together with the arrays in c_.
    for (int i = 0; i < 8; ++i) {
        c_.lblAcabado[i] = new QLabel(gbAcabados_);
        c_.cbAcabado[i] = new QComboBox(gbAcabados_);
        c_.lblAcabado[i]->setObjectName(QString("lblAcabado%1").arg(i + 1));
        c_.cbAcabado[i]->setObjectName(QString("cbAcabado%1").arg(i + 1));
        c_.lblAcabado[i]->setGeometry(8, 18 + i * 22, 100, 20);
        c_.cbAcabado[i]->setGeometry(120, 18 + i * 22, 100, 20);
        c_.lblAcabado[i]->hide();
        c_.cbAcabado[i]->hide();
    }
    gbTarifa_ = new QGroupBox(tsAcabados_);
    gbTarifa_->setObjectName("gbTarifa");
    c_.sgTarifa = Rejilla(gbTarifa_, 0);
    c_.sgTarifa->setObjectName("sgTarifa");
    gbFotometria_ = new QGroupBox(tsAcabados_);
    gbFotometria_->setObjectName("gbFotometria");
    // The flux labels hold "Flujo en presencia de red: " whole before their boxes.
    c_.lblFlujoEmerg = new QLabel(gbFotometria_);
    c_.lblFlujoEmerg->setObjectName("lblFlujoEmerg");
    c_.lblFlujoEmerg->setGeometry(8, 20, 190, 18);
    c_.edFlujoEmerg = new QLineEdit(gbFotometria_);
    c_.edFlujoEmerg->setObjectName("edFlujoEmerg");
    c_.edFlujoEmerg->setReadOnly(true);
    c_.edFlujoEmerg->setGeometry(200, 18, 80, 20);
    c_.lblFlujoPRed = new QLabel(gbFotometria_);
    c_.lblFlujoPRed->setObjectName("lblFlujoPRed");
    c_.lblFlujoPRed->setGeometry(8, 44, 190, 18);
    c_.edFlujoPRed = new QLineEdit(gbFotometria_);
    c_.edFlujoPRed->setObjectName("edFlujoPRed");
    c_.edFlujoPRed->setReadOnly(true);
    c_.edFlujoPRed->setGeometry(200, 42, 80, 20);
    c_.lblCPolares = new QLabel(gbFotometria_);
    c_.lblCPolares->setGeometry(8, 68, 150, 18);
    c_.pFotometria = new QWidget(gbFotometria_);
    c_.iCPolar = new ImagenProporcional(c_.pFotometria);
    c_.iCPolar->setObjectName("iCPolar");
    pEsquema_ = new QWidget(tsAcabados_);
    iEsquema_ = new ImagenProporcional(pEsquema_);
    iEsquema_->setObjectName("iEsquema");
    lblTituloEsquema_ = new QLabel(tsAcabados_);
    pFoto_ = new QWidget(tsAcabados_);
    iFoto_ = new ImagenProporcional(pFoto_);
    iFoto_->setObjectName("iFoto");
    // A QLabel has no double-click signal, so eventFilter catches the event.
    iFoto_->installEventFilter(this);
    lblTituloFoto_ = new QLabel(tsAcabados_);

    // Set page.
    lblReferenciaConjunto_ = new QLabel(tsConjunto_);
    lblReferenciaConjunto_->setGeometry(8, 6, 300, 16);
    edReferenciaConjunto_ = new QLineEdit(tsConjunto_);
    edReferenciaConjunto_->setObjectName("edReferenciaConjunto");
    edReferenciaConjunto_->setReadOnly(true);
    edReferenciaConjunto_->setGeometry(8, 24, 560, 22);
    gbAccesorios_ = new QGroupBox(tsConjunto_);
    gbAccesorios_->setGeometry(8, 52, 560, 200);
    // Not made with Rejilla: this grid keeps its header, for the reference and price titles, and
    // selects whole rows, because the buttons beside it act on the current row.
    sgConjuntoAccesorios_ = new QTableWidget(0, 2, gbAccesorios_);
    sgConjuntoAccesorios_->setObjectName("sgConjuntoAccesorios");
    sgConjuntoAccesorios_->verticalHeader()->hide();
    sgConjuntoAccesorios_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sgConjuntoAccesorios_->setSelectionBehavior(QAbstractItemView::SelectRows);
    sgConjuntoAccesorios_->setGeometry(8, 20, 440, 170);
    btnAgregar_ = new QPushButton(gbAccesorios_);
    btnVer_ = new QPushButton(gbAccesorios_);
    btnBorrar_ = new QPushButton(gbAccesorios_);
    btnBorrarTodos_ = new QPushButton(gbAccesorios_);
    int yb = 20;
    for (QPushButton* b : {btnAgregar_, btnVer_, btnBorrar_, btnBorrarTodos_}) {
        b->setGeometry(456, yb, 96, 26);
        yb += 32;
    }
    auto AlPulsar = [this](QPushButton* b, std::function<void()> orden) {
        connect(b, &QPushButton::clicked, this, [orden = std::move(orden)] { Protegido(orden); });
    };
    AlPulsar(btnAgregar_, [this] { AgregaAccesorio(); });
    // Grid rows and accessories share their index because MuestraConjunto fills the rows in list
    // order. currentRow is -1 when no row is current, which the range check turns into no action.
    AlPulsar(btnVer_, [this] {
        const int fila = sgConjuntoAccesorios_->currentRow();
        if (fila >= 0 && fila < static_cast<int>(conjunto_.Accesorios().size()))
            VerAccesorios(conjunto_.Accesorios()[fila].CodProducto);
    });
    AlPulsar(btnBorrar_, [this] {
        const int fila = sgConjuntoAccesorios_->currentRow();
        if (fila < 0 || fila >= static_cast<int>(conjunto_.Accesorios().size()))
            return;
        conjunto_.Borra(static_cast<size_t>(fila));
        // The set commands have to be disabled here: MuestraConjunto can enable them but leaves
        // them enabled when the list becomes empty.
        if (conjunto_.Vacio()) {
            acciones_[3]->setEnabled(false);
            acciones_[4]->setEnabled(false);
        }
        MuestraConjunto();
    });
    AlPulsar(btnBorrarTodos_, [this] {
        VaciaConjunto();
        MuestraConjunto();
    });
    // Adding needs the accessories window in selection mode, which the browsers own.
    btnAgregar_->setEnabled(static_cast<bool>(HookElige()));
    gbConjuntoFotometria_ = new QGroupBox(tsConjunto_);
    gbConjuntoFotometria_->setGeometry(8, 258, 560, 200);
    lblConjuntoFlujoEmerg_ = new QLabel(gbConjuntoFotometria_);
    lblConjuntoFlujoEmerg_->setGeometry(8, 20, 150, 18);
    edConjuntoFlujoEmerg_ = new QLineEdit(gbConjuntoFotometria_);
    edConjuntoFlujoEmerg_->setReadOnly(true);
    edConjuntoFlujoEmerg_->setGeometry(160, 18, 80, 20);
    lblConjuntoFlujoPRed_ = new QLabel(gbConjuntoFotometria_);
    // Kept hidden, since the set shows emergency flux only. The label must still exist, because
    // PonTextosIdioma gives it a text.
    lblConjuntoFlujoPRed_->hide();
    edConjuntoFlujoPRed_ = new QLineEdit(gbConjuntoFotometria_);
    edConjuntoFlujoPRed_->hide();
    lblConjuntoCPolares_ = new QLabel(gbConjuntoFotometria_);
    lblConjuntoCPolares_->setGeometry(8, 44, 150, 18);
    iConjuntoCPolar_ = new ImagenProporcional(gbConjuntoFotometria_);
    iConjuntoCPolar_->setObjectName("iConjuntoCPolar");
    iConjuntoCPolar_->setGeometry(260, 16, 180, 180);
    gbConjuntoTarifa_ = new QGroupBox(tsConjunto_);
    gbConjuntoTarifa_->setGeometry(8, 464, 560, 100);
    sgConjuntoTarifa_ = Rejilla(gbConjuntoTarifa_, 3);
    sgConjuntoTarifa_->setObjectName("sgConjuntoTarifa");
    sgConjuntoTarifa_->setGeometry(8, 20, 440, 64);
    sgConjuntoTarifa_->setColumnWidth(0, 300);

    // Comes after the pages because the model receives c_, whose controls must all have been
    // created by then.
    modelo_ = std::make_unique<ModeloFicha>(VarianteFicha::Ficha, c_);
    // A change of finish that is not accepted leaves the photometry group as it was. An accepted
    // one hides it only when there is neither flux nor curve.
    modelo_->TrasCambioAcabado = [this](bool aceptado, bool flujo, bool curva) {
        if (aceptado)
            gbFotometria_->setVisible(flujo || curva);
    };

    // F7, F8 and F9 wherever the focus is, whatever the modifiers; F8 also while the set
    // commands are disabled.
    const std::pair<int, std::function<void()>> teclas[] = {
        {Qt::Key_F7, [this] { ImprimeArticulo(); }},
        {Qt::Key_F8, [this] { ImprimeConjunto(); }},
        {Qt::Key_F9, [this] { VerAccesorios(0); }},
    };
    // A shortcut answers to its exact combination of modifiers, so each key needs one for each of
    // the eight combinations: 3 keys give 24 shortcuts. Each connection keeps its own copy of the
    // order, as the table is local.
    for (const auto& [tecla, orden] : teclas) {
        for (int m : {0, int(Qt::ShiftModifier), int(Qt::ControlModifier), int(Qt::AltModifier),
                      int(Qt::ShiftModifier | Qt::ControlModifier), int(Qt::ShiftModifier | Qt::AltModifier),
                      int(Qt::ControlModifier | Qt::AltModifier), int(Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)}) {
            auto* atajo = new QShortcut(QKeySequence(tecla | m), this);
            atajo->setContext(Qt::WindowShortcut);
            connect(atajo, &QShortcut::activated, this, [orden] { Protegido(orden); });
        }
    }
}

// Needs columnas_ loaded, since three labels take their text from the view's columns. It also
// resets the window title and the price header, so CargaFicha calls it before adding the reference
// to the title and before redrawing the set.
void TFichaTecnica::PonTextosIdioma()
{
    setWindowTitle(Q(TextoIdioma(90)));
    menuArticulo_->setTitle(Q(TextoIdioma(91)));
    // Consecutive ids follow the order of acciones_: texts 92 to 97, and tooltips 101 to 105 for
    // the first five. Exit takes its tooltip from 46.
    for (int i = 0; i < 6; ++i)
        acciones_[i]->setText(Q(TextoIdioma(92 + i)));
    for (int i = 0; i < 5; ++i)
        acciones_[i]->setToolTip(Q(TextoIdioma(101 + i)));
    acciones_[5]->setToolTip(Q(TextoIdioma(46)));
    lblFabricante_->setText(Q(TextoIdioma(108)));
    pcFicha_->setTabText(0, Q(TextoIdioma(110)));
    gbCaracteristicas_->setTitle(Q(TextoIdioma(111)));
    lblDescripcion_->setText(Q(TextoIdioma(112)));
    pcFicha_->setTabText(1, Q(TextoIdioma(115)));
    gbAcabados_->setTitle(Q(TextoIdioma(116)));
    gbTarifa_->setTitle(Q(TextoIdioma(117)));
    gbFotometria_->setTitle(Q(TextoIdioma(118)));
    c_.lblFlujoEmerg->setText(Q(TextoIdioma(119)));
    c_.lblFlujoPRed->setText(Q(TextoIdioma(120)));
    c_.lblCPolares->setText(Q(TextoIdioma(121)));
    iFoto_->setToolTip(Q(TextoIdioma(122)));
    pcFicha_->setTabText(2, Q(TextoIdioma(124)));
    lblReferenciaConjunto_->setText(Q(TextoIdioma(125)));
    gbAccesorios_->setTitle(Q(TextoIdioma(126)));
    sgConjuntoAccesorios_->setHorizontalHeaderLabels(
        {Q(TextoIdioma(127)), Q(TextoIdioma(128) + " (" + ObtenConfiguracion().MonedaSimbolo + ")")});
    btnAgregar_->setText(Q(TextoIdioma(129)));
    btnVer_->setText(Q(TextoIdioma(130)));
    btnBorrar_->setText(Q(TextoIdioma(131)));
    btnBorrarTodos_->setText(Q(TextoIdioma(132)));
    gbConjuntoFotometria_->setTitle(Q(TextoIdioma(135)));
    lblConjuntoFlujoEmerg_->setText(Q(TextoIdioma(136)));
    lblConjuntoFlujoPRed_->setText(Q(TextoIdioma(137)));
    lblConjuntoCPolares_->setText(Q(TextoIdioma(138)));
    gbConjuntoTarifa_->setTitle(Q(TextoIdioma(143)));
    // The rows are the article, the accessories and their total, in the order in which
    // MuestraTarifaConjunto writes the amounts in column 1.
    for (int i = 0; i < 3; ++i)
        PonCelda(sgConjuntoTarifa_, i, 0, TextoIdioma(144 + i));
    lblReferencia_->setText(Q(BuscaTextoLargoCampo(columnas_, "Referencia")));
    lblSerie_->setText(Q(BuscaTextoLargoCampo(columnas_, "Serie")));
    lblTipoProducto_->setText(Q(BuscaTextoLargoCampo(columnas_, "TipoArticulo")));
}

// Loads a product with its finishes and, if given, its accessories. Values come from the view of
// the material type where it has the column, and from the product row otherwise. The steps depend
// on each other: texts need the columns, the model needs the reference and price, and the set
// needs the model.
void TFichaTecnica::CargaFicha(int codProducto, const std::string& codTipoMaterial, const CodigosAcabado& acabados,
                               const std::vector<ElementoConjunto>& accesorios)
{
    std::string vista;
    LeeVistaTipoMaterial(columnas_, codTipoMaterial, vista);
    // The sheet row: the view's columns, the product's defaults, descriptions and pictures.
    plataforma::Resultado fila = Db().Consulta(
        "Select Productos.*, Series.*, TiposArticulo.*, Productos.descripcion As DescripProducto, "
        "Productos.DescripcionPorCatalogo As DescripProduCatalogo, TiposArticulo.Descripcion As DescripTipoArticulo, "
        "Formatos.Descripcion As DescripFormato, Funcionamientos.Descripcion As DescripFuncionamiento, "
        "Fotos.Path As FPath, Fotos.Fichero As FFichero, Fotos.Titulo As FTitulo, "
        "Esquemas.Path As EPath, Esquemas.Fichero As EFichero, Esquemas.Titulo As ETitulo, "
        "FotosFormatos.Path As FFPath, FotosFormatos.Fichero As FFFichero, FotosFormatos.Titulo As FFTitulo, "
        "EsquemasFormatos.Path As EFPath, EsquemasFormatos.Fichero As EFFichero, EsquemasFormatos.Titulo As EFTitulo "
        "From Productos LEFT JOIN Series ON Productos.CodSerie=Series.CodSerie "
        "LEFT JOIN TiposArticulo ON Series.CodTipoArticulo=TiposArticulo.CodTipoArticulo "
        "LEFT JOIN Fotos ON Productos.CodFoto=Fotos.CodFoto LEFT JOIN Esquemas ON Productos.CodEsquema=Esquemas.CodEsquema "
        "LEFT JOIN Funcionamientos ON Productos.CodFuncionamiento=Funcionamientos.CodFuncionamiento "
        "LEFT JOIN Formatos ON Productos.CodFormato=Formatos.CodFormato "
        "LEFT JOIN Fotos FotosFormatos ON Formatos.CodFoto=FotosFormatos.CodFoto "
        "LEFT JOIN Esquemas EsquemasFormatos ON Formatos.CodEsquema=EsquemasFormatos.CodEsquema "
        "Where Productos.CodProducto = ?",
        {codProducto});
    // The left joins keep the row when the series, the photo or the format is missing, so no rows
    // means that the product itself does not exist. The controls are then left untouched.
    if (fila.NumRegistros() == 0)
        return;
    // The view's own columns, read by the view's table and field names.
    plataforma::Resultado valores = ValoresVista(Db(), columnas_, vista, codProducto);
    // The view wins whenever it has a row and the column, even if the value there is empty. A
    // field unknown to both gives an empty string, because the index is checked before the field
    // is read.
    auto Valor = [&](const std::string& campo) -> std::string {
        if (valores.NumRegistros() > 0 && valores.IndiceCampo(campo) >= 0)
            return TextoCampo(valores.Campo(campo));
        return fila.IndiceCampo(campo) >= 0 ? TextoCampo(fila.Campo(campo)) : std::string();
    };

    PonTextosIdioma();
    const std::string referencia = Valor("Referencia");
    setWindowTitle(Q(TextoIdioma(90) + " " + referencia));
    plataforma::PonTextoEdit(c_.edReferencia, Q(referencia));
    plataforma::PonTextoEdit(edSerie_, Q(Valor("Serie")));
    plataforma::PonTextoEdit(edTipoProducto_, Q(Valor("TipoArticulo")));

    QStringList lineas;
    for (const std::string& l : LineasDescripcion(fila))
        lineas << QString::fromStdString(l);
    memDescripcion_->setPlainText(lineas.join('\n'));

    // Emptied first, since the sheet can be loaded again and the rows below are appended.
    sgCaracteristicas_->setRowCount(0);
    for (const auto& c : columnas_) {
        if (!c.FichaCarac)
            continue;
        const int r = sgCaracteristicas_->rowCount();
        sgCaracteristicas_->setRowCount(r + 1);
        PonCelda(sgCaracteristicas_, r, 0, c.LargoText);
        PonCelda(sgCaracteristicas_, r, 1, Valor(c.Campo));
    }

    ArticuloFicha articulo;
    LeeArticuloFicha(codProducto, articulo);
    // The reference and the price read from the view replace those of LeeArticuloFicha before the
    // model receives the article, so the window and the model start from the same values.
    articulo.Referencia = referencia;
    articulo.Precio = static_cast<float>(valores.NumRegistros() > 0 && valores.IndiceCampo("Precio") >= 0
                                             ? valores.Campo("Precio").ComoReal()
                                             : fila.Campo("Precio").ComoReal());
    // The finishes must be loaded before the reference is composed with them; the set page copies
    // the text of edReferencia further down.
    modelo_->CargaAcabados(articulo, acabados);
    modelo_->PonReferenciaConAcabados();

    // "E" and "F" are the alias prefixes of the product's own pictures in the query, "EF" and "FF"
    // those of its format: "FF" + "Fichero" is the format's photo. If neither can be shown, the
    // old picture and its title must be removed, as a previous load may have left them.
    if (!CargaImagen(iEsquema_, lblTituloEsquema_, fila, "E", "EF", nullptr)) {
        iEsquema_->hide();
        lblTituloEsquema_->clear();
    }
    if (!CargaImagen(iFoto_, lblTituloFoto_, fila, "F", "FF", "JPG")) {
        iFoto_->hide();
        lblTituloFoto_->clear();
    }

    c_.sgTarifa->setRowCount(0);
    bool primera = true;
    for (const auto& c : columnas_) {
        if (!c.FichaTarifa)
            continue;
        const int r = c_.sgTarifa->rowCount();
        c_.sgTarifa->setRowCount(r + 1);
        PonCelda(c_.sgTarifa, r, 0, c.LargoText);
        // A first value that is no number is shown as stored.
        const bool numero = valores.NumRegistros() > 0 && valores.IndiceCampo(c.Campo) >= 0 &&
                            (valores.Campo(c.Campo).EsReal() || valores.Campo(c.Campo).EsEntero());
        // Only the first tariff column is formatted as a price; later ones show their stored text
        // even when they hold numbers.
        if (primera && numero)
            PonCelda(c_.sgTarifa, r, 1, Precio(static_cast<float>(valores.Campo(c.Campo).ComoReal())));
        else
            PonCelda(c_.sgTarifa, r, 1, Valor(c.Campo));
        primera = false;
    }
    // A material type without tariff columns hides the group, and through it the set's prices. The
    // other branch brings the group back when a later load does have them.
    if (c_.sgTarifa->rowCount() == 0)
        gbTarifa_->hide();
    else
        gbTarifa_->setVisible(ObtenConfiguracion().Precios);

    // Two separate statements on purpose: written inside the `||`, a flux found would skip loading
    // the curve.
    const bool flujo = modelo_->CalculaFlujo();
    const bool curva = modelo_->CargaDistribucion();
    gbFotometria_->setVisible(flujo || curva);
    edReferenciaConjunto_->setText(c_.edReferencia->text());

    // An empty list leaves the current set alone; a list with accessories replaces it entirely.
    if (!accesorios.empty()) {
        VaciaConjunto();
        for (const auto& a : accesorios) {
            float precio = 0;
            // The price is calculated for the accessory's own finish. If that fails, the user is
            // told which one it was and it stays out of the set, while the rest are still added.
            if (!CalculaPrecioConAcabados(a.CodProducto, a.CodAcabado, precio)) {
                plataforma::CajaMensaje(TextoIdioma(391) + ": " + a.ReferenciaCompleta, TextoIdioma(388), plataforma::MB_OK);
                continue;
            }
            conjunto_.AnadeAlFinal({a.ReferenciaCompleta, a.CodProducto, a.CodAcabado, precio});
        }
    }
    MuestraConjunto();
    // Laid out again because the new texts change widths: the maker's label is as wide as its
    // translated text.
    Distribuye();
}

// Shows the product's picture, or the format's when the product names none, and returns true only
// if it could be loaded. On false the label and the title keep their old contents, so the caller
// has to clear them.
bool TFichaTecnica::CargaImagen(QLabel* imagen, QLabel* titulo, const plataforma::Resultado& fila, const char* prefijo,
                                const char* prefijoFormato, const char* formato)
{
    const std::string p = prefijo;
    const std::string f = prefijoFormato;
    const std::string* usado = nullptr;
    if (!fila.Campo(p + "Fichero").ComoTexto().empty())
        usado = &p;
    else if (!fila.Campo(f + "Fichero").ComoTexto().empty())
        usado = &f;
    if (!usado)
        return false;
    const auto ruta = RutaImagenCatalogo(fila.Campo(*usado + "Path"), fila.Campo(*usado + "Fichero"));
    // Only whether `formato` is null counts, not its text: given, the picture is read as a JPEG
    // photo and a failure beeps; null, it is loaded as a catalogue picture and a failure is
    // silent.
    const std::optional<QImage> i = formato ? CargaFotoJpeg(ruta) : CargaImagenCatalogo(ruta);
    if (!i) {
        // A photo that cannot be read beeps.
        if (formato)
            plataforma::Pitido(plataforma::MB_OK);
        return false;
    }
    imagen->setPixmap(QPixmap::fromImage(*i));
    imagen->show();
    titulo->setText(Q(fila.Campo(*usado + "Titulo").ComoTexto()));
    return true;
}

// Disables the set commands itself, since MuestraConjunto would not, and redraws nothing: callers
// follow it with MuestraConjunto.
void TFichaTecnica::VaciaConjunto()
{
    conjunto_.Vacia();
    acciones_[3]->setEnabled(false);
    acciones_[4]->setEnabled(false);
}

void TFichaTecnica::AgregaAccesorio()
{
    if (!HookElige())
        return;
    const ArticuloAccesorios a = ArticuloDeFicha(modelo_->Datos());
    // Nothing chosen comes back as an empty optional, and the method then ends without a redraw.
    std::optional<AccesorioConjunto> elegido = HookElige()(a);
    // An accessory already in the set is ignored.
    if (!elegido || !conjunto_.Anade(std::move(*elegido)))
        return;
    acciones_[3]->setEnabled(true);
    acciones_[4]->setEnabled(true);
    MuestraConjunto();
}

// Redraws the accessories and everything that depends on them from conjunto_. Row i must remain
// accessory i, because the view and delete buttons use the row number as the index.
void TFichaTecnica::MuestraConjunto()
{
    const auto& lista = conjunto_.Accesorios();
    const bool hay = !lista.empty();
    // These lines can only enable: with an empty list the commands keep the state they had.
    // Whoever empties the set disables them before calling.
    acciones_[3]->setEnabled(hay || acciones_[3]->isEnabled());
    acciones_[4]->setEnabled(hay || acciones_[4]->isEnabled());
    sgConjuntoAccesorios_->setRowCount(static_cast<int>(lista.size()));
    for (size_t i = 0; i < lista.size(); ++i) {
        PonCelda(sgConjuntoAccesorios_, static_cast<int>(i), 0, lista[i].ReferenciaCompleta);
        PonCelda(sgConjuntoAccesorios_, static_cast<int>(i), 1, Precio(lista[i].Precio));
    }
    tsConjuntoShow();
}

// Recalculates what the set page derives from the article: joint reference, prices and photometry.
// It runs when the page is selected and after each redraw of the set; the accessory rows are not
// touched.
void TFichaTecnica::tsConjuntoShow()
{
    // The article may have changed its finishes since the page was last shown.
    edReferenciaConjunto_->setText(Q(conjunto_.ReferenciaConjunto(c_.edReferencia->text().toStdString())));
    MuestraTarifaConjunto();
    FotometriaConjunto();
}

void TFichaTecnica::MuestraTarifaConjunto()
{
    // isHidden and not isVisible: the tariff group sits on the finishes page, so while the set
    // page is in front it is not visible even when prices are shown. Only its own hidden flag
    // tells whether prices apply.
    if (gbTarifa_->isHidden()) {
        gbConjuntoTarifa_->hide();
        // The header item is missing until PonTextosIdioma has set the labels, hence the check.
        // That method also puts the text back on the next load.
        if (auto* titulo = sgConjuntoAccesorios_->horizontalHeaderItem(1))
            titulo->setText(QString());
        return;
    }
    gbConjuntoTarifa_->show();
    // The sums use the unrounded prices and are formatted last. With two decimals, 1.004 for the
    // article and 1.004 for the accessories show as 1.00 and 1.00, but the total 2.008 shows as
    // 2.01.
    float accesorios = 0;
    for (const AccesorioConjunto& a : conjunto_.Accesorios())
        accesorios += a.Precio;
    const float articulo = modelo_->Precio();
    const std::string moneda = " " + ObtenConfiguracion().MonedaSimbolo;
    PonCelda(sgConjuntoTarifa_, 0, 1, Precio(articulo) + moneda);
    PonCelda(sgConjuntoTarifa_, 1, 1, Precio(accesorios) + moneda);
    PonCelda(sgConjuntoTarifa_, 2, 1, Precio(articulo + accesorios) + moneda);
}

void TFichaTecnica::FotometriaConjunto()
{
    // The set's emergency flux ("#,###") and emergency curve only.
    const auto elementos = ElementosConjunto();
    const std::string flujo =
        FlujoConAccesorios(Db(), modelo_->FlujoEmerg(), elementos, common::SeparadoresSistema());
    // The flux arrives as formatted text, and "0" means that there is none to show.
    const bool hayFlujo = flujo != "0";
    edConjuntoFlujoEmerg_->setText(hayFlujo ? Q(flujo) : QString());
    lblConjuntoFlujoEmerg_->setVisible(hayFlujo);
    edConjuntoFlujoEmerg_->setVisible(hayFlujo);
    const std::string polar = PolarConAccesorios(Db(), modelo_->CodFotometria(), elementos);
    std::optional<QImage> curva;
    // "0" here means no curve. A file that cannot be loaded ends the same way, with `curva` empty
    // and picture and label hidden.
    if (polar != "0")
        curva = CargaImagenCatalogo(RutaImagenCatalogo(plataforma::Valor(), plataforma::Valor(polar)));
    if (curva)
        iConjuntoCPolar_->setPixmap(QPixmap::fromImage(*curva));
    iConjuntoCPolar_->setVisible(curva.has_value());
    lblConjuntoCPolares_->setVisible(curva.has_value());
    // With neither flux nor curve the whole group goes, rather than staying as an empty frame.
    gbConjuntoFotometria_->setVisible(hayFlujo || curva.has_value());
}

std::vector<ElementoConjunto> TFichaTecnica::ElementosConjunto() const
{
    return conjunto_.Elementos();
}

DatosFicha TFichaTecnica::DatosConjunto() const
{
    return DatosDelConjunto(modelo_->Datos());
}

// The empty list prints the article alone, whatever the set holds. Leaving the printer choice
// without one cancels the order.
void TFichaTecnica::ImprimeArticulo()
{
    if (!EligeImpresoraCatalogo())
        return;
    catalogue::ImprimeFichaTecnica(modelo_->Datos(), {});
}

// Takes the data of the article as part of the set, and the accessories, at the moment of
// printing. F8 also gets here, so the set can be empty.
void TFichaTecnica::ImprimeConjunto()
{
    if (!EligeImpresoraCatalogo())
        return;
    catalogue::ImprimeFichaTecnica(DatosConjunto(), ElementosConjunto());
}

void TFichaTecnica::ExportaArticuloRTF()
{
    ExportaFichaTecnicaRTF(modelo_->Datos(), {});
}

void TFichaTecnica::ExportaConjuntoRTF()
{
    ExportaFichaTecnicaRTF(DatosConjunto(), ElementosConjunto());
}

// The menu and F9 pass 0, and the view button passes the product code of the selected accessory.
// Closed accessories windows are purged first, even when no handler is installed.
void TFichaTecnica::VerAccesorios(int codSeleccionar)
{
    PurgaAccesoriosCerrados();
    if (!HookAccesorios())
        return;
    const ArticuloAccesorios a = ArticuloDeFicha(modelo_->Datos());
    HookAccesorios()(a, codSeleccionar);
}

void TFichaTecnica::Muestra()
{
    show();
}

// Acts only on a minimized window, so a maximized one keeps its size.
void TFichaTecnica::Restaura()
{
    if (isMinimized())
        showNormal();
}

// Raising changes the stacking order and activating asks for the keyboard focus; neither does the
// work of the other.
void TFichaTecnica::AlFrente()
{
    raise();
    activateWindow();
}

void TFichaTecnica::closeEvent(QCloseEvent* e)
{
    // Closing hides; the browsers free hidden sheets later.
    e->ignore();
    hide();
}

bool TFichaTecnica::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == iFoto_ && evento->type() == QEvent::MouseButtonDblClick) {
        MuestraFotoAmpliada(iFoto_->pixmap());
        // True ends the handling of the double click here; other events go on to the base class.
        return true;
    }
    return QMainWindow::eventFilter(objeto, evento);
}

void TFichaTecnica::resizeEvent(QResizeEvent* e)
{
    QMainWindow::resizeEvent(e);
    Distribuye();
}

// Places the controls by hand from the size of the client area. It runs on each resize and at the
// end of CargaFicha. The calls to std::max keep sizes from going negative in a small window.
void TFichaTecnica::Distribuye()
{
    QWidget* cliente = centralWidget();
    const int ancho = cliente->width();
    pBarraBotones_->setGeometry(0, 0, ancho, 32);
    if (auto* logo = pBarraBotones_->findChild<QLabel*>("LogoBrenhart"))
        logo->move(std::max(0, ancho - 150), 2);
    // The maker's label ends just before its box, as wide as its text ("Manufacturer"), and
    // the reference box stops short of it.
    const int xFabricante = std::max(0, ancho - 160);
    const int anchoEtiqueta = std::max(80, lblFabricante_->fontMetrics().horizontalAdvance(lblFabricante_->text()) + 4);
    const int xEtiqueta = std::max(0, xFabricante - 4 - anchoEtiqueta);
    lblReferencia_->setGeometry(8, 36, 160, 20);
    // Ends 8 pixels before the maker's label. With a client width of 800 and a label of 80, the
    // label starts at 640 - 4 - 80 = 556 and the box is min(380, 378) = 378 wide; a label of 100
    // reduces it to 358.
    c_.edReferencia->setGeometry(170, 36, std::max(100, std::min(ancho - 420, xEtiqueta - 8 - 170)), 22);
    lblFabricante_->setGeometry(xEtiqueta, 36, anchoEtiqueta, 20);
    edFabricante_->setGeometry(xFabricante, 36, 150, 22);
    pcFicha_->setGeometry(0, 64, ancho, std::max(0, cliente->height() - 85));

    // The pages' client area under the tabs.
    const int anchoPagina = pcFicha_->width() - 4;
    const int altoPagina = pcFicha_->height() - pcFicha_->tabBar()->sizeHint().height() - 4;
    // Two equal columns. A page 792 wide gives h = 392, w = 384 and x = 396, so the left column
    // runs from 4 to 388 and the right one from 396 to 780.
    const int h = (anchoPagina - 8) / 2;
    const int w = h - 8;
    const int x = h + 4;
    edSerie_->setGeometry(4, 22, w, 22);
    edTipoProducto_->setGeometry(4, 66, w, 22);
    gbCaracteristicas_->setGeometry(4, 96, w, std::max(60, altoPagina - 104));
    sgCaracteristicas_->setGeometry(8, 20, w - 16, gbCaracteristicas_->height() - 28);
    lblDescripcion_->setGeometry(x, 4, w, 16);
    memDescripcion_->setGeometry(x, 22, w, std::max(40, altoPagina - 30));

    // Up to a window height of 700 the upper row is fixed at 260 and the pictures take the rest;
    // above it both rows are equal, which the initial height of 701 just reaches. With a page 600
    // high, alto is 272, the pictures start at 278 and end at 550. In both cases 50 pixels remain
    // below.
    int alto = 260;
    if (height() > 700)
        alto = (altoPagina - 56) / 2;
    const int arribaImagenes = alto + 6;
    const int altoImagenes = height() > 700 ? alto : altoPagina - arribaImagenes - 50;
    gbAcabados_->setGeometry(4, 4, w, 178);
    // Label and box share the width with margins and a gap of 8: for 384, t is 180, the label runs
    // from 8 to 188 and the box from 196 to 376. The eighth row ends at 18 + 140 + 19 = 177, just
    // inside the group's 178.
    const int t = (gbAcabados_->width() - 24) / 2;
    for (int i = 0; i < 8; ++i) {
        c_.lblAcabado[i]->setGeometry(8, 18 + i * 20, t, 19);
        c_.cbAcabado[i]->setGeometry(t + 16, 18 + i * 20, t, 19);
    }
    gbTarifa_->setGeometry(4, 184, w, std::max(40, alto - 184));
    c_.sgTarifa->setGeometry(8, 18, w - 16, std::max(20, gbTarifa_->height() - 24));
    // Two columns of half the grid's client width each.
    for (QTableWidget* g : {sgCaracteristicas_, c_.sgTarifa}) {
        // The frame and one more pixel are taken off before halving, so both columns fit without
        // the horizontal scroll bar, which is disabled: 368 with a frame of 1 gives 182 each.
        const int columna = (g->width() - 2 * g->frameWidth() - 1) / 2;
        g->horizontalHeader()->setDefaultSectionSize(columna);
        g->setColumnWidth(0, columna);
        g->setColumnWidth(1, columna);
    }
    gbFotometria_->setGeometry(x, 4, w, alto);
    // The largest square that fits under the flux boxes: 98 is the 90 above it plus 8 below. With
    // alto at 260 and w at 384 the side is min(368, 162) = 162, centred at x = 111.
    const int lado = std::max(0, std::min(w - 16, alto - 98));
    c_.pFotometria->setGeometry((w - lado) / 2, 90, lado, lado);
    c_.iCPolar->setGeometry(0, 0, c_.pFotometria->width(), c_.pFotometria->height());
    pEsquema_->setGeometry(4, arribaImagenes, w, std::max(0, altoImagenes));
    // The 20 pixels taken from the picture leave the strip where the scheme's title goes, 18 above
    // the bottom of the area.
    iEsquema_->setGeometry(0, 0, w, std::max(0, altoImagenes - 20));
    lblTituloEsquema_->setGeometry(4, arribaImagenes + altoImagenes - 18, w, 16);
    pFoto_->setGeometry(x, arribaImagenes, w, std::max(0, altoImagenes));
    iFoto_->setGeometry(0, 0, w, std::max(0, altoImagenes - 20));
    lblTituloFoto_->setGeometry(x, gbFotometria_->height() + pFoto_->height() + 12, w, 16);
    // Without prices the column stays in the grid with width 0, so MuestraConjunto can fill it as
    // usual. It is set before column 0, which takes the width that is left.
    sgConjuntoAccesorios_->setColumnWidth(1, ObtenConfiguracion().Precios ? 75 : 0);
    // From the grid's own width: the viewport of a page not yet shown has no size of its own.
    sgConjuntoAccesorios_->setColumnWidth(0, sgConjuntoAccesorios_->width() - 2 * sgConjuntoAccesorios_->frameWidth() -
                                                 sgConjuntoAccesorios_->columnWidth(1) - 1);
}

} // namespace catalogue
