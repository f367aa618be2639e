/*
 * Builds the main window in code and ties its two tabs, project and plans, to the current project.
 * The constructor lays out both pages, then the menus, which need widgets of those pages, installs
 * the callbacks through which other modules reach the window, and last loads the project. Editing
 * a project zone follows one path: the zone is framed and the other zones' commands are disabled,
 * and accepting or cancelling undoes both; accepting also saves. Exports and product commands
 * finish by refreshing the lists. A change of tab passes a check that can refuse it, then a
 * refresh of the page shown.
 */
#include "mainwindow/TFormPrincipal.h"

#include "mainwindow/objetivos/TFrameObj.h"

#include "mainwindow/PestanasPrincipal.h"
#include "mainwindow/TFormConfigVelmo.h"
#include "mainwindow/formas/AcercaDe.h"
#include "mainwindow/TFrameLstPlanos.h"
#include "mainwindow/ImagenesProdPresel.h"
#include "mainwindow/PresupuestoProyecto.h"
#include "mainwindow/TFormFormatoPresu.h"
#include "mainwindow/TFormProdPresel.h"
#include "mainwindow/TFrameProdPresel.h"
#include "mainwindow/VistaPlano.h"

#include "calculation/windows/TFormPaletaResultados.h"
#include "common/EspacioTrabajo.h"
#include "common/Idiomas.h"
#include "common/ProyectoActual.h"
#include "common/Rutas.h"
#include "common/TextoGuardable.h"
#include "common/Textos.h"
#include "plataforma/base/Dialogos.h"
#include "plataforma/ui/Desplazable.h"
#include "plataforma/ui/IconoImpresora.h"
#include "planedit/TFormTrabajo.h"
#include "planedit/base/EnganchesPrincipal.h"
#include "planedit/base/TFormVenEdicion.h"
#include "plataforma/ui/TextoEdit.h"
#include "projectdb/AperturaProyecto.h"
#include "reports/formas/TFramePortadaInforme.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSplitter>
#include <QToolButton>
#include <QTableView>

#include <functional>
#include <QVBoxLayout>

#include <algorithm>

namespace mainwindow {

namespace {

// Set by the constructor and cleared by the destructor of the same window; it owns nothing.
TFormPrincipal* formPrincipal = nullptr;

// Pixels. This is the search panel's maximum width and also the threshold for calling it open: 257
// counts as open, 256 does not.
constexpr int kAnchoBusquedaAbierta = 257;
// Also the panel's minimum width, so that a folded panel is a strip of 2 pixels and not a hidden
// widget.
constexpr int kAnchoBusquedaPlegada = 2;
// Derived from the work area's own margin, so that a change of that margin carries over to the
// minimum width here.
constexpr int kAnchoTrabajoMinimo = planedit::TFormTrabajo::kMargenDerecho + 100;

// The palette colour alone would not show: a plain QWidget paints its window colour only with
// autoFillBackground on. The object name is what findChild searches for.
QWidget* Panel(QWidget* padre, const char* nombre, QColor color)
{
    auto* w = new QWidget(padre);
    w->setObjectName(QString::fromLatin1(nombre));
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, color);
    w->setPalette(p);
    return w;
}

// The dark strip above each zone of the project tab.
QLabel* TituloZona(QWidget* padre, const char* nombre, int ancho)
{
    auto* l = new QLabel(padre);
    l->setObjectName(QString::fromLatin1(nombre));
    l->setAutoFillBackground(true);
    QPalette p = l->palette();
    p.setColor(QPalette::Window, QColor(110, 110, 110));
    p.setColor(QPalette::WindowText, Qt::white);
    l->setPalette(p);
    QFont f(QStringLiteral("DejaVu Sans"));
    // Sized in pixels, not points, so that the text keeps fitting the fixed height of 20 whatever
    // the screen's resolution.
    f.setPixelSize(13);
    f.setBold(true);
    l->setFont(f);
    l->setFixedHeight(20);
    // A minimum and not a fixed width: a longer text in another language can still widen the
    // strip.
    l->setMinimumWidth(ancho);
    l->setContentsMargins(4, 0, 0, 0);
    return l;
}

QPushButton* Boton(QWidget* padre, const char* nombre)
{
    auto* b = new QPushButton(padre);
    b->setObjectName(QString::fromLatin1(nombre));
    return b;
}

} // namespace

// Null while no main window exists. TFormDirProyNoValidoCambiar relies on this to choose between
// offering Close and offering Cancel.
TFormPrincipal* FormPrincipal()
{
    return formPrincipal;
}

TFormPrincipal::TFormPrincipal(QWidget* parent) : QMainWindow(parent)
{
    // Registered before any child is built, so that code run during construction already gets this
    // window from FormPrincipal().
    formPrincipal = this;
    setObjectName(QStringLiteral("FormPrincipal"));
    setWindowTitle(QStringLiteral("Velmo v5.0"));
    setMinimumSize(400, 300);
    // The whole primary screen, as the program was laid out for it.
    if (const QScreen* pantalla = QGuiApplication::primaryScreen())
        setGeometry(pantalla->availableGeometry());
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(11);
    setFont(f);

    auto* paginas = new PaginasPrincipal(this);
    pestanas_ = paginas;
    pestanas_->setObjectName(QStringLiteral("pestanas"));
    // Turns the bool reference of pestanasChanging into a return value. It starts as true, so a
    // handler that leaves it alone allows the change.
    paginas->barra->permiteCambio = [this](int nueva) {
        bool permitir = true;
        pestanasChanging(nueva, permitir);
        return permitir;
    };
    setCentralWidget(pestanas_);

    pestanaProyecto_ = new QWidget;
    pestanaProyecto_->setObjectName(QStringLiteral("pestanaProyecto"));
    pestanaPlanos_ = new QWidget;
    pestanaPlanos_->setObjectName(QStringLiteral("pestanaPlanos"));
    // The logo beside the tab headers, flush with their right edge.
    auto* pnlLogotipo = new QLabel(QStringLiteral("VELMO"), pestanas_);
    pnlLogotipo->setObjectName(QStringLiteral("pnlLogotipo"));
    pnlLogotipo->setFixedSize(129, 28);
    pnlLogotipo->setAlignment(Qt::AlignCenter);
    QFont fl = pnlLogotipo->font();
    fl.setPixelSize(18);
    fl.setBold(true);
    fl.setItalic(true);
    pnlLogotipo->setFont(fl);
    pnlLogotipo->setStyleSheet(QStringLiteral("color: rgb(255, 86, 30);"));
    pestanas_->setCornerWidget(pnlLogotipo, Qt::TopRightCorner);
    pestanas_->addTab(pestanaProyecto_, QString());
    pestanas_->addTab(pestanaPlanos_, QString());
    ConstruyePestanaProyecto(pestanaProyecto_);
    ConstruyePestanaPlanos(pestanaPlanos_);
    // Has to follow both pages: it looks up tool buttons made by ConstruyePestanaProyecto and uses
    // trabajo_, which ConstruyePestanaPlanos creates.
    ConstruyeMenus();
    // Connected only now because adding the first tab to an empty QTabWidget already emits
    // currentChanged, and pestanasChange uses lists that did not exist at that moment.
    connect(pestanas_, &QTabWidget::currentChanged, this, [this](int i) { pestanasChange(i); });

    // Saving a project never saved asks for its folder here.
    projectdb::InstalaEligeCarpetaProyecto([this] { return ElegirCrearDir(); });
    // The callbacks are matched by position, so their order must stay that of the structure's
    // fields. The fourth tells whether the search panel is wider than its folded strip. The fifth
    // returns true only when it had to switch to the plans tab itself, and false when that tab was
    // already showing.
    planedit::Principal() = {[this] { ReabrePanelBusqueda(); }, [this] { RecargaProductosPresel(); },
                             [this] { GuardarProClick(); },
                             [this] { return anchoBusqueda_ > kAnchoBusquedaPlegada; },
                             [this] {
                                 if (MuestraPestanaPlanos())
                                     return false;
                                 ActivaPestanaPlanos();
                                 return true;
                             },
                             [this] { MuestraPestanaProyecto(); }};
    // A change of language repaints the work area: its plan windows draw texts of their own.
    common::InstalaAvisosIdioma({.repintaTrabajo = [this] { trabajo_->Repinta(); }});

    // Data comes after all the widgets and callbacks are in place. ActualizaTextos runs after the
    // language menu is built and after every Texto call made during construction.
    CargaPestanaProyecto();
    ConstruyeMenuIdiomas();
    ActualizaTextos();
    pestanas_->setCurrentIndex(0);
}

TFormPrincipal::~TFormPrincipal()
{
    // Only the window still registered takes the callbacks down; if another window had registered
    // itself since, its own would be left alone. They capture this, so leaving them installed
    // would let other modules call into a destroyed window.
    if (formPrincipal == this) {
        formPrincipal = nullptr;
        projectdb::InstalaEligeCarpetaProyecto({});
        planedit::Principal() = {};
        common::InstalaAvisosIdioma({});
    }
    PonReasignacionObjetivosProyecto(nullptr);
}

// The object name matters beyond identification: ActivaZonasPestanaProyecto finds six of these
// actions by name and uses the result directly, so a name changed here must be changed there too.
QAction* TFormPrincipal::Accion(const char* nombre)
{
    auto* a = new QAction(this);
    a->setObjectName(QString::fromLatin1(nombre));
    return a;
}

// Only notes which text number goes to which object and in which role; nothing is shown yet. One
// object may be noted twice, as the actions are: once for the caption and once, with
// Destino::Pista, for the hint.
void TFormPrincipal::Texto(QObject* o, int id, Destino d)
{
    textos_.push_back({o, id, d});
}

// Works in three steps: create the actions and connect them to their work, note their texts, then
// build the menus, whose items either follow an action or call a handler directly. Buttons
// elsewhere trigger the same actions, so a command has one implementation however it is started.
void TFormPrincipal::ConstruyeMenus()
{
    // The actions of the action list; menu items that show one follow its state.
    QAction* actSalir = Accion("ActSalir");
    QAction* actImprProy = Accion("ActImprProy");
    QAction* actImprPlano = Accion("ActImprPlano");
    QAction* actExportPresuProy = Accion("ActExportPresuProy");
    QAction* actExportInformeProyRTF = Accion("ActExportInformeProyRTF");
    QAction* actExportInformePlanoRTF = Accion("ActExportInformePlanoRTF");
    QAction* actFIEBDC = Accion("ActExportPresuProyFIEBDC");
    QAction* actTEXTO = Accion("ActExportPresuProyTEXTO");
    QAction* actRTF = Accion("ActExportPresuProyRTF");
    connect(actSalir, &QAction::triggered, this, [this] { ActSalirExecute(); });
    // The reports of the project, then the plan lists again; those of the plan, from the
    // results palette.
    connect(actImprProy, &QAction::triggered, this, [this] {
        trabajo_->ImprimeProyecto();
        ActualizaListas();
    });
    connect(actExportInformeProyRTF, &QAction::triggered, this, [this] {
        trabajo_->ExportaProyectoRTF();
        ActualizaListas();
    });
    // The current plan is asked for when the action fires, not when it is connected, so the report
    // is of the plan current at that moment.
    connect(actImprPlano, &QAction::triggered, this, [this] { trabajo_->ImprimePlano(common::ObtenPlanoActual()); });
    connect(actExportInformePlanoRTF, &QAction::triggered, this,
            [this] { trabajo_->ExportaPlanoRTF(common::ObtenPlanoActual()); });
    // If the work area's results palette is missing or of another type, the cast gives null and
    // its two buttons are simply not connected.
    if (auto* paleta = dynamic_cast<calculation::TFormPaletaResultados*>(trabajo_->PaletaResultados())) {
        connect(paleta->bitbtImprimirInforme, &QPushButton::clicked, actImprPlano, &QAction::trigger);
        connect(paleta->bitbtExportarInforme, &QPushButton::clicked, actExportInformePlanoRTF, &QAction::trigger);
    }
    // These two tool buttons were created with the project page, before their actions existed, so
    // they are connected here. Their names must match those in the table of
    // ConstruyePestanaProyecto.
    for (auto [boton, accion] : {std::pair{"bitbtImprimirPro", actImprProy}, std::pair{"bitbtExportarProRTF", actExportInformeProyRTF}})
        if (auto* b = findChild<QToolButton*>(QString::fromLatin1(boton)))
            connect(b, &QToolButton::clicked, accion, &QAction::trigger);
    connect(actExportPresuProy, &QAction::triggered, this, [this] { ActExportPresuProyExecute(); });
    connect(actFIEBDC, &QAction::triggered, this, [this] { ActExportPresuProyFIEBDCExecute(); });
    connect(actTEXTO, &QAction::triggered, this, [this] { ActExportPresuProyTEXTOExecute(); });
    connect(actRTF, &QAction::triggered, this, [this] { ActExportPresuProyRTFExecute(); });
    Texto(actSalir, 864);
    Texto(actImprProy, 866);
    Texto(actImprProy, 867, Destino::Pista);
    Texto(actImprPlano, 868);
    Texto(actImprPlano, 869, Destino::Pista);
    Texto(actExportPresuProy, 870);
    Texto(actExportPresuProy, 871, Destino::Pista);
    Texto(actExportInformeProyRTF, 872);
    Texto(actExportInformeProyRTF, 873, Destino::Pista);
    Texto(actExportInformePlanoRTF, 874);
    Texto(actExportInformePlanoRTF, 875, Destino::Pista);
    Texto(actFIEBDC, 878);
    Texto(actFIEBDC, 879, Destino::Pista);
    Texto(actTEXTO, 880);
    Texto(actTEXTO, 881, Destino::Pista);
    Texto(actRTF, 882);
    Texto(actRTF, 883, Destino::Pista);

    QMenuBar* barra = menuBar();
    barra->setObjectName(QStringLiteral("MenuVelmo"));
    // Without a parent the menu goes on the menu bar, otherwise inside the parent. The caption is
    // noted against menuAction(), because that action is what carries a menu's visible title.
    auto menu = [&](QMenu* padre, const char* nombre, int id) {
        QMenu* m = padre ? padre->addMenu(QString()) : barra->addMenu(QString());
        m->setObjectName(QString::fromLatin1(nombre));
        m->menuAction()->setObjectName(QString::fromLatin1(nombre));
        Texto(m->menuAction(), id);
        return m;
    };
    // Reports and budgets (`largo`) wait for the printer or the catalogue without serving the
    // window: they start once the menu has closed and the window is painted again without it.
    auto item = [&](QMenu* m, const char* nombre, int id, QAction* sigue = nullptr, bool largo = false) {
        QAction* a = m->addAction(QString());
        a->setObjectName(QString::fromLatin1(nombre));
        Texto(a, id);
        // An item given an action starts with that action's enabled state and triggers it; one
        // without is left for the caller to connect.
        if (sigue) {
            a->setEnabled(sigue->isEnabled());
            if (largo)
                connect(
                    a, &QAction::triggered, sigue,
                    [this, sigue] {
                        repaint();
                        sigue->trigger();
                    },
                    Qt::QueuedConnection);
            else
                connect(a, &QAction::triggered, sigue, &QAction::trigger);
            // Keeps the item in step later on: when ActivaZonasPestanaProyecto disables
            // ActImprProy, the item ImprInforme greys out with it.
            connect(sigue, &QAction::changed, a, [a, sigue] { a->setEnabled(sigue->isEnabled()); });
        }
        return a;
    };

    QMenu* archivo = menu(nullptr, "menuArchivo", 887);
    // These five items follow no action, so ActivaZonasPestanaProyecto does not disable them while
    // a zone is being edited.
    connect(item(archivo, "NuevoPro", 890), &QAction::triggered, this, [this] { NuevoProClick(); });
    connect(item(archivo, "AbrirPro", 891), &QAction::triggered, this, [this] { AbrirProClick(); });
    connect(item(archivo, "GuardarPro", 892), &QAction::triggered, this, [this] { GuardarProClick(); });
    connect(item(archivo, "GuardarcomoPro", 893), &QAction::triggered, this, [this] { GuardarcomoProClick(); });
    connect(item(archivo, "BorrarPro", 894), &QAction::triggered, this, [this] { BorrarProClick(); });
    archivo->addSeparator();
    item(archivo, "ImprInforme", 895, actImprProy, true);
    item(archivo, "ExportInformeRTF", 896, actExportInformeProyRTF, true);
    QMenu* presu = menu(archivo, "ExportPresu", 897);
    item(presu, "ExportPresuFIEBDC", 898, actFIEBDC, true);
    item(presu, "ExportPresuTEXTO", 899, actTEXTO, true);
    item(presu, "ExportPresuRTF", 900, actRTF, true);
    archivo->addSeparator();
    item(archivo, "menuSalir", 901, actSalir);

    QMenu* personalizar = menu(nullptr, "menuPersonalizar", 888);
    // Left empty here and kept in a member; the constructor calls ConstruyeMenuIdiomas afterwards.
    mnuIdiomas_ = menu(personalizar, "mnuIdiomas", 902);
    connect(item(personalizar, "ValorDefecto", 903), &QAction::triggered, this, [this] {
        TFormConfigVelmo d(this);
        d.exec();
    });

    QMenu* ayuda = menu(nullptr, "menuAyuda", 889);
    connect(item(ayuda, "mnuVersion", 905), &QAction::triggered, this, [this] {
        TFormAcercaDeVelmo d(this);
        d.exec();
    });
    connect(item(ayuda, "mnuBrenhart", 906), &QAction::triggered, this, [this] {
        TFormAcercaDeBrenhart d(this);
        d.exec();
    });
}

// Grid of three columns. Row 0 holds the tool bar and row 1 the title strips; row 2 holds
// identification, cover and objectives. Row 3 holds the splitter under the first two columns,
// while the objectives zone runs down through rows 2 and 3. Row 3 and column 0 take the spare
// space, so a larger window enlarges the lists and the identification zone.
void TFormPrincipal::ConstruyePestanaProyecto(QWidget* pagina)
{
    Texto(pagina, 907, Destino::TituloPestana);
    auto* fondo = new QVBoxLayout(pagina);
    fondo->setContentsMargins(1, 1, 1, 1);
    // Below the size its zones need, the tab scrolls instead of laying them one over another.
    QScrollArea* desplazable = plataforma::Desplazable(pagina, QStringLiteral("pnlIzdoDesplazable"));
    QWidget* pnlIzdo = Panel(desplazable, "pnlIzdo", QColor(210, 214, 215));
    desplazable->setWidget(pnlIzdo);
    fondo->addWidget(desplazable);
    pagina->setAutoFillBackground(true);
    QPalette negro = pagina->palette();
    negro.setColor(QPalette::Window, Qt::black);
    pagina->setPalette(negro);

    auto* rejilla = new QGridLayout(pnlIzdo);
    rejilla->setContentsMargins(5, 2, 5, 5);
    // The narrower of the two gaps the zones were drawn with, so that a 1024-pixel screen holds them.
    rejilla->setHorizontalSpacing(13);
    rejilla->setVerticalSpacing(0);

    // Tool bar: New, Open, Save, then print, RTF and budget.
    QWidget* pnlToolBar = new QWidget(pnlIzdo);
    pnlToolBar->setObjectName(QStringLiteral("pnlToolBar"));
    auto* herramientas = new QHBoxLayout(pnlToolBar);
    herramientas->setContentsMargins(0, 0, 0, 4);
    herramientas->setSpacing(2);
    struct B { const char* nombre; int id; QIcon glifo; };
    // The style has no printer picture: ours.
    const B botones[] = {{"bitbtNuevoPro", 1164, style()->standardIcon(QStyle::SP_FileIcon)},
                         {"bitbtAbrirPro", 1165, style()->standardIcon(QStyle::SP_DialogOpenButton)},
                         {"bitbtGuardarPro", 1166, style()->standardIcon(QStyle::SP_DialogSaveButton)},
                         {"bitbtImprimirPro", 1167, plataforma::IconoImpresora()},
                         {"bitbtExportarProRTF", 1168, style()->standardIcon(QStyle::SP_FileDialogDetailedView)},
                         {"bitbtExportPresu", 1169, style()->standardIcon(kGlifoPresupuesto)}};
    int n = 0;
    for (const B& b : botones) {
        auto* t = new QToolButton(pnlToolBar);
        t->setObjectName(QString::fromLatin1(b.nombre));
        t->setFixedSize(30, 30);
        t->setIcon(b.glifo);
        t->setIconSize(QSize(22, 22));
        Texto(t, b.id, Destino::Pista);
        herramientas->addWidget(t);
        // The gap follows the third button, separating the project commands from the output ones.
        if (++n == 3)
            herramientas->addSpacing(10);
    }
    herramientas->addStretch();
    // Finds a button by the name given in the table above. Only four are connected here; printing
    // and RTF wait for ConstruyeMenus, which creates the actions they trigger.
    auto boton = [pnlToolBar](const char* nombre) { return pnlToolBar->findChild<QToolButton*>(QString::fromLatin1(nombre)); };
    connect(boton("bitbtNuevoPro"), &QToolButton::clicked, this, [this] { NuevoProClick(); });
    connect(boton("bitbtAbrirPro"), &QToolButton::clicked, this, [this] { AbrirProClick(); });
    connect(boton("bitbtGuardarPro"), &QToolButton::clicked, this, [this] { GuardarProClick(); });
    connect(boton("bitbtExportPresu"), &QToolButton::clicked, this, [this] { ActExportPresuProyExecute(); });
    rejilla->addWidget(pnlToolBar, 0, 0, 1, 3);

    QLabel* lbTitIdentif = TituloZona(pnlIzdo, "lbTitIdentif", 206);
    QLabel* lbTitProyPor = TituloZona(pnlIzdo, "lbTitProyPor", 206);
    QLabel* lbTitObj = TituloZona(pnlIzdo, "lbTitObj", 210);
    Texto(lbTitIdentif, 908);
    Texto(lbTitProyPor, 912);
    Texto(lbTitObj, 974);
    rejilla->addWidget(lbTitIdentif, 1, 0, Qt::AlignLeft);
    rejilla->addWidget(lbTitProyPor, 1, 1, Qt::AlignLeft);
    rejilla->addWidget(lbTitObj, 1, 2, Qt::AlignLeft);

    const QColor zona(241, 243, 243);
    // Identification zone.
    pnlIdentifProy_ = Panel(pnlIzdo, "pnlIdentifProy", zona);
    // Narrower than drawn on a small screen, so that the three zones fit beside a scroll bar.
    pnlIdentifProy_->setMinimumSize(380, 185);
    {
        auto* g = new QGridLayout(pnlIdentifProy_);
        auto* lbNombre = new QLabel(pnlIdentifProy_);
        lbNombre->setObjectName(QStringLiteral("pnlIdentifProylbNombre"));
        auto* lbDescripcion = new QLabel(pnlIdentifProy_);
        lbDescripcion->setObjectName(QStringLiteral("pnlIdentifProyDescripcion"));
        auto* lbDirectorio = new QLabel(pnlIdentifProy_);
        lbDirectorio->setObjectName(QStringLiteral("pnlIdentifProylbDirectorio"));
        edNombre_ = new QLineEdit(pnlIdentifProy_);
        edNombre_->setObjectName(QStringLiteral("pnlIdentifProyedNombre"));
        memoDescripcion_ = new QPlainTextEdit(pnlIdentifProy_);
        memoDescripcion_->setObjectName(QStringLiteral("pnlIdentifProymemoDescripcion"));
        // On a small screen the description box yields its height to the lists below.
        memoDescripcion_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
        memoDescripcion_->setMinimumHeight(34);
        edNombreDir_ = new QLineEdit(pnlIdentifProy_);
        edNombreDir_->setObjectName(QStringLiteral("pnlIdentifProyedNombreDir"));
        // Shows the folder for reading and copying only; pnlIdentifProyEdita never makes it
        // editable.
        edNombreDir_->setReadOnly(true);
        bitbtModif_ = Boton(pnlIdentifProy_, "pnlIdentifProybitbtModif");
        bitbtAceptar_ = Boton(pnlIdentifProy_, "pnlIdentifProybitbtAceptar");
        bitbtCancelar_ = Boton(pnlIdentifProy_, "pnlIdentifProybitbtCancelar");
        bitbtAceptar_->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));
        bitbtCancelar_->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
        Texto(lbNombre, 909);
        Texto(lbDescripcion, 910);
        Texto(lbDirectorio, 911);
        Texto(bitbtModif_, 918, Destino::TextoYPista);
        Texto(bitbtAceptar_, 486, Destino::Pista);
        Texto(bitbtCancelar_, 488, Destino::Pista);
        g->addWidget(lbNombre, 0, 0);
        g->addWidget(edNombre_, 0, 1, 1, 3);
        g->addWidget(lbDescripcion, 1, 0, Qt::AlignTop);
        g->addWidget(memoDescripcion_, 1, 1, 1, 3);
        g->addWidget(lbDirectorio, 2, 0);
        g->addWidget(edNombreDir_, 2, 1, 1, 3);
        auto* fila = new QHBoxLayout;
        fila->addStretch();
        fila->addWidget(bitbtModif_);
        fila->addWidget(bitbtAceptar_);
        fila->addWidget(bitbtCancelar_);
        g->addLayout(fila, 3, 0, 1, 4);
        connect(bitbtModif_, &QPushButton::clicked, this, [this] { pnlIdentifProybitbtModifClick(); });
        connect(bitbtAceptar_, &QPushButton::clicked, this, [this] { pnlIdentifProybitbtAceptarClick(); });
        connect(bitbtCancelar_, &QPushButton::clicked, this, [this] { pnlIdentifProybitbtCancelarClick(); });
    }
    rejilla->addWidget(pnlIdentifProy_, 2, 0);

    pnlPortadaInforme_ = Panel(pnlIzdo, "pnlPortadaInforme", zona);
    // The widths are made to add up: 380 at least for identification, 272 here and 300 for
    // objectives, with two gaps of 13 and margins of 5 on each side, come to 988 pixels. Widening
    // a zone eats into what is left of a 1024-pixel screen.
    pnlPortadaInforme_->setFixedWidth(272);
    rejilla->addWidget(pnlPortadaInforme_, 2, 1);
    {
        auto* l = new QVBoxLayout(pnlPortadaInforme_);
        l->setContentsMargins(0, 0, 0, 0);
        framePortadaInforme1_ = new reports::TFramePortadaInforme(pnlPortadaInforme_);
        framePortadaInforme1_->setObjectName(QStringLiteral("framePortadaInforme1"));
        l->addWidget(framePortadaInforme1_);
        // The zone's own handlers take the frame's buttons.
        reports::TFramePortadaInforme* f = framePortadaInforme1_;
        // Drops every connection of these clicked signals, whoever made it. The handlers connected
        // next call the frame's own methods themselves, so an earlier connection left in place
        // would run the same step twice.
        for (QPushButton* b : {f->bitbtModif, f->bitbtAceptar, f->bitbtCancelar})
            QObject::disconnect(b, &QPushButton::clicked, nullptr, nullptr);
        connect(f->bitbtModif, &QPushButton::clicked, this, [this] { FramePortadaInforme1bitbtModifClick(); });
        connect(f->bitbtAceptar, &QPushButton::clicked, this, [this] { FramePortadaInforme1bitbtAceptarClick(); });
        connect(f->bitbtCancelar, &QPushButton::clicked, this, [this] { FramePortadaInforme1bitbtCancelarClick(); });
    }
    pnlObj_ = Panel(pnlIzdo, "pnlObj", zona);
    pnlObj_->setFixedWidth(300);
    rejilla->addWidget(pnlObj_, 2, 2, 2, 1);
    {
        auto* l = new QVBoxLayout(pnlObj_);
        l->setContentsMargins(0, 0, 0, 0);
        frameObjProy_ = new TFrameObj(pnlObj_);
        frameObjProy_->setObjectName(QStringLiteral("frameObjProy"));
        frameObjProy_->setMinimumSize(300, 470);
        l->addWidget(frameObjProy_);
        // The project's objectives are edited without a name box and without the button for
        // predefined ones, so both are hidden in this instance.
        frameObjProy_->edNombre->hide();
        frameObjProy_->bitbtPredefinidos->hide();
        // The zone's own handlers take the frame's buttons.
        for (QPushButton* b : {frameObjProy_->bitbtModif, frameObjProy_->bitbtAceptar, frameObjProy_->bitbtCancelar})
            QObject::disconnect(b, &QPushButton::clicked, nullptr, nullptr);
        connect(frameObjProy_->bitbtModif, &QPushButton::clicked, this, [this] { frameObjProybitbtModifClick(); });
        connect(frameObjProy_->bitbtAceptar, &QPushButton::clicked, this, [this] { frameObjProybitbtAceptarClick(); });
        connect(frameObjProy_->bitbtCancelar, &QPushButton::clicked, this, [this] { frameObjProybitbtCancelarClick(); });
        // Lets code outside the window have the project's objectives shown again; the destructor
        // removes it because it captures this.
        PonReasignacionObjetivosProyecto([this] { AsignaObjetivosProyecto(); });
    }

    // Plans over products, with a splitter between them.
    QWidget* pnlFondoSplitter = new QWidget(pnlIzdo);
    pnlFondoSplitter->setObjectName(QStringLiteral("pnlFondoSplitter"));
    auto* fs = new QVBoxLayout(pnlFondoSplitter);
    fs->setContentsMargins(0, 7, 0, 0);
    auto* splitter1 = new QSplitter(Qt::Vertical, pnlFondoSplitter);
    splitter1->setObjectName(QStringLiteral("Splitter1"));
    splitter1->setHandleWidth(8);
    splitter1->setChildrenCollapsible(false);
    fs->addWidget(splitter1);

    QWidget* superior = new QWidget(splitter1);
    superior->setObjectName(QStringLiteral("pnlSuperiorSpliter"));
    auto* sl = new QVBoxLayout(superior);
    sl->setContentsMargins(0, 0, 0, 0);
    sl->setSpacing(0);
    QLabel* lbTitPlanos = TituloZona(superior, "lbTitPlanos", 206);
    Texto(lbTitPlanos, 913);
    sl->addWidget(lbTitPlanos, 0, Qt::AlignLeft);
    pnlLstPlanos_ = Panel(superior, "pnlLstPlanos", zona);
    auto* lp = new QVBoxLayout(pnlLstPlanos_);
    lp->setContentsMargins(0, 0, 0, 0);
    frameLstPlanos1_ = new TFrameLstPlanos(pnlLstPlanos_);
    frameLstPlanos1_->setObjectName(QStringLiteral("frameLstPlanos1"));
    lp->addWidget(frameLstPlanos1_);
    EnvuelveFrameLstPlanos1();
    sl->addWidget(pnlLstPlanos_);

    QWidget* inferior = new QWidget(splitter1);
    inferior->setObjectName(QStringLiteral("pnlInferirSpliter"));
    auto* il = new QVBoxLayout(inferior);
    il->setContentsMargins(0, 0, 0, 0);
    il->setSpacing(0);
    QLabel* lbTitProd = TituloZona(inferior, "lbTitProd", 206);
    Texto(lbTitProd, 914);
    il->addWidget(lbTitProd, 0, Qt::AlignLeft);
    pnlProdPresel_ = Panel(inferior, "pnlProdPresel", zona);
    auto* pp = new QVBoxLayout(pnlProdPresel_);
    pp->setContentsMargins(0, 0, 0, 0);
    frameProdPresel1_ = new TFrameProdPresel(pnlProdPresel_);
    frameProdPresel1_->setObjectName(QStringLiteral("frameProdPresel1"));
    // The project tab's list places nothing and shows no lighting column.
    frameProdPresel1_->bitbtUbicar->setVisible(false);
    // The column is looked up by its field name, so that reordering the columns does not hide the
    // wrong one.
    frameProdPresel1_->Rejilla()->setColumnHidden(TFrameProdPresel::ColumnaDeCampo("BMILUMINACION"), true);
    pp->addWidget(frameProdPresel1_);
    EnvuelveFrameProdPresel1();
    il->addWidget(pnlProdPresel_);
    // Both panels are already in the splitter, having been created as its children; adding them
    // again moves each to the end, which fixes the order as plans above products. The sizes below
    // depend on it: 190 for plans, 215 for products.
    splitter1->addWidget(superior);
    splitter1->addWidget(inferior);
    splitter1->setSizes({190, 215});
    // Handle 1 is the one between the two panels; Qt keeps handle 0 hidden.
    if (QSplitterHandle* h = splitter1->handle(1))
        h->setToolTip(QStringLiteral("Arrastra para aumentar la zona que te interesa ver"));
    rejilla->addWidget(pnlFondoSplitter, 3, 0, 1, 2);
    rejilla->setRowStretch(3, 1);
    rejilla->setColumnStretch(0, 1);

    // The highlight frame lies under the zone it frames.
    shBorde_ = Panel(pnlIzdo, "shBorde", QColor(255, 86, 30));
    // Its parent here is provisional: PonBorde moves it beside whichever zone is being framed.
    shBorde_->hide();
}

// The search panel stands on the left and the work area on the right of a horizontal splitter,
// whose handle also carries the fold button. The panel starts folded. From then on its width
// changes by dragging, by the button, or through PonAnchoBusqueda.
void TFormPrincipal::ConstruyePestanaPlanos(QWidget* pagina)
{
    Texto(pagina, 917, Destino::TituloPestana);
    auto* l = new QHBoxLayout(pagina);
    l->setContentsMargins(0, 0, 0, 0);
    splitNavegar_ = new QSplitter(Qt::Horizontal, pagina);
    splitNavegar_->setObjectName(QStringLiteral("splitNavegar"));
    splitNavegar_->setHandleWidth(8);
    splitNavegar_->setChildrenCollapsible(false);
    l->addWidget(splitNavegar_);

    pnlBusqueda_ = new QWidget(splitNavegar_);
    pnlBusqueda_->setObjectName(QStringLiteral("pnlBusqueda"));
    pnlBusqueda_->setMinimumWidth(kAnchoBusquedaPlegada);
    // With this maximum and the minimum above, dragging is confined to 2 to 257 pixels, so a
    // position of 257 means fully open.
    pnlBusqueda_->setMaximumWidth(kAnchoBusquedaAbierta);
    auto* bl = new QVBoxLayout(pnlBusqueda_);
    bl->setContentsMargins(0, 0, 0, 0);
    auto* titulo = new QLabel(pnlBusqueda_);
    titulo->setObjectName(QStringLiteral("pnlTitpnlBusqueda"));
    titulo->setAutoFillBackground(true);
    QPalette p = titulo->palette();
    p.setColor(QPalette::Window, QColor(198, 198, 198));
    titulo->setPalette(p);
    QFont f = titulo->font();
    f.setPixelSize(13);
    f.setBold(true);
    titulo->setFont(f);
    titulo->setFixedHeight(20);
    Texto(titulo, 886);
    bl->addWidget(titulo);
    // A panel opened narrower than its list scrolls across it.
    QScrollArea* desplazable = plataforma::Desplazable(pnlBusqueda_, QStringLiteral("frameLstPlanos2Desplazable"));
    frameLstPlanos2_ = new TFrameLstPlanos(desplazable);
    frameLstPlanos2_->setObjectName(QStringLiteral("frameLstPlanos2"));
    frameLstPlanos2_->bitbtEliminar->hide();
    frameLstPlanos2_->trasEventoRejilla = [this] { frameLstPlanos2_->Rejilla()->setFocus(); };
    // This list's buttons run the frame's commands directly, with none of the zone framing that
    // the project tab's list gets in EnvuelveFrameLstPlanos1.
    connect(frameLstPlanos2_->bitbtVisualizar, &QPushButton::clicked, frameLstPlanos2_,
            [this] { frameLstPlanos2_->bitbtVisualizarClick(); });
    connect(frameLstPlanos2_->bitbtNuevo, &QPushButton::clicked, frameLstPlanos2_,
            [this] { frameLstPlanos2_->bitbtNuevoClick(); });
    connect(frameLstPlanos2_->bitbtModificar, &QPushButton::clicked, frameLstPlanos2_,
            [this] { frameLstPlanos2_->bitbtModificarClick(); });
    connect(frameLstPlanos2_->bitbtDuplicar, &QPushButton::clicked, frameLstPlanos2_,
            [this] { frameLstPlanos2_->bitbtDuplicarClick(); });
    desplazable->setWidget(frameLstPlanos2_);
    bl->addWidget(desplazable, 1);

    pnlTrabajo_ = new QWidget(splitNavegar_);
    pnlTrabajo_->setObjectName(QStringLiteral("pnlTrabajo"));
    // The open search panel leaves the work area room for its palettes and a plan window.
    pnlTrabajo_->setMinimumWidth(kAnchoTrabajoMinimo);
    auto* tl = new QVBoxLayout(pnlTrabajo_);
    tl->setContentsMargins(0, 0, 0, 0);
    // The work area lives with the main window; it registers itself as the program's one.
    trabajo_ = new planedit::TFormTrabajo(pnlTrabajo_);
    tl->addWidget(trabajo_);
    // Fixes the search panel as index 0 and the work panel as index 1. The stretch factor, the
    // sizes and handle(1) below all count on that order.
    splitNavegar_->addWidget(pnlBusqueda_);
    splitNavegar_->addWidget(pnlTrabajo_);
    splitNavegar_->setStretchFactor(1, 1);
    splitNavegar_->setSizes({kAnchoBusquedaPlegada, 1000});

    // The fold button stands on the splitter's handle, centred on the work panel.
    QSplitterHandle* asa = splitNavegar_->handle(1);
    auto* al = new QVBoxLayout(asa);
    al->setContentsMargins(0, 0, 0, 0);
    bitbtDesplegar_ = new QToolButton(asa);
    bitbtDesplegar_->setObjectName(QStringLiteral("pnlBusquedabitbtDesplegar"));
    // 300 high, or the handle's height on a shorter window.
    bitbtDesplegar_->setFixedWidth(8);
    bitbtDesplegar_->setMinimumHeight(0);
    bitbtDesplegar_->setMaximumHeight(300);
    bitbtDesplegar_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    bitbtDesplegar_->setArrowType(Qt::RightArrow);
    bitbtDesplegar_->setAutoRaise(true);
    bitbtDesplegar_->setCursor(Qt::ArrowCursor);
    al->addStretch(1);
    // With a factor of 1000 against 1 and 1, the button takes almost the whole height until its
    // maximum of 300 stops it, and the rest is shared equally above and below. On a handle 700
    // high it gets 300, with 200 on each side.
    al->addWidget(bitbtDesplegar_, 1000);
    al->addStretch(1);
    connect(bitbtDesplegar_, &QToolButton::clicked, this, [this] { pnlBusquedabitbtDesplegarClick(); });
    // Qt emits this for a dragged handle but not for setSizes, which is why PonAnchoBusqueda
    // records the width itself. The search panel comes first, so the handle's position is the
    // panel's width.
    connect(splitNavegar_, &QSplitter::splitterMoved, this, [this](int pos) {
        // Dragging changes the glyph, not the hint.
        anchoBusqueda_ = pos;
        bitbtDesplegar_->setArrowType(pos < kAnchoBusquedaAbierta ? Qt::RightArrow : Qt::LeftArrow);
    });
}

// The plan list of the project tab: its commands run inside the zone frame.
void TFormPrincipal::EnvuelveFrameLstPlanos1()
{
    TFrameLstPlanos* f = frameLstPlanos1_;
    // Takes the command as a pointer to a member, so that the five buttons share one sequence:
    // frame the zone, run the command, remove the frame. The frame stays up for as long as the
    // command runs, including any dialog it waits for.
    auto envuelve = [this, f](QPushButton* b, void (TFrameLstPlanos::*comando)()) {
        connect(b, &QPushButton::clicked, this, [this, f, comando] {
            PonBorde(pnlLstPlanos_);
            (f->*comando)();
            QuitaBorde();
        });
    };
    envuelve(f->bitbtNuevo, &TFrameLstPlanos::bitbtNuevoClick);
    envuelve(f->bitbtModificar, &TFrameLstPlanos::bitbtModificarClick);
    envuelve(f->bitbtDuplicar, &TFrameLstPlanos::bitbtDuplicarClick);
    envuelve(f->bitbtEliminar, &TFrameLstPlanos::bitbtEliminarClick);
    envuelve(f->bitbtVisualizar, &TFrameLstPlanos::bitbtVisualizarClick);
}

// Fills every zone from the current project and puts the identification panel in reading mode. It
// needs a current project, since the pointer is used at once. ActualizaListas is the lighter
// counterpart, for when the project is the same and only its lists may have changed.
void TFormPrincipal::CargaPestanaProyecto()
{
    InicializaDatosPanelIdentifProy();
    pnlIdentifProyEdita(false);
    const common::Proyecto* p = common::ObtenProyectoActual();
    // A project without author data shows a cover made from an empty record, so nothing of a
    // previously shown project is kept.
    framePortadaInforme1_->MuestraPortada(p->autor.value_or(common::DatosAutor{}));
    AsignaObjetivosProyecto();
    frameLstPlanos1_->ConsultaPlanos();
    frameProdPresel1_->CargaProductos();
    frameLstPlanos2_->ConsultaPlanos();
}

// Brings both plan lists back to the current plan and refreshes the products, here and in the
// separate product window if one is open. The export handlers and the product commands end with
// it, because those operations may alter what the lists show.
void TFormPrincipal::ActualizaListas()
{
    frameLstPlanos1_->SeleccionaPlanoActual();
    frameProdPresel1_->ActualizaProductos();
    frameLstPlanos2_->SeleccionaPlanoActual();
    if (TFormProdPresel* ventana = FormProdPreselActual())
        ventana->FrameProdPresel1()->ActualizaProductos();
}

// Calls CargaProductos where ActualizaListas calls ActualizaProductos, and leaves the plan lists
// alone. It is also one of the callbacks handed to planedit.
void TFormPrincipal::RecargaProductosPresel()
{
    frameProdPresel1_->CargaProductos();
    if (TFormProdPresel* ventana = FormProdPreselActual())
        ventana->FrameProdPresel1()->CargaProductos();
}

void TFormPrincipal::EnvuelveFrameProdPresel1()
{
    TFrameProdPresel* f = frameProdPresel1_;
    // The common wrapper for product commands. Unlike the plan list's wrapper it also disables the
    // other zones' commands while the action runs, then refreshes the lists before enabling them
    // again. The calls come in pairs: each frame put up is removed, and each false is followed by
    // true.
    auto enZona = [this](QWidget* zona, const std::function<void()>& accion) {
        PonBorde(zona);
        ActivaZonasPestanaProyecto(false);
        accion();
        ActualizaListas();
        QuitaBorde();
        ActivaZonasPestanaProyecto(true);
    };
    connect(f->bitbtActualizarDatos, &QPushButton::clicked, this,
            [this, f, enZona] { enZona(pnlProdPresel_, [f] { f->bitbtActualizarDatosClick(); }); });
    connect(f->Rejilla(), &QTableView::doubleClicked, this,
            [this, f, enZona] { enZona(f, [f] { f->dbgProductosDblClick(); }); });
    connect(f->bitbtModifCantidad, &QPushButton::clicked, this,
            [this, f, enZona] { enZona(pnlProdPresel_, [f] { f->bitbtModifCantidadClick(); }); });
    connect(f->bitbtnBorrarProd, &QPushButton::clicked, this,
            [this, f, enZona] { enZona(pnlProdPresel_, [f] { f->bitbtnBorrarProdClick(); }); });
    connect(f->bitbtBorrarNoUsadas, &QPushButton::clicked, this,
            [this, f, enZona] { enZona(pnlProdPresel_, [f] { f->bitbtBorrarNoUsadasClick(); }); });
}

// --- Zones -----------------------------------------------------------------

void TFormPrincipal::PonBorde(QWidget* zona)
{
    QWidget* padre = zona->parentWidget();
    // The border must be a sibling of the zone: geometry is measured in the parent's coordinates,
    // and stackUnder works only between widgets of one parent.
    shBorde_->setParent(padre);
    // Three pixels more on each side: a zone at 10, 20 measuring 300 by 185 gives a border at 7,
    // 17 measuring 306 by 191. Only that rim is seen, as the zone covers the rest.
    shBorde_->setGeometry(zona->geometry().adjusted(-3, -3, 3, 3));
    // Needed every time, because setParent hides a widget.
    shBorde_->show();
    shBorde_->stackUnder(zona);
}

void TFormPrincipal::QuitaBorde()
{
    shBorde_->hide();
}

// Switches the commands that must not run during an edit: the three Modify buttons, the plan
// list's controls and six project actions. Whoever passes false has to pass true when the edit
// ends, by accepting or by cancelling. The product list's own buttons are not touched.
void TFormPrincipal::ActivaZonasPestanaProyecto(bool activar)
{
    // A focused button is never disabled.
    for (QPushButton* b : {bitbtModif_, framePortadaInforme1_->bitbtModif, frameObjProy_->bitbtModif})
        if (b != QApplication::focusWidget())
            b->setEnabled(activar);
    TFrameLstPlanos* f = frameLstPlanos1_;
    for (QWidget* w : {static_cast<QWidget*>(f->bitbtModificar), static_cast<QWidget*>(f->bitbtDuplicar),
                       static_cast<QWidget*>(f->bitbtEliminar), static_cast<QWidget*>(f->bitbtNuevo),
                       static_cast<QWidget*>(f->bitbtVisualizar), static_cast<QWidget*>(f->gbMostrar)})
        w->setEnabled(activar);
    // The menu items follow the actions; the tool-bar buttons stay enabled.
    for (const char* a : {"ActImprProy", "ActExportInformeProyRTF", "ActExportPresuProy", "ActExportPresuProyFIEBDC",
                          "ActExportPresuProyRTF", "ActExportPresuProyTEXTO"})
        findChild<QAction*>(QString::fromLatin1(a))->setEnabled(activar);
}

// --- Budget ------------------------------------------------------------------

void TFormPrincipal::ActExportPresuProyExecute()
{
    // Asks for the format first, whereas the three handlers below each have theirs fixed. The
    // lists are refreshed whatever the outcome, since no result is examined.
    ExportaPresupuestoConFormato(this);
    ActualizaListas();
}

void TFormPrincipal::ActExportPresuProyFIEBDCExecute()
{
    // The first argument selects the format: 0 here, 1 in the text handler, which is otherwise
    // identical.
    ExportaPresupuestoCatalogo(0, false);
    ActualizaListas();
}

void TFormPrincipal::ActExportPresuProyTEXTOExecute()
{
    ExportaPresupuestoCatalogo(1, false);
    ActualizaListas();
}

void TFormPrincipal::ActExportPresuProyRTFExecute()
{
    GeneraPresupuestoRTF();
    ActualizaListas();
}

// Each zone hides its Modify button while it is being edited, so a hidden one means an edit is
// under way. The test is isHidden and not !isVisible, because a button is also not visible when
// its tab is behind the other, and that would look like an edit.
bool TFormPrincipal::HayZonaActivadaEnPestanaProyecto() const
{
    return bitbtModif_->isHidden() || framePortadaInforme1_->bitbtModif->isHidden() ||
           frameObjProy_->bitbtModif->isHidden();
}

// Writes the project's values into the panel without changing its mode; CargaPestanaProyecto sets
// reading mode just after. It needs a current project.
void TFormPrincipal::InicializaDatosPanelIdentifProy()
{
    const common::Proyecto* p = common::ObtenProyectoActual();
    plataforma::PonTextoEdit(edNombre_, QString::fromStdString(p->nombre));
    memoDescripcion_->setPlainText(QString::fromStdString(p->descripcion));
    RefrescaCarpetaIdentif();
}

// Called on loading and again after each accepted edit, because saving may have just given the
// project its first folder. Without a current project it leaves the box as it is.
void TFormPrincipal::RefrescaCarpetaIdentif()
{
    const common::Proyecto* p = common::ObtenProyectoActual();
    if (!p)
        return;
    // A project with no folder yet shows dashes, and the hint explains it with text 861.
    if (p->carpeta.empty()) {
        edNombreDir_->setText(QStringLiteral("----------"));
        edNombreDir_->setToolTip(QString::fromStdString(common::TextoPorId(861)));
        return;
    }
    // The current project path serves as the base, or the projects folder if there is none: base
    // /proys and folder casa show /proys/casa.
    const auto ruta = common::ObtenPathProy().value_or(common::ObtenDirProyectos()) / p->carpeta;
    plataforma::PonTextoEdit(edNombreDir_, QString::fromStdString(ruta.string()));
    edNombreDir_->setToolTip(edNombreDir_->text());
}

// The one switch between reading and editing for this panel. Modify is shown exactly when Accept
// and Cancel are not, and HayZonaActivadaEnPestanaProyecto reads the mode from that. The stored
// project is not touched.
void TFormPrincipal::pnlIdentifProyEdita(bool edita)
{
    for (QWidget* w : {static_cast<QWidget*>(edNombre_), static_cast<QWidget*>(memoDescripcion_)}) {
        QPalette p = w->palette();
        p.setColor(QPalette::Base, edita ? QColor(Qt::white) : QColor(238, 238, 238));
        w->setPalette(p);
    }
    edNombre_->setReadOnly(!edita);
    memoDescripcion_->setReadOnly(!edita);
    bitbtAceptar_->setVisible(edita);
    bitbtCancelar_->setVisible(edita);
    bitbtModif_->setVisible(!edita);
    // Only on entering the edit, so that loading a project or leaving the edit does not pull the
    // focus here.
    if (edita) {
        edNombre_->selectAll();
        edNombre_->setFocus();
    }
}

void TFormPrincipal::pnlIdentifProybitbtModifClick()
{
    // Comes before the disabling because it moves the focus to the name box;
    // ActivaZonasPestanaProyecto skips a button that has the focus.
    pnlIdentifProyEdita(true);
    PonBorde(pnlIdentifProy_);
    ActivaZonasPestanaProyecto(false);
}

void TFormPrincipal::pnlIdentifProybitbtCancelarClick()
{
    // The project was not changed during the edit, so rereading it is enough to discard what was
    // typed.
    const common::Proyecto* p = common::ObtenProyectoActual();
    plataforma::PonTextoEdit(edNombre_, QString::fromStdString(p->nombre));
    memoDescripcion_->setPlainText(QString::fromStdString(p->descripcion));
    pnlIdentifProyEdita(false);
    QuitaBorde();
    ActivaZonasPestanaProyecto(true);
}

void TFormPrincipal::pnlIdentifProybitbtAceptarClick()
{
    // PROY.DAT holds both in Windows-1252: the panel stays open on a character it cannot hold.
    const std::string nombre = edNombre_->text().toStdString();
    const std::string descripcion = memoDescripcion_->toPlainText().toStdString();
    // Both texts are checked before either is stored, so a refusal leaves the project exactly as
    // it was. The offending box gets the focus with its text selected, ready to be replaced.
    if (!common::TextoGuardable(nombre)) {
        edNombre_->setFocus();
        edNombre_->selectAll();
        return;
    }
    if (!common::TextoGuardable(descripcion)) {
        memoDescripcion_->setFocus();
        memoDescripcion_->selectAll();
        return;
    }
    common::Proyecto* p = common::ObtenProyectoActual();
    p->nombre = nombre;
    p->descripcion = descripcion;
    // Set together with the new values and before GuardarProClick, so that the project already
    // counts as changed when saving starts.
    p->modificado = 1;
    pnlIdentifProyEdita(false);
    QuitaBorde();
    ActivaZonasPestanaProyecto(true);
    GuardarProClick();
    // After saving, not before: a project saved for the first time only then has a folder to show.
    RefrescaCarpetaIdentif();
}

// --- Cover zone -------------------------------------------------------------

void TFormPrincipal::FramePortadaInforme1bitbtModifClick()
{
    // The frame switches itself to editing; the window adds only what lies outside it, the border
    // and the state of the other zones.
    PonBorde(pnlPortadaInforme_);
    framePortadaInforme1_->bitbtModifClick();
    ActivaZonasPestanaProyecto(false);
}

void TFormPrincipal::FramePortadaInforme1bitbtAceptarClick()
{
    // A text that cannot be stored stops here, with the zone still framed and open for correction.
    if (!framePortadaInforme1_->TextosGuardables())
        return;
    framePortadaInforme1_->bitbtAceptarClick();
    // Writes the cover to the project, and so has to come before GuardarProClick; otherwise the
    // save would miss the edit.
    framePortadaInforme1_->GrabaPortadaProyecto();
    QuitaBorde();
    ActivaZonasPestanaProyecto(true);
    GuardarProClick();
    RefrescaCarpetaIdentif();
}

void TFormPrincipal::FramePortadaInforme1bitbtCancelarClick()
{
    // The frame restores itself; nothing is written to the project and nothing is saved.
    framePortadaInforme1_->bitbtCancelarClick();
    QuitaBorde();
    ActivaZonasPestanaProyecto(true);
}

// --- Objectives zone --------------------------------------------------------

void TFormPrincipal::AsignaObjetivosProyecto()
{
    common::Proyecto* p = common::ObtenProyectoActual();
    // Passes the address of the project's own objectives, or null when there is no project or it
    // has none. DestinoProyecto tells the frame, also usable for other targets, that these belong
    // to the project.
    frameObjProy_->AsignaObjetivos(p && p->objetivos ? &*p->objetivos : nullptr, DestinoProyecto);
    // Assigning always ends in reading mode, so calling this during an edit closes that edit.
    frameObjProy_->PonModoEdicion(false);
}

void TFormPrincipal::frameObjProybitbtModifClick()
{
    frameObjProy_->bitbtModifClick();
    PonBorde(pnlObj_);
    ActivaZonasPestanaProyecto(false);
}

void TFormPrincipal::frameObjProybitbtAceptarClick()
{
    // Values that fail the check keep the zone in editing, with nothing applied.
    if (!frameObjProy_->CompruebaValores())
        return;
    // Applied to the project while the frame is still in editing; closing the edit and saving come
    // afterwards.
    frameObjProy_->AplicaObjetivosProyecto();
    frameObjProy_->bitbtAceptarClick();
    QuitaBorde();
    ActivaZonasPestanaProyecto(true);
    GuardarProClick();
    RefrescaCarpetaIdentif();
}

void TFormPrincipal::frameObjProybitbtCancelarClick()
{
    frameObjProy_->bitbtCancelarClick();
    QuitaBorde();
    ActivaZonasPestanaProyecto(true);
}

// --- Tabs and the search panel ----------------------------------------------

bool TFormPrincipal::MuestraPestanaPlanos() const
{
    return pestanas_->currentWidget() == pestanaPlanos_;
}

void TFormPrincipal::MuestraPestanaProyecto()
{
    pestanas_->setCurrentWidget(pestanaProyecto_);
}

void TFormPrincipal::ActivaPestanaPlanos()
{
    pestanas_->setCurrentWidget(pestanaPlanos_);
}

// Acts only when the project tab is being left and its list has no plan. In any other case
// permitir keeps the value the caller gave it. The target index is not needed, as there are just
// two tabs.
void TFormPrincipal::pestanasChanging(int, bool& permitir)
{
    if (pestanas_->currentWidget() != pestanaProyecto_ || frameLstPlanos1_->NumFilas() > 0)
        return;
    if (plataforma::CajaMensaje(common::TextoPorId(1183), common::TextoPorId(8),
                                plataforma::MB_YESNO | plataforma::MB_ICONQUESTION) == plataforma::IDYES)
        frameLstPlanos1_->bitbtNuevoClick();
    // Decided by the list and not by the answer: saying Yes and then cancelling the new plan still
    // leaves no rows, and the change is refused.
    permitir = frameLstPlanos1_->NumFilas() > 0;
}

// Runs once the change has happened. The plans page refreshes its view, comes to the front and
// gives the focus to the current plan window; returning to the project page reselects the current
// plan, which may have changed meanwhile.
void TFormPrincipal::pestanasChange(int)
{
    if (pestanas_->currentWidget() == pestanaPlanos_) {
        RefrescaVistaPlano();
        trabajo_->raise();
        if (planedit::TFormVenEdicion* v = trabajo_->VentanaActual())
            v->setFocus();
        // Opens the plan selected in the project tab's list, so the plans page follows that
        // selection. With an empty list there is nothing to open.
        if (frameLstPlanos1_->NumFilas() > 0)
            frameLstPlanos1_->bitbtVisualizarClick();
    } else {
        frameLstPlanos1_->SeleccionaPlanoActual();
    }
}

void TFormPrincipal::PonAnchoBusqueda(int ancho)
{
    anchoBusqueda_ = ancho;
    // The lower bound keeps the work panel's share at 1 or more even when the splitter is still
    // very narrow. With a splitter 1200 wide and a handle of 8, opening to 257 gives sizes of 257
    // and 935.
    const int total = std::max(splitNavegar_->width() - splitNavegar_->handleWidth(), ancho + 1);
    splitNavegar_->setSizes({ancho, total - ancho});
}

// Anything short of fully open is opened: a panel dragged to 120 goes to 257 on the first click
// and folds to 2 on the second. The arrow points the way the next click will move the panel, and
// the hint and plan view are adjusted after the width is set.
void TFormPrincipal::pnlBusquedabitbtDesplegarClick()
{
    if (anchoBusqueda_ < kAnchoBusquedaAbierta) {
        PonAnchoBusqueda(kAnchoBusquedaAbierta);
        bitbtDesplegar_->setArrowType(Qt::LeftArrow);
    } else {
        PonAnchoBusqueda(kAnchoBusquedaPlegada);
        bitbtDesplegar_->setArrowType(Qt::RightArrow);
    }
    ActualizaPistaDesplegar();
    AjustaVistaPlano();
}

// Text 885 goes with a fully open panel and 884 with any narrower one. Being separate from the
// toggle, it can set the hint without moving the panel.
void TFormPrincipal::ActualizaPistaDesplegar()
{
    const bool abierto = anchoBusqueda_ >= kAnchoBusquedaAbierta;
    bitbtDesplegar_->setToolTip(QString::fromStdString(common::TextoPorId(abierto ? 885 : 884)));
}

// Leaves the panel folded. The width is first recorded as fully open so that the toggle takes its
// folding branch; at a dragged width of 120 the toggle would open the panel instead. An already
// folded panel returns early, or it would be folded a second time for nothing.
void TFormPrincipal::ReabrePanelBusqueda()
{
    if (anchoBusqueda_ == kAnchoBusquedaPlegada)
        return;
    anchoBusqueda_ = kAnchoBusquedaAbierta;
    pnlBusquedabitbtDesplegarClick();
}

// --- Closing -----------------------------------------------------------------

void TFormPrincipal::ActSalirExecute()
{
    // Goes through closeEvent, so leaving by the menu asks the same question as closing the
    // window.
    close();
}

void TFormPrincipal::closeEvent(QCloseEvent* e)
{
    // A result of 1 keeps the window open; any other lets it close.
    if (projectdb::PreguntaGrabarProyecto() == 1) {
        e->ignore();
        return;
    }
    e->accept();
}

} // namespace mainwindow
