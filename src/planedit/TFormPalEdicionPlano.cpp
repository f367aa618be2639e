/*
 * Builds the plan editing palette and turns its buttons into orders for the editor. Crea makes the
 * controls and Conecta ties them to the callbacks in ordenes_, with FocoVentana handing the
 * keyboard back to the plan window. The three height edits write straight into the current plan
 * through SalidaEdit, when the focus leaves them or Enter is pressed, and validando_ keeps one
 * exit from being checked twice. ActualizaPaleta brings the controls in line with the current plan
 * and the work area. One finish button is shared, and PonBotonFin moves it next to the creation
 * button in use.
 */
#include "planedit/TFormPalEdicionPlano.h"

#include "common/Geometria.h"
#include "common/ProyectoActual.h"
#include "common/Textos.h"
#include "planedit/IconosPaleta.h"
#include "planedit/OrdenesEditor.h"
#include "planedit/ReglasPlano.h"
#include "planedit/TFormTrabajo.h"
#include "planedit/base/AreaTrabajo.h"
#include "planedit/base/Controles.h"
#include "planedit/base/TFormVenEdicion.h"
#include "plataforma/base/Dialogos.h"
#include "plataforma/base/Numeros.h"

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>

namespace planedit {

namespace {

// Side of the square icon buttons and height of the finish button, so that the two line up when
// they stand side by side.
constexpr int kBoton = 23;
// One colour for each kind of element, so buttons with the same shape can be told apart between
// groups.
const QColor kColorArea(0, 150, 0);
const QColor kColorPedestal(0, 0, 200);
const QColor kColorObstaculo(200, 0, 0);
const QColor kColorVista(40, 40, 40);

QToolButton* Boton(QWidget* padre, const char* nombre, int x, int y, Glifo glifo, const QColor& color)
{
    auto* b = new QToolButton(padre);
    b->setObjectName(nombre);
    b->setGeometry(x, y, kBoton, kBoton);
    b->setIcon(IconoPaleta(glifo, color));
    b->setIconSize({17, 17});
    // Without a focus policy, a click on the button does not by itself take the focus from a
    // height edit. The edit is left only when the focus is moved by code, as FocoVentana does.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

QPushButton* BotonTexto(QWidget* padre, const char* nombre, QRect sitio)
{
    auto* b = new QPushButton(padre);
    b->setObjectName(nombre);
    b->setGeometry(sitio);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

QLabel* Etiqueta(QWidget* padre, const char* nombre, QRect sitio)
{
    auto* l = new QLabel(padre);
    l->setObjectName(nombre);
    l->setGeometry(sitio);
    return l;
}

QGroupBox* Grupo(QWidget* padre, const char* nombre, QRect sitio)
{
    auto* g = new QGroupBox(padre);
    g->setObjectName(nombre);
    g->setGeometry(sitio);
    return g;
}

QString Dos(double v)
{
    return QString::fromStdString(plataforma::FormatoC("%.2lf", v));
}

// A missing plan counts as one without layers, so callers need not test for it.
bool TieneCapasDXF(common::Plano* plano)
{
    return plano && !plano->capas.Vacia();
}

} // namespace

// Crea must come first, since the other steps use the controls it makes. ventana may be null: each
// use of it is guarded.
TFormPalEdicionPlano::TFormPalEdicionPlano(QWidget* hoja, OrdenesEditor& ordenes, TFormVenEdicion* ventana)
    : TFormPaletaControl(hoja), ordenes_(ordenes), ventana_(ventana)
{
    setObjectName("FormPalEdicionPlano");
    Crea();
    Conecta();
    ActualizaTextos();
    if (TieneCapasDXF(common::ObtenPlanoActual()))
        ActivaControlesDXF();
    else
        DesactivaControlesDXF();
    if (AreaTrabajo* area = ObtenAreaTrabajo()) {
        MarcaPlantillaDXF(area->VerPlantillaDXF() != 0);
        // ActualizaPaleta does not touch the grid tick, so this is where it takes its first state
        // from the work area.
        MarcaRejilla(area->VerRejilla() != 0);
    }
    ActualizaPaleta();
}

// Positions are in pixels relative to the parent, so a control inside a group is placed from the
// group's corner. The groups are stacked down Panel1 with small gaps, and making one taller means
// moving those below it and the total height of 540.
void TFormPalEdicionPlano::Crea()
{
    setAutoFillBackground(true);
    QPalette verde = palette();
    verde.setColor(QPalette::Window, QColor(192, 220, 192));
    setPalette(verde);
    // Covers the whole of Panel1, so a layout or a scroll area cannot squeeze the palette until
    // its controls are cut off.
    setMinimumSize(130, 540);

    Panel1 = new QWidget(this);
    Panel1->setObjectName("Panel1");
    Panel1->setGeometry(0, 0, 130, 540);
    // A child widget does not paint its own background by default, so without this flag the grey
    // set below would not be seen.
    Panel1->setAutoFillBackground(true);
    QPalette gris = Panel1->palette();
    gris.setColor(QPalette::Window, QColor(212, 208, 200));
    Panel1->setPalette(gris);
    QWidget* p = Panel1;

    BtObjetivos = BotonTexto(p, "BtObjetivos", {4, 4, 122, 22});
    QFont subrayada = BtObjetivos->font();
    subrayada.setUnderline(true);
    BtObjetivos->setFont(subrayada);

    paLupas = new QWidget(p);
    paLupas->setObjectName("paLupas");
    paLupas->setGeometry(4, 30, 122, 27);
    bitbtLupaMas = Boton(paLupas, "bitbtLupaMas", 2, 2, Glifo::LupaMas, kColorVista);
    bitbtLupaIgual = Boton(paLupas, "bitbtLupaIgual", 31, 2, Glifo::LupaIgual, kColorVista);
    bitbtCoord = Boton(paLupas, "bitbtCoord", 60, 2, Glifo::Origen, kColorVista);
    bitbtEscalar = Boton(paLupas, "bitbtEscalar", 89, 2, Glifo::Escala, kColorVista);

    gbAltura = Grupo(p, "gbAltura", {2, 60, 126, 44});
    edAlturaTecho = EditNumero(gbAltura, "edAlturaTecho", {8, 18, 60, 20});
    Label1 = Etiqueta(gbAltura, "Label1", {72, 18, 30, 20});
    Label1->setText("m.");

    gbObstaculos = Grupo(p, "gbObstaculos", {2, 106, 126, 134});
    bitbtObsRectangulo = Boton(gbObstaculos, "bitbtObsRectangulo", 6, 18, Glifo::Rectangulo, kColorObstaculo);
    bitbtObsCirculo = Boton(gbObstaculos, "bitbtObsCirculo", 34, 18, Glifo::Circulo, kColorObstaculo);
    bitbtObsPoligono = Boton(gbObstaculos, "bitbtObsPoligono", 62, 18, Glifo::Poligono, kColorObstaculo);
    bitbtObsLinea = Boton(gbObstaculos, "bitbtObsLinea", 90, 18, Glifo::Linea, kColorObstaculo);
    lbImportDXF = Etiqueta(gbObstaculos, "lbImportDXF", {6, 68, 116, 16});
    btImportarDXF = BotonTexto(gbObstaculos, "btImportarDXF", {6, 85, 114, 21});
    btCapasDXF = BotonTexto(gbObstaculos, "btCapasDXF", {6, 108, 114, 21});

    gbAreaCalculo = Grupo(p, "gbAreaCalculo", {2, 242, 126, 112});
    lbSuelo = Etiqueta(gbAreaCalculo, "lbSuelo", {6, 16, 116, 16});
    bitbtRecRectangulo = Boton(gbAreaCalculo, "bitbtRecRectangulo", 6, 33, Glifo::Rectangulo, kColorArea);
    bitbtRecCirculo = Boton(gbAreaCalculo, "bitbtRecCirculo", 34, 33, Glifo::Circulo, kColorArea);
    bitbtRecPoligono = Boton(gbAreaCalculo, "bitbtRecPoligono", 62, 33, Glifo::Poligono, kColorArea);
    // The label's colon stands clear of the height box.
    lbPedestal = Etiqueta(gbAreaCalculo, "lbPedestal", {4, 60, 82, 20});
    edPedestalAltura = EditNumero(gbAreaCalculo, "edPedestalAltura", {87, 60, 35, 20});
    bitbtPedRectangulo = Boton(gbAreaCalculo, "bitbtPedRectangulo", 6, 84, Glifo::Rectangulo, kColorPedestal);
    bitbtPedCirculo = Boton(gbAreaCalculo, "bitbtPedCirculo", 34, 84, Glifo::Circulo, kColorPedestal);
    bitbtPedPoligono = Boton(gbAreaCalculo, "bitbtPedPoligono", 62, 84, Glifo::Poligono, kColorPedestal);

    gbInsertar = Grupo(p, "gbInsertar", {2, 356, 126, 76});
    bitbtPtoSeguridad = Boton(gbInsertar, "bitbtPtoSeguridad", 6, 18, Glifo::PtoSeguridad, QColor(200, 0, 0));
    lbPSeguridad = Etiqueta(gbInsertar, "lbPSeguridad", {34, 20, 40, 20});
    lbPSeguridad->setText("h(m):");
    edPtoSegAltura = EditNumero(gbInsertar, "edPtoSegAltura", {76, 20, 44, 20});
    bitbtCuadroElectrico = Boton(gbInsertar, "bitbtCuadroElectrico", 6, 46, Glifo::CuadroElectrico, QColor(0, 0, 160));
    bitbtRutaEvacuacion = Boton(gbInsertar, "bitbtRutaEvacuacion", 34, 46, Glifo::Ruta, QColor(0, 130, 0));

    gbPlantillaDXF = Grupo(p, "gbPlantillaDXF", {2, 434, 126, 68});
    chbPlantillaDXF = new QCheckBox(gbPlantillaDXF);
    chbPlantillaDXF->setObjectName("chbPlantillaDXF");
    chbPlantillaDXF->setGeometry(6, 18, 116, 20);
    chbPlantillaDXF->setFocusPolicy(Qt::NoFocus);
    btVerDXF = BotonTexto(gbPlantillaDXF, "btVerDXF", {6, 41, 114, 21});

    chbGrid = new QCheckBox(p);
    chbGrid->setObjectName("chbGrid");
    chbGrid->setGeometry(8, 508, 116, 20);
    chbGrid->setFocusPolicy(Qt::NoFocus);

    // Only the size counts here, because PonBotonFin sets the parent and the position each time
    // before showing it.
    bitbtFin = BotonTexto(p, "bitbtFin", {0, 0, 34, kBoton});
    bitbtFin->hide();

    // The edits have no handlers of their own: eventFilter sees their focus and key events before
    // they do.
    for (QLineEdit* e : {edAlturaTecho, edPedestalAltura, edPtoSegAltura})
        e->installEventFilter(this);
}

void TFormPalEdicionPlano::Conecta()
{
    // Each row gives a button, the element it creates and the shape: 0 for the rectangles, 1 for
    // the circles, 2 for the polygons. The obstacle line creates a wall, and it shares shape 2
    // with the evacuation route.
    const struct {
        QToolButton* boton;
        int tipo;
        int forma;
    } creaciones[] = {
        {bitbtRecRectangulo, common::ElementoArea, 0},      {bitbtRecCirculo, common::ElementoArea, 1},
        {bitbtRecPoligono, common::ElementoArea, 2},        {bitbtPedRectangulo, common::ElementoPedestal, 0},
        {bitbtPedCirculo, common::ElementoPedestal, 1},     {bitbtPedPoligono, common::ElementoPedestal, 2},
        {bitbtObsRectangulo, common::ElementoObstaculo, 0}, {bitbtObsCirculo, common::ElementoObstaculo, 1},
        {bitbtObsPoligono, common::ElementoObstaculo, 2},   {bitbtObsLinea, common::ElementoMuro, 2},
        {bitbtRutaEvacuacion, common::ElementoRecorrido, 2},
    };
    // The type and the shape are copied into the lambda, because the table is gone when Conecta
    // returns.
    for (const auto& c : creaciones)
        connect(c.boton, &QToolButton::clicked, this, [this, t = c.tipo, f = c.forma] { Creacion(t, f); });

    // The second number is the message shown when the plan has no calculation area yet.
    connect(bitbtPtoSeguridad, &QToolButton::clicked, this, [this] { PtoSeguridad(common::PuntoBIE, 627); });
    connect(bitbtCuadroElectrico, &QToolButton::clicked, this,
            [this] { PtoSeguridad(common::PuntoCuadroElectrico, 628); });

    // The table holds pointers to members, not the callbacks themselves. Each click looks the
    // callback up in ordenes_ at that moment, so one set there after the palette was built is
    // still used.
    const struct {
        QToolButton* boton;
        std::function<void()> OrdenesEditor::*orden;
    } vistas[] = {
        {bitbtLupaMas, &OrdenesEditor::iniciaZoomVentana},
        {bitbtLupaIgual, &OrdenesEditor::zoomTodo},
        {bitbtCoord, &OrdenesEditor::iniciaOrigen},
        {bitbtEscalar, &OrdenesEditor::iniciaEscala},
    };
    for (const auto& v : vistas)
        connect(v.boton, &QToolButton::clicked, this, [this, o = v.orden] {
            Ejecuta(ordenes_.*o);
            FocoVentana();
        });

    connect(btImportarDXF, &QPushButton::clicked, this, [this] {
        // The editor is prepared before the import starts. The border marks the button while the
        // import runs, so PonBorde and QuitaBorde must stay paired around it.
        Ejecuta(ordenes_.preparaModo);
        PonBorde(btImportarDXF);
        if (TFormTrabajo* t = ObtenFormTrabajo())
            t->ImportaDXF();
        QuitaBorde();
        FocoVentana();
    });
    connect(btCapasDXF, &QPushButton::clicked, this, [this] { CapasDXF(btCapasDXF); });
    connect(btVerDXF, &QPushButton::clicked, this, [this] { CapasDXF(btVerDXF); });

    // Only a click by the user arrives here. The choice is stored in the work area before the
    // repaint, so that the window already draws with it, and the two layer buttons are usable only
    // while the template is shown.
    connect(chbPlantillaDXF, &QCheckBox::clicked, this, [this] {
        const bool ver = chbPlantillaDXF->isChecked();
        if (AreaTrabajo* area = ObtenAreaTrabajo())
            area->PonVerPlantillaDXF(ver);
        btCapasDXF->setEnabled(ver);
        btVerDXF->setEnabled(ver);
        if (ventana_)
            ventana_->Repinta();
        FocoVentana();
    });
    connect(chbGrid, &QCheckBox::clicked, this, [this] {
        if (AreaTrabajo* area = ObtenAreaTrabajo())
            area->PonVerRejilla(chbGrid->isChecked());
        if (ventana_)
            ventana_->Repinta();
        FocoVentana();
    });
    connect(BtObjetivos, &QPushButton::clicked, this, [this] {
        PonBorde(BtObjetivos);
        Ejecuta(ordenes_.objetivos);
        QuitaBorde();
        FocoVentana();
    });
    connect(bitbtFin, &QPushButton::clicked, this, [this] { Ejecuta(ordenes_.terminaPoligono); });
}

void TFormPalEdicionPlano::ActualizaTextos()
{
    BtObjetivos->setText(Texto(748));
    BtObjetivos->setToolTip(Texto(749));
    bitbtLupaMas->setToolTip(Texto(600));
    bitbtLupaIgual->setToolTip(Texto(601));
    bitbtCoord->setToolTip(Texto(602));
    bitbtEscalar->setToolTip(Texto(603));
    gbAltura->setTitle(Texto(755));
    gbObstaculos->setTitle(Texto(604));
    bitbtObsRectangulo->setToolTip(Texto(605));
    bitbtObsCirculo->setToolTip(Texto(606));
    bitbtObsPoligono->setToolTip(Texto(607));
    bitbtObsLinea->setToolTip(Texto(1176));
    lbImportDXF->setText(Texto(608));
    btImportarDXF->setText(Texto(609));
    btImportarDXF->setToolTip(Texto(610));
    btCapasDXF->setText(Texto(611));
    btCapasDXF->setToolTip(Texto(744));
    gbAreaCalculo->setTitle(Texto(612));
    lbSuelo->setText(Texto(613));
    bitbtRecRectangulo->setToolTip(Texto(614));
    bitbtRecCirculo->setToolTip(Texto(615));
    bitbtRecPoligono->setToolTip(Texto(616));
    lbPedestal->setText(Texto(617));
    bitbtPedRectangulo->setToolTip(Texto(618));
    bitbtPedCirculo->setToolTip(Texto(619));
    bitbtPedPoligono->setToolTip(Texto(620));
    gbInsertar->setTitle(Texto(621));
    bitbtPtoSeguridad->setToolTip(Texto(622));
    bitbtCuadroElectrico->setToolTip(Texto(623));
    bitbtRutaEvacuacion->setToolTip(Texto(624));
    gbPlantillaDXF->setTitle(Texto(747));
    chbPlantillaDXF->setText(Texto(625));
    btVerDXF->setText(Texto(745));
    btVerDXF->setToolTip(Texto(746));
    chbGrid->setText(Texto(743));
    bitbtFin->setText(Texto(750));
    // The finish button's hint follows the creation button whose top it shares.
    const std::pair<QToolButton*, int> fines[] = {
        {bitbtObsPoligono, 751}, {bitbtRecPoligono, 752}, {bitbtPedPoligono, 753}, {bitbtRutaEvacuacion, 754}};
    QString pista;
    // Tops are relative to the group, so the parent has to match as well. Inside gbAreaCalculo the
    // tops 33 and 84 tell the area polygon from the pedestal one. If nothing matches, the hint is
    // emptied.
    for (const auto& [boton, id] : fines)
        if (boton->parentWidget() == bitbtFin->parentWidget() && boton->y() == bitbtFin->y()) {
            pista = Texto(id);
            break;
        }
    bitbtFin->setToolTip(pista);
}

// Can be called at any time to refresh the palette. Without a plan the panel is disabled and the
// heights keep their last text; a plan that is not registered shows its heights but cannot be
// edited here.
void TFormPalEdicionPlano::ActualizaPaleta()
{
    common::Plano* plano = common::ObtenPlanoActual();
    Panel1->setEnabled(plano && plano->registrado);
    if (plano) {
        edAlturaTecho->setText(Dos(plano->alturaTecho));
        edPedestalAltura->setText(Dos(plano->alturaPedestal));
        edPtoSegAltura->setText(Dos(plano->alturaPuntosSeguridad));
    }
    // The layers decide first whether the DXF controls are enabled. The tick is then set from the
    // work area, and only after that is it read to disable the layer buttons again, so the order
    // cannot be swapped.
    if (TieneCapasDXF(plano))
        ActivaControlesDXF();
    else
        DesactivaControlesDXF();
    if (AreaTrabajo* area = ObtenAreaTrabajo()) {
        MarcaPlantillaDXF(area->VerPlantillaDXF() != 0);
        if (!chbPlantillaDXF->isChecked()) {
            btCapasDXF->setEnabled(false);
            btVerDXF->setEnabled(false);
        }
    }
}

void TFormPalEdicionPlano::ActivaControlesDXF()
{
    for (QWidget* w : std::initializer_list<QWidget*>{btCapasDXF, chbPlantillaDXF, btVerDXF})
        w->setEnabled(true);
}

void TFormPalEdicionPlano::DesactivaControlesDXF()
{
    for (QWidget* w : std::initializer_list<QWidget*>{btCapasDXF, chbPlantillaDXF, btVerDXF})
        w->setEnabled(false);
}

// Sets the tick from code. Signals are blocked until the function ends, so the change is not taken
// for a choice of the user.
void TFormPalEdicionPlano::MarcaPlantillaDXF(bool marcar)
{
    const QSignalBlocker bloqueo(chbPlantillaDXF);
    chbPlantillaDXF->setChecked(marcar);
}

void TFormPalEdicionPlano::MarcaRejilla(bool marcar)
{
    const QSignalBlocker bloqueo(chbGrid);
    chbGrid->setChecked(marcar);
}

// Places the finish button 5 pixels to the right of the creation button: for bitbtRecPoligono at
// (62, 33) and 23 wide, that is x = 62 + 23 + 5 = 90, y = 33. The choice goes by object name, so
// renaming a button in Crea changes its hint and its placement here.
void TFormPalEdicionPlano::PonBotonFin(QWidget* boton)
{
    if (!boton)
        return;
    // The coordinates below are relative to the group, so the button must first move into the same
    // one. setParent also hides a widget, which is why show is needed at the end.
    bitbtFin->setParent(boton->parentWidget());
    bitbtFin->move(boton->x() + boton->width() + 5, boton->y());
    const QString nombre = boton->objectName();
    int pista = 0;
    bool debajo = false;
    if (nombre == "bitbtRecPoligono") {
        pista = 752;
    } else if (nombre == "bitbtObsPoligono") {
        pista = 751;
        debajo = true;
    } else if (nombre == "bitbtObsLinea") {
        pista = 42;
        debajo = true;
    } else if (nombre == "bitbtPedPoligono") {
        pista = 753;
    } else if (nombre == "bitbtRutaEvacuacion") {
        pista = 754;
    }
    // In the obstacle row there is no room to the right: x = 90 is taken by the line button, and
    // beyond that the group ends at 126. The button goes 3 pixels below instead, at y = 18 + 23 +
    // 3 = 44.
    if (debajo)
        bitbtFin->move(boton->x(), boton->y() + boton->height() + 3);
    bitbtFin->setToolTip(pista ? Texto(pista) : QString());
    bitbtFin->show();
    bitbtFin->raise();
}

void TFormPalEdicionPlano::QuitaBotonFin()
{
    bitbtFin->hide();
}

void TFormPalEdicionPlano::FocoVentana()
{
    if (ventana_)
        ventana_->setFocus();
}

void TFormPalEdicionPlano::Creacion(int tipo, int forma)
{
    Ejecuta(ordenes_.iniciaCreacion, tipo, forma);
    if (AreaTrabajo* area = ObtenAreaTrabajo())
        area->Ventana()->update();
    FocoVentana();
}

// Needs a calculation area in the plan. Without one it shows the given message and returns,
// leaving the editor's mode and the focus as they are.
void TFormPalEdicionPlano::PtoSeguridad(int tipo, int mensaje)
{
    common::Plano* plano = common::ObtenPlanoActual();
    if (!HayElementoTipo(plano, common::ElementoArea)) {
        plataforma::CajaMensaje(common::TextoPorId(mensaje), common::TextoPorId(21), plataforma::MB_ICONEXCLAMATION);
        return;
    }
    Ejecuta(ordenes_.iniciaPtoSeguridad, tipo);
    if (AreaTrabajo* area = ObtenAreaTrabajo())
        area->Ventana()->update();
    FocoVentana();
}

// Shared by the two layer buttons; the argument only says which one carries the border while the
// order runs.
void TFormPalEdicionPlano::CapasDXF(QAbstractButton* boton)
{
    Ejecuta(ordenes_.preparaModo);
    PonBorde(boton);
    Ejecuta(ordenes_.verCapasDXF);
    QuitaBorde();
    FocoVentana();
}

// Checks one height and writes it through valorPlano, a reference into the plan itself. True means
// accepted. The text is rewritten with two decimals while the plan keeps the number as typed:
// 2.756 is shown as 2.76 and stored as 2.756.
bool TFormPalEdicionPlano::SalidaAltura(QLineEdit* edit, double& valorPlano, bool ceroValido, const char* tituloError)
{
    const std::optional<double> v = plataforma::LeeNumeroTecleado(edit->text().left(1023).toStdString());
    // Zero only where the height may be 0.
    if (v && (ceroValido ? *v >= 0 : *v > 0)) {
        const double valor = *v;
        edit->setText(Dos(valor));
        // Leaving an edit whose number equals the stored one does not mark the plan as modified.
        if (valor != valorPlano) {
            valorPlano = valor;
            common::MarcaPlanoModificado();
        }
        return true;
    }
    // The message box takes the focus from the edit. With the flag up, eventFilter lets that event
    // through instead of checking the same text again and opening a second message.
    validando_ = true;
    plataforma::CajaMensaje(common::TextoPorId(626), tituloError, plataforma::MB_ICONEXCLAMATION);
    validando_ = false;
    // After a refusal the user stays in the edit with the whole text selected, ready to be typed
    // over. The plan keeps its previous height.
    if (!edit->hasFocus())
        edit->setFocus();
    edit->selectAll();
    return false;
}

// False means either a refused value or no current plan. The ceiling height may be 0, while the
// pedestal and safety heights must be greater than 0.
bool TFormPalEdicionPlano::SalidaEdit(QLineEdit* edit)
{
    common::Plano* plano = common::ObtenPlanoActual();
    if (!plano)
        return false;
    if (edit == edAlturaTecho)
        return SalidaAltura(edit, plano->alturaTecho, true, "VELMO");
    return SalidaAltura(edit, edit == edPedestalAltura ? plano->alturaPedestal : plano->alturaPuntosSeguridad, false,
                        common::TextoPorId(21).c_str());
}

// This and the two methods below run the same check as leaving the edit, for callers that do not
// need to know the outcome.
void TFormPalEdicionPlano::edAlturaTechoExit()
{
    SalidaEdit(edAlturaTecho);
}

void TFormPalEdicionPlano::edPedestalAlturaExit()
{
    SalidaEdit(edPedestalAltura);
}

void TFormPalEdicionPlano::edPtoSegAlturaExit()
{
    SalidaEdit(edPtoSegAltura);
}

// Returning true swallows the event and false lets the edit handle it as usual. While validando_
// is set everything passes through unchecked.
bool TFormPalEdicionPlano::eventFilter(QObject* objeto, QEvent* evento)
{
    auto* edit = qobject_cast<QLineEdit*>(objeto);
    if (!edit || validando_)
        return false;
    // The reasons are tested before SalidaEdit on purpose: that call writes to the plan and may
    // open a message, so it must not run for an exit that does not count.
    if (evento->type() == QEvent::FocusOut) {
        // Leaving for a window of the program's own (a message box) or another
        // application is not leaving the edit.
        const auto razon = static_cast<QFocusEvent*>(evento)->reason();
        // A refused value has put the focus back: the edit keeps its selection.
        return razon != Qt::ActiveWindowFocusReason && razon != Qt::PopupFocusReason && !SalidaEdit(edit);
    }
    if (evento->type() == QEvent::KeyPress) {
        // Key_Return is the main key and Key_Enter the one on the keypad; both validate, and other
        // keys go on to the edit.
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if (tecla != Qt::Key_Return && tecla != Qt::Key_Enter)
            return false;
        // The edits validate on Enter too. The heights of pedestals and safety items
        // then hand the focus to the plan window; a refused value keeps it here.
        if (SalidaEdit(edit) && edit != edAlturaTecho) {
            validando_ = true; // the focus leaving now is not a second exit
            FocoVentana();
            validando_ = false;
        }
        // Enter is consumed whether the value was accepted or refused, so it does not travel on to
        // the edit or its parents.
        return true;
    }
    return false;
}

} // namespace planedit
