/*
 * Drives the results view from a side palette: the user picks a grid step, a kind of view and a
 * height, and starts the calculation. The clicks change the display state and the two calculation
 * grids, which live outside the class, and the palette marks its controls from that state.
 * ActualizaPaleta rereads everything, CambiaModo switches the view, Calcula fills whichever grids
 * are out of date, and RefrescaVentana repaints the results window if there is one. A disabled
 * gbResultados also serves as a signal that code is setting the controls, and several handlers do
 * nothing while it lasts.
 */
#include "planedit/base/Controles.h"
#include "calculation/windows/TFormPaletaResultados.h"

#include "calculation/Calculo.h"
#include "calculation/ContextoActual.h"
#include "calculation/Trama.h"
#include "calculation/Visualizacion.h"
#include "calculation/windows/TFormResul.h"
#include "calculation/windows/TFormValoresIsolux.h"
#include "calculation/windows/TFormVenResultados.h"
#include "common/ProyectoActual.h"
#include "mainwindow/objetivos/TFormObj.h"
#include "common/Textos.h"
#include "planedit/base/AreaTrabajo.h"
#include "planedit/base/TFormVenEdicion.h"
#include "plataforma/base/Dialogos.h"
#include "plataforma/base/Numeros.h"
#include "plataforma/bus/Bus.h"
#include "plataforma/ui/IconoImpresora.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

namespace calculation {

using planedit::Crea;
using planedit::Texto;

namespace {

// The number of heights to calculate, decided from the second target height; with no plan or no
// targets -1 is passed instead.
int AlturasPlano()
{
    const common::Plano* plano = common::ObtenPlanoActual();
    return NumeroAlturas(plano && plano->objetivos ? plano->objetivos->alturaPlano2 : -1.0);
}

// Before start-up made the grids there is nothing calculated.
bool Valido()
{
    // Both grids are tested before they are dereferenced, so this can be called before they exist.
    return TramaPlano1() && TramaPlano2() && CalculoValido(*TramaPlano1(), *TramaPlano2(), AlturasPlano());
}

} // namespace

// Places the controls, joins them to their handlers and finishes with the texts and a full
// refresh, which need all the widgets to exist.
TFormPaletaResultados::TFormPaletaResultados(QWidget* padre) : TFormPaletaControl(padre)
{
    setObjectName("FormPaletaResultados");
    QFont letra("Verdana");
    letra.setPointSize(8);
    setFont(letra);
    setMinimumSize(130, 560);

    Panel1 = Crea<QWidget>(this, "Panel1", 0, 0, 130, 752);
    btObjetivos = Crea<QPushButton>(Panel1, "btObjetivos", 2, 12, 120, 20);
    QFont subrayada = letra;
    subrayada.setUnderline(true);
    btObjetivos->setFont(subrayada);
    lbResolucion = Crea<QLabel>(Panel1, "lbResolucion", 2, 62, 120, 26);
    lbResolucion->setAlignment(Qt::AlignCenter);
    lbResolucion->setWordWrap(true);
    cbResolucion = Crea<QComboBox>(Panel1, "cbResolucion", 2, 95, 120, 21);
    // Reaches 3 pixels beyond the button on each side (120 by 34 against 114 by 28). Made before
    // it, the frame lies underneath and shows as a green border while the results are valid.
    shCalcular = Crea<QFrame>(Panel1, "shCalcular", 2, 126, 120, 34);
    shCalcular->setStyleSheet("background-color: rgb(0,128,0); border: none;");
    bitbtCalcular = Crea<QPushButton>(Panel1, "bitbtCalcular", 5, 129, 114, 28);
    QFont negrita = letra;
    negrita.setBold(true);
    bitbtCalcular->setFont(negrita);
    bitbtCalcular->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));

    gbResultados = Crea<QGroupBox>(Panel1, "gbResultados", 2, 200, 120, 191);
    panelAlturas = Crea<QWidget>(gbResultados, "panelAlturas", 2, 18, 113, 41);
    rbAltura1 = Crea<QRadioButton>(panelAlturas, "rbAltura1", 4, 3, 100, 17);
    rbAltura2 = Crea<QRadioButton>(panelAlturas, "rbAltura2", 4, 22, 100, 17);
    auto* separador = Crea<QFrame>(gbResultados, "Shape2", 4, 64, 110, 1);
    separador->setFrameShape(QFrame::HLine);
    rbTramas = Crea<QRadioButton>(gbResultados, "rbTramas", 4, 73, 110, 17);
    rbIsolux = Crea<QRadioButton>(gbResultados, "rbIsolux", 4, 91, 69, 17);
    btValoresIsolux = Crea<QPushButton>(gbResultados, "btValoresIsolux", 84, 92, 17, 17);
    btValoresIsolux->setFont(negrita);
    btValoresIsolux->setText("...");
    rbCortes = Crea<QRadioButton>(gbResultados, "rbCortes", 4, 110, 110, 17);
    rbRecorridos = Crea<QRadioButton>(gbResultados, "rbRecorridos", 4, 128, 110, 17);
    chbPSeguridad = Crea<QCheckBox>(gbResultados, "chbPSeguridad", 4, 145, 114, 19);
    chbPSeguridad->setChecked(true);
    btResultados = Crea<QPushButton>(gbResultados, "btResultados", 5, 165, 100, 20);
    // One choice each, also while a button of the group is disabled.
    auto* modos = new QButtonGroup(this);
    for (QRadioButton* b : {rbTramas, rbIsolux, rbCortes, rbRecorridos})
        modos->addButton(b);
    auto* alturas = new QButtonGroup(this);
    alturas->addButton(rbAltura1);
    alturas->addButton(rbAltura2);

    bitbtImprimirInforme = Crea<QPushButton>(Panel1, "bitbtImprimirInforme", 15, 431, 30, 30);
    bitbtImprimirInforme->setIcon(plataforma::IconoImpresora());
    bitbtExportarInforme = Crea<QPushButton>(Panel1, "bitbtExportarInforme", 47, 431, 30, 30);
    bitbtExportarInforme->setIcon(style()->standardIcon(QStyle::SP_FileIcon));
    bitbtExportarDXF = Crea<QPushButton>(Panel1, "bitbtExportarDXF", 80, 431, 30, 30);
    bitbtExportarDXF->setIcon(style()->standardIcon(QStyle::SP_DriveHDIcon));
    lbCancelar = Crea<QLabel>(Panel1, "lbCancelar", 12, 496, 96, 39);
    lbCancelar->setStyleSheet("background-color: yellow; color: black;");
    lbCancelar->setAlignment(Qt::AlignCenter);
    lbCancelar->setWordWrap(true);
    lbCancelar->hide();

    // These signals come from the user's action only. Calling setChecked() in code does not emit
    // clicked, and filling the list does not emit activated, so refreshing the palette does not
    // run the handlers.
    connect(bitbtCalcular, &QPushButton::clicked, this, [this] { bitbtCalcularClick(); });
    connect(rbTramas, &QRadioButton::clicked, this, [this] { rbTramasClick(); });
    connect(rbIsolux, &QRadioButton::clicked, this, [this] { rbIsoluxClick(); });
    connect(rbCortes, &QRadioButton::clicked, this, [this] { rbCortesClick(); });
    connect(rbRecorridos, &QRadioButton::clicked, this, [this] { rbRecorridosClick(); });
    connect(rbAltura1, &QRadioButton::clicked, this, [this] { rbAlturaClick(1); });
    connect(rbAltura2, &QRadioButton::clicked, this, [this] { rbAlturaClick(2); });
    connect(chbPSeguridad, &QCheckBox::clicked, this, [this] { chbPSeguridadClick(); });
    connect(cbResolucion, &QComboBox::activated, this, [this](int i) { cbResolucionChange(i); });
    connect(btObjetivos, &QPushButton::clicked, this, [this] { btObjetivosClick(); });
    connect(btValoresIsolux, &QPushButton::clicked, this, [this] { btValoresIsoluxClick(); });
    connect(btResultados, &QPushButton::clicked, this, [this] { btResultadosClick(); });

    ActualizaTextos();
    ActualizaPaleta();
}

void TFormPaletaResultados::ActualizaTextos()
{
    btObjetivos->setText(Texto(670));
    btObjetivos->setToolTip(Texto(671));
    lbResolucion->setText(Texto(672));
    bitbtCalcular->setText(Texto(673));
    gbResultados->setTitle(Texto(714));
    rbAltura1->setToolTip(Texto(712));
    rbAltura2->setToolTip(Texto(713));
    rbTramas->setText(Texto(676));
    rbIsolux->setText(Texto(677));
    btValoresIsolux->setToolTip(Texto(711));
    rbCortes->setText(Texto(678));
    rbRecorridos->setText(Texto(679));
    chbPSeguridad->setText(Texto(680));
    chbPSeguridad->setToolTip(Texto(681));
    btResultados->setText(Texto(674));
    btResultados->setToolTip(Texto(675));
    bitbtImprimirInforme->setToolTip(Texto(719));
    bitbtExportarInforme->setToolTip(Texto(721));
    bitbtExportarDXF->setToolTip(Texto(717));
    lbCancelar->setText(Texto(722));
    // With a second height the button shows its figure, written by ActualizaPaleta, and must not
    // be overwritten with the fixed text.
    if (!segundaAltura_)
        rbAltura2->setText(Texto(359));
    MarcaCalculo();
}

// Shows whether the present results are still good, by the green frame and the tooltip. It has to
// be called after anything that may change their validity.
void TFormPaletaResultados::MarcaCalculo()
{
    const bool valido = Valido();
    shCalcular->setVisible(valido);
    bitbtCalcular->setToolTip(Texto(valido ? 715 : 716));
}

// Brings the palette into line with the current plan, the grids and the display state. The order
// matters: the steps are chosen first, then the heights, then the mode, which may lock the second
// height again.
void TFormPaletaResultados::ActualizaPaleta()
{
    common::Plano* plano = common::ObtenPlanoActual();
    // Without a registered plan the whole panel is locked, though its contents are still refreshed
    // when the grids exist.
    Panel1->setEnabled(plano && plano->registrado);
    if (!TramaPlano1() || !TramaPlano2())
        return;
    Trama& t1 = *TramaPlano1();
    Trama& t2 = *TramaPlano2();

    // With no plan an empty extension is used to choose the steps.
    const Extension extension = plano ? ExtensionCalculo(*plano) : Extension{};
    EligePasoTrama(t1, extension);
    EligePasoTrama(t2, extension);
    // Both limits at 0 leave the first step as the only choice; the two grids are then adjusted
    // with 0.33.
    if (t1.indicePasoMaximo == 0 && t1.indicePasoMinimo == 0) {
        AjustaPasoTrama(t1, 0.33);
        AjustaPasoTrama(t2, 0.33);
    }
    {
        // Keeps the list from sending signals while it is emptied and refilled; the block ends
        // with the scope.
        const QSignalBlocker bloqueo(cbResolucion);
        cbResolucion->clear();
        // An index of -1 means there is no usable step, and the list stays empty.
        if (t1.indicePasoMinimo != -1 && t1.indicePasoMaximo != -1) {
            for (int i = t1.indicePasoMinimo; i <= t1.indicePasoMaximo; ++i)
                cbResolucion->addItem(QString::fromStdString(plataforma::FormatoC("%3.2f", PasosTrama[i])));
            // List positions count from the lowest allowed step: with steps 2 to 5 allowed and
            // step 4 in use, entry 2 is selected.
            cbResolucion->setCurrentIndex(t1.indicePaso - t1.indicePasoMinimo);
        }
    }

    // With a single height the display goes back to height 1 before the buttons are marked, so
    // that the disabled second button is not left checked.
    const int alturas = AlturasPlano();
    if (alturas == 1)
        PonAlturaVisualizada(1);
    rbAltura1->setText(QString::fromStdString(plataforma::FormatoC("h = %.2f m.", t1.altura)));
    segundaAltura_ = alturas == 2;
    rbAltura2->setText(segundaAltura_ ? QString::fromStdString(plataforma::FormatoC("h = %.2f m.", t2.altura))
                                      : Texto(359));
    rbAltura2->setEnabled(segundaAltura_);
    (ObtenAlturaVisualizada() == 2 ? rbAltura2 : rbAltura1)->setChecked(true);

    // Disabled while the mode is being marked, as the sign that the change comes from code. It is
    // enabled again below.
    gbResultados->setEnabled(false);
    MarcaModo();
    const uint8_t modo = ObtenModoVisualizacion();
    chbPSeguridad->setEnabled(modo == ModoTramas || modo == ModoIsolux);
    // Comes after the general rule for rbAltura2 above and overrides it: this mode works with the
    // first height only.
    if (modo == ModoRecorridos)
        rbAltura2->setEnabled(false);
    gbResultados->setEnabled(true);
    chbPSeguridad->setChecked(ObtenVerPuntosSeguridad() != 0);
    MarcaCalculo();
}

// The array is indexed by the mode number, so its order must follow the values of the modes. A
// mode of 4 or more leaves the buttons as they are.
void TFormPaletaResultados::MarcaModo()
{
    QRadioButton* botones[] = {rbTramas, rbIsolux, rbCortes, rbRecorridos};
    const uint8_t modo = ObtenModoVisualizacion();
    if (modo < 4)
        botones[modo]->setChecked(true);
}

// Repaints the results window and, with foco, gives it the keyboard. Without such a window it does
// nothing.
void TFormPaletaResultados::RefrescaVentana(bool foco)
{
    if (TFormVenResultados* v = ObtenVenResultados()) {
        v->Repinta();
        if (foco)
            v->setFocus();
    }
}

// Calculates only what is missing. When the results are still valid it just gives the focus to the
// results window.
void TFormPaletaResultados::Calcula()
{
    common::Plano* plano = common::ObtenPlanoActual();
    if (!plano || !TramaPlano1() || !TramaPlano2())
        return;
    Trama& t1 = *TramaPlano1();
    Trama& t2 = *TramaPlano2();
    const int alturas = AlturasPlano();
    if (Valido()) {
        if (TFormVenResultados* v = ObtenVenResultados())
            v->setFocus();
        return;
    }
    lbCancelar->show();
    // repaint() draws at once, so the notice is on screen before the calculation starts.
    repaint();
    // A catalogue request served under the running calculation could reload the product
    // base or the plan it reads: the bus waits until the calculation ends.
    const plataforma::RetencionBus retencion;
    ContextoCalculo ctx = ContextoPlanoActual();
    // Prepares a grid and returns whether it can be calculated. Codes 1 and 2 bring up their
    // messages; any other code except 0 stops without one.
    auto prepara = [&](Trama& g, bool icono) {
        const int r = PreparaTramaPlano(ctx, g);
        if (r == 1 || r == 2)
            plataforma::CajaMensaje(common::TextoPorId(r == 1 ? 20 : 500), common::TextoPorId(29),
                                    plataforma::MB_OK | (icono ? plataforma::MB_ICONEXCLAMATION : 0u));
        return r == 0;
    };
    const bool v1 = TramaValida(t1), v2 = TramaValida(t2);
    // Nothing usable yet: with two heights both grids are prepared before either is calculated, so
    // a refusal of the second stops the first as well. The second is skipped when calculating the
    // first returns 1.
    if (!v1 && (alturas == 1 || !v2)) {
        if (prepara(t1, true) && (alturas == 1 || prepara(t2, true)) && CalculaTramas(ctx, t1, 1) != 1 &&
            alturas == 2)
            CalculaTramas(ctx, t2, 2);
    } else if (!v1) {
        // Two heights with the second still valid, so only the first is calculated again.
        if (prepara(t1, true))
            CalculaTramas(ctx, t1, 1);
    } else if (alturas == 2) {
        if (prepara(t2, false))
            CalculaTramas(ctx, t2, 2);
    }
    // Done after every outcome, as the calculation may have been refused or have stopped; the
    // frame then stays hidden.
    MarcaCalculo();
    lbCancelar->hide();
    repaint();
    RefrescaVentana(true);
}

// Switches the view and the controls that depend on it. Returns false when that mode is already
// showing or may not be chosen now, and then nothing has changed.
bool TFormPaletaResultados::CambiaModo(uint8_t modo, QRadioButton* boton)
{
    if (ObtenModoVisualizacion() == modo)
        return false;
    // Unlike the other two modes, these are refused while the group is disabled.
    if ((modo == ModoCortes || modo == ModoRecorridos) && !gbResultados->isEnabled())
        return false;
    PonModoVisualizacion(modo);
    // The group goes back to the state it had, which may have been disabled, and not simply to
    // enabled.
    const bool habilitado = gbResultados->isEnabled();
    gbResultados->setEnabled(false);
    boton->setChecked(true);
    gbResultados->setEnabled(habilitado);
    const bool dos = AlturasPlano() == 2;
    // This mode uses the first height only, so that height is selected and the choice locked along
    // with the safety points. Leaving the mode unlocks the heights but does not return to height 2
    // if it was showing before.
    if (modo == ModoRecorridos) {
        rbAltura2->setEnabled(false);
        panelAlturas->setEnabled(false);
        rbAltura1->setChecked(true);
        PonAlturaVisualizada(1);
        chbPSeguridad->setEnabled(false);
    } else {
        panelAlturas->setEnabled(true);
        rbAltura2->setEnabled(dos);
        chbPSeguridad->setEnabled(modo != ModoCortes);
    }
    RefrescaVentana(false);
    return true;
}

// Also gives the focus to the edit window, but only when the mode really changed.
void TFormPaletaResultados::MuestraTramas()
{
    if (!CambiaModo(ModoTramas, rbTramas))
        return;
    if (planedit::AreaTrabajo* area = planedit::ObtenAreaTrabajo())
        if (planedit::TFormVenEdicion* v = area->VentanaActual())
            v->setFocus();
}

void TFormPaletaResultados::MuestraIsolux() { CambiaModo(ModoIsolux, rbIsolux); }
void TFormPaletaResultados::MuestraCortes() { CambiaModo(ModoCortes, rbCortes); }
void TFormPaletaResultados::MuestraRecorridos() { CambiaModo(ModoRecorridos, rbRecorridos); }

void TFormPaletaResultados::bitbtCalcularClick()
{
    if (gbResultados->isEnabled())
        Calcula();
}

// A click on one of the views shows it and computes it at once.
void TFormPaletaResultados::VistaClick(void (TFormPaletaResultados::*muestra)())
{
    if (!gbResultados->isEnabled())
        return;
    (this->*muestra)();
    // Runs even when the mode was already showing, so clicking the current view still repaints it.
    // Calcula then returns early if the results are valid.
    RefrescaVentana(true);
    Calcula();
}

void TFormPaletaResultados::rbTramasClick() { VistaClick(&TFormPaletaResultados::MuestraTramas); }
void TFormPaletaResultados::rbIsoluxClick() { VistaClick(&TFormPaletaResultados::MuestraIsolux); }
void TFormPaletaResultados::rbCortesClick() { VistaClick(&TFormPaletaResultados::MuestraCortes); }
void TFormPaletaResultados::rbRecorridosClick() { VistaClick(&TFormPaletaResultados::MuestraRecorridos); }

// The index is the position in the list, counted from the lowest allowed step. When the change is
// not made nothing is refreshed; when it is, the calculation mark is brought up to date but no
// calculation starts.
void TFormPaletaResultados::cbResolucionChange(int indice)
{
    if (!TramaPlano1() || !TramaPlano2() || !CambiaResolucion(*TramaPlano1(), *TramaPlano2(), indice))
        return;
    MarcaCalculo();
    RefrescaVentana(true);
}

void TFormPaletaResultados::rbAlturaClick(uint32_t plano)
{
    // The display changes only for a different height and while the panel is enabled. The last
    // call repaints and moves the focus in every case.
    if (panelAlturas->isEnabled() && ObtenAlturaVisualizada() != plano) {
        PonAlturaVisualizada(plano);
        RefrescaVentana(false);
    }
    RefrescaVentana(true);
}

void TFormPaletaResultados::chbPSeguridadClick()
{
    if (!chbPSeguridad->isEnabled())
        return;
    // The stored setting is inverted and the box is then marked from it, so the two cannot drift
    // apart: a stored 1 becomes 0 and the box ends up unchecked.
    PonVerPuntosSeguridad(ObtenVerPuntosSeguridad() ? 0 : 1);
    chbPSeguridad->setEnabled(false);
    chbPSeguridad->setChecked(ObtenVerPuntosSeguridad() != 0);
    chbPSeguridad->setEnabled(true);
    RefrescaVentana(true);
}

void TFormPaletaResultados::btObjetivosClick()
{
    // The border marks the button while the targets are open, so PonBorde and QuitaBorde must stay
    // on either side of the call.
    PonBorde(btObjetivos);
    mainwindow::AbreObjetivosPlano(this);
    QuitaBorde();
    RefrescaVentana(true);
}

void TFormPaletaResultados::btValoresIsoluxClick()
{
    TFormValoresIsolux dialogo(this);
    dialogo.exec();
}

void TFormPaletaResultados::btResultadosClick()
{
    PonBorde(btResultados);
    // The summary needs valid results, so they are calculated first if necessary. Validity is
    // tested again afterwards because Calcula can end without results; then no summary opens, but
    // the border is still removed.
    if (!Valido())
        Calcula();
    if (Valido()) {
        TFormResul resumen(this);
        resumen.exec();
    }
    QuitaBorde();
}

} // namespace calculation
