/*
 * Shows a plan's layers as a ticked list and applies each action straight to the plan's data, so
 * closing undoes nothing. MuestraCapas binds the plan and fills the list. The handlers then change
 * a layer's visible flag or remove layers, keep the rows in step, recompute which buttons are
 * usable and repaint the plan window. The list is sorted, so a row number is not a layer index,
 * and layers are matched to rows by name. The handlers return at once while no plan is bound, so
 * MuestraCapas has to run first.
 */
#include "planedit/TFormDXF.h"

#include "common/Plano.h"
#include "common/ProyectoActual.h"
#include "common/Textos.h"
#include "planedit/CalculoPlano.h"
#include "planedit/base/AreaTrabajo.h"
#include "planedit/base/Controles.h"
#include "planedit/base/TFormVenEdicion.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>

namespace planedit {

namespace {

QPushButton* Boton(QWidget* padre, const char* nombre, const QRect& r)
{
    auto* b = new QPushButton(padre);
    b->setObjectName(nombre);
    b->setGeometry(r);
    return b;
}

// A layer name as the list sorts it: without case and accents, so that "velmo" stands
// beside "Vanos" and not after every capital.
QString ClaveOrden(const QString& nombre)
{
    QString clave;
    for (const QChar c : nombre.normalized(QString::NormalizationForm_D))
        if (c.category() != QChar::Mark_NonSpacing)
            clave.append(c.toCaseFolded());
    return clave;
}

// A list row that sorts by the folded name. QListWidget calls operator< when it places a row, so
// the order applies as soon as an item is added.
class ItemCapa : public QListWidgetItem {
public:
    explicit ItemCapa(const QString& nombre) : QListWidgetItem(nombre), clave_(ClaveOrden(nombre)) {}
    bool operator<(const QListWidgetItem& otro) const override
    {
        // The other item arrives as the base class, without a stored key, so its key is worked out
        // at each comparison.
        const QString otra = ClaveOrden(otro.text());
        // Names with equal keys fall back to the exact text, so "MURO" and "muro" still have a
        // definite order, capitals first.
        return clave_ != otra ? clave_ < otra : text() < otro.text();
    }

private:
    // Computed once from the name given at construction. A later setText would leave it stale, but
    // the rows are not editable.
    QString clave_;
};

} // namespace

TFormDXF::TFormDXF(QWidget* owner) : QDialog(owner)
{
    setObjectName("FormDXF");
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(342, 156);
    setAutoFillBackground(true);
    QPalette fondo = palette();
    fondo.setColor(QPalette::Window, QColor(0xDC, 0xE0, 0xE2));  // 14868700 read as BGR
    setPalette(fondo);
    QFont f("Verdana");
    f.setPixelSize(11);
    setFont(f);

    bitbtCerrar = Boton(this, "bitbtCerrar", {250, 129, 87, 23});
    QFont negrita = font();
    negrita.setBold(true);
    bitbtCerrar->setFont(negrita);
    // Without this, Enter could press a button, since QDialog makes its push buttons auto-default.
    // The four action buttons are treated the same below.
    bitbtCerrar->setAutoDefault(false);
    chLiBoxCapas = new QListWidget(this);
    chLiBoxCapas->setObjectName("chLiBoxCapas");
    chLiBoxCapas->setGeometry(4, 7, 184, 108);
    chLiBoxCapas->setSortingEnabled(true);
    btObstaculos = Boton(this, "btObstaculos", {192, 51, 145, 19});
    btBorrar = Boton(this, "btBorrar", {192, 73, 145, 19});
    lbNota = new QLabel(this);
    lbNota->setObjectName("lbNota");
    lbNota->setGeometry(4, 122, 181, 26);
    lbNota->setWordWrap(true);
    btSeleccionarTodas = Boton(this, "btSeleccionarTodas", {192, 7, 145, 19});
    btDeseleccionarTodas = Boton(this, "btDeseleccionarTodas", {192, 29, 145, 19});
    for (QPushButton* b : {btObstaculos, btBorrar, btSeleccionarTodas, btDeseleccionarTodas})
        b->setAutoDefault(false);

    // Rejecting loses nothing, because each change has already been written to the plan.
    connect(bitbtCerrar, &QPushButton::clicked, this, &QDialog::reject);
    // itemChanged also fires when code changes a row already in the list, so the methods that
    // rebuild or trim the list block its signals first.
    connect(chLiBoxCapas, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) { chLiBoxCapasClick(item); });
    connect(btSeleccionarTodas, &QPushButton::clicked, this, [this] { MarcaTodas(1); });
    connect(btDeseleccionarTodas, &QPushButton::clicked, this, [this] { MarcaTodas(0); });
    connect(btObstaculos, &QPushButton::clicked, this, [this] { btObstaculosClick(); });
    connect(btBorrar, &QPushButton::clicked, this, [this] { btBorrarClick(); });
    FormCreate();
}

void TFormDXF::FormCreate()
{
    setWindowTitle(Texto(632));
    btObstaculos->setText(Texto(633));
    btBorrar->setText(Texto(634));
    btSeleccionarTodas->setText(Texto(757));
    btDeseleccionarTodas->setText(Texto(758));
    bitbtCerrar->setText(Texto(487));
    lbNota->setText(Texto(635));
}

// Enabling follows the ticks while visibility follows the flags, so a button can be shown yet
// greyed out. With a null plan the dialog stays empty and its handlers do nothing.
void TFormDXF::MuestraCapas(common::Plano* plano, bool seleccionar, bool deseleccionar, bool obstaculos,
                            bool borrar)
{
    if (!plano)
        return;
    if (!plano_)
        plano_ = plano;
    RellenaListaCapas();
    const int items = chLiBoxCapas->count();
    int marcados = 0;
    for (int i = 0; i < items; ++i)
        marcados += chLiBoxCapas->item(i)->checkState() == Qt::Checked ? 1 : 0;
    // Converting needs at least one ticked row and deleting at least one unticked. With 5 layers
    // all ticked, the first button is on and the second off; with 3 of 5 ticked, both are on.
    btObstaculos->setEnabled(marcados != 0);
    btBorrar->setEnabled(items > marcados);
    btSeleccionarTodas->setEnabled(items != 0);
    btDeseleccionarTodas->setEnabled(items != 0);
    btSeleccionarTodas->setVisible(seleccionar);
    btDeseleccionarTodas->setVisible(deseleccionar);
    btObstaculos->setVisible(obstaculos);
    btBorrar->setVisible(borrar);
}

void TFormDXF::RellenaListaCapas()
{
    // Keeps chLiBoxCapasClick from running against a half-filled list.
    const QSignalBlocker bloqueo(chLiBoxCapas);
    chLiBoxCapas->clear();
    for (const common::CapaDXF& capa : plano_->capas) {
        auto* item = new ItemCapa(QString::fromStdString(capa.nombre));
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(capa.visible ? Qt::Checked : Qt::Unchecked);
        // The list takes ownership of the item and inserts it at its sorted place, not at the end.
        chLiBoxCapas->addItem(item);
    }
}

// Counts the plan's flags rather than the ticks. It dereferences plano_, so callers check it for
// null first.
int TFormDXF::NumVisibles() const
{
    int n = 0;
    for (const common::CapaDXF& capa : plano_->capas)
        n += capa.visible ? 1 : 0;
    return n;
}

// Compares the list's row count with the plan's visible layers, so it is right only once both have
// been brought into step.
void TFormDXF::ActualizaBotonesCapas()
{
    const int visibles = NumVisibles();
    btObstaculos->setEnabled(visibles != 0);
    btBorrar->setEnabled(chLiBoxCapas->count() > visibles);
}

// Without a work area or a current window, just the dialog itself is redrawn; the plan data has
// changed either way.
void TFormDXF::ActualizaPlano()
{
    update();
    if (AreaTrabajo* area = ObtenAreaTrabajo())
        if (TFormVenEdicion* ventana = area->VentanaActual())
            ventana->Repinta();
}

void TFormDXF::chLiBoxCapasClick(QListWidgetItem* item)
{
    if (!plano_ || !item)
        return;
    // The row's text is the layer's name and the one link back to the plan. A name that is not
    // found leaves the plan untouched.
    common::CapaDXF* capa = common::BuscaCapa(&plano_->capas, item->text().toStdString());
    if (!capa)
        return;
    capa->visible = item->checkState() == Qt::Checked ? 1 : 0;
    ActualizaBotonesCapas();
    ActualizaPlano();
}

// Takes 1 or 0 and writes it to each layer's flag, then rebuilds the rows from the plan so that
// the ticks match.
void TFormDXF::MarcaTodas(int visible)
{
    if (!plano_)
        return;
    for (common::CapaDXF& capa : plano_->capas)
        capa.visible = visible;
    RellenaListaCapas();
    // All layers now share one state, so the buttons follow from the argument without counting.
    btObstaculos->setEnabled(visible != 0);
    btBorrar->setEnabled(visible == 0);
    ActualizaPlano();
}

// Turns the ticked layers into walls: each layer goes from the plan but its elements stay, and its
// row goes with it.
void TFormDXF::btObstaculosClick()
{
    if (!plano_)
        return;
    const QSignalBlocker bloqueo(chLiBoxCapas);
    bool cambiado = false;
    // The index advances only past rows that stay, because removing a row moves the next one into
    // its place. With A ticked, B unticked and C ticked, A goes at 0, B is kept at 0, and C goes
    // at 1.
    for (int i = 0; i < chLiBoxCapas->count();) {
        QListWidgetItem* item = chLiBoxCapas->item(i);
        if (item->checkState() != Qt::Checked) {
            ++i;
            continue;
        }
        common::BorraCapaConservandoElementos(plano_, item->text().toStdString());
        // takeItem hands ownership back to the caller, so the row has to be deleted here.
        delete chLiBoxCapas->takeItem(i);
        cambiado = true;
    }
    if (cambiado) {
        // New walls block light: the grids and the safety points no longer hold.
        if (plano_ == common::ObtenPlanoActual()) {
            common::MarcaPlanoModificado();
            InvalidaTramasPlano();
            RecalculaPtosSeguridad();
        } else {
            // The calls above take no plan argument and serve the current plan, so another plan
            // just has its own flag raised.
            plano_->modificado = 1;
        }
    }
    ActualizaBotonesCapas();
    btSeleccionarTodas->setEnabled(chLiBoxCapas->count() != 0);
    btDeseleccionarTodas->setEnabled(chLiBoxCapas->count() != 0);
    ActualizaPlano();
}

// The counterpart of btObstaculosClick: it works on the unticked layers and removes their elements
// too. The rows that remain are all ticked, so the delete button ends up disabled.
void TFormDXF::btBorrarClick()
{
    if (!plano_)
        return;
    const QSignalBlocker bloqueo(chLiBoxCapas);
    // As in btObstaculosClick, the index stands still after a removal so that the row that moves
    // up is not skipped.
    for (int i = 0; i < chLiBoxCapas->count();) {
        QListWidgetItem* item = chLiBoxCapas->item(i);
        if (item->checkState() == Qt::Checked) {
            ++i;
            continue;
        }
        common::BorraCapaYElementos(plano_, item->text().toStdString());
        delete chLiBoxCapas->takeItem(i);
    }
    ActualizaBotonesCapas();
    ActualizaPlano();
}

void MuestraDialogoCapas(QWidget* owner, const QWidget* ventana, bool todos)
{
    TFormDXF dialogo(owner);
    dialogo.MuestraCapas(common::ObtenPlanoActual(), true, true, todos, todos);
    if (ventana) {
        const QRect r(ventana->mapToGlobal(QPoint(0, 0)), ventana->size());
        // QRect::right() and bottom() are the last pixel inside, hence the +1. For an 800 x 600
        // window at (100, 50), the 342 x 156 dialog goes to x = 900 - 342 - 15 = 543 and y = 650 -
        // 28 - 156 = 466.
        dialogo.move(r.right() + 1 - dialogo.width() - 15, r.bottom() + 1 - 28 - dialogo.height());
    }
    dialogo.exec();
}

} // namespace planedit
