/*
 * Shows the strip of mode tabs and switches the work area between the plan, product and result
 * views. A tab change reaches pgCtrlModosChange, which looks at the current plan and either asks
 * area_ for the view or moves the tab back and explains why with a message. Tabs moved by code go
 * through PonPestanaActiva, which keeps the signal from running those rules again. The tab bar is
 * painted and hit-tested by hand, on the assumption that the tabs have a fixed size.
 */
#include "planedit/TFormHerramientas.h"

#include "common/Geometria.h"
#include "common/ProyectoActual.h"
#include "common/Textos.h"
#include "planedit/ReglasPlano.h"
#include "planedit/base/AreaTrabajo.h"
#include "plataforma/base/Dialogos.h"
#include "plataforma/bd/ErrorBD.h"
#include "plataforma/ui/Desplazable.h"
#include "projectdb/ModuloDatos.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QTabBar>
#include <QToolTip>
#include <QVBoxLayout>

namespace planedit {

namespace {

// PestanaEnPunto works out the tab edges from these numbers instead of asking the tab bar, so the
// size hints below must use the same ones.
constexpr int kAnchoPestana = 40;
constexpr int kAltoPestana = 15;

// Tabs drawn by hand: the active one in white bold on black, the others underlined
// on grey, each caption centred.
class BarraPestanas : public QTabBar {
public:
    explicit BarraPestanas(QWidget* padre) : QTabBar(padre)
    {
        setObjectName("pgCtrlModosPestanas");
        setCursor(Qt::PointingHandCursor);
        setDrawBase(false);
        // Stretched tabs would no longer match the 40 pixels the hit test counts with.
        setExpanding(false);
    }

protected:
    // Each tab shows its own hint, only while the pointer is over it, and another
    // tab's hint replaces it at once.
    bool event(QEvent* e) override
    {
        // Hint events are answered here in full and not passed on, so the base class does not show
        // a hint of its own.
        if (e->type() != QEvent::ToolTip)
            return QTabBar::event(e);
        const auto* ayuda = static_cast<QHelpEvent*>(e);
        MuestraPista(PestanaEnPunto(ayuda->pos().x(), ayuda->pos().y(), count()), ayuda->globalPos());
        return true;
    }
    void mouseMoveEvent(QMouseEvent* e) override
    {
        const int i = PestanaEnPunto(int(e->position().x()), int(e->position().y()), count());
        // A point on no tab hides the hint only if it is also above or below the strip. At x = 40,
        // y = 7 the pointer is on the boundary between two tabs, and the hint stays instead of
        // flickering.
        if (i < 0 && !(0 < e->position().y() && e->position().y() < kAltoPestana))
            QToolTip::hideText();
        else if (i >= 0 && QToolTip::isVisible() && i != pista_)
            MuestraPista(i, e->globalPosition().toPoint());
        QTabBar::mouseMoveEvent(e);
    }
    QSize tabSizeHint(int) const override { return {kAnchoPestana, kAltoPestana}; }
    // A minimum equal to the hint keeps a narrow strip from squeezing the tabs.
    QSize minimumTabSizeHint(int i) const override { return tabSizeHint(i); }

    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        for (int i = 0; i < count(); ++i) {
            const QRect r = tabRect(i);
            const bool activa = i == currentIndex();
            QFont f("Verdana");
            f.setPointSize(8);
            f.setBold(activa);
            f.setUnderline(!activa);
            p.setFont(f);
            p.fillRect(r, activa ? QColor(0, 0, 0) : QColor(210, 214, 215));
            p.setPen(activa ? Qt::white : Qt::black);
            const QString texto = tabText(i);
            const QFontMetrics m(f);
            // Centres by the width in this tab's own font, as bold text is wider: a caption 24
            // pixels wide in a 40 pixel tab starts 8 pixels in. drawText expects the baseline,
            // hence the ascent added below.
            const int x = r.left() + (r.width() - m.horizontalAdvance(texto)) / 2;
            const int y = r.top() + (r.height() - m.height()) / 2;
            p.drawText(QPoint(x, y + m.ascent()), texto);
        }
    }

private:
    void MuestraPista(int i, QPoint donde)
    {
        if (i < 0)
            return;
        // Remembered so that moving within the same tab does not show the hint again.
        pista_ = i;
        QToolTip::showText(donde, tabToolTip(i), this);
    }

    int pista_ = -1;
};

// setTabBar is protected in QTabWidget, so a subclass has to call it, and it must do so before the
// first tab is added.
class PestanasModos : public QTabWidget {
public:
    explicit PestanasModos(QWidget* padre) : QTabWidget(padre) { setTabBar(new BarraPestanas(this)); }
};

// The tab gets an empty caption here; ActualizaTextos fills it in. Without margins the palette has
// the whole sheet.
QWidget* Hoja(QTabWidget* pestanas, const char* nombre)
{
    auto* hoja = new QWidget(pestanas);
    hoja->setObjectName(nombre);
    auto* l = new QVBoxLayout(hoja);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    pestanas->addTab(hoja, QString());
    return hoja;
}

void Rechaza(int mensaje)
{
    plataforma::CajaMensaje(common::TextoPorId(mensaje), common::TextoPorId(21), plataforma::MB_ICONEXCLAMATION);
}

} // namespace

// The bounds are strict on both sides: with three tabs, x from 41 to 79 is tab 1, while 40 and 80
// are on none. y must lie between 1 and 14.
int PestanaEnPunto(int x, int y, int pestanas)
{
    if (!(0 < y && y < kAltoPestana))
        return -1;
    for (int i = 0; i < pestanas; ++i)
        if (kAnchoPestana * i < x && x < kAnchoPestana * (i + 1))
            return i;
    return -1;
}

TFormHerramientas::TFormHerramientas(QWidget* padre, AreaTrabajo& area) : QWidget(padre), area_(area)
{
    setObjectName("FormHerramientas");
    pgCtrlModos = new PestanasModos(this);
    pgCtrlModos->setObjectName("pgCtrlModos");
    // No frame around the pages: a palette has the strip's whole width.
    pgCtrlModos->setDocumentMode(true);
    QFont f("Verdana");
    f.setPointSize(8);
    pgCtrlModos->setFont(f);
    // The order of these three calls gives the tab indexes and must match the Pestana values.
    tbShPlano = Hoja(pgCtrlModos, "tbShPlano");
    tbShProductos = Hoja(pgCtrlModos, "tbShProductos");
    tbShResultados = Hoja(pgCtrlModos, "tbShResultados");
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(pgCtrlModos);
    // Connected after the sheets are added, because adding the first one already changes the
    // current tab and would run the rules during construction.
    connect(pgCtrlModos, &QTabWidget::currentChanged, this, [this] { pgCtrlModosChange(); });
    ActualizaTextos();
}

// hoja must already have a layout, as the sheets made by Hoja do. The scroll area takes ownership
// of paleta.
void TFormHerramientas::ColocaPaleta(QWidget* hoja, QWidget* paleta)
{
    QScrollArea* area = plataforma::Desplazable(hoja, hoja->objectName() + "Desplazable");
    area->setWidget(paleta);
    hoja->layout()->addWidget(area);
}

void TFormHerramientas::ActualizaTextos()
{
    const int textos[3][2] = {{855, 856}, {857, 858}, {859, 860}};
    for (int i = 0; i < 3; ++i) {
        pgCtrlModos->setTabText(i, QString::fromStdString(common::TextoPorId(textos[i][0])));
        pgCtrlModos->setTabToolTip(i, QString::fromStdString(common::TextoPorId(textos[i][1])));
    }
}

void TFormHerramientas::PonPestanaActiva(int pestana)
{
    // Only the signals of the tab widget are blocked. Those of its tab bar still arrive, so the
    // visible page changes with the tab.
    const QSignalBlocker bloqueo(pgCtrlModos);
    pgCtrlModos->setCurrentIndex(pestana);
    pgCtrlModos->tabBar()->update();
}

void TFormHerramientas::ActivaModoPlano()
{
    PonPestanaActiva(PestanaPlano);
    // Called by hand because PonPestanaActiva silences the signal. The plan view is thus asked for
    // even if its tab was already active.
    pgCtrlModosChange();
}

// The tab has already changed when this runs, so refusing a mode means moving the tab back.
// Products need a calculation area in the plan; results need an area or a pedestal, and some
// product.
void TFormHerramientas::pgCtrlModosChange()
{
    common::Plano* plano = common::ObtenPlanoActual();
    switch (pgCtrlModos->currentIndex()) {
    case PestanaPlano:
        area_.MuestraVenRecintos();
        break;
    case PestanaProductos:
        if (!HayElementoTipo(plano, common::ElementoArea)) {
            // The tab is put back before the message, so the strip is already right while the
            // message is open.
            PonPestanaActiva(PestanaPlano);
            Rechaza(853);
        } else {
            area_.MuestraVenProductos();
        }
        break;
    case PestanaResultados: {
        if (!HayElementoTipo(plano, common::ElementoArea) && !HayElementoTipo(plano, common::ElementoPedestal)) {
            PonPestanaActiva(PestanaPlano);
            Rechaza(852);
            break;
        }
        // A failed count (negative) counts as products present.
        int productos = -1;
        // A database error, a missing module and a missing plan all leave -1, so only a real count
        // of 0 keeps the results closed.
        try {
            if (projectdb::TModuloDatos* m = projectdb::ModuloDatos(); m && plano)
                productos = m->NumProductosPlano(plano->id);
        } catch (const plataforma::ErrorBD&) {
        }
        if (productos == 0) {
            PonPestanaActiva(PestanaProductos);
            area_.MuestraVenProductos();
            Rechaza(854);
        } else {
            area_.MuestraVenResultados();
        }
        break;
    }
    }
}

} // namespace planedit
