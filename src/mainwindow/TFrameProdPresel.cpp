/*
 * Shows a project's preselected products in a sortable grid, with a catalogue chooser, action
 * buttons and a total line. CargaProductos fills the auxiliary table, AbreRejilla runs a query on
 * it and gives the result to ModeloProdPresel, and the delegate and the header draw from that
 * model and from the frame's sort order. The load then refills the chooser, which also resets the
 * price columns, the buttons and the total. A change of current row sets the buttons again through
 * queryAuxAfterScroll. Since each reload drops the current row, refActiva_ and codigosActivos_
 * carry it across: ObtenRefActivaGrid must run before the reload and PonRefActivaGrid after it.
 */
#include "mainwindow/TFrameProdPresel.h"

#include "mainwindow/ImagenesProdPresel.h"
#include "mainwindow/RejillaRueda.h"
#include "mainwindow/TFormCatalogoNoDisponible.h"
#include "mainwindow/TFormPrincipal.h"
#include "mainwindow/TextosBotones.h"

#include "common/FormatoNumero.h"
#include "common/Monedas.h"
#include "common/Textos.h"
#include "mainwindow/link/ArranqueCatalogo.h"
#include "mainwindow/link/EstadoCatalogo.h"
#include "mainwindow/link/IdCatalogo.h"
#include "mainwindow/link/PeticionesCatalogo.h"
#include "mainwindow/link/VentanasCatalogo.h"
#include "plataforma/base/Dialogos.h"
#include "plataforma/base/Numeros.h"
#include "plataforma/base/Texto1252.h"
#include "plataforma/ui/ComboDesplegable.h"
#include "plataforma/ui/MedidasRejilla.h"
#include "plataforma/ui/ModeloResultado.h"
#include "projectdb/AperturaProyecto.h"
#include "projectdb/BaseProductos.h"
#include "projectdb/ModuloDatos.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <array>

namespace mainwindow {

namespace {

using plataforma::IgualesSinMayusculas;
using plataforma::MB_ICONEXCLAMATION;
using plataforma::MB_ICONQUESTION;
using plataforma::MB_YESNO;

// The sort arrow drawn at a title's right end, with its gap.
constexpr int kAnchoFlechaOrden = 13;

// One grid column: campo is both the field looked up in the query result and the name compared
// with the sort column, and titulo is a text id, resolved each time a title is asked for.
struct ColumnaRejilla {
    const char* campo;
    int titulo;
    int ancho; // 0: the default
};
// The grid's columns; BMILUMINACION and BMPRODUCTO carry no value, their cells are drawn.
constexpr std::array<ColumnaRejilla, 9> kColumnas = {{
    {"UTILIZADOS", 929, 70},
    {"NOUBICADOS", 1171, 100},
    {"REFERENCIA", 930, 200},
    {"BMILUMINACION", 931, 80},
    {"BMPRODUCTO", 932, 36},
    {"LT", 933, 0},
    {"COBERTURA", 934, 0},
    {"PRICE", 935, 135},
    {"TOTAL", 936, 71},
}};

QString Q(const std::string& s)
{
    return QString::fromStdString(s);
}

std::string TextoId(int id)
{
    return common::TextoPorId(id);
}

// Picture columns give no display text in the model, and a click on their title does not sort.
bool EsCampoImagen(std::string_view campo)
{
    return campo == "BMILUMINACION" || campo == "BMPRODUCTO";
}

// A row of another catalogue under a new-style working catalogue: red, no price.
bool DeOtroCatalogo(const std::string& catalogoFila)
{
    // With an old-style working catalogue the answer is false for any row. The same test colours a
    // row red and enables bitbtActualizarDatos, so the two always agree.
    const std::string& actual = ObtenCatalogoActual();
    return EsCatalogoNuevo(actual) && !IgualesSinMayusculas(catalogoFila, actual);
}

// The text is a format pattern that receives the working catalogue's currency, so a title built
// here goes stale when that catalogue changes; PonColumnasPrecio announces new headers for this
// reason.
std::string ConMoneda(int id)
{
    return plataforma::FormatoC(TextoId(id).c_str(), common::TextoMoneda(ObtenMonedaCatalogoActual()).c_str());
}

} // namespace

// The grid's rows: the materialised result of the grid query, shown through the
// display patterns of its fields.
class ModeloProdPresel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;
    // Must be set before the view asks for title fonts: headerData reads the sort column through
    // it without a null check.
    const TFrameProdPresel* frame = nullptr;

    // The reset makes the view forget its current row without a currentRowChanged signal, so
    // AbreRejilla picks a row again afterwards.
    void PonResultado(plataforma::Resultado r)
    {
        beginResetModel();
        resultado_ = std::move(r);
        endResetModel();
    }
    const plataforma::Resultado& Resultado() const { return resultado_; }
    // The pointer leads into resultado_ and is valid only until the next PonResultado. It is null
    // for an unknown field or a row out of range, while a NULL in the database gives a Valor whose
    // EsNulo is true.
    const plataforma::Valor* Campo(int fila, std::string_view campo) const
    {
        const int c = resultado_.IndiceCampo(campo);
        if (c < 0 || fila < 0 || fila >= resultado_.NumRegistros())
            return nullptr;
        return &resultado_.En(fila, c);
    }
    std::string TextoCampo(int fila, std::string_view campo) const
    {
        const plataforma::Valor* v = Campo(fila, campo);
        return v ? v->ComoTexto() : std::string();
    }

    int rowCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : resultado_.NumRegistros(); }
    int columnCount(const QModelIndex& p = {}) const override
    {
        return p.isValid() ? 0 : static_cast<int>(kColumnas.size());
    }

    // Answers three roles: text colour for every column, background for NOUBICADOS alone, and
    // display text for the columns that are not pictures.
    QVariant data(const QModelIndex& i, int rol) const override
    {
        if (!i.isValid())
            return {};
        const std::string_view campo = kColumnas[i.column()].campo;
        if (rol == Qt::ForegroundRole)
            return QColor(DeOtroCatalogo(TextoCampo(i.row(), "Vuvoriru")) ? QColor(255, 0, 0) : QColor(Qt::black));
        if (rol == Qt::BackgroundRole && campo == "NOUBICADOS") {
            const plataforma::Valor* tipo = Campo(i.row(), "TipoDpVelmo");
            // A missing or NULL kind becomes -1, as it does in the delegate and in PonBotones.
            const int t = tipo && !tipo->EsNulo() ? static_cast<int>(tipo->ComoEntero()) : -1;
            const double n = Campo(i.row(), "NoUbicados")->ComoReal();
            // White replaces the grey of the grid's style sheet when the kind cannot be placed, or
            // when it is 4 and the count is above zero. Kind 4 with a count of 0 stays grey if
            // EsUbicable accepts that kind.
            if (!projectdb::EsUbicable(t) || (t == 4 && n > 0))
                return QColor(Qt::white);
            return {};
        }
        if (rol != Qt::DisplayRole || EsCampoImagen(campo))
            return {};
        const plataforma::Valor* v = Campo(i.row(), campo);
        if (!v || v->EsNulo())
            return {};
        const common::SeparadoresNumero sep = common::SeparadoresSistema();
        // Read on each call, so a change of working catalogue needs only a repaint. With 2
        // decimals the amount pattern below becomes "0.00", with 0 it is "0.".
        const int decimales = ObtenDecimalesCatalogoActual();
        if (campo == "LT")
            return Q(common::FormateaNumero("####.#", v->ComoReal(), sep));
        if (campo == "COBERTURA")
            return Q(common::FormateaNumero("#.#", v->ComoReal(), sep));
        // Amounts keep every decimal of the currency, as the total beneath the grid does.
        if (campo == "PRICE" || campo == "TOTAL")
            return Q(common::FormateaNumero("0." + std::string(decimales, '0'), v->ComoReal(), sep));
        if (campo == "REFERENCIA")
            return Q(v->ComoTexto());
        // Reached by the two count columns, UTILIZADOS and NOUBICADOS, which need no fixed
        // pattern.
        return Q(common::NumeroComoTexto(v->ComoReal(), sep));
    }

    QVariant headerData(int s, Qt::Orientation o, int rol) const override
    {
        if (o != Qt::Horizontal || s < 0 || s >= static_cast<int>(kColumnas.size()))
            return QAbstractTableModel::headerData(s, o, rol);
        if (rol == Qt::DisplayRole) {
            const std::string_view campo = kColumnas[s].campo;
            // The two amount titles carry the currency; the others are plain texts.
            if (campo == "PRICE" || campo == "TOTAL")
                return Q(ConMoneda(kColumnas[s].titulo));
            return Q(TextoId(kColumnas[s].titulo));
        }
        if (rol == Qt::FontRole) {
            QFont f(QStringLiteral("Verdana"));
            f.setBold(IgualesSinMayusculas(kColumnas[s].campo, frame->ColumnaOrden()));
            return f;
        }
        return {};
    }

private:
    plataforma::Resultado resultado_;
};

namespace {

// The icon columns: the picture of the row's calculation class or kind, centred.
class DelegadoProductos : public QStyledItemDelegate {
public:
    DelegadoProductos(const ModeloProdPresel* modelo, QObject* padre) : QStyledItemDelegate(padre), modelo_(modelo) {}

    void paint(QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& i) const override
    {
        // The base class paints background and selection first, and the picture goes on top. It
        // finds no text to draw, as the model returns none for picture columns.
        QStyledItemDelegate::paint(p, o, i);
        if (modelo_->rowCount() == 0)
            return;
        const std::string_view campo = kColumnas[i.column()].campo;
        QPixmap imagen;
        if (campo == "BMILUMINACION")
            imagen = ImagenCalculable(modelo_->TextoCampo(i.row(), "Calculable"));
        else if (campo == "BMPRODUCTO") {
            const plataforma::Valor* tipo = modelo_->Campo(i.row(), "TipoDpVelmo");
            imagen = ImagenTipoProducto(tipo && !tipo->EsNulo() ? static_cast<int>(tipo->ComoEntero()) : -1);
        }
        if (imagen.isNull())
            return;
        const QRect r = o.rect;
        p->save();
        // Keeps a picture larger than its cell from spilling over the neighbouring cells.
        p->setClipRect(r);
        // Centres by halves: in a cell with left edge 200 and width 36, a picture 16 wide starts
        // at 200 + 18 - 8 = 210.
        p->drawPixmap(r.left() + r.width() / 2 - imagen.width() / 2, r.top() + r.height() / 2 - imagen.height() / 2,
                      imagen);
        p->restore();
    }

private:
    const ModeloProdPresel* modelo_;
};

// The sorted column's title carries the arrow at its right end.
class CabeceraProductos : public QHeaderView {
public:
    CabeceraProductos(const TFrameProdPresel* frame, QWidget* padre)
        : QHeaderView(Qt::Horizontal, padre), frame_(frame)
    {
    }

protected:
    void paintSection(QPainter* p, const QRect& r, int seccion) const override
    {
        // The save and restore around the base call keep the painter state it leaves, such as pen
        // or clip, from affecting the arrow.
        p->save();
        QHeaderView::paintSection(p, r, seccion);
        p->restore();
        if (seccion < 0 || seccion >= static_cast<int>(kColumnas.size()) ||
            !IgualesSinMayusculas(kColumnas[seccion].campo, frame_->ColumnaOrden()))
            return;
        const QPixmap flecha = ImagenFlechaOrden(frame_->OrdenAscendente());
        // With the section's right edge at 199 and an arrow 9 wide, drawing starts at 189, three
        // pixels below the top. kAnchoFlechaOrden reserves room for it when the columns are fitted
        // to their titles, so a wider arrow needs a larger constant.
        p->drawPixmap(r.right() - flecha.width() - 1, r.top() + 3, flecha);
    }

private:
    const TFrameProdPresel* frame_;
};

} // namespace

// Enter does nothing here: the double click is the grid's only action.
class RejillaProductos : public RejillaRueda {
public:
    using RejillaRueda::RejillaRueda;

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
            // Accepting the key stops it from travelling to the parent, where a dialog would press
            // its default button.
            e->accept();
            return;
        }
        QTableView::keyPressEvent(e);
    }
};

// Builds and connects the widgets but loads no products; the grid stays empty until CargaProductos
// or ActualizaProductos runs. Widgets and layouts belong to their Qt parents, so nothing is
// deleted by hand.
TFrameProdPresel::TFrameProdPresel(QWidget* parent) : QWidget(parent)
{
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(4, 4, 4, 4);
    l->setSpacing(3);

    auto* arriba = new QHBoxLayout;
    lbCatalogo = new QLabel(this);
    lbCatalogo->setObjectName(QStringLiteral("lbCatalogo"));
    auto* combo = new plataforma::ComboDesplegable(this);
    combo->alDesplegar = [this] { cbCatalogosDropDown(); };
    cbCatalogos = combo;
    cbCatalogos->setObjectName(QStringLiteral("cbCatalogos"));
    cbCatalogos->setMinimumWidth(260);
    arriba->addWidget(lbCatalogo);
    arriba->addWidget(cbCatalogos);
    // Takes the member pointer by reference, so the call both creates the button and stores it in
    // its field.
    auto boton = [this](QPushButton*& b, const char* nombre, QBoxLayout* caja) {
        b = new QPushButton(this);
        b->setObjectName(QString::fromLatin1(nombre));
        caja->addWidget(b);
    };
    boton(bibtGuardarPreseleccionados, "bibtGuardarPreseleccionados", arriba);
    bibtGuardarPreseleccionados->setIcon(ImagenGuardarLista());
    boton(bitbtAnadir, "bitbtAnadir", arriba);
    arriba->addStretch(1);
    l->addLayout(arriba);

    modelo_ = new ModeloProdPresel(this);
    modelo_->frame = this;
    dbgProductos_ = new RejillaProductos(this);
    dbgProductos_->setObjectName(QStringLiteral("dbgProductos"));
    // The header has to be replaced before it is made clickable, sized or connected, because the
    // view discards the old header along with its settings.
    dbgProductos_->setHorizontalHeader(new CabeceraProductos(this, dbgProductos_));
    dbgProductos_->setModel(modelo_);
    dbgProductos_->setItemDelegate(new DelegadoProductos(modelo_, dbgProductos_));
    dbgProductos_->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgProductos_->setSelectionMode(QAbstractItemView::SingleSelection);
    dbgProductos_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgProductos_->setStyleSheet(QStringLiteral("QTableView { background-color: rgb(238, 238, 238); }"));
    dbgProductos_->verticalHeader()->setDefaultSectionSize(20);
    dbgProductos_->verticalHeader()->setFixedWidth(12);
    // A header created by hand is not clickable by default, and without this sectionClicked would
    // never arrive.
    dbgProductos_->horizontalHeader()->setSectionsClickable(true);
    for (int c = 0; c < static_cast<int>(kColumnas.size()); ++c)
        if (kColumnas[c].ancho > 0)
            dbgProductos_->setColumnWidth(c, kColumnas[c].ancho);
    // Columns exist only once the model is set, so widths and hiding come after setModel.
    dbgProductos_->setColumnHidden(ColumnaDeCampo("COBERTURA"), true);
    plataforma::AltoParaFilas(dbgProductos_, 4);
    l->addWidget(dbgProductos_, 1);
    connect(dbgProductos_->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int c) { dbgProductosTitleClick(c); });
    // setModel creates the selection model, so this connection must follow it and would be lost if
    // another model were set later.
    connect(dbgProductos_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { queryAuxAfterScroll(); });

    auto* abajo = new QHBoxLayout;
    boton(bitbtUbicar, "bitbtUbicar", abajo);
    boton(bitbtModifCantidad, "bitbtModifCantidad", abajo);
    boton(bitbtVerCobertura, "bitbtVerCobertura", abajo);
    boton(bitbtVerFicha, "bitbtVerFicha", abajo);
    boton(bitbtImprimirFicha, "bitbtImprimirFicha", abajo);
    boton(bitbtActualizarDatos, "bitbtActualizarDatos", abajo);
    boton(bitbtnBorrarProd, "bitbtnBorrarProd", abajo);
    boton(bitbtBorrarNoUsadas, "bitbtBorrarNoUsadas", abajo);
    l->addLayout(abajo);

    auto* pie = new QHBoxLayout;
    checkOcultarNoUtilizados = new QCheckBox(this);
    checkOcultarNoUtilizados->setObjectName(QStringLiteral("checkOcultarNoUtilizados"));
    lbPrecioTotalTitulo = new QLabel(this);
    lbPrecioTotalTitulo->setObjectName(QStringLiteral("lbPrecioTotalTitulo"));
    lbPrecioTotal = new QLabel(this);
    lbPrecioTotal->setObjectName(QStringLiteral("lbPrecioTotal"));
    pie->addWidget(checkOcultarNoUtilizados);
    pie->addStretch(1);
    pie->addWidget(lbPrecioTotalTitulo);
    pie->addWidget(lbPrecioTotal);
    l->addLayout(pie);

    // Hiding is done by the query and not by the view, hence a full reload on each toggle.
    connect(checkOcultarNoUtilizados, &QCheckBox::toggled, this, [this] { CargaProductos(); });
    connect(bitbtUbicar, &QPushButton::clicked, this, [this] { bitbtUbicarClick(); });
    connect(bitbtAnadir, &QPushButton::clicked, this, [this] { bitbtAnadirClick(); });
    connect(bitbtVerFicha, &QPushButton::clicked, this, [this] { bitbtVerFichaClick(); });
    connect(bitbtImprimirFicha, &QPushButton::clicked, this, [this] { bitbtImprimirFichaClick(); });
    connect(bitbtVerCobertura, &QPushButton::clicked, this, [this] { bitbtVerCoberturaClick(); });
    connect(bibtGuardarPreseleccionados, &QPushButton::clicked, this, [this] { bibtGuardarPreseleccionadosClick(); });
    connect(cbCatalogos, &QComboBox::activated, this, [this](int i) { cbCatalogosChange(i); });

    // Comes last because it writes to the widgets created above. The chooser is still empty, so
    // the call leaves the price columns and the total alone.
    ActualizaTextos();
}

TFrameProdPresel::~TFrameProdPresel() = default;

// Defined here because the header only declares RejillaProductos, and the conversion to QTableView
// needs the full class.
QTableView* TFrameProdPresel::Rejilla() const
{
    return dbgProductos_;
}

int TFrameProdPresel::ColumnaDeCampo(std::string_view campo)
{
    for (int c = 0; c < static_cast<int>(kColumnas.size()); ++c)
        if (IgualesSinMayusculas(kColumnas[c].campo, campo))
            return c;
    return -1;
}

int TFrameProdPresel::NumFilas() const
{
    return modelo_->rowCount();
}

// Three cases give the same empty result: no current row, an unknown field and a NULL value.
// Callers that need a text or a number supply their own default with value_or.
std::optional<std::string> TFrameProdPresel::ValorFila(const char* campo) const
{
    const QModelIndex i = dbgProductos_->currentIndex();
    const plataforma::Valor* v = i.isValid() ? modelo_->Campo(i.row(), campo) : nullptr;
    return v ? v->ComoTextoONulo() : std::nullopt;
}

// Only stores the filter; the rows change at the next CargaProductos. The plan id is cut to its
// first 38 characters, so ObtenIdPlano may return less than was passed in.
void TFrameProdPresel::PonFiltro(bool filtrar, bool soloUbicables, bool soloBalizas, const std::string& idPlano)
{
    filtro_ = {filtrar, soloUbicables, soloBalizas, idPlano.substr(0, 38)};
}

void TFrameProdPresel::ActualizaTextos()
{
    lbCatalogo->setText(Q(TextoId(928)));
    checkOcultarNoUtilizados->setText(Q(TextoId(955)));
    checkOcultarNoUtilizados->setToolTip(Q(TextoId(956)));
    lbPrecioTotalTitulo->setText(Q(TextoId(957)));
    bibtGuardarPreseleccionados->setToolTip(Q(TextoId(959)));
    PonTextosBotones({
        {bitbtAnadir, 937, 938},
        {bitbtUbicar, 939, 940},
        {bitbtVerCobertura, 941, 942},
        {bitbtVerFicha, 943, 944},
        {bitbtImprimirFicha, 945, 946},
        {bitbtActualizarDatos, 947, 948},
        {bitbtModifCantidad, 949, 950},
        {bitbtnBorrarProd, 951, 952},
        {bitbtBorrarNoUsadas, 953, 954},
    });
    // Titles are resolved when the view asks for them, so it has to be told to ask again before
    // the columns are fitted.
    emit modelo_->headerDataChanged(Qt::Horizontal, 0, static_cast<int>(kColumnas.size()) - 1);
    plataforma::AnchoParaTitulos(dbgProductos_, kAnchoFlechaOrden);
    // Once the chooser is filled, its entries, the total and its hint carry texts too.
    if (cbCatalogos->count() > 0) {
        RotulaCatalogos();
        PonColumnasPrecio();
        // Writes the remembered amount again in the new texts, without a query.
        PonTotal(total_);
    }
}

// --- loading ---------------------------------------------------------------------

void TFrameProdPresel::AbreRejilla()
{
    // Callers check that a data module exists before coming here. Sort order and the hiding of
    // unused rows both go into the query, so a change to either needs a new result.
    projectdb::TModuloDatos* m = projectdb::ModuloDatos();
    modelo_->PonResultado(m->Bd().Consulta(
        ConsultaAuxiliar(columnaOrden_, ordenAscendente_, checkOcultarNoUtilizados->isChecked())));
    // Tells ActualizaProductos that the grid already holds a result and need not be opened again.
    abierta_ = true;
    // A query opens on its first row.
    if (NumFilas() > 0)
        dbgProductos_->setCurrentIndex(modelo_->index(0, ColumnaDeCampo("REFERENCIA")));
}

// Rebuilds everything: auxiliary table, grid, chooser, buttons and total. Without a data module it
// returns and leaves the old rows in view.
void TFrameProdPresel::CargaProductos()
{
    projectdb::TModuloDatos* m = projectdb::ModuloDatos();
    if (!m)
        return;
    LlenaTablaAuxiliar(*m, filtro_);
    AbreRejilla();
    // Must run before the table is emptied below, because it takes the total from the table. The
    // grid itself is not affected by the emptying, since the model holds its own result.
    RellenaComboBoxCatalogos();
    dbgProductos_->viewport()->update();
    // A filtered list leaves the table empty, so the main window's frame rebuilds its own rows.
    if (filtro_.filtrar)
        mainwindow::VaciaTablaAuxiliar(*m);
    // Goes back to the row remembered by the last ObtenRefActivaGrid; with nothing remembered, the
    // first row stays current.
    PonRefActivaGrid();
}

// The cheaper refresh: a full load only when needed, otherwise the grid is opened once over the
// rows already in the table.
void TFrameProdPresel::ActualizaProductos()
{
    projectdb::TModuloDatos* m = projectdb::ModuloDatos();
    if (!m)
        return;
    // A filtered frame always reloads, because its own load leaves the table empty. The others
    // reload only when the table is missing or has no rows.
    if (filtro_.filtrar || !ExisteTablaAuxiliar(*m) || TablaAuxiliarVacia(*m)) {
        CargaProductos();
        return;
    }
    if (abierta_)
        return;
    AbreRejilla();
    if (ObtenPreciosCatalogoActual())
        PonLineaTotal();
    PonRefActivaGrid();
}

// The member hides the free function of the same name, which is why the calls to that one are
// qualified with the namespace.
void TFrameProdPresel::VaciaTablaAuxiliar()
{
    if (projectdb::TModuloDatos* m = projectdb::ModuloDatos())
        mainwindow::VaciaTablaAuxiliar(*m);
}

// Adds up the rows held by the model, so it still works for a filtered frame, whose table is empty
// after loading. Without catalogue prices the result is 0.
double TFrameProdPresel::CalculaPrecioTotal() const
{
    if (!ObtenPreciosCatalogoActual())
        return 0;
    double suma = 0;
    for (int f = 0; f < NumFilas(); ++f)
        suma += modelo_->Campo(f, "Total")->ComoReal();
    return suma;
}

// The sum of the whole display table, whatever the grid hides.
void TFrameProdPresel::PonLineaTotal()
{
    if (projectdb::TModuloDatos* m = projectdb::ModuloDatos())
        PonTotal(SumaTotalAuxiliar(*m));
}

// The amount is kept in total_ so that ActualizaTextos can show it again in another language; an
// empty value shows text 259.
void TFrameProdPresel::PonTotal(std::optional<double> total)
{
    total_ = total;
    lbPrecioTotal->setText(total ? Q(TextoPrecioTotal(*total)) : Q(TextoId(259)));
}

// Hides or shows both amount columns together. The hint on the total appears only when the
// catalogue has no prices, and the headers are refreshed because their titles name the currency.
void TFrameProdPresel::PonColumnasPrecio()
{
    const bool precios = ObtenPreciosCatalogoActual() != 0;
    dbgProductos_->setColumnHidden(ColumnaDeCampo("PRICE"), !precios);
    dbgProductos_->setColumnHidden(ColumnaDeCampo("TOTAL"), !precios);
    lbPrecioTotal->setToolTip(precios ? QString() : Q(TextoId(547)));
    emit modelo_->headerDataChanged(Qt::Horizontal, 0, static_cast<int>(kColumnas.size()) - 1);
}

// --- active row and buttons -------------------------------------------------------

void TFrameProdPresel::ObtenRefActivaGrid()
{
    // Cleared first, so that without a current row nothing is remembered and PonRefActivaGrid
    // leaves the grid where it is. bitbtUbicarClick also writes codigosActivos_, and
    // ObtenCodigosUbicar returns whichever value was stored last.
    refActiva_.reset();
    codigosActivos_.reset();
    if (NumFilas() == 0 || !dbgProductos_->currentIndex().isValid())
        return;
    refActiva_ = ValorFila("Referencia").value_or(std::string());
    codigosActivos_ = ValorFila("Codigos");
}

// Looks for the remembered codes first and falls back on the reference only when no codes were
// stored. If codes were stored but no row has them, the current row stays as it is.
void TFrameProdPresel::PonRefActivaGrid()
{
    auto irA = [this](int f) { dbgProductos_->setCurrentIndex(modelo_->index(f, ColumnaDeCampo("REFERENCIA"))); };
    const int n = NumFilas();
    if (codigosActivos_) {
        for (int f = 0; f < n; ++f) {
            const plataforma::Valor* c = modelo_->Campo(f, "Codigos");
            if (!c->EsNulo() && IgualesSinMayusculas(c->ComoTexto(), *codigosActivos_))
                return irA(f);
        }
        return;
    }
    if (!refActiva_)
        return;
    int f = 0;
    while (f < n && !IgualesSinMayusculas(modelo_->TextoCampo(f, "Referencia"), *refActiva_))
        ++f;
    if (f == n)
        return;
    // An uncoded product shares its reference with coded ones: go on to the uncoded row.
    while (!modelo_->Campo(f, "Codigos")->EsNulo() && f + 1 < n) {
        // Example: rows 0, 1 and 2 share the reference, and only row 2 has NULL codes. The search
        // above stops at 0, row 1 matches but is coded, and row 2 ends the loop and becomes
        // current.
        ++f;
        if (IgualesSinMayusculas(modelo_->TextoCampo(f, "Referencia"), *refActiva_) &&
            modelo_->Campo(f, "Codigos")->EsNulo())
            break;
    }
    irA(f);
}

// trasCarga is true after the chooser is refilled and false on a mere row change. Only the first
// case touches bitbtAnadir and bitbtnBorrarProd, and it also lets the sheet buttons through
// without asking whether the catalogue is available.
void TFrameProdPresel::PonBotones(bool trasCarga)
{
    const std::array<QPushButton*, 7> fila = {bitbtUbicar,  bitbtVerCobertura,   bitbtModifCantidad, bitbtVerFicha,
                                              bitbtImprimirFicha, bitbtActualizarDatos, bitbtBorrarNoUsadas};
    if (trasCarga) {
        bitbtAnadir->setEnabled(true);
        bitbtnBorrarProd->setEnabled(NumFilas() > 0);
    }
    if (NumFilas() == 0 || !dbgProductos_->currentIndex().isValid()) {
        for (QPushButton* b : fila)
            b->setEnabled(false);
        return;
    }
    std::string referencia = ValorFila("Referencia").value_or(std::string());
    std::optional<std::string> codigos = ValorFila("Codigos");
    std::string* pCodigos = codigos ? &*codigos : nullptr;
    const std::string catalogoFila = ValorFila("Vuvoriru").value_or(std::string());
    const std::string& actual = ObtenCatalogoActual();
    const std::optional<std::string> tipoTexto = ValorFila("TipoDpVelmo");
    const int tipo = tipoTexto ? static_cast<int>(plataforma::Valor(*tipoTexto).ComoReal()) : -1;
    const double noUbicados = std::stod(ValorFila("NoUbicados").value_or("0"));
    // Under a new-style working catalogue a sheet needs a row of that same catalogue. With "A" as
    // working catalogue and a row of "B", both sheet buttons are off and bitbtActualizarDatos is
    // on.
    const bool ficha = (trasCarga || ObtenCatalogoDisponible()) &&
                       (!EsCatalogoNuevo(actual) || IgualesSinMayusculas(catalogoFila, actual));

    // Both checks take a writable pointer, so each gets its own copy of the reference and cannot
    // disturb the other's input.
    std::string ref1 = referencia, ref2 = referencia;
    bitbtUbicar->setEnabled(projectdb::EsUbicableProducto(pCodigos, &ref1));
    bitbtVerCobertura->setEnabled(projectdb::TipoCalculoProducto(pCodigos, &ref2) != 0);
    // Kinds 1 and 2 always allow a change of quantity; kind 4 only while NoUbicados is above zero,
    // so 4 with 0 disables the button.
    bitbtModifCantidad->setEnabled(tipo == 1 || tipo == 2 || (tipo == 4 && noUbicados > 0));
    bitbtVerFicha->setEnabled(ficha);
    bitbtImprimirFicha->setEnabled(ficha);
    bitbtActualizarDatos->setEnabled(DeOtroCatalogo(catalogoFila));
    bitbtBorrarNoUsadas->setEnabled(true);
}

void TFrameProdPresel::queryAuxAfterScroll()
{
    PonBotones(false);
    SigueVisorCobertura();
}

// --- grid events ------------------------------------------------------------------

void TFrameProdPresel::dbgProductosTitleClick(int columna)
{
    if (columna < 0 || columna >= static_cast<int>(kColumnas.size()) || EsCampoImagen(kColumnas[columna].campo))
        return;
    // A second click on the sorted column reverses it, and another column starts ascending. From
    // the initial REFERENCIA ascending, clicking REFERENCIA gives descending, and clicking TOTAL
    // then gives TOTAL ascending.
    if (IgualesSinMayusculas(kColumnas[columna].campo, columnaOrden_)) {
        ordenAscendente_ = !ordenAscendente_;
    } else {
        columnaOrden_ = kColumnas[columna].campo;
        ordenAscendente_ = true;
    }
    // Has to precede the load, whose model reset loses the current row.
    ObtenRefActivaGrid();
    CargaProductos();
    PonRefActivaGrid();
    // The arrow and the bold title come from the frame's sort fields, so the header is repainted
    // to follow them.
    dbgProductos_->horizontalHeader()->viewport()->update();
}

// Only records the choice, which is then read through ObtenRefUbicar and ObtenCodigosUbicar. It
// repeats the check behind the button's state because it can also be called directly.
void TFrameProdPresel::bitbtUbicarClick()
{
    std::optional<std::string> codigos = ValorFila("Codigos");
    std::string referencia = ValorFila("Referencia").value_or(std::string());
    if (NumFilas() == 0 || !projectdb::EsUbicableProducto(codigos ? &*codigos : nullptr, &referencia))
        return;
    // Read from the row again, since the check above received a writable pointer to the local
    // copy.
    refUbicar_ = ValorFila("Referencia").value_or(std::string());
    codigosActivos_ = ValorFila("Codigos");
}

void TFrameProdPresel::dbgProductosDblClick()
{
    const QModelIndex i = dbgProductos_->currentIndex();
    // Only the NOUBICADOS column leads to the quantity; a double click elsewhere, or with that
    // button disabled, means placing the product.
    if (bitbtModifCantidad->isEnabled() && i.isValid() && i.column() == ColumnaDeCampo("NOUBICADOS")) {
        bitbtModifCantidadClick();
        return;
    }
    // isVisibleTo ignores whether the frame itself is on screen, so this fails only when the
    // button has been hidden, which turns the action off too.
    if (bitbtUbicar->isVisibleTo(this) && bitbtUbicar->isEnabled())
        bitbtUbicarClick();
}

// --- catalogue chooser and actions -------------------------------------------------

std::string TFrameProdPresel::TextoCatalogoTrabajo() const
{
    // An unavailable catalogue is marked with text 352 in brackets. cbCatalogosChange recognises
    // the mark by that same text, so both places must keep the same id.
    if (ObtenCatalogoDisponible())
        return ObtenDescripcionCatalogoActual();
    return ObtenDescripcionCatalogoActual() + " (" + TextoId(352) + ")";
}

void TFrameProdPresel::RellenaComboBoxCatalogos()
{
    // Makes cbCatalogosChange ignore events while the list is rebuilt; RotulaCatalogos clears it
    // at its end.
    rellenando_ = true;
    listaCatalogos_ = ListaCatalogos();
    ActualizaDisponibilidadCatalogo();
    // Keeps only new-style catalogues. Going from the last position down means a removal shifts
    // only entries already examined. QuitaActualLista takes no position, so the loop relies on
    // EnesimoLista having made p the current element.
    for (int p = listaCatalogos_.NumElementosLista(); p >= 1; --p)
        if (!EsCatalogoNuevo(listaCatalogos_.EnesimoLista(p)->id))
            listaCatalogos_.QuitaActualLista();
    const std::string& actual = ObtenCatalogoActual();
    // The working catalogue is added back when it is unavailable or old-style. Being last in the
    // list, it becomes the first entry of the chooser, which is filled in reverse.
    if (!ObtenCatalogoDisponible() || !EsCatalogoNuevo(actual))
        if (auto c = CatalogoDesdeId(actual))
            listaCatalogos_.InsertaFinalLista(std::move(c));
    RotulaCatalogos();
    PonColumnasPrecio();
    PonBotones(true);
    projectdb::TModuloDatos* m = projectdb::ModuloDatos();
    PonTotal(ObtenPreciosCatalogoActual() && m ? std::optional(SumaTotalAuxiliar(*m)) : std::nullopt);
}

void TFrameProdPresel::RotulaCatalogos()
{
    rellenando_ = true;
    const std::string& actual = ObtenCatalogoActual();
    cbCatalogos->clear();
    const std::string trabajo = TextoCatalogoTrabajo();
    const int n = listaCatalogos_.NumElementosLista();
    if (n > 0) {
        // Entry i shows list position n - i: with three catalogues, entry 0 is position 3 and
        // entry 2 is position 1. cbCatalogosChange undoes the same mapping, so the two must change
        // together.
        for (int p = n; p >= 1; --p) {
            const CatalogoInstalado* c = listaCatalogos_.EnesimoLista(p);
            if (c->descripcion.empty())
                cbCatalogos->addItem(Q(TextoId(342)));
            else if (IgualesSinMayusculas(c->id, actual))
                cbCatalogos->addItem(Q(trabajo));
            else
                cbCatalogos->addItem(Q(c->descripcion));
        }
        cbCatalogos->setCurrentIndex(EntradaCatalogoTrabajo());
    } else {
        cbCatalogos->addItem(Q(ObtenDescripcionCatalogoActual() + " (" + TextoId(352) + ")"));
        cbCatalogos->setCurrentIndex(0);
    }
    rellenando_ = false;
}

// Finds the working catalogue by its shown text, ignoring case. If no entry carries that text, -1
// leaves the chooser without a selection.
int TFrameProdPresel::EntradaCatalogoTrabajo() const
{
    const QString trabajo = Q(TextoCatalogoTrabajo());
    for (int i = 0; i < cbCatalogos->count(); ++i)
        if (cbCatalogos->itemText(i).compare(trabajo, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// A catalogue installed or removed while the program runs shows when the list opens.
void TFrameProdPresel::cbCatalogosDropDown()
{
    RellenaComboBoxCatalogos();
}

void TFrameProdPresel::cbCatalogosChange(int entrada)
{
    if (rellenando_)
        return;
    ObtenRefActivaGrid();
    if (entrada < 0)
        return;
    const std::string texto = cbCatalogos->itemText(entrada).toStdString().substr(0, 1023);
    // Nothing to do for an entry marked as unavailable or for the catalogue already in use.
    if (texto.find(TextoId(352)) != std::string::npos ||
        IgualesSinMayusculas(texto, ObtenDescripcionCatalogoActual()))
        return;
    const CatalogoInstalado* c = listaCatalogos_.EnesimoLista(listaCatalogos_.NumElementosLista() - entrada);
    if (!c)
        return;
    // c points into listaCatalogos_, which RellenaComboBoxCatalogos replaces, so the id is copied
    // before the message box opens.
    const std::string id = c->id;
    if (plataforma::CajaMensaje(TextoId(351), TextoId(76), MB_YESNO | MB_ICONQUESTION) == plataforma::IDYES) {
        // The project must be saved before its references are updated; any result other than 0
        // stops the change with a message.
        if (projectdb::GrabaProyecto() != 0) {
            plataforma::CajaMensaje(TextoId(87), TextoId(21), MB_ICONEXCLAMATION);
            return;
        }
        if (ActualizaReferenciaCatalogo(std::nullopt, id) == 2)
            plataforma::CajaMensaje(TextoId(349), TextoId(21), MB_ICONEXCLAMATION);
        return;
    }
    // After a refusal the chooser returns to the working catalogue. setCurrentIndex does not emit
    // activated, so this handler is not entered again.
    cbCatalogos->setCurrentIndex(EntradaCatalogoTrabajo());
    PonColumnasPrecio();
    PonTotal(ObtenPreciosCatalogoActual() ? std::optional(CalculaPrecioTotal()) : std::nullopt);
}

void TFrameProdPresel::bitbtAnadirClick()
{
    if (!AseguraCatalogo()) {
        TFormCatalogoNoDisponible dialogo(this);
        dialogo.exec();
    }
    // Runs whether or not the catalogue could be secured, so the chooser and buttons show its
    // present availability.
    RellenaComboBoxCatalogos();
}

void TFrameProdPresel::bitbtVerFichaClick()
{
    // The window must exist before anything is requested from it; if it cannot be had within the
    // configured wait, no sheet is requested.
    if (!AseguraVentanaFicha(ObtenEsperasCatalogo().fichaVerMs))
        return;
    const std::string referencia = ValorFila("Referencia").value_or(std::string());
    MuestraVentanaCatalogo();
    PideVerFicha(referencia);
}

void TFrameProdPresel::bitbtActualizarDatosClick()
{
    // Availability may have changed since the button was enabled, so it is checked again before
    // any work.
    ActualizaDisponibilidadCatalogo();
    if (!ObtenCatalogoDisponible()) {
        plataforma::CajaMensaje(TextoId(349), TextoId(21), MB_ICONEXCLAMATION);
        return;
    }
    ObtenRefActivaGrid();
    if (!refActiva_)
        return;
    // Confirmation is asked only for a product in use: a count of 3 asks, while 0 or NULL goes
    // straight on.
    if (std::stod(ValorFila("Utilizados").value_or("0")) != 0 &&
        plataforma::CajaMensaje(TextoId(350), TextoId(76), MB_YESNO | MB_ICONQUESTION) != plataforma::IDYES) {
        dbgProductos_->setFocus();
        return;
    }
    projectdb::GrabaProyecto();
    if (ActualizaReferenciaCatalogo(*refActiva_, ObtenCatalogoActual()) == 2) {
        plataforma::CajaMensaje(TextoId(349), TextoId(21), MB_ICONEXCLAMATION);
        if (TFormPrincipal* p = FormPrincipal())
            p->ActualizaListas();
    }
    dbgProductos_->setFocus();
}

} // namespace mainwindow
