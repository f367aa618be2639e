/*
 * Builds the modal window in which a product is picked from a list held by an embedded
 * TFrameProdPresel. The constructor creates the legend, the frame and the buttons, connects them,
 * hands the filter to the frame, loads the products and sets the texts. The choice itself stays in
 * the frame: the window ends accepted through Ubicar or through a double click that leaves a
 * reference, and the caller then reads ObtenRefUbicar and ObtenCodigosUbicar. A file-level pointer
 * lets other code reach the window while it exists.
 */
#include "mainwindow/TFormProdPresel.h"

#include "mainwindow/ImagenesProdPresel.h"
#include "mainwindow/TFormFormatoPresu.h"
#include "mainwindow/TFormPrincipal.h"
#include "mainwindow/TFrameProdPresel.h"

#include "common/ProyectoActual.h"
#include "common/Textos.h"
#include "plataforma/base/Numeros.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

namespace mainwindow {

namespace {

// Non-owning. Set as the last step of the constructor and cleared by the destructor, so it is null
// while no window exists.
TFormProdPresel* actual = nullptr;

QString T(int id)
{
    return QString::fromStdString(common::TextoPorId(id));
}

// The label belongs to padre through Qt's parent link, so nobody has to delete it.
QLabel* Imagen(QWidget* padre, const QPixmap& imagen)
{
    auto* l = new QLabel(padre);
    l->setPixmap(imagen);
    return l;
}

} // namespace

TFormProdPresel* FormProdPreselActual()
{
    return actual;
}

// A non-empty idPlano switches on the per-plan mode (porPlano_), which changes the window title
// and hides some controls further down.
TFormProdPresel::TFormProdPresel(QWidget* owner, bool filtrar, bool soloUbicables, bool soloBalizas,
                                 const std::string& idPlano)
    : QDialog(owner), porPlano_(!idPlano.empty())
{
    setObjectName(QStringLiteral("FormProdPresel"));
    setModal(true);
    resize(926, 461);
    setStyleSheet(QStringLiteral("QDialog#FormProdPresel { background-color: rgb(206, 211, 214); }"));
    auto* l = new QVBoxLayout(this);

    GBLeyenda = new QGroupBox(this);
    GBLeyenda->setObjectName(QStringLiteral("GBLeyenda"));
    auto* g = new QGridLayout(GBLeyenda);
    // Takes the pointer by reference, so each call fills the public member itself. It must run
    // after GBLeyenda is created, because that group box becomes the parent.
    auto etiqueta = [this](QLabel*& lb, const char* nombre) {
        lb = new QLabel(GBLeyenda);
        lb->setObjectName(QString::fromLatin1(nombre));
        lb->setWordWrap(true);
    };
    etiqueta(LbProductoIluminacionOK, "LbProductoIluminacionOK");
    etiqueta(LbProductoIluminacionNO, "LbProductoIluminacionNO");
    etiqueta(LbProductoIluminacionOKNO, "LbProductoIluminacionOKNO");
    etiqueta(LbLeyendaDescatalogada, "LbLeyendaDescatalogada");
    LbLeyendaDescatalogada->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0);"));
    g->addWidget(Imagen(GBLeyenda, ImagenCalculable("SI")), 0, 0);
    g->addWidget(LbProductoIluminacionOK, 0, 1);
    g->addWidget(Imagen(GBLeyenda, ImagenCalculable("NO")), 0, 2);
    g->addWidget(LbProductoIluminacionNO, 0, 3);
    g->addWidget(Imagen(GBLeyenda, ImagenCalculable("SINO")), 0, 4);
    g->addWidget(LbProductoIluminacionOKNO, 0, 5);
    g->addWidget(LbLeyendaDescatalogada, 0, 6);
    l->addWidget(GBLeyenda);

    frame_ = new TFrameProdPresel(this);
    frame_->setObjectName(QStringLiteral("FrameProdPresel1"));
    l->addWidget(frame_, 1);

    auto* botones = new QHBoxLayout;
    bitbtExportarPresu = new QPushButton(this);
    bitbtExportarPresu->setObjectName(QStringLiteral("bitbtExportarPresu"));
    bitbtExportarPresu->setIcon(style()->standardIcon(kGlifoPresupuesto));
    bitbtExportarPresu->setIconSize(QSize(22, 22));
    bitbtCerrar = new QPushButton(this);
    bitbtCerrar->setObjectName(QStringLiteral("bitbtCerrar"));
    bitbtCerrar->setAutoDefault(false);
    botones->addWidget(bitbtExportarPresu);
    botones->addStretch(1);
    botones->addWidget(bitbtCerrar);
    l->addLayout(botones);
    // QDialog gives its buttons autoDefault, which would let Enter press one. findChildren is
    // recursive, so this also reaches the frame's buttons, but only those that exist by now: a
    // button added later needs its own call.
    for (QPushButton* b : findChildren<QPushButton*>())
        b->setAutoDefault(false);

    connect(bitbtCerrar, &QPushButton::clicked, this, [this] { reject(); });
    // The export works on the same products the frame shows, so the frame is brought up to date
    // once the export call returns.
    connect(bitbtExportarPresu, &QPushButton::clicked, this, [this] {
        ExportaPresupuestoConFormato(this);
        frame_->ActualizaProductos();
    });
    connect(frame_->bitbtUbicar, &QPushButton::clicked, this, [this] { accept(); });
    // The frame handles the double click first, and the window closes only if that left a
    // reference. Otherwise it stays open for another try.
    connect(frame_->Rejilla(), &QTableView::doubleClicked, this, [this] {
        frame_->dbgProductosDblClick();
        if (frame_->ObtenRefUbicar())
            accept();
    });
    // Pairs each frame button with the member function it runs, so the three share one handler.
    // The main window's lists are refreshed after the action, not before, and FormPrincipal may be
    // null.
    for (auto [boton, accion] : {std::pair{frame_->bitbtModifCantidad, &TFrameProdPresel::bitbtModifCantidadClick},
                                 {frame_->bitbtnBorrarProd, &TFrameProdPresel::bitbtnBorrarProdClick},
                                 {frame_->bitbtBorrarNoUsadas, &TFrameProdPresel::bitbtBorrarNoUsadasClick}})
        connect(boton, &QPushButton::clicked, this, [this, accion] {
            (frame_->*accion)();
            if (TFormPrincipal* p = FormPrincipal())
                p->ActualizaListas();
        });
    // Unlike the three buttons above, this one does not refresh the main window's lists from here.
    connect(frame_->bitbtActualizarDatos, &QPushButton::clicked, this, [this] {
        frame_->bitbtActualizarDatosClick();
    });

    // The order matters: the filter has to be in place before the products load, and
    // ActualizaTextos picks the title from the frame's filter flags.
    frame_->PonFiltro(filtrar, soloUbicables, soloBalizas, idPlano);
    frame_->CargaProductos();
    ActualizaTextos();
    // With a plan given, exporting, saving the preselection and the NOUBICADOS column are not
    // offered. The price total goes as well when soloBalizas is set, but stays for the other
    // per-plan filters.
    if (porPlano_) {
        bitbtExportarPresu->hide();
        frame_->bibtGuardarPreseleccionados->hide();
        frame_->Rejilla()->setColumnHidden(TFrameProdPresel::ColumnaDeCampo("NOUBICADOS"), true);
        if (soloBalizas) {
            frame_->lbPrecioTotalTitulo->hide();
            frame_->lbPrecioTotal->hide();
        }
    }
    // Published last, so FormProdPreselActual never hands out a half-built window.
    actual = this;
}

TFormProdPresel::~TFormProdPresel()
{
    // Clears the pointer only if it is still this window's. If A is built, then B, and A is
    // destroyed first, the pointer must go on naming B.
    if (actual == this)
        actual = nullptr;
}

// Returns a reference, not a copy: read or copy it before the dialog is destroyed. The optional
// has to be tested, since a cancelled dialog may have no reference.
const std::optional<std::string>& TFormProdPresel::ObtenRefUbicar() const
{
    return frame_->ObtenRefUbicar();
}

const std::optional<std::string>& TFormProdPresel::ObtenCodigosUbicar() const
{
    return frame_->ObtenCodigosUbicar();
}

// Can be called again at any time to reload the texts. The current plan is read in both modes, so
// it must exist even when the title does not use its name. If both filter flags are set,
// SoloUbicables decides the title; in per-plan mode with neither set, the title is left as it was.
void TFormProdPresel::ActualizaTextos()
{
    const std::string plano = common::ObtenPlanoActual()->nombre;
    if (!porPlano_)
        setWindowTitle(T(526));
    else if (frame_->SoloUbicables())
        setWindowTitle(QString::fromStdString(plataforma::FormatoC(common::TextoPorId(527).c_str(), plano.c_str())));
    else if (frame_->SoloBalizas())
        setWindowTitle(QString::fromStdString(plataforma::FormatoC(common::TextoPorId(1150).c_str(), plano.c_str())));
    GBLeyenda->setTitle(T(528));
    LbLeyendaDescatalogada->setText(T(529));
    LbProductoIluminacionOK->setText(T(530));
    LbProductoIluminacionNO->setText(T(531));
    LbProductoIluminacionOKNO->setText(T(768));
    bitbtExportarPresu->setToolTip(T(769));
    bitbtCerrar->setText(T(487));
    bitbtCerrar->setToolTip(T(487));
    frame_->ActualizaTextos();
}

// Receives the keys that the focused child did not use. Accepting them here without calling
// QDialog keeps its default Enter handling from running.
void TFormProdPresel::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    // Enter chooses nothing: only Ubicar and the double click do.
    e->accept();
}

// On a visible dialog the base handler calls reject, which ends in done, so CierraVisorCobertura
// can run twice for one close and has to tolerate that.
void TFormProdPresel::closeEvent(QCloseEvent* e)
{
    CierraVisorCobertura();
    QDialog::closeEvent(e);
}

// accept and reject both end here, so the viewer is closed whichever way the dialog finishes, and
// before it hides.
void TFormProdPresel::done(int resultado)
{
    CierraVisorCobertura();
    QDialog::done(resultado);
}

} // namespace mainwindow
