/*
 * Hosts three alternative views of a plan (enclosures, products, results), each a window paired
 * with a palette in the shared tools panel, over one status bar. Every switch goes through
 * MuestraVista, which takes a row naming the window, palette and tab, so the three public switches
 * differ only in that row and in an early return for results. The constructor builds windows, then
 * tools, then palettes, then the status bar, because each step uses the earlier ones and the first
 * switch touches them all. The object also registers itself as the global work area, installs the
 * report views and a coverage callback, and withdraws them on destruction. Deletion of the
 * selection and the commands that place safety points or evacuation routes also start here.
 */
#include "planedit/TFormTrabajo.h"
#include "planedit/VistasInformeTrabajo.h"

#include "calculation/Calculo.h"
#include "calculation/ContextoActual.h"
#include "calculation/windows/TFormDistancias.h"
#include "calculation/windows/TFormPaletaResultados.h"
#include "calculation/windows/TFormVenResultados.h"
#include "common/Geometria.h"
#include "common/Proyecto.h"
#include "common/ProyectoActual.h"
#include "common/Textos.h"
#include "mainwindow/objetivos/TFormObj.h"
#include "mainwindow/objetivos/TFrameObj.h"
#include "planedit/BarraAyuda.h"
#include "planedit/ConexionEditor.h"
#include "planedit/ReglasPlano.h"
#include "planedit/TFormEdPtoSeguridad.h"
#include "planedit/TFormHerramientas.h"
#include "planedit/TFormPalEdicionPlano.h"
#include "planedit/TFormPaletaProductos.h"
#include "planedit/TFormVenProductos.h"
#include "planedit/PaletaProductos.h"
#include "planedit/TFormVenRecintos.h"
#include "planedit/base/PuntosSeguridad.h"
#include "planedit/base/Seleccion.h"
#include "planedit/base/TFormPaletaControl.h"
#include "planedit/base/TFormVenEdicion.h"
#include "plataforma/base/Dialogos.h"
#include "projectdb/BaseProductos.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QLayout>
#include <QResizeEvent>
#include <QTimer>

namespace planedit {

// One row of the view-switch table.
struct TFormTrabajo::PasoVista {
    uint8_t vista;
    TFormVenEdicion* ventana;
    TFormPaletaControl* paleta;
    // Tab of the tools panel to bring forward, kept apart from the palette because the two are set
    // by separate calls.
    int pestana;
    // The plan-editing and product windows go back to no mode with nothing selected,
    // and their palette loses its frame.
    bool reinicia;
};

// Null when no work area is registered or when the registered one is of another class.
TFormTrabajo* ObtenFormTrabajo()
{
    return dynamic_cast<TFormTrabajo*>(ObtenAreaTrabajo());
}

TFormTrabajo::TFormTrabajo(QWidget* owner) : QWidget(owner)
{
    setObjectName("FormTrabajo");
    if (owner) {
        setGeometry(0, 0, owner->width(), owner->height());
        // The filter sees the owner's resizes, which is how this widget keeps filling it without a
        // layout.
        owner->installEventFilter(this);
    }
    PonAreaTrabajo(this);
    vistasInforme_ = std::make_unique<VistasInformeTrabajo>(*this);
    reports::InstalaVistasInforme(vistasInforme_.get());
    // Changed objectives change the chosen product's coverage zone in the products view.
    mainwindow::PonRecalculoCobertura([this] {
        auto* ventana = dynamic_cast<TFormVenProductos*>(VenProductos());
        const common::ProductoColocado* elegido = ProductoElegido();
        // Nothing is recalculated unless the products window exists, a product is chosen, its
        // coverage is being displayed and it can be calculated.
        if (!ventana || !elegido || !ObtenPaletaProductos().VerCobertura()
            || !projectdb::EsColocadoCalculable(elegido))
            return;
        ventana->CalculaDistanciasCobertura(elegido->referencia, elegido->rotulo != 0, elegido->z, 0.0,
                                            elegido->beta, 0.0);
        ventana->Repinta();
    });

    pnlNombrePlano_ = new QLabel(this);
    pnlNombrePlano_->setObjectName("pnlNombrePlano");
    pnlNombrePlano_->setAutoFillBackground(true);
    QPalette gris = pnlNombrePlano_->palette();
    gris.setColor(QPalette::Window, QColor(238, 238, 238));
    pnlNombrePlano_->setPalette(gris);
    QFont f("Verdana");
    f.setPixelSize(13);
    f.setBold(true);
    pnlNombrePlano_->setFont(f);
    pnlNombrePlano_->setGeometry(0, 0, width(), 20);

    // Comes after the title label is sized, since the label's height sets the top of the rectangle
    // given to the three windows.
    CalculaRectVentanas();
    auto* recintos = new TFormVenRecintos(this, rectVentanas_);
    venRecintos_ = recintos;
    venProductos_ = new TFormVenProductos(this, rectVentanas_);
    venResultados_ = new calculation::TFormVenResultados(this, rectVentanas_);
    herramientas_ = new TFormHerramientas(this, *this);
    // QRect::right() is the last column inside the rectangle, so the +1 steps outside it and the 5
    // leaves a gap.
    herramientas_->setGeometry(rectVentanas_.right() + 1 + 5, 0, TFormHerramientas::kAncho, height() - 18);

    ordenes_.objetivos = [this] { mainwindow::AbreObjetivosPlano(this); };
    palEdicionPlano_ = new TFormPalEdicionPlano(herramientas_->tbShPlano, ordenes_, venRecintos_);
    ConectaEditor(*this, *palEdicionPlano_, *recintos);
    ordenes_.verCapasDXF = [this] { VerCapasDXF(); };
    TFormVenRecintos::DialogoPtoSeguridad() = EditaPtoSeguridad;
    paletaProductos_ =
        new TFormPaletaProductos(herramientas_->tbShProductos, static_cast<TFormVenProductos*>(venProductos_));
    auto* resultados = new calculation::TFormPaletaResultados(herramientas_->tbShResultados);
    paletaResultados_ = resultados;
    connect(resultados->bitbtExportarDXF, &QPushButton::clicked, this, [this] { ExportaDXF(); });
    TFormHerramientas::ColocaPaleta(herramientas_->tbShPlano, palEdicionPlano_);
    TFormHerramientas::ColocaPaleta(herramientas_->tbShProductos, paletaProductos_);
    TFormHerramientas::ColocaPaleta(herramientas_->tbShResultados, paletaResultados_);

    stbarAyuda_ = new BarraAyuda(this);
    // The first switch uses all the windows, all the palettes and the tools panel without null
    // checks, so it can't be moved above their creation.
    MuestraVenRecintos();
    stbarAyuda_->setGeometry(0, height() - BarraAyuda::kAlto, width(), BarraAyuda::kAlto);
    LimpiaBarraAyuda();
    verRejilla_ = 0;
    verPlantillaDXF_ = 0;

    pnlNombrePlano_->setGeometry(rectVentanas_.left(), 0, rectVentanas_.width(), 20);
    const common::Proyecto* proyecto = common::ObtenProyectoActual();
    // With project "Hotel" and owner title "Planta 1" the title reads "Hotel : Planta 1"; without
    // a project or an owner its side is left empty but the separator stays.
    PonTitulo((proyecto ? proyecto->nombre : std::string()) + " : " +
              (owner ? owner->windowTitle().toStdString() : std::string()));
    ActualizaTextos();
}

// The area and report registrations are withdrawn only if they still point here, so a work area
// registered later keeps its own. The report views must be uninstalled in this body, because their
// unique_ptr frees them right after it.
TFormTrabajo::~TFormTrabajo()
{
    if (ObtenAreaTrabajo() == this)
        PonAreaTrabajo(nullptr);
    if (reports::ObtenVistasInforme() == vistasInforme_.get())
        reports::InstalaVistasInforme(nullptr);
    // The callback captured this object and must not outlive it.
    mainwindow::PonRecalculoCobertura({});
}

void TFormTrabajo::CalculaRectVentanas()
{
    const int arriba = pnlNombrePlano_ ? pnlNombrePlano_->height() : 20;
    // Both corners of a QRect built from points are inclusive, hence the -1: at width 1000 with a
    // right margin of 200, right() is 799 and the rectangle is 800 wide.
    rectVentanas_ = QRect(QPoint(0, arriba), QPoint(width() - kMargenDerecho - 1, height() - kMargenInferior - 1));
}

// Uses the child widgets without null checks, so it relies on the constructor having completed.
void TFormTrabajo::resizeEvent(QResizeEvent*)
{
    CalculaRectVentanas();
    pnlNombrePlano_->setGeometry(rectVentanas_.left(), 0, rectVentanas_.width(), pnlNombrePlano_->height());
    // Only the window on show re-fits its view (its resize event does it); the
    // others fit when they are shown.
    for (TFormVenEdicion* v : {venRecintos_, venProductos_, venResultados_})
        v->setGeometry(rectVentanas_);
    herramientas_->setGeometry(width() - TFormHerramientas::kAncho, 0, TFormHerramientas::kAncho, height() - 18);
    stbarAyuda_->setGeometry(0, height() - BarraAyuda::kAlto, width(), BarraAyuda::kAlto);
}

bool TFormTrabajo::eventFilter(QObject* objeto, QEvent* evento)
{
    // The work area fills its panel.
    if (objeto == parent() && evento->type() == QEvent::Resize)
        setGeometry(0, 0, parentWidget()->width(), parentWidget()->height());
    // False lets the owner go on to handle its own event.
    return false;
}

void TFormTrabajo::paintEvent(QPaintEvent*)
{
    // Every paint of the work area gives the focus to the plan window, once the
    // paint is over.
    if (!focoPendiente_) {
        // Several paints before the timer fires share one focus request. Passing this as context
        // makes Qt drop the call if the work area is destroyed first.
        focoPendiente_ = true;
        QTimer::singleShot(0, this, [this] { DaFocoVentana(); });
    }
}

void TFormTrabajo::DaFocoVentana()
{
    // Cleared before the early returns, otherwise one refused request would block those of all
    // later paints.
    focoPendiente_ = false;
    // Never from a text being typed in (a palette's height edit), nor from under a dialog,
    // nor from a button held down: losing the focus would drop its click.
    QWidget* foco = QApplication::focusWidget();
    // Widgets that accept typed text, such as QLineEdit, carry the input method attribute, so it
    // serves as the test for an edit in use.
    if (!ventanaActual_ || QApplication::activeModalWidget() || (foco && foco->testAttribute(Qt::WA_InputMethodEnabled)))
        return;
    if (auto* boton = qobject_cast<QAbstractButton*>(foco); boton && boton->isDown())
        return;
    ventanaActual_->setFocus();
}

// The windows built before the status bar (the results window clears it) find none yet.
void TFormTrabajo::PonTextoPanel(int panel, const std::string& texto)
{
    // A fixed text replaces the stored notice, so that a later ActualizaTextos doesn't bring the
    // old notice back over it.
    if (panel == PanelAviso)
        aviso_ = {};
    if (stbarAyuda_)
        stbarAyuda_->PonTexto(panel, texto);
}

// Takes a function rather than a string so that ActualizaTextos can produce the notice again when
// the texts change.
void TFormTrabajo::PonAviso(std::function<std::string()> texto)
{
    PonTextoPanel(PanelAviso, texto());
    // Stored after PonTextoPanel, which clears aviso_ for this panel; the other order would lose
    // the notice.
    aviso_ = std::move(texto);
}

std::string TFormTrabajo::TextoPanel(int panel) const
{
    return stbarAyuda_ ? stbarAyuda_->Texto(panel) : std::string();
}

void TFormTrabajo::LimpiaBarraAyuda()
{
    aviso_ = {};
    if (stbarAyuda_)
        stbarAyuda_->Limpia();
}

void TFormTrabajo::PonTitulo(const std::string& titulo)
{
    pnlNombrePlano_->setText(QString::fromStdString(titulo));
}

TFormPaletaControl* TFormTrabajo::PaletaActual() const
{
    return herramientas_ ? herramientas_->Paleta() : nullptr;
}

// Order matters: the reset comes before the window is shown and updated, the palette is refreshed
// once its window is current, and the status bar is cleared after both, so texts written during
// the switch don't remain.
void TFormTrabajo::MuestraVista(const PasoVista& paso)
{
    // The coverage viewer belongs to the view it was opened from.
    calculation::BorraFormDistancias();
    vista_ = paso.vista;
    if (paso.reinicia)
        paso.ventana->Reinicia();
    for (TFormVenEdicion* v : {venRecintos_, venProductos_, venResultados_})
        v->setVisible(v == paso.ventana);
    // The product window holds its raster exactly while it is shown; a raster that
    // cannot be made leaves the switch going on without it.
    venProductos_->BorraTrazador();
    if (paso.ventana == venProductos_)
        venProductos_->CreaTrazador();
    ventanaActual_ = paso.ventana;
    ventanaActual_->ActualizaVista();
    for (TFormPaletaControl* p : {static_cast<TFormPaletaControl*>(palEdicionPlano_), paletaProductos_, paletaResultados_})
        p->setVisible(p == paso.paleta);
    herramientas_->PonPaleta(paso.paleta);
    paso.paleta->ActualizaPaleta();
    if (paso.reinicia)
        paso.paleta->QuitaBorde();
    LimpiaBarraAyuda();
    herramientas_->PonPestanaActiva(paso.pestana);
    ventanaActual_->setFocus();
}

void TFormTrabajo::MuestraVenRecintos()
{
    MuestraVista({VistaRecintos, venRecintos_, palEdicionPlano_, TFormHerramientas::PestanaPlano, true});
}

// Has no early return: calling it with the products already on show resets the window and makes
// its raster again.
void TFormTrabajo::MuestraVenProductos()
{
    MuestraVista({VistaProductos, venProductos_, paletaProductos_, TFormHerramientas::PestanaProductos, true});
}

void TFormTrabajo::MuestraVenResultados()
{
    // Asking for the results while they are on show leaves the view and the status bar as they
    // are.
    if (vista_ == VistaResultados)
        return;
    MuestraVista({VistaResultados, venResultados_, paletaResultados_, TFormHerramientas::PestanaResultados, false});
}

void TFormTrabajo::ActualizaTextos()
{
    herramientas_->ActualizaTextos();
    venRecintos_->ActualizaTextos();
    palEdicionPlano_->ActualizaTextos();
    venProductos_->ActualizaTextos();
    paletaProductos_->ActualizaTextos();
    venResultados_->ActualizaTextos();
    paletaResultados_->ActualizaTextos();
    // Writes straight to the bar, because PonTextoPanel would discard the stored function.
    if (aviso_ && stbarAyuda_)
        stbarAyuda_->PonTexto(PanelAviso, aviso_());
}

void TFormTrabajo::Repinta()
{
    for (TFormVenEdicion* v : {venRecintos_, venProductos_, venResultados_})
        v->Repinta();
    // The paint this schedules also leads, through paintEvent, to a focus request for the current
    // window.
    update();
}

void TFormTrabajo::BorraSeleccionados()
{
    common::Plano* plano = common::ObtenPlanoActual();
    if (!plano)
        return;
    // Counted before anything is removed; both counts are needed again at the end to know whether
    // the plan changed.
    const int elementos = NumSeleccionados();
    const int puntos = NumPtosSeleccionados();
    // Elements and points count together: one of each makes 2 and asks, while a single item is
    // deleted without asking. Cancelling leaves everything as it was.
    if (elementos + puntos > 1 &&
        plataforma::CajaMensaje(common::TextoPorId(327), common::TextoPorId(26),
                                plataforma::MB_OKCANCEL | plataforma::MB_ICONQUESTION | plataforma::MB_TOPMOST) ==
            plataforma::IDCANCEL)
        return;
    if (puntos > 0)
        BorraPtosSeleccionados();
    bool habiaArea = false;
    if (elementos > 0) {
        // Looked up while the selection still holds the elements, since the deletion below removes
        // them.
        for (const common::ElementoPlano& e : *ListaSeleccion())
            habiaArea = habiaArea || e.tipo == common::ElementoArea;
        // Qualified to reach the free function; the bare name would find this method, which takes
        // no argument.
        if (planedit::BorraSeleccionados(plano)) {
            calculation::ContextoCalculo ctx = calculation::ContextoPlanoActual();
            // Both calculation grids are invalidated if present, and the safety points are
            // calculated again without the deleted elements. Deleting only points skips this.
            for (calculation::Trama* t : {ctx.plano1, ctx.plano2})
                if (t)
                    calculation::InvalidaTrama(*t);
            if (ctx.plano)
                calculation::CalculaPuntosSeguridad(ctx);
        }
    }
    // After a selection with an area is deleted in the enclosures view, the origin moves to the
    // minimum corner of what remains. If no area is left, the origin stays put.
    if (habiaArea && vista_ == VistaRecintos && HayElementoTipo(plano, common::ElementoArea)) {
        double esquina[2] = {0, 0};
        EsquinaMinimaPlano(plano, esquina);
        Ejecuta(ordenes_.cambiaOrigen, esquina);
    }
    if (elementos + puntos > 0) {
        common::MarcaPlanoModificado();
        if (ventanaActual_)
            ventanaActual_->ActualizaVista();
    }
}

void TFormTrabajo::IniciaRutaEvacuacion()
{
    // The switch goes first because it resets the window to no mode, which would cancel a creation
    // already started.
    MuestraVenRecintos();
    Ejecuta(ordenes_.iniciaCreacion, int(common::ElementoRecorrido), 2);
}

// Requires at least one area on the plan; otherwise it shows the text whose id is in mensaje and
// the current view doesn't change. As with the evacuation route, the view is switched before the
// placement starts.
void TFormTrabajo::ColocaPtoDeTipo(int tipo, int mensaje)
{
    common::Plano* plano = common::ObtenPlanoActual();
    if (!HayElementoTipo(plano, common::ElementoArea)) {
        plataforma::CajaMensaje(common::TextoPorId(mensaje), common::TextoPorId(21), plataforma::MB_ICONEXCLAMATION);
        return;
    }
    MuestraVenRecintos();
    Ejecuta(ordenes_.iniciaPtoSeguridad, tipo);
}

void TFormTrabajo::ColocaPtoSeguridad()
{
    ColocaPtoDeTipo(common::PuntoBIE, 627);
}

void TFormTrabajo::ColocaCuadroElectrico()
{
    ColocaPtoDeTipo(common::PuntoCuadroElectrico, 628);
}

void TFormTrabajo::ColocaPtoTest()
{
    ColocaPtoDeTipo(common::PuntoPrueba, 629);
}

} // namespace planedit
