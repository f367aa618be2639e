/*
 * Shows the project's plans in a sortable, searchable grid and runs the commands on the selected
 * one. ConsultaPlanos builds the SQL from the sort column, direction and search text, and fills
 * the model; the header and search handlers change that state and then query again. The commands
 * read the selected row, remember its identifier in idPlanoSeleccionado_ and work through the plan
 * dialog or the project functions, with opening a plan gathered in bitbtVisualizarClick. Each list
 * registers itself in a shared vector, so CierraConsultasPlanos can mark them all as needing a new
 * query.
 */
#include "mainwindow/TFrameLstPlanos.h"

#include "mainwindow/TFormInfoPlano.h"
#include "mainwindow/RejillaRueda.h"
#include "mainwindow/TFormPrincipal.h"
#include "mainwindow/TextosBotones.h"
#include "mainwindow/VistaPlano.h"

#include "common/FicherosTrabajo.h"
#include "common/ProyectoActual.h"
#include "common/Textos.h"
#include "mainwindow/link/DifusionesCatalogo.h"
#include "mainwindow/link/EstadoCatalogo.h"
#include "plataforma/base/Dialogos.h"
#include "plataforma/ui/MedidasRejilla.h"
#include "plataforma/ui/ModeloResultado.h"
#include "projectdb/AperturaProyecto.h"
#include "projectdb/ModuloDatos.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <array>
#include <vector>
#include <strings.h>

namespace mainwindow {

namespace {

using plataforma::MB_ICONEXCLAMATION;
using plataforma::MB_ICONQUESTION;
using plataforma::MB_YESNO;

// The position in kColumnas is also the column number in the grid, so the SELECT in ConsultaPlanos
// must name these fields in the same order. With four entries, the identifier sits at index 4,
// which is kColumnas.size().
struct ColumnaRejilla {
    // Used both in the ORDER BY and to recognise the sorted column.
    const char* campo;
    // Identifier of the title in the message table, not the text itself.
    int titulo;
    int ancho;
};
// The grid's columns in order; the identifier follows, hidden.
// The text columns have the room; the file name takes the rest.
constexpr std::array<ColumnaRejilla, 4> kColumnas = {{
    {"nombrePlano", 813, 120},
    {"descripcion", 814, 200},
    {"observaciones", 815, 200},
    {"nombreFichPlano", 816, 100},
}};

// The lists now alive, not owned: the constructor adds each one and the destructor removes it. The
// static is created at first use, so no start-up order has to be respected.
std::vector<TFrameLstPlanos*>& Listas()
{
    static std::vector<TFrameLstPlanos*> listas;
    return listas;
}

// Sizes are compared first, since a string_view need not end in a null and strncasecmp must not
// read past it. Two empty values count as equal.
bool IgualSinCaso(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

// LIKE treats % and _ as wildcards: the search text is matched literally.
std::string PatronLiteral(const std::string& texto)
{
    // The backslash is escaped too, because the query declares it as the ESCAPE character. For
    // example, 50%_a becomes %50\%\_a%, and an empty text becomes %%, which matches any value that
    // is not NULL.
    std::string r = "%";
    for (const char c : texto) {
        if (c == '%' || c == '_' || c == '\\')
            r += '\\';
        r += c;
    }
    return r + "%";
}

// Returns the button pressed, which matters only when estilo asks a question.
int Aviso(int id, unsigned estilo = MB_ICONEXCLAMATION)
{
    return plataforma::CajaMensaje(common::TextoPorId(id), common::TextoPorId(8), estilo);
}

} // namespace

// The titles come from the message table; the sorted column shows a triangle.
class ModeloPlanos : public plataforma::ModeloResultado {
public:
    using plataforma::ModeloResultado::ModeloResultado;
    // Must be set before the model is given to the view, because headerData reads the sort state
    // through it without a null test.
    const TFrameLstPlanos* frame = nullptr;
    QFont fuente; // the grid's titles

    // A value wider than its column shows whole in the tooltip.
    QVariant data(const QModelIndex& indice, int rol) const override
    {
        // The width is not measured: each cell with text offers its tooltip, and an empty one
        // returns a null QVariant so that no blank tip appears.
        if (rol == Qt::ToolTipRole && indice.isValid()) {
            const QString t = ModeloResultado::data(indice, Qt::DisplayRole).toString();
            return t.isEmpty() ? QVariant() : QVariant(t);
        }
        return ModeloResultado::data(indice, rol);
    }

    QVariant headerData(int seccion, Qt::Orientation o, int rol) const override
    {
        // Row headers and the hidden identifier column have no entry in kColumnas; they go to the
        // base class before the array is indexed.
        if (o != Qt::Horizontal || seccion < 0 || seccion >= static_cast<int>(kColumnas.size()))
            return ModeloResultado::headerData(seccion, o, rol);
        const bool ordenada = IgualSinCaso(kColumnas[seccion].campo, frame->ColumnaOrden());
        if (rol == Qt::DisplayRole) {
            QString t = QString::fromStdString(common::TextoPorId(kColumnas[seccion].titulo));
            if (ordenada)
                t += frame->OrdenAscendente() ? QStringLiteral(" \u25B2") : QStringLiteral(" \u25BC");
            return t;
        }
        // A narrow list cuts its heads: the whole title is a tooltip away.
        if (rol == Qt::ToolTipRole)
            return QString::fromStdString(common::TextoPorId(kColumnas[seccion].titulo));
        // Starts from the grid's own title font, so only the weight changes. AnchoTitulos measures
        // the triangle in bold for the same reason.
        if (rol == Qt::FontRole && ordenada) {
            QFont f = fuente;
            f.setBold(true);
            return f;
        }
        return ModeloResultado::headerData(seccion, o, rol);
    }
};

// The grid: Enter opens the plan.
class RejillaPlanos : public RejillaRueda {
public:
    using RejillaRueda::RejillaRueda;
    // While this is empty, Enter goes to the table view like any other key.
    std::function<void()> alPulsarEnter;

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && alPulsarEnter) {
            alPulsarEnter();
            return;
        }
        QTableView::keyPressEvent(e);
    }
};

TFrameLstPlanos::TFrameLstPlanos(QWidget* parent) : QWidget(parent)
{
    // Pairs with the erase in the destructor; without that, CierraConsultasPlanos would write to a
    // destroyed list.
    Listas().push_back(this);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(4, 4, 4, 4);
    l->setSpacing(3);

    auto* modelo = new ModeloPlanos(this);
    // Set before setModel, since the view may ask for titles as soon as it has the model.
    modelo->frame = this;
    modelo_ = modelo;
    dbgPlanos_ = new RejillaPlanos(this);
    dbgPlanos_->setObjectName(QStringLiteral("dbgPlanos"));
    dbgPlanos_->setModel(modelo_);
    modelo->fuente = dbgPlanos_->horizontalHeader()->font();
    dbgPlanos_->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgPlanos_->setSelectionMode(QAbstractItemView::SingleSelection);
    dbgPlanos_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgPlanos_->verticalHeader()->setDefaultSectionSize(20);
    dbgPlanos_->verticalHeader()->setFixedWidth(12);
    dbgPlanos_->horizontalHeader()->setSectionsClickable(true);
    // The identifier is hidden, so the last visible section, the file name, is the one that
    // stretches.
    dbgPlanos_->horizontalHeader()->setStretchLastSection(true);
    plataforma::AltoParaFilas(dbgPlanos_, 4);
    l->addWidget(dbgPlanos_, 1);
    connect(dbgPlanos_->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int c) { dbgPlanosTitleClick(c); });
    // Qt sends clicked before doubleClicked, so a double click on the plans tab can run the open
    // command twice. The second pass finds the plan already current and does not load it again.
    connect(dbgPlanos_, &QTableView::clicked, this, [this](const QModelIndex& i) {
        dbgPlanosCellClick(i.row());
        if (trasEventoRejilla)
            trasEventoRejilla();
    });
    connect(dbgPlanos_, &QTableView::doubleClicked, this, [this] {
        dbgPlanosDblClick();
        if (trasEventoRejilla)
            trasEventoRejilla();
    });
    dbgPlanos_->alPulsarEnter = [this] {
        bitbtVisualizarClick();
        if (trasEventoRejilla)
            trasEventoRejilla();
    };

    auto* botones = new QHBoxLayout;
    // Fills the public member through the reference; the order of the calls below is the order of
    // the buttons from left to right.
    auto boton = [&](QPushButton*& b, const char* nombre) {
        b = new QPushButton(this);
        b->setObjectName(QString::fromLatin1(nombre));
        botones->addWidget(b);
    };
    boton(bitbtVisualizar, "bitbtVisualizar");
    boton(bitbtNuevo, "bitbtNuevo");
    boton(bitbtModificar, "bitbtModificar");
    boton(bitbtDuplicar, "bitbtDuplicar");
    boton(bitbtEliminar, "bitbtEliminar");
    l->addLayout(botones);

    gbMostrar = new QGroupBox(this);
    gbMostrar->setObjectName(QStringLiteral("gbMostrar"));
    auto* g = new QHBoxLayout(gbMostrar);
    g->setContentsMargins(6, 2, 6, 4);
    rbTodos = new QRadioButton(gbMostrar);
    rbTodos->setObjectName(QStringLiteral("rbTodos"));
    rbTodos->setChecked(true);
    rbTexto = new QRadioButton(gbMostrar);
    rbTexto->setObjectName(QStringLiteral("rbTexto"));
    edBusqueda = new QLineEdit(gbMostrar);
    edBusqueda->setObjectName(QStringLiteral("edBusqueda"));
    g->addWidget(rbTodos);
    g->addWidget(rbTexto);
    g->addWidget(edBusqueda, 1);
    l->addWidget(gbMostrar);
    // clicked, unlike toggled, comes only from the user, so the setChecked above does not start a
    // query during construction.
    connect(rbTodos, &QRadioButton::clicked, this, [this] { rbTodosClick(); });
    connect(rbTexto, &QRadioButton::clicked, this, [this] { rbTextoClick(); });
    // Enter searches only while the text option is chosen. Typing alone never queries.
    connect(edBusqueda, &QLineEdit::returnPressed, this, [this] {
        if (rbTexto->isChecked())
            rbTextoClick();
    });

    ActualizaTextos();
}

TFrameLstPlanos::~TFrameLstPlanos()
{
    std::erase(Listas(), this);
}

QTableView* TFrameLstPlanos::Rejilla() const
{
    return dbgPlanos_;
}

void TFrameLstPlanos::ActualizaTextos()
{
    gbMostrar->setTitle(QString::fromStdString(common::TextoPorId(817)));
    rbTodos->setText(QString::fromStdString(common::TextoPorId(818)));
    PonTextosBotones({
        {bitbtVisualizar, 819, 820},
        {bitbtNuevo, 821, 822},
        {bitbtModificar, 823, 824},
        {bitbtDuplicar, 825, 826},
        {bitbtEliminar, 827, 828},
    });
    MarcaTitulos();
}

// Tells the view to ask for the titles again, which moves the triangle and the bold to the current
// sort column, and then adapts the widths.
void TFrameLstPlanos::MarcaTitulos()
{
    emit modelo_->headerDataChanged(Qt::Horizontal, 0, static_cast<int>(kColumnas.size()) - 1);
    AnchoTitulos();
}

// The sorted title carries its triangle after a space.
void TFrameLstPlanos::AnchoTitulos()
{
    QFont negrita = dbgPlanos_->horizontalHeader()->font();
    negrita.setBold(true);
    plataforma::AnchoParaTitulos(dbgPlanos_, QFontMetrics(negrita).horizontalAdvance(QStringLiteral(" \u25B2")));
}

// Reads the rows again with the current search and order. Without a data module it returns with
// everything unchanged, abierta_ included. Afterwards it selects the remembered plan again, or the
// first row if that plan is not in the result; selecting from code sends no clicked signal, so no
// plan is opened.
void TFrameLstPlanos::ConsultaPlanos()
{
    projectdb::TModuloDatos* m = projectdb::ModuloDatos();
    if (!m)
        return;
    // A column name cannot be bound as a parameter, so the ORDER BY takes its name from kColumnas,
    // and an unknown columnaOrden_ falls back to nombrePlano.
    std::string campo = kColumnas[0].campo;
    for (const auto& c : kColumnas)
        if (IgualSinCaso(c.campo, columnaOrden_))
            campo = c.campo;
    std::string sql = "SELECT nombrePlano, descripcion, observaciones, nombreFichPlano, idPlano FROM planos";
    plataforma::Parametros parametros;
    // An unset text means no WHERE at all. ?1 appears four times but is one parameter, so a single
    // value is pushed.
    if (textoBusqueda_) {
        sql += " WHERE NombrePlano LIKE ?1 ESCAPE '\\' OR NombreFichPlano LIKE ?1 ESCAPE '\\'"
               " OR Descripcion LIKE ?1 ESCAPE '\\' OR Observaciones LIKE ?1 ESCAPE '\\'";
        parametros.push_back(plataforma::Valor(PatronLiteral(*textoBusqueda_)));
    }
    // Sorting descending by descripcion, for instance, adds " ORDER BY descripcion DESC".
    sql += " ORDER BY " + campo + (ordenAscendente_ ? "" : " DESC");
    modelo_->PonResultado(m->Bd().Consulta(sql, parametros));
    abierta_ = true;
    // Widths go back to the table's values on every query, so a width dragged by the user lasts
    // until the next one. AnchoTitulos runs afterwards so that it works from these widths.
    for (int c = 0; c < static_cast<int>(kColumnas.size()); ++c)
        dbgPlanos_->setColumnWidth(c, kColumnas[c].ancho);
    AnchoTitulos();
    dbgPlanos_->setColumnHidden(static_cast<int>(kColumnas.size()), true);
    // A query opens on its first row.
    if ((idPlanoSeleccionado_.empty() || !LocalizaPlano(idPlanoSeleccionado_)) && NumFilas() > 0)
        dbgPlanos_->selectRow(0);
}

// Queries only if the list was marked closed; otherwise it just moves the selection within the
// rows already loaded. With no current plan identifier the selection is left alone.
void TFrameLstPlanos::SeleccionaPlanoActual()
{
    if (!abierta_)
        ConsultaPlanos();
    idPlanoSeleccionado_ = common::ObtenPlanoActual()->id;
    if (!idPlanoSeleccionado_.empty())
        LocalizaPlano(idPlanoSeleccionado_);
}

// Only clears the flag: the rows on screen stay until the next query. It is a friend because
// abierta_ is private.
void CierraConsultasPlanos()
{
    for (TFrameLstPlanos* l : Listas())
        l->abierta_ = false;
}

int TFrameLstPlanos::NumFilas() const
{
    return modelo_->rowCount();
}

// Gives nullopt when there is no valid current row or the field is not in the result, and an empty
// string when the field is NULL, so callers can tell the two apart.
std::optional<std::string> TFrameLstPlanos::ValorFila(const char* campo) const
{
    const QModelIndex i = dbgPlanos_->currentIndex();
    if (!i.isValid() || i.row() >= NumFilas())
        return std::nullopt;
    const auto& r = modelo_->ObtenResultado();
    const int c = r.IndiceCampo(campo);
    if (c < 0)
        return std::nullopt;
    const plataforma::Valor& v = r.En(i.row(), c);
    if (v.EsNulo())
        return std::string();
    return v.ComoTexto();
}

// Here both cases collapse into an empty string.
std::string TFrameLstPlanos::IdPlanoFila() const
{
    return ValorFila("idPlano").value_or(std::string());
}

// Looks only through the loaded rows, so a new plan is found only after the list has been queried
// again. The comparison is case sensitive, and on false the selection does not change. If the
// result lacks the field, c is negative and the loop never starts.
bool TFrameLstPlanos::LocalizaPlano(const std::string& idPlano)
{
    const auto& r = modelo_->ObtenResultado();
    const int c = r.IndiceCampo("idPlano");
    for (int f = 0; c >= 0 && f < r.NumRegistros(); ++f) {
        const plataforma::Valor& v = r.En(f, c);
        if (!v.EsNulo() && v.ComoTexto() == idPlano) {
            dbgPlanos_->selectRow(f);
            return true;
        }
    }
    return false;
}

// --- search and sort ---------------------------------------------------------

void TFrameLstPlanos::rbTodosClick()
{
    // Unset is not the same as empty: an empty text would still add the WHERE clause.
    textoBusqueda_.reset();
    ConsultaPlanos();
}

void TFrameLstPlanos::rbTextoClick()
{
    // Keeps a copy of the text, so sorting by a title repeats the last search even if the box has
    // been edited since.
    textoBusqueda_ = edBusqueda->text().toStdString();
    ConsultaPlanos();
}

void TFrameLstPlanos::dbgPlanosTitleClick(int columna)
{
    if (columna < 0 || columna >= static_cast<int>(kColumnas.size()))
        return;
    // A new column starts ascending and the same column flips. From the initial nombrePlano
    // ascending, clicking descripcion once sorts it ascending and clicking it again sorts it
    // descending.
    if (!IgualSinCaso(kColumnas[columna].campo, columnaOrden_)) {
        columnaOrden_ = kColumnas[columna].campo;
        ordenAscendente_ = true;
    } else {
        ordenAscendente_ = !ordenAscendente_;
    }
    MarcaTitulos();
    ConsultaPlanos();
}

// --- commands -------------------------------------------------------------------

void TFrameLstPlanos::bitbtVisualizarClick()
{
    TFormPrincipal* principal = FormPrincipal();
    // With no plans it offers to create one. The count is tested again because the creation dialog
    // may have been cancelled.
    if (NumFilas() == 0) {
        if (Aviso(1183, MB_YESNO | MB_ICONQUESTION) != plataforma::IDYES)
            return;
        bitbtNuevoClick();
        if (NumFilas() == 0)
            return;
    }
    // The identifier and file name are read before the save below, since that may leave the list
    // marked closed and its rows have to be queried again. At most 255 bytes of the name are used.
    idPlanoSeleccionado_ = IdPlanoFila();
    const std::string fichero = ValorFila("nombreFichPlano").value_or(std::string()).substr(0, 255);
    common::Plano* actual = common::ObtenPlanoActual();
    // Choosing the plan that is already current skips both the save and the load, and goes
    // straight to showing it.
    if (!IgualSinCaso(idPlanoSeleccionado_, actual->id)) {
        // Saving is tried only when the current plan has changes. If it fails, the new plan is not
        // loaded, so those changes stay in memory.
        if (actual->modificado && projectdb::GrabaProyecto() != 0) {
            plataforma::CajaMensaje(common::TextoPorId(79), common::TextoPorId(21), MB_ICONEXCLAMATION);
            if (principal)
                principal->ActualizaListas();
            return;
        }
        // Saving may have marked the list closed. The new query finds the row through
        // idPlanoSeleccionado_, set above, so ValorFila still refers to the chosen plan.
        if (!abierta_)
            ConsultaPlanos();
        if (projectdb::CargaPlano(fichero) != 0) {
            plataforma::CajaMensaje(ValorFila("nombrePlano").value_or(std::string()), common::TextoPorId(86),
                                    MB_ICONEXCLAMATION);
            // After a failed load the remembered identifier returns to the current plan, so a
            // later click on the failed row counts as a change and tries again.
            idPlanoSeleccionado_ = common::ObtenPlanoActual()->id;
        } else {
            MuestraVistaPlanoCargado();
        }
    }
    // Reached also after a failed load. If the plans tab is already showing, its view is
    // refreshed; otherwise the tab is activated.
    if (principal) {
        if (principal->MuestraPestanaPlanos())
            RefrescaVistaPlano();
        else
            principal->ActivaPestanaPlanos();
        principal->ActualizaListas();
    }
}

void TFrameLstPlanos::bitbtNuevoClick()
{
    // With no remembered plan, a query made while the dialog works selects the first row.
    idPlanoSeleccionado_.clear();
    TFormInfoPlano dialogo(this, ModoInfoPlano::Nuevo, std::string());
    if (dialogo.exec() != TFormInfoPlano::Aceptado)
        return;
    TFormPrincipal* principal = FormPrincipal();
    if (principal)
        principal->CargaPestanaProyecto();
    LocalizaPlano(dialogo.IdPlanoEditado());
    // Only the plans tab opens the new plan at once; elsewhere it is just selected. This nests
    // inside bitbtVisualizarClick when the list was empty, and ends because there is a row by
    // then.
    if (principal && principal->MuestraPestanaPlanos()) {
        bitbtVisualizarClick();
        dbgPlanos_->setFocus();
    }
}

void TFrameLstPlanos::bitbtModificarClick()
{
    if (NumFilas() == 0) {
        Aviso(862);
        return;
    }
    idPlanoSeleccionado_ = IdPlanoFila();
    TFormInfoPlano dialogo(this, ModoInfoPlano::Modificar, idPlanoSeleccionado_);
    // Cancelling returns before any refresh, though the selected row stays remembered.
    if (dialogo.exec() != TFormInfoPlano::Aceptado)
        return;
    TFormPrincipal* principal = FormPrincipal();
    if (principal && principal->MuestraPestanaPlanos())
        dbgPlanos_->setFocus();
    if (principal)
        principal->ActualizaListas();
}

void TFrameLstPlanos::bitbtDuplicarClick()
{
    if (NumFilas() == 0) {
        Aviso(862);
        return;
    }
    idPlanoSeleccionado_ = IdPlanoFila();
    TFormInfoPlano dialogo(this, ModoInfoPlano::Duplicar, idPlanoSeleccionado_);
    if (dialogo.exec() != TFormInfoPlano::Aceptado)
        return;
    TFormPrincipal* principal = FormPrincipal();
    if (principal)
        principal->ActualizaListas();
    // Has to follow ActualizaListas, as LocalizaPlano sees only rows already loaded.
    LocalizaPlano(dialogo.IdPlanoEditado());
    if (principal && principal->MuestraPestanaPlanos()) {
        bitbtVisualizarClick();
        dbgPlanos_->setFocus();
    }
}

void TFrameLstPlanos::bitbtEliminarClick()
{
    if (NumFilas() == 0) {
        Aviso(862);
        return;
    }
    idPlanoSeleccionado_ = IdPlanoFila();
    // Taken before the deletion, while the row is still there to read.
    const std::string nombre = ValorFila("nombrePlano").value_or(std::string());
    const std::string pregunta = common::TextoConValor(306, nombre);
    if (plataforma::CajaMensaje(pregunta, common::TextoPorId(8), MB_YESNO | MB_ICONQUESTION) != plataforma::IDYES)
        return;
    const int r = projectdb::BorraPlano(idPlanoSeleccionado_);
    // -1 has its own message and any other nonzero result shares another; neither returns, so the
    // refresh below runs in every case.
    if (r == -1)
        Aviso(829);
    else if (r != 0)
        Aviso(89);
    // The lists are read again whatever the result.
    CierraConsultasPlanos();
    if (TFormPrincipal* principal = FormPrincipal())
        principal->ActualizaListas();
    // The two calls are a pair around the notice: a return added between them would leave message
    // handling switched off.
    PonAtenderMensajesCatalogo(0);
    AvisaReleerCatalogo();
    PonAtenderMensajesCatalogo(1);
}

// --- grid events ------------------------------------------------------------------

void TFrameLstPlanos::dbgPlanosDblClick()
{
    bitbtVisualizarClick();
}

// On the project tab a single click only selects; on the plans tab it opens the plan. Comparing
// with idPlanoSeleccionado_ makes a second click on the same row do nothing.
void TFrameLstPlanos::dbgPlanosCellClick(int fila)
{
    TFormPrincipal* principal = FormPrincipal();
    if (!principal || !principal->MuestraPestanaPlanos() || fila < 0)
        return;
    if (!IgualSinCaso(IdPlanoFila(), idPlanoSeleccionado_)) {
        bitbtVisualizarClick();
        dbgPlanos_->setFocus();
    }
}

} // namespace mainwindow
