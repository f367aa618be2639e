/*
 * Builds the product palette and keeps it in step with the chosen product, which it shares with
 * the plan window through Eleccion(). Button clicks and the Enter key in the edits lead to
 * handlers that write the new value into the selected placed products, save them through the data
 * module, update the chosen product and then recalculate, repaint and hand the focus back to the
 * window. Muestra goes the other way, filling and enabling the controls from the chosen product.
 * The window pointer may be null, so code that uses it checks it first or runs where it has been
 * checked.
 */
#include "planedit/TFormPaletaProductos.h"
#include "planedit/TFormDXF.h"

#include "calculation/windows/TFormDistancias.h"
#include "mainwindow/formas/TFormBarraProgeso.h"
#include "common/ProyectoActual.h"
#include "common/Textos.h"
#include "planedit/CalculoPlano.h"
#include "planedit/EligeProducto.h"
#include "planedit/TFormEdTramo.h"
#include "planedit/TFormEdiProd.h"
#include "planedit/IconosPaleta.h"
#include "planedit/ServiciosProductos.h"
#include "planedit/TFormModoUbic.h"
#include "planedit/TFormTrabajo.h"
#include "planedit/TFormVenProductos.h"
#include "planedit/base/AreaTrabajo.h"
#include "planedit/base/EnganchesPrincipal.h"
#include "projectdb/BaseProductos.h"
#include "projectdb/TramosProductos.h"
#include "plataforma/base/Dialogos.h"
#include "plataforma/base/Numeros.h"
#include "plataforma/ui/TextoEdit.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

namespace planedit {

namespace {

// alfa strictly between these is shown as a wall mounting (90 degrees, give or take 0.1).
constexpr double kParedMin = 1.5690509975424183;
constexpr double kParedMax = 1.5725416560464056;

QString T(int id)
{
    return QString::fromStdString(common::TextoPorId(id));
}

// Two decimals, so a height of 2.756 is shown as 2.76. The edits are parsed from their text, so
// pressing Enter works with the rounded figure and not with the stored one.
QString Dos(double v)
{
    return QString::fromStdString(plataforma::FormatoC("%.2lf", v));
}

// The parent owns the new widget and deletes it, so callers keep plain pointers. The rectangle is
// relative to that parent, not to the palette.
template <class W>
W* Nuevo(QWidget* padre, const char* nombre, QRect sitio)
{
    auto* w = new W(padre);
    w->setObjectName(nombre);
    w->setGeometry(sitio);
    return w;
}

// A radio button that may be left unchecked with its companion.
void Marca(QRadioButton* rb, bool marca)
{
    // Qt refuses to uncheck the checked button of an auto-exclusive set, so the exclusion is
    // lifted for the change. While it is lifted, checking one button does not clear its companion
    // either: a caller that wants just one marked must clear the other itself, as MarcaTramo and
    // MarcaIndependiente do.
    rb->setAutoExclusive(false);
    rb->setChecked(marca);
    rb->setAutoExclusive(true);
}

void PonColor(QLabel* l, const QColor& c)
{
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, c);
    l->setPalette(p);
}

// Both bounds are excluded. An alfa of 1.5708 counts as wall, while 0 and a tilt such as 1.5 do
// not.
bool EnPared(double alfa)
{
    return alfa > kParedMin && alfa < kParedMax;
}


} // namespace

// The order matters: Conecta and ActualizaTextos use the widgets that Crea makes, and
// ActualizaPaleta comes last because it sets the state of controls that must already exist and
// carry their texts.
TFormPaletaProductos::TFormPaletaProductos(QWidget* hoja, TFormVenProductos* ventana)
    : TFormPaletaControl(hoja), ventana_(ventana)
{
    setObjectName("FormPaletaProductos");
    Crea();
    Conecta();
    ActualizaTextos();
    // One palette per program: a palette already registered (a test's) keeps its place.
    if (!HayPaletaProductos())
        PonPaletaProductos(this);
    ActualizaPaleta();
}

// The registration is withdrawn only when it is this palette's own. A second palette that found
// the place taken must not unregister the first when it goes.
TFormPaletaProductos::~TFormPaletaProductos()
{
    if (&ObtenPaletaProductos() == this)
        PonPaletaProductos(nullptr);
}

// Lays out fixed positions inside a panel 130 pixels wide. No product state is set here; that is
// left to Muestra and MuestraVacio.
void TFormPaletaProductos::Crea()
{
    QFont verdana("Verdana");
    verdana.setPixelSize(11);
    setFont(verdana);
    setMinimumSize(130, 600);
    resize(222, 711);

    PanelProductos = Nuevo<QWidget>(this, "PanelProductos", {0, 0, 130, 711});
    PanelProductos->setAutoFillBackground(true);
    QPalette gris = PanelProductos->palette();
    gris.setColor(QPalette::Window, QColor(212, 208, 200));
    PanelProductos->setPalette(gris);
    QWidget* p = PanelProductos;

    BtObjetivos = Nuevo<QPushButton>(p, "BtObjetivos", {4, 4, 122, 22});
    bitbtUbicadosPlano = Nuevo<QPushButton>(p, "bitbtUbicadosPlano", {4, 28, 122, 22});
    for (QPushButton* b : {BtObjetivos, bitbtUbicadosPlano}) {
        QFont f = b->font();
        f.setUnderline(true);
        b->setFont(f);
    }
    gbZoom = Nuevo<QGroupBox>(p, "gbZoom", {2, 52, 126, 32});
    bitbtLupaMas = Nuevo<QToolButton>(gbZoom, "bitbtLupaMas", {6, 5, 23, 23});
    bitbtLupaMas->setIcon(IconoPaleta(Glifo::LupaMas, QColor(40, 40, 40)));
    bitbtLupaIgual = Nuevo<QToolButton>(gbZoom, "bitbtLupaIgual", {34, 5, 23, 23});
    bitbtLupaIgual->setIcon(IconoPaleta(Glifo::LupaIgual, QColor(40, 40, 40)));

    GBProducto = Nuevo<QGroupBox>(p, "GBProducto", {2, 86, 126, 52});
    QFont negrita = GBProducto->font();
    negrita.setBold(true);
    GBProducto->setFont(negrita);
    // Wide enough for the English "Choose Ref." in the group's bold face.
    PanelDibujo = Nuevo<QPushButton>(GBProducto, "PanelDibujo", {4, 20, 78, 22});
    // Children inherit the bold face of the group, so the buttons inside it are given the
    // palette's plain font again.
    PanelDibujo->setFont(font());
    PanelDibujo->setAutoFillBackground(true);
    PanelDibujo->setFlat(true);
    ImgProducto = Nuevo<QLabel>(PanelDibujo, "ImgProducto", {0, 0, 50, 18});
    // The picture lies on top of the button. Without this attribute it would take the clicks meant
    // for PanelDibujo.
    ImgProducto->setAttribute(Qt::WA_TransparentForMouseEvents);
    BtMas = Nuevo<QPushButton>(GBProducto, "BtMas", {85, 20, 22, 22});
    BtMas->setText("...");
    BtMas->setStyleSheet("QPushButton { background: rgb(0, 0, 255); color: white; }");
    // Shares its top left corner with BtMas and covers it while shown, which is why MuestraFin
    // raises it.
    bitbtFin = Nuevo<QPushButton>(GBProducto, "bitbtFin", {85, 20, 38, 22});
    bitbtFin->setFont(font());
    bitbtFin->hide();

    GBReferencia = Nuevo<QGroupBox>(p, "GBReferencia", {2, 140, 126, 122});
    LbRefBase = Nuevo<QLabel>(GBReferencia, "LbRefBase", {6, 16, 116, 16});
    LbRefResto = Nuevo<QLabel>(GBReferencia, "LbRefResto", {6, 32, 90, 16});
    ChBRotulo = Nuevo<QCheckBox>(GBReferencia, "ChBRotulo", {6, 50, 116, 18});
    chbCentralizada = Nuevo<QCheckBox>(GBReferencia, "chbCentralizada", {6, 68, 116, 18});
    bitbtVerFicha = Nuevo<QToolButton>(GBReferencia, "bitbtVerFicha", {6, 92, 23, 23});
    bitbtVerFicha->setIcon(IconoPaleta(Glifo::Rectangulo, QColor(0, 0, 160)));
    btCambiarRef = Nuevo<QPushButton>(GBReferencia, "btCambiarRef", {40, 92, 80, 23});

    gbPosicion = Nuevo<QGroupBox>(p, "gbPosicion", {2, 264, 126, 88});
    lbX = Nuevo<QLabel>(gbPosicion, "lbX", {6, 18, 40, 18});
    lbX->setText("x :");
    edX = Nuevo<QLineEdit>(gbPosicion, "edX", {50, 17, 70, 20});
    lbY = Nuevo<QLabel>(gbPosicion, "lbY", {6, 40, 40, 18});
    lbY->setText("y :");
    edY = Nuevo<QLineEdit>(gbPosicion, "edY", {50, 39, 70, 20});
    LbAlturaTitulo = Nuevo<QLabel>(gbPosicion, "LbAlturaTitulo", {6, 62, 44, 18});
    EdAltura = Nuevo<QLineEdit>(gbPosicion, "EdAltura", {50, 61, 70, 20});

    gbOrientacion = Nuevo<QGroupBox>(p, "gbOrientacion", {2, 354, 126, 58});
    rbTecho = Nuevo<QRadioButton>(gbOrientacion, "rbTecho", {6, 16, 116, 18});
    rbPared = Nuevo<QRadioButton>(gbOrientacion, "rbPared", {6, 35, 116, 18});

    gbUbicar = Nuevo<QGroupBox>(p, "gbUbicar", {2, 414, 126, 60});
    rbIndependiente = Nuevo<QRadioButton>(gbUbicar, "rbIndependiente", {6, 16, 116, 18});
    // "En Tramo (u)" whole, the units box in what is left of the group.
    rbTramo = Nuevo<QRadioButton>(gbUbicar, "rbTramo", {4, 36, 96, 18});
    edTramoUnidades = Nuevo<QLineEdit>(gbUbicar, "edTramoUnidades", {100, 35, 24, 20});

    ChBCobertura = Nuevo<QCheckBox>(p, "ChBCobertura", {6, 478, 120, 18});
    BtDistanciaCobertura = Nuevo<QPushButton>(p, "BtDistanciaCobertura", {4, 498, 122, 22});

    gbDXF = Nuevo<QGroupBox>(p, "gbDXF", {2, 524, 126, 48});
    chbPlantillaDXF = Nuevo<QCheckBox>(gbDXF, "chbPlantillaDXF", {6, 20, 18, 18});
    btVerDXF = Nuevo<QPushButton>(gbDXF, "btVerDXF", {28, 18, 92, 22});

    // None of these takes the keyboard focus when clicked, so using them does not pull it out of
    // the plan window or out of an edit being typed in.
    for (QWidget* w : std::initializer_list<QWidget*>{BtObjetivos, bitbtUbicadosPlano, bitbtLupaMas, bitbtLupaIgual,
                                                      PanelDibujo, BtMas, bitbtFin, ChBRotulo, chbCentralizada,
                                                      bitbtVerFicha, btCambiarRef, rbTecho, rbPared, rbIndependiente,
                                                      rbTramo, ChBCobertura, BtDistanciaCobertura, chbPlantillaDXF,
                                                      btVerDXF})
        w->setFocusPolicy(Qt::NoFocus);
    // The edits have no signal connected in Conecta: their values are taken in eventFilter when
    // Enter is pressed.
    for (QLineEdit* e : {edX, edY, EdAltura, edTramoUnidades})
        e->installEventFilter(this);
}

// The handlers hang on clicked and not on toggled. Qt does not emit clicked for setChecked, so
// Muestra and the Marca methods can set the boxes without starting a write to the selected
// products.
void TFormPaletaProductos::Conecta()
{
    connect(BtMas, &QPushButton::clicked, this, [this] { EligeProducto(); });
    connect(PanelDibujo, &QPushButton::clicked, this, [this] {
        if (!ventana_)
            return;
        // The same button starts and ends a placement: while one is under way it goes through the
        // window's own right-button handling, otherwise it begins placing the chosen product.
        if (ventana_->Modo() == ModoColocando) {
            ventana_->SueltaBotonDerecho(0, 0);
            ventana_->setFocus();
        } else {
            ventana_->ColocaProductoElegido();
        }
    });
    connect(bitbtFin, &QPushButton::clicked, this, [this] {
        if (ventana_)
            ventana_->TerminaTramo();
    });
    connect(ChBRotulo, &QCheckBox::clicked, this, [this] { CambiaBandera(true); });
    connect(chbCentralizada, &QCheckBox::clicked, this, [this] { CambiaBandera(false); });
    connect(rbTecho, &QRadioButton::clicked, this, [this] { CambiaOrientacion(false); });
    connect(rbPared, &QRadioButton::clicked, this, [this] { CambiaOrientacion(true); });
    connect(rbIndependiente, &QRadioButton::clicked, this, [this] {
        edTramoUnidades->setEnabled(false);
        FocoVentana();
    });
    connect(rbTramo, &QRadioButton::clicked, this, [this] {
        edTramoUnidades->setEnabled(true);
        FocoVentana();
    });
    connect(btCambiarRef, &QPushButton::clicked, this, [this] { CambiaReferencia(); });
    connect(bitbtVerFicha, &QToolButton::clicked, this, [this] { VerFicha(); });
    connect(ChBCobertura, &QCheckBox::clicked, this, [this] {
        if (ventana_)
            ventana_->CambiaVerCobertura(ChBCobertura->isChecked());
        FocoVentana();
    });
    connect(BtDistanciaCobertura, &QPushButton::clicked, this, [this] { DistanciaCobertura(); });
    connect(BtObjetivos, &QPushButton::clicked, this, [this] {
        PonBorde(BtObjetivos);
        if (TFormTrabajo* t = ObtenFormTrabajo())
            Ejecuta(t->Editor().objetivos);
        QuitaBorde();
        FocoVentana();
    });
    connect(bitbtUbicadosPlano, &QPushButton::clicked, this, [this] {
        PonBorde(bitbtUbicadosPlano);
        common::Plano* plano = common::ObtenPlanoActual();
        // Opened for what it shows: the returned choice is dropped, so the chosen product stays as
        // it was. With no current plan an empty id is passed.
        EligeProductoPresel({plano ? plano->id : std::string(), RestriccionEleccion::Ubicables, true});
        QuitaBorde();
        FocoVentana();
    });
    connect(chbPlantillaDXF, &QCheckBox::clicked, this, [this] {
        // Qt has already switched the box when clicked arrives, so this is the new state. It is
        // stored in the work area, from which MuestraDXF reads it back on the next refresh.
        const bool ver = chbPlantillaDXF->isChecked();
        if (AreaTrabajo* area = ObtenAreaTrabajo())
            area->PonVerPlantillaDXF(ver);
        btVerDXF->setEnabled(ver);
        if (ventana_)
            ventana_->Repinta();
        FocoVentana();
    });
    connect(btVerDXF, &QPushButton::clicked, this, [this] {
        PonBorde(btVerDXF);
        // From the products view the dialog only shows and hides layers: no view switch.
        if (TFormTrabajo* t = ObtenFormTrabajo())
            MuestraDialogoCapas(t, t->VenProductos(), false);
        QuitaBorde();
        FocoVentana();
    });
    connect(bitbtLupaMas, &QToolButton::clicked, this, [this] {
        if (ventana_)
            ventana_->IniciaZoomVentana();
        FocoVentana();
    });
    connect(bitbtLupaIgual, &QToolButton::clicked, this, [this] {
        if (ventana_)
            ventana_->ZoomTotal();
        FocoVentana();
    });
}

void TFormPaletaProductos::ActualizaTextos()
{
    BtObjetivos->setText(T(586));
    BtObjetivos->setToolTip(T(762));
    bitbtUbicadosPlano->setText(T(763));
    bitbtUbicadosPlano->setToolTip(T(764));
    bitbtLupaMas->setToolTip(T(600));
    bitbtLupaIgual->setToolTip(T(601));
    GBProducto->setTitle(T(560));
    BtMas->setToolTip(T(564));
    bitbtFin->setText(T(1119));
    bitbtFin->setToolTip(T(1120));
    GBReferencia->setTitle(T(565));
    ChBRotulo->setText(T(567));
    chbCentralizada->setText(T(568));
    bitbtVerFicha->setToolTip(T(571));
    btCambiarRef->setText(T(569));
    btCambiarRef->setToolTip(T(570));
    gbPosicion->setTitle(T(572));
    LbAlturaTitulo->setText(T(575));
    gbOrientacion->setTitle(T(577));
    rbTecho->setText(T(578));
    rbPared->setText(T(579));
    gbUbicar->setTitle(T(580));
    rbIndependiente->setText(T(581));
    rbTramo->setText(T(582));
    edTramoUnidades->setToolTip(T(1121));
    ChBCobertura->setText(T(583));
    BtDistanciaCobertura->setText(T(584));
    gbDXF->setTitle(T(765));
    chbPlantillaDXF->setToolTip(T(761));
    btVerDXF->setText(T(759));
    btVerDXF->setToolTip(T(760));
    // With a product chosen the button carries its drawing and an empty text, so the caption is
    // renewed only when there is none. The button's tooltip depends on the window's mode and is
    // set by Muestra.
    if (!ProductoElegido())
        PanelDibujo->setText(T(561));
}

// Disabling the panel blocks all its controls at once when there is no registered plan. Their
// individual states are still set below, so they are right as soon as the panel is enabled again.
void TFormPaletaProductos::ActualizaPaleta()
{
    const common::Plano* plano = common::ObtenPlanoActual();
    PanelProductos->setEnabled(plano && plano->registrado);
    Muestra(ProductoElegido());
}

// Both controls need a plan with layers. The check mark comes from the work area, and stays as it
// is when there is no work area.
void TFormPaletaProductos::MuestraDXF()
{
    const common::Plano* plano = common::ObtenPlanoActual();
    const bool capas = plano && !plano->capas.Vacia();
    btVerDXF->setEnabled(capas);
    chbPlantillaDXF->setEnabled(capas);
    if (AreaTrabajo* area = ObtenAreaTrabajo())
        chbPlantillaDXF->setChecked(area->VerPlantillaDXF() != 0);
}

// The state with no product to show. BtMas and PanelDibujo stay enabled so that one can be chosen,
// and ChBCobertura is disabled but keeps its mark, so the setting is still there for the next
// product.
void TFormPaletaProductos::MuestraVacio()
{
    PanelDibujo->setText(T(561));
    PanelDibujo->setToolTip(QString());
    ImgProducto->hide();
    bitbtFin->hide();
    BtMas->setToolTip(T(564));
    GBReferencia->setEnabled(false);
    for (QLabel* l : {LbRefBase, LbRefResto}) {
        l->clear();
        l->setToolTip(QString());
    }
    for (QCheckBox* c : {ChBRotulo, chbCentralizada}) {
        c->setEnabled(false);
        c->setChecked(false);
    }
    for (QWidget* w : std::initializer_list<QWidget*>{bitbtVerFicha, btCambiarRef, LbAlturaTitulo, lbX, lbY})
        w->setEnabled(false);
    for (QLineEdit* e : {EdAltura, edX, edY}) {
        e->clear();
        e->setEnabled(false);
    }
    gbOrientacion->setEnabled(false);
    gbUbicar->setEnabled(false);
    for (QRadioButton* rb : {rbTecho, rbPared, rbIndependiente, rbTramo}) {
        // Both buttons of each pair end up unchecked, which a plain setChecked(false) could not do
        // to the marked one.
        Marca(rb, false);
        rb->setEnabled(false);
    }
    edTramoUnidades->setEnabled(false);
    MuestraDXF();
    ChBCobertura->setEnabled(false);
    BtDistanciaCobertura->setEnabled(false);
}

// Fills the palette from a placed product. A null pointer and a product that ProductoDe cannot
// find both end in MuestraVacio. The handlers call it again after changing the chosen product, so
// what depends on type, angles or mode is worked out here and not in each handler.
void TFormPaletaProductos::Muestra(const common::ProductoColocado* p)
{
    projectdb::Producto* prod = p ? ProductoDe(*p) : nullptr;
    if (!prod) {
        MuestraVacio();
        return;
    }
    const uint8_t modo = ventana_ ? ventana_->Modo() : uint8_t(ModoInactivo);

    const QPixmap esquema(EsquemaDeTipo(prod->TipoDpVelmo));
    ImgProducto->setPixmap(esquema);
    // Centres the drawing in the button, which is 78 by 22: a drawing of 50 by 18 goes to (14, 2).
    ImgProducto->setGeometry(int((PanelDibujo->width() - esquema.width()) * 0.5),
                             int((PanelDibujo->height() - esquema.height()) * 0.5), esquema.width(), esquema.height());
    ImgProducto->show();
    PanelDibujo->setText(QString());
    PanelDibujo->setToolTip(T(modo == ModoColocando ? 563 : 562));
    // The finish button belongs to the two strip-drawing modes. In any other mode this call hides
    // it and also removes the border drawn by PonBorde.
    MuestraFin(modo == ModoTramoInicio || modo == ModoTramoVertices);
    BtMas->setToolTip(T(564));
    GBReferencia->setEnabled(true);

    const QString referencia = QString::fromStdString(p->referencia);
    const qsizetype mas = referencia.indexOf('+');
    // The reference is split at its first plus sign, which is itself not shown: "AB12+K3" gives
    // "AB12" above and "K3" below. Without a plus the whole text goes in the first label and the
    // second is emptied.
    LbRefBase->setText(mas < 0 ? referencia : referencia.left(mas));
    LbRefResto->setText(mas < 0 ? QString() : referencia.mid(mas + 1));
    const bool descatalogada = Descatalogado(*prod);
    for (QLabel* l : {LbRefBase, LbRefResto}) {
        // A long reference is cut in the box: the tooltip carries the whole of it.
        l->setToolTip(referencia + (descatalogada ? T(566) : QString()));
        PonColor(l, descatalogada ? Qt::red : Qt::black);
    }
    bitbtVerFicha->setEnabled(!descatalogada);

    // Disabled while its state is set, so that no handler writes.
    ChBRotulo->setEnabled(false);
    ChBRotulo->setChecked(p->rotulo != 0 || prod->ConRotulo != 0);
    // A product whose ConRotulo is not 0 shows the box checked and locked. With ConRotulo 0,
    // FlujoRotulo -1 and no rotulo on the placed product, the box is locked and unchecked.
    ChBRotulo->setEnabled(prod->ConRotulo == 0 && (prod->FlujoRotulo != -1 || p->rotulo != 0));
    chbCentralizada->setEnabled(false);
    // The flag has a meaning only for type 5. For other types the box is cleared and locked,
    // whatever the placed product holds.
    chbCentralizada->setChecked(prod->TipoDpVelmo == 5 && p->centralizada == 1);
    chbCentralizada->setEnabled(prod->TipoDpVelmo == 5);

    for (QWidget* w : std::initializer_list<QWidget*>{btCambiarRef, LbAlturaTitulo, EdAltura, lbX, edX, lbY, edY})
        w->setEnabled(true);
    EdAltura->setText(Dos(p->z));
    edX->setText(Dos(p->x));
    edY->setText(Dos(p->y));

    gbOrientacion->setEnabled(false);
    // Ceiling needs an alfa of exactly 0, wall the narrow band of EnPared. At 0.5 neither applies
    // and both buttons stay clear, which is why they are set through Marca.
    Marca(rbTecho, p->alfa == 0);
    Marca(rbPared, EnPared(p->alfa));
    const bool puntual = projectdb::EsPuntual(prod->TipoDpVelmo);
    gbOrientacion->setEnabled(puntual);
    rbTecho->setEnabled(puntual);
    rbPared->setEnabled(puntual);

    gbUbicar->setEnabled(true);
    rbIndependiente->setEnabled(true);
    // A product that is not a baliza cannot go in a strip, so it is put back to independent. For a
    // baliza the marks are left alone, since they hold the user's present choice.
    if (!projectdb::EsBaliza(prod->TipoDpVelmo)) {
        Marca(rbIndependiente, true);
        ActivaTramo(false);
    } else {
        rbTramo->setEnabled(true);
    }
    // ActivaTramo(false) disables the button without unchecking it, so the mark alone is not
    // enough to open the units box.
    edTramoUnidades->setEnabled(rbTramo->isEnabled() && rbTramo->isChecked());

    MuestraDXF();
    // MuestraDXF enables the button when there are layers; here it also needs the template to be
    // shown. The order counts, because MuestraDXF both sets the mark read here and would enable
    // the button again.
    if (!chbPlantillaDXF->isChecked())
        btVerDXF->setEnabled(false);

    const bool calculable = projectdb::EsColocadoCalculable(p);
    // The coverage box is for ceiling mounting only. The distance button also takes wall mounting:
    // with alfa 1.5708 and beta and gamma 0, the button is enabled and the box is not.
    ChBCobertura->setEnabled(calculable && p->alfa == 0 && p->beta == 0);
    BtDistanciaCobertura->setEnabled(calculable && ((p->alfa == 0 && p->beta == 0) ||
                                                    (p->beta == 0 && p->gamma == 0 && EnPared(p->alfa))));
}

// Marking clears the companion by hand, because Marca works with the exclusion lifted. Unmarking
// does not mark the other one, so both can be left clear.
void TFormPaletaProductos::MarcaTramo(bool marca)
{
    Marca(rbTramo, marca);
    if (marca)
        Marca(rbIndependiente, false);
    edTramoUnidades->setEnabled(marca);
}

// Enabling the button does not open the units box, which also depends on the mark. Disabling the
// button closes both.
void TFormPaletaProductos::ActivaTramo(bool activa)
{
    rbTramo->setEnabled(activa);
    if (!activa)
        edTramoUnidades->setEnabled(false);
}

void TFormPaletaProductos::ActivaIndependiente(bool activa)
{
    rbIndependiente->setEnabled(activa);
}

// Leaves the units box as it is, unlike MarcaTramo. A caller that wants it closed must do so
// itself, as PreguntaModoUbicacion does.
void TFormPaletaProductos::MarcaIndependiente(bool marca)
{
    Marca(rbIndependiente, marca);
    if (marca)
        Marca(rbTramo, false);
}

bool TFormPaletaProductos::EnTramo() const
{
    return rbTramo->isChecked();
}

bool TFormPaletaProductos::Independiente() const
{
    return rbIndependiente->isChecked();
}

// Highlights the drawing button while a product is being placed and returns it to the palette's
// own colour afterwards. The flat look goes with the highlight, and pista has an effect only when
// marca is true: without it the tooltip is a single blank.
void TFormPaletaProductos::MarcaUbicacion(bool marca, bool pista)
{
    QPalette pal = PanelDibujo->palette();
    pal.setColor(QPalette::Button, marca ? QColor(221, 248, 129) : palette().color(QPalette::Button));
    pal.setColor(QPalette::Window, pal.color(QPalette::Button));
    PanelDibujo->setPalette(pal);
    PanelDibujo->setFlat(!marca);
    PanelDibujo->setToolTip(marca ? (pista ? T(563) : QStringLiteral(" ")) : T(562));
}

void TFormPaletaProductos::MuestraFin(bool muestra)
{
    if (muestra) {
        bitbtFin->show();
        // It lies over BtMas, so it must be brought to the front to be seen and clicked.
        bitbtFin->raise();
        PonBorde(bitbtFin);
    } else {
        bitbtFin->hide();
        QuitaBorde();
    }
}

void TFormPaletaProductos::PonUnidadesTramo(int unidades)
{
    edTramoUnidades->setText(QString::number(unidades));
}

// Returns -1 when the text is not a number. Decimals are cut off and not rounded, so 3.9 gives 3.
int TFormPaletaProductos::LeeUnidadesTramo()
{
    const std::optional<double> v = plataforma::LeeNumeroEdit(edTramoUnidades->text());
    return v ? static_cast<int>(*v) : -1;
}

void TFormPaletaProductos::PonCoordX(double x)
{
    edX->setText(Dos(x));
}

void TFormPaletaProductos::PonCoordY(double y)
{
    edY->setText(Dos(y));
}

bool TFormPaletaProductos::VerCobertura() const
{
    return ChBCobertura->isChecked();
}

bool TFormPaletaProductos::CoberturaActiva() const
{
    return ChBCobertura->isEnabled();
}

// Goes through click so that the connected handler runs and the window learns of the change;
// setChecked would alter just the box. Qt ignores click on a disabled button, so the state stays
// as it was while CoberturaActiva is false.
void TFormPaletaProductos::PonVerCobertura(bool ver)
{
    if (ChBCobertura->isChecked() != ver)
        ChBCobertura->click();
}

bool TFormPaletaProductos::DistanciaCoberturaActiva() const
{
    return BtDistanciaCobertura->isEnabled();
}

bool TFormPaletaProductos::Centralizada() const
{
    return chbCentralizada->isChecked();
}

void TFormPaletaProductos::ActivaPlantillaDXF()
{
    chbPlantillaDXF->setEnabled(true);
}

// Changes the mark alone: the clicked handler does not run, so the work area's own setting is not
// written.
void TFormPaletaProductos::MarcaPlantillaDXF(bool marca)
{
    chbPlantillaDXF->setChecked(marca);
}

void TFormPaletaProductos::FocoVentana()
{
    if (ventana_)
        ventana_->setFocus();
}

// Reports a refused entry under the given text id. The focus goes back after the box is closed,
// with the whole text selected, so that typing replaces it.
void TFormPaletaProductos::NoNumerico(QLineEdit* edit, int mensaje)
{
    plataforma::CajaMensaje(common::TextoPorId(mensaje), common::TextoPorId(21), plataforma::MB_ICONEXCLAMATION);
    edit->setFocus();
    edit->selectAll();
}

// The chosen product's zones again, for its own values turned to the ceiling, when the
// coverage is shown and the product lights the floor.
void TFormPaletaProductos::RecalculaCoberturaElegido()
{
    const common::ProductoColocado* p = ProductoElegido();
    if (ventana_ && p && ChBCobertura->isChecked() && projectdb::EsColocadoCalculable(p))
        ventana_->CalculaDistanciasCobertura(p->referencia, p->rotulo != 0, p->z, 0.0, p->beta, 0.0);
}

// Each selected product to the new value, saved one by one; the first the base refuses keeps
// its old value and stops the rest. Returns whether one was refused.
bool TFormPaletaProductos::FijaEnSeleccion(double common::ProductoColocado::*campo, double valor,
                                           const std::function<void(common::ProductoColocado&)>& calculable)
{
    common::Plano* plano = common::ObtenPlanoActual();
    projectdb::TModuloDatos* modulo = projectdb::ModuloDatos();
    // False here means that nothing was refused, not that something was stored. Callers then go on
    // with the selected strips.
    if (!ventana_ || !plano || !modulo)
        return false;
    // Taken by reference, so the change is made in the placed product itself. With three products
    // at 2.5 set to 3, a refusal of the second leaves the first saved at 3 and the other two at
    // 2.5.
    for (common::ProductoColocado& p : ventana_->SeleccionColocados()) {
        // Products that already have the value cause no write, do not mark the plan as modified
        // and do not reach the callback, so an unchanged entry leads to no recalculation.
        if (p.*campo == valor)
            continue;
        const double antes = p.*campo;
        p.*campo = valor;
        if (modulo->ActualizaColocado(&p, plano) != 1) {
            p.*campo = antes;
            AvisoBaseDatos();
            return true;
        }
        plano->modificado = 1;
        // Called after the save, so the callback sees a value that the base has accepted.
        if (projectdb::EsColocadoCalculable(&p))
            calculable(p);
    }
    return false;
}

// Enter in the height edit: the selected placed products take the value first, then the selected
// strips, then the chosen product. Text that is not a number changes nothing.
void TFormPaletaProductos::EdAlturaIntro()
{
    const std::optional<double> z = plataforma::LeeNumeroEdit(EdAltura->text());
    if (!z) {
        NoNumerico(EdAltura, 576);
        return;
    }
    bool calcula = false;
    const bool falla = FijaEnSeleccion(&common::ProductoColocado::z, *z, [&](common::ProductoColocado& p) {
        // Just noted here, so that the plan is recalculated once after the whole selection and not
        // once per product.
        calcula = true;
        // Compared by address, so the coverage zones are worked out again only for the product the
        // window holds as its selected one, and only while they are shown.
        if (&p == ventana_->ColocadoSeleccionado() && ChBCobertura->isChecked())
            ventana_->CalculaDistanciasCobertura(p.referencia, p.rotulo != 0, p.z, 0.0, p.beta, 0.0);
    });
    // The strips are left alone when a placed product was refused, as the user has already had one
    // database message.
    if (!falla && projectdb::NumTramosSeleccionados() > 0) {
        if (projectdb::FijaAlturaTramos(*projectdb::ObtenSeleccionTramos(), *z) != 0)
            AvisoBaseDatos();
    }
    if (calcula)
        RecalculaPlano();
    if (const common::ProductoColocado* elegido = ProductoElegido()) {
        // The chosen product follows whether or not anything is selected. Muestra then rewrites
        // the edit in its two-decimal form.
        Eleccion().producto->z = *z;
        Muestra(elegido);
    }
    if (ventana_)
        ventana_->Repinta();
    FocoVentana();
}

// Serves both axes: esX picks the edit, the message, the member to change and the letter for the
// strips, so x and y follow the same steps.
void TFormPaletaProductos::EdCoordIntro(bool esX)
{
    QLineEdit* edit = esX ? edX : edY;
    const std::optional<double> v = plataforma::LeeNumeroEdit(edit->text());
    if (!v) {
        NoNumerico(edit, esX ? 573 : 574);
        return;
    }
    common::Plano* plano = common::ObtenPlanoActual();
    bool calcula = false;
    bool fuera = false;
    const bool falla = FijaEnSeleccion(esX ? &common::ProductoColocado::x : &common::ProductoColocado::y, *v,
                                       [&](const common::ProductoColocado& p) {
                                           calcula = true;
                                           // Only products that were moved and are calculable are
                                           // tested, and only when the window has a plotter. The
                                           // first one outside settles it and the rest are not
                                           // tested.
                                           if (!fuera && ventana_->Trazador() && !ventana_->ColorEnTrazador(p.x, p.y))
                                               fuera = true;
                                       });
    if (!falla && projectdb::NumTramosSeleccionados() > 0) {
        if (projectdb::AlineaTramosSeleccionados(*v, esX ? 'X' : 'Y') != 0)
            AvisoBaseDatos();
        else if (plano)
            plano->modificado = 1;
    }
    if (calcula)
        RecalculaPlano();
    if (const common::ProductoColocado* elegido = ProductoElegido()) {
        (esX ? Eleccion().producto->x : Eleccion().producto->y) = *v;
        Muestra(elegido);
    }
    if (ventana_)
        ventana_->ActualizaVista();
    // A warning and not a refusal: the new position is already saved. It waits until the view is
    // up to date, so the user sees the product in its new place behind the message.
    if (fuera) {
        const bool actual = ventana_ && ventana_->HayColocadoSeleccionado();
        plataforma::CajaMensaje(common::TextoPorId(actual ? 68 : 656), common::TextoPorId(67),
                                plataforma::MB_ICONEXCLAMATION);
    }
    FocoVentana();
}

// Zero is accepted, a negative number is not. The decimals are cut and the result written back, so
// 3.7 becomes 3 in the box. Without selected strips the number just stays in the box for later
// use.
void TFormPaletaProductos::EdTramoUnidadesIntro()
{
    const std::optional<double> v = plataforma::LeeNumeroEdit(edTramoUnidades->text());
    if (!v || *v < 0) {
        NoNumerico(edTramoUnidades, 1106);
        return;
    }
    const int unidades = static_cast<int>(*v);
    PonUnidadesTramo(unidades);
    const common::Plano* plano = common::ObtenPlanoActual();
    const common::ProductoColocado* elegido = ProductoElegido();
    // The strips receive the chosen product's code and reference together with the units, so
    // pressing Enter here also changes their product if another one is chosen.
    if (plano && elegido && projectdb::NumTramosSeleccionados() > 0) {
        // A refused change is reported: the strips keep product and units.
        if (projectdb::CambiaProductoTramos(plano->id, *projectdb::ObtenSeleccionTramos(), elegido->codigo,
                                            elegido->referencia, unidades) != 0)
            AvisoBaseDatos();
        if (ventana_)
            ventana_->Repinta();
    }
    FocoVentana();
}

// Handler for both check boxes: rotulo true works on that flag, false on centralizada. The
// selected products are changed first, then the chosen one.
void TFormPaletaProductos::CambiaBandera(bool rotulo)
{
    QCheckBox* caja = rotulo ? ChBRotulo : chbCentralizada;
    if (!caja->isEnabled())
        return;
    const bool marca = caja->isChecked();
    common::Plano* plano = common::ObtenPlanoActual();
    projectdb::TModuloDatos* modulo = projectdb::ModuloDatos();
    // Products that cannot carry the flag are passed over without a message, so a mixed selection
    // changes only where it applies.
    const auto califica = [rotulo](const projectdb::Producto& prod) {
        return rotulo ? prod.FlujoRotulo != -1 : prod.TipoDpVelmo == 5;
    };
    bool cambio = false;
    if (ventana_ && plano && modulo) {
        for (common::ProductoColocado& p : ventana_->SeleccionColocados()) {
            projectdb::Producto* prod = ProductoDe(p);
            if (!prod || !califica(*prod))
                continue;
            const bool actual = rotulo ? p.rotulo != 0 : p.centralizada != 0;
            if (actual == marca)
                continue;
            if (rotulo)
                p.rotulo = marca ? 1 : 0;
            else
                p.centralizada = marca ? 1 : 0;
            // A refusal puts back this product's flag and ends the loop. Those saved before it
            // keep the new value, and cambio, already set by them, still brings the recalculation.
            if (modulo->ActualizaColocado(&p, plano) != 1) {
                if (rotulo)
                    p.rotulo = marca ? 0 : 1;
                else
                    p.centralizada = marca ? 0 : 1;
                AvisoBaseDatos();
                break;
            }
            cambio = true;
        }
    }
    if (Eleccion().producto) {
        common::ProductoColocado& elegido = *Eleccion().producto;
        if (projectdb::Producto* prod = ProductoDe(elegido); prod && califica(*prod)) {
            if (rotulo)
                elegido.rotulo = marca ? 1 : 0;
            else
                elegido.centralizada = marca ? 1 : 0;
        }
    }
    if (cambio) {
        RecalculaPlano();
        if (plano)
            plano->modificado = 1;
    }
    // The rotulo flag is an input of the coverage zones, so these are worked out again. For
    // centralizada it is enough to show the chosen product anew.
    if (rotulo)
        RecalculaCoberturaElegido();
    else
        Muestra(ProductoElegido());
    if (ventana_)
        ventana_->Repinta();
    FocoVentana();
}

// The chosen product is turned first and shown, which also renews what depends on the angle, such
// as the coverage controls. The window then turns its single selected product, or the multiple
// selection when it has two or more.
void TFormPaletaProductos::CambiaOrientacion(bool pared)
{
    if (!gbOrientacion->isEnabled() || !Eleccion().producto)
        return;
    Eleccion().producto->alfa = pared ? common::AlfaPared : 0.0;
    Muestra(ProductoElegido());
    if (ventana_) {
        if (ventana_->HayColocadoSeleccionado())
            pared ? ventana_->PonEnPared() : ventana_->PonEnTecho();
        if (ventana_->NumSeleccionMultiple() >= 2)
            pared ? ventana_->PonSeleccionadosEnPared() : ventana_->PonSeleccionadosEnTecho();
    }
    FocoVentana();
}

// Cancelling the chooser leaves everything as it was. Accepting without a reference, or with one
// that is not found, keeps the present product and goes straight on to placing it.
void TFormPaletaProductos::EligeProducto()
{
    const ProductoEscogido eleccion = EligeProductoPresel({});
    if (!eleccion.aceptado)
        return;
    if (eleccion.referencia) {
        // By the chooser's codes and reference: two products may share a reference.
        std::optional<std::string> codigos = eleccion.codigos;
        std::optional<std::string> referencia = eleccion.referencia;
        if (projectdb::Producto* prod = projectdb::BuscaProducto(codigos, referencia)) {
            const common::Plano* plano = common::ObtenPlanoActual();
            common::ProductoColocado p;
            p.referencia = prod->Referencia;
            p.codigo = prod->Codigos;
            p.tipo = prod->TipoDpVelmo;
            const bool puntual = projectdb::EsPuntual(prod->TipoDpVelmo);
            // Starting values for the new product: a point product in a plan with a ceiling at 3
            // starts at z 3, and upright on the wall if enPared is 1. The others start on the
            // floor at 0 with alfa 0.
            p.z = puntual && plano ? plano->alturaTecho : 0.0;
            p.alfa = puntual && prod->enPared == 1 ? common::AlfaPared : 0.0;
            PonProductoElegido(p);
            // A baliza starts in strip mode with the units empty, so a number left from an earlier
            // product is not carried over.
            if (projectdb::EsBaliza(prod->TipoDpVelmo)) {
                MarcaTramo(true);
                edTramoUnidades->clear();
            }
        }
    }
    if (ventana_)
        ventana_->ColocaProductoElegido();
}

// Changes the product of what is selected while keeping its place. The chosen product is replaced
// as soon as the chooser is accepted; the placed ones follow after a confirmation.
void TFormPaletaProductos::CambiaReferencia()
{
    if (!ventana_ || ventana_->NumSeleccionados() == 0)
        return;
    common::Plano* plano = common::ObtenPlanoActual();
    const int colocados = ventana_->SeleccionColocados().NumElementosLista();
    const bool tramos = projectdb::NumTramosSeleccionados() > 0;
    PonBorde(btCambiarRef);
    // Strips hold balizas, so one selected strip is enough to limit the list to them, even when
    // placed products are selected too.
    const ProductoEscogido eleccion = EligeProductoPresel(
        {plano ? plano->id : std::string(), tramos ? RestriccionEleccion::Balizas : RestriccionEleccion::Ubicables});
    QuitaBorde();
    if (eleccion.aceptado && eleccion.referencia) {
        std::optional<std::string> codigos = eleccion.codigos;
        std::optional<std::string> referencia = eleccion.referencia;
        projectdb::Producto* prod = projectdb::BuscaProducto(codigos, referencia);
        if (prod) {
            // Starts from the present choice, so that position and height survive. What the new
            // product cannot have is cleared below: the angles if it is not a point product,
            // rotulo if FlujoRotulo is -1, centralizada if the type is not 5.
            common::ProductoColocado p = Eleccion().producto.value_or(common::ProductoColocado{});
            p.referencia = prod->Referencia;
            p.codigo = prod->Codigos;
            if (!projectdb::EsPuntual(prod->TipoDpVelmo))
                p.alfa = p.beta = p.gamma = 0.0;
            if (prod->FlujoRotulo == -1)
                p.rotulo = 0;
            p.tipo = prod->TipoDpVelmo;
            if (p.tipo != 5)
                p.centralizada = 0;
            Eleccion().producto = p;
            ActualizaPaleta();
            const common::ProductoColocado& elegido = *Eleccion().producto;
            // With strips alone the change is made without a question. With placed products the
            // user is asked, and answering no leaves them as they are while the new product
            // remains chosen in the palette.
            if (colocados == 0) {
                if (tramos && plano &&
                    projectdb::CambiaProductoTramos(plano->id, *projectdb::ObtenSeleccionTramos(), elegido.codigo,
                                                    elegido.referencia, -1) != 0)
                    AvisoBaseDatos();
            } else if (plataforma::CajaMensaje(common::TextoPorId(colocados == 1 ? 1122 : 587),
                                               common::TextoPorId(22),
                                               plataforma::MB_YESNO | plataforma::MB_ICONQUESTION) == plataforma::IDYES) {
                ventana_->CambiaReferenciaSeleccionados(elegido.codigo, elegido.referencia);
                // The coverage zones belong to one product, so they are renewed only when a single
                // placed product was changed.
                if (colocados == 1)
                    RecalculaCoberturaElegido();
            }
        }
    }
    ventana_->Repinta();
    FocoVentana();
}

// A quarter of the way into the plan window, in screen coordinates: for a window of 800 by 600
// that is the point (200, 150) inside it. Without a window it is the screen origin.
QPoint TFormPaletaProductos::SitioDialogo() const
{
    return ventana_ ? ventana_->mapToGlobal(QPoint(ventana_->width() / 4, ventana_->height() / 4)) : QPoint();
}

void TFormPaletaProductos::EditarProductoUbicado()
{
    if (!ventana_ || !ventana_->HayColocadoSeleccionado())
        return;
    TFormEdiProd dialogo(window(), ventana_);
    dialogo.move(SitioDialogo());
    if (dialogo.exec() != 1)
        return;
    // Fetched after the dialog has closed, so the palette shows the values as edited. It must
    // become the chosen product before RecalculaCoberturaElegido, which reads the chosen one.
    common::ProductoColocado* p = ventana_->ColocadoSeleccionado();
    PonProductoElegido(*p);
    RecalculaCoberturaElegido();
    RecalculaPlano();
    common::MarcaPlanoModificado();
}

void TFormPaletaProductos::EditarTramoUbicado()
{
    if (!ventana_)
        return;
    TFormEdTramo dialogo(window());
    dialogo.move(SitioDialogo());
    dialogo.MuestraTramo();
    if (dialogo.exec() != 1)
        return;
    PonTramoElegido(projectdb::PrimerTramoSeleccionado());
    // The units are copied from the dialog's own edit, which still exists after exec because the
    // dialog lives until the end of this method.
    edTramoUnidades->setText(dialogo.edCantidad->text());
    ventana_->Repinta();
    common::MarcaPlanoModificado();
}

void TFormPaletaProductos::VerFicha()
{
    if (const common::ProductoColocado* elegido = ProductoElegido())
        PideFicha(elegido->referencia);
}

// Works on the chosen product, placed or not. The calculation is done before the viewer is run, so
// it opens with its results ready.
void TFormPaletaProductos::DistanciaCobertura()
{
    const common::ProductoColocado* elegido = ProductoElegido();
    if (!elegido)
        return;
    PonBorde(BtDistanciaCobertura);
    QWidget* principal = window();
    calculation::TFormDistancias* visor = calculation::FormDistancias(principal);
    // Centred over the main window only when it is not on screen yet, so a viewer already open is
    // not moved. With a main window 1200 wide and a viewer of 800 it goes 200 to the right of the
    // main window's edge.
    if (!visor->isVisible())
        visor->move(principal->x() + int((principal->width() - visor->width()) * 0.5),
                    principal->y() + int((principal->height() - visor->height()) * 0.5));
    {
        // The inner block ends the life of the progress bar before the viewer runs its own loop.
        // The three Avanza calls match the 3 steps announced.
        mainwindow::TFormBarraProgeso progreso(visor);
        progreso.Muestra(3);
        progreso.Avanza(plataforma::FormatoC(common::TextoPorId(554).c_str(), elegido->referencia.c_str()));
        visor->CalculaLuminaria(elegido);
        progreso.Avanza(std::string());
        progreso.Avanza(std::string());
    }
    visor->exec();
    QuitaBorde();
}

// The dialog starts from the palette's present mode and units, and an accepted answer is written
// back to both. Cancelling returns an empty value and leaves the palette untouched.
std::optional<ModoUbicacion> TFormPaletaProductos::PreguntaModoUbicacion()
{
    TFormModoUbic dialogo(window());
    dialogo.MuestraModo(Independiente(), LeeUnidadesTramo());
    if (dialogo.exec() != 1)
        return std::nullopt;
    ModoUbicacion modo;
    modo.tramo = dialogo.rbTramo->isChecked();
    modo.cantidad = dialogo.Cantidad();
    if (modo.tramo) {
        MarcaTramo(true);
        // A negative quantity stands for no usable number, so the units box keeps what it had,
        // though the caller still gets the value in modo.
        if (modo.cantidad >= 0)
            PonUnidadesTramo(modo.cantidad);
    } else {
        MarcaIndependiente(true);
        // MarcaIndependiente does not touch the units box, so it is closed here.
        edTramoUnidades->setEnabled(false);
    }
    return modo;
}

// Enter on the main keys or the keypad is what commits an edit; leaving it by other means stores
// nothing. Returning true keeps that key from travelling further, while other keys go on to the
// edit as usual.
bool TFormPaletaProductos::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() != QEvent::KeyPress)
        return false;
    const int tecla = static_cast<QKeyEvent*>(evento)->key();
    if (tecla != Qt::Key_Return && tecla != Qt::Key_Enter)
        return false;
    if (objeto == EdAltura)
        EdAlturaIntro();
    else if (objeto == edX)
        EdCoordIntro(true);
    else if (objeto == edY)
        EdCoordIntro(false);
    else if (objeto == edTramoUnidades)
        EdTramoUnidadesIntro();
    else
        return false;
    return true;
}

} // namespace planedit
