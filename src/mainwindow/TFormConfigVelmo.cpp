/*
 * Edits the settings that new projects start from: projects folder, default catalogue, report
 * cover and objectives. The folder and the catalogue are stored as soon as they are chosen, while
 * the cover and the objectives have an edit mode with accept and cancel. The constructor cuts the
 * edit buttons of both embedded frames from the frames and sends them through the form, whose
 * handlers call the frames' own and then lock or release the other editors. A coloured rim, kept
 * in place by the event filter, marks the cover while it is edited.
 */
#include "mainwindow/TFormConfigVelmo.h"

#include "common/Configuracion.h"
#include "common/DatosGenerales.h"
#include "mainwindow/objetivos/TFrameLstNormativas.h"
#include "common/EspacioTrabajo.h"
#include "common/FicherosTrabajo.h"
#include "common/Proyecto.h"
#include "common/SondaDirectorio.h"
#include "common/Textos.h"
#include "mainwindow/Arranque.h"
#include "mainwindow/TFormCongifGeneral.h"
#include "mainwindow/TFormLstProys.h"
#include "mainwindow/link/CatalogoTrabajo.h"
#include "plataforma/base/Dialogos.h"
#include "plataforma/base/Ini.h"
#include "plataforma/base/Texto1252.h"
#include "plataforma/ui/TextoEdit.h"
#include "reports/formas/TFramePortadaInforme.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace mainwindow {

namespace {

QString Q(const std::string& s)
{
    return QString::fromStdString(s);
}

} // namespace

TFormConfigVelmo::TFormConfigVelmo(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("FormConfigVelmo"));
    auto* pnlIzda = new QWidget(this);
    pnlIzda->setObjectName(QStringLiteral("pnlIzda"));
    lbDirProyectos_ = new QLabel(pnlIzda);
    edDirProyectos_ = new QLineEdit(pnlIzda);
    edDirProyectos_->setObjectName(QStringLiteral("edDirProyectos"));
    // The path cannot be typed: it changes only through the button, which checks the folder first.
    edDirProyectos_->setReadOnly(true);
    bitbtCambiarDirProy_ = new QPushButton(QStringLiteral("..."), pnlIzda);
    bitbtCambiarDirProy_->setObjectName(QStringLiteral("bitbtCambiarDirProy"));
    lbCatalogoDef_ = new QLabel(pnlIzda);
    cbCatalogos_ = new QComboBox(pnlIzda);
    cbCatalogos_->setObjectName(QStringLiteral("cbCatalogos"));
    auto* pnllbTitParaProyNuevos = new QFrame(pnlIzda);
    pnllbTitParaProyNuevos->setFrameShape(QFrame::StyledPanel);
    lbTitParaProyNuevos_ = new QLabel(pnllbTitParaProyNuevos);
    QFont negrita = lbTitParaProyNuevos_->font();
    negrita.setBold(true);
    lbTitParaProyNuevos_->setFont(negrita);
    (new QHBoxLayout(pnllbTitParaProyNuevos))->addWidget(lbTitParaProyNuevos_, 0, Qt::AlignCenter);
    framePortadaInforme_ = new reports::TFramePortadaInforme(pnlIzda);
    framePortadaInforme_->setObjectName(QStringLiteral("framePortadaInforme"));
    framePortadaInforme_->setMinimumSize(315, 183);
    // The highlight around the cover frame while it is edited.
    shBordeIzdo_ = new QWidget(pnlIzda);
    shBordeIzdo_->setObjectName(QStringLiteral("shBordeIzdo"));
    shBordeIzdo_->setStyleSheet(QStringLiteral("background-color: rgb(255, 86, 30);"));
    shBordeIzdo_->hide();
    // The frame grows as its edit buttons show, after the highlight is placed: the highlight follows it.
    framePortadaInforme_->installEventFilter(this);

    auto* carpeta = new QHBoxLayout;
    carpeta->addWidget(edDirProyectos_, 1);
    carpeta->addWidget(bitbtCambiarDirProy_);
    auto* izda = new QVBoxLayout(pnlIzda);
    izda->addWidget(lbDirProyectos_);
    izda->addLayout(carpeta);
    izda->addWidget(lbCatalogoDef_);
    izda->addWidget(cbCatalogos_);
    izda->addWidget(pnllbTitParaProyNuevos);
    izda->addWidget(framePortadaInforme_);
    izda->addStretch(1);

    pnlDcha_ = new QWidget(this);
    pnlDcha_->setObjectName(QStringLiteral("pnlDcha"));
    {
        common::DatosGenerales* d = common::ObtenDatosGenerales();
        // Without general data or without an author, the cover starts from a default-built
        // DatosAutor.
        framePortadaInforme_->MuestraPortada(d && d->autor ? *d->autor : common::DatosAutor{});
        // The cover's edit buttons go through the form too.
        reports::TFramePortadaInforme* p = framePortadaInforme_;
        // The frame's own connections on these buttons are cut first. Otherwise one click would
        // run the frame's handler twice, once directly and once through the form, and accepting
        // would get past the check of the texts.
        for (QPushButton* b : {p->bitbtModif, p->bitbtAceptar, p->bitbtCancelar})
            QObject::disconnect(b, &QPushButton::clicked, p, nullptr);
        connect(p->bitbtModif, &QPushButton::clicked, this, [this] { FramePortadaInformebitbtModifClick(); });
        connect(p->bitbtAceptar, &QPushButton::clicked, this, [this] { framePortadaInformebitbtAceptarClick(); });
        connect(p->bitbtCancelar, &QPushButton::clicked, this, [this] { framePortadaInformebitbtCancelarClick(); });
    }
    {
        auto* l = new QVBoxLayout(pnlDcha_);
        l->setContentsMargins(0, 0, 0, 0);
        frameLstNormativas_ = new TFrameLstNormativas(pnlDcha_);
        frameLstNormativas_->setMinimumSize(520, 490);
        l->addWidget(frameLstNormativas_);
        frameLstNormativas_->bitbtSeleccionar->hide();
        common::DatosGenerales* d = common::ObtenDatosGenerales();
        // Opens on the set of objectives in the general data, or with an empty name when there is
        // none.
        frameLstNormativas_->Inicializa(d && d->objetivos ? d->objetivos->nombre : std::string(), DestinoNuevos);
        frameLstNormativas_->framObj->PonModoEdicion(false);
        // The objectives' edit buttons go through the form, which holds the other editors.
        TFrameObj* obj = frameLstNormativas_->framObj;
        // Cut for the same reason as the cover's buttons; bitbtNuevo is not among them and stays
        // with the frame.
        for (QPushButton* b : {obj->bitbtModif, obj->bitbtAceptar, obj->bitbtCancelar, frameLstNormativas_->bitbtBorrar})
            QObject::disconnect(b, &QPushButton::clicked, frameLstNormativas_, nullptr);
        connect(obj->bitbtModif, &QPushButton::clicked, this, [this] { framObjbitbtModifClick(); });
        connect(obj->bitbtAceptar, &QPushButton::clicked, this, [this] { framObjbitbtAceptarClick(); });
        connect(obj->bitbtCancelar, &QPushButton::clicked, this, [this] { framObjbitbtCancelarClick(); });
        connect(frameLstNormativas_->bitbtBorrar, &QPushButton::clicked, this,
                [this] { frameLstNormativasbitbtBorrarClick(); });
    }

    bitbtConfigGeneral_ = new QPushButton(this);
    bitbtConfigGeneral_->setObjectName(QStringLiteral("bitbtConfigGeneral"));
    bitbtCerrar_ = new QPushButton(this);
    bitbtCerrar_->setObjectName(QStringLiteral("bitbtCerrar"));

    auto* paneles = new QHBoxLayout;
    paneles->addWidget(pnlIzda, 1);
    paneles->addWidget(pnlDcha_, 1);
    auto* botones = new QHBoxLayout;
    botones->addWidget(bitbtConfigGeneral_);
    botones->addStretch();
    botones->addWidget(bitbtCerrar_);
    auto* todo = new QVBoxLayout(this);
    todo->addLayout(paneles, 1);
    todo->addLayout(botones);

    // The default catalogue, remembered again when it changed (no recovery of a product base).
    catalogos_ = ListaCatalogos();
    // Runs before the combo is filled, because the loop below looks for the working catalogue to
    // select it.
    EligeCatalogoTrabajo(UsoEleccionCatalogo::Configuracion);
    // The combo lists the catalogues from the last to the first.
    cbCatalogos_->clear();
    if (catalogos_.Vacia()) {
        // This line is only a text: cbCatalogosChange ignores it, since the list then counts 0
        // elements.
        cbCatalogos_->addItem(Q(common::TextoPorId(352)));
    } else {
        // Stays at -1, which leaves the combo without a selection, when the working catalogue is
        // not among the installed ones.
        int elegido = -1;
        // Pointers into catalogos_, gathered only to walk the list backwards and dropped at the
        // end of this block.
        std::vector<const CatalogoInstalado*> items;
        for (const CatalogoInstalado& c : catalogos_)
            items.push_back(&c);
        for (auto it = items.rbegin(); it != items.rend(); ++it) {
            // The count before adding is the index the item is about to get: 0 for the first one.
            if (plataforma::IgualesSinMayusculas((*it)->id, ObtenVersionCatalogoTrabajo()))
                elegido = cbCatalogos_->count();
            cbCatalogos_->addItem(Q((*it)->descripcion));
        }
        cbCatalogos_->setCurrentIndex(elegido);
    }
    // Unlike currentIndexChanged, activated comes only from the user's choice, so filling and
    // selecting from code stores nothing. It also comes when the same item is picked again, which
    // cbCatalogosChange filters out.
    connect(cbCatalogos_, &QComboBox::activated, this, [this](int i) { cbCatalogosChange(i); });
    connect(bitbtCambiarDirProy_, &QPushButton::clicked, this, [this] { bitbtCambiarDirProyClick(); });
    connect(bitbtConfigGeneral_, &QPushButton::clicked, this, [this] { bitbtConfigGeneralClick(); });
    connect(bitbtCerrar_, &QPushButton::clicked, this, [this] { bitbtCerrarClick(); });

    MuestraDirProyectos();
    ActualizaTextos();
}

void TFormConfigVelmo::ActualizaTextos()
{
    setWindowTitle(Q(common::TextoPorId(991)));
    lbTitParaProyNuevos_->setText(Q(common::TextoPorId(992)));
    lbCatalogoDef_->setText(Q(common::TextoPorId(993)));
    lbDirProyectos_->setText(Q(common::TextoPorId(994)));
    bitbtCambiarDirProy_->setToolTip(Q(common::TextoPorId(995)));
    bitbtConfigGeneral_->setText(Q(common::TextoPorId(996)));
    bitbtCerrar_->setText(Q(common::TextoPorId(487)));
    frameLstNormativas_->ActualizaTextos();
    framePortadaInforme_->ActualizaTextos();
}

void TFormConfigVelmo::HabilitaBotonesEdicion(bool si)
{
    TFrameLstNormativas* l = frameLstNormativas_;
    // These four buttons start an edit or delete a set, so they are switched together and two
    // edits cannot overlap. The one that has the focus is left as it is; disabling it would make
    // Qt move the focus elsewhere.
    for (QPushButton* b : {framePortadaInforme_->bitbtModif, l->framObj->bitbtModif, l->bitbtNuevo, l->bitbtBorrar})
        if (b != focusWidget())
            b->setEnabled(si);
}

void TFormConfigVelmo::framObjbitbtModifClick()
{
    // The frame opens its edit first, then the form locks the buttons that would start another.
    frameLstNormativas_->framObjbitbtModifClick();
    HabilitaBotonesEdicion(false);
}

void TFormConfigVelmo::framObjbitbtAceptarClick()
{
    // The outcome is read from the accept button afterwards: disabled means that the edit has
    // closed, and only then are the other editors released.
    frameLstNormativas_->framObjbitbtAceptarClick();
    // A refused set (no name, a name taken, a wrong value) stays in its edit.
    if (!frameLstNormativas_->framObj->bitbtAceptar->isEnabled())
        HabilitaBotonesEdicion(true);
}

void TFormConfigVelmo::framObjbitbtCancelarClick()
{
    // A cancel cannot be refused, so the release follows without any test.
    frameLstNormativas_->framObjbitbtCancelarClick();
    HabilitaBotonesEdicion(true);
}

// A deletion opens no edit, so the other editors are not locked.
void TFormConfigVelmo::frameLstNormativasbitbtBorrarClick() { frameLstNormativas_->bitbtBorrarClick(); }

void TFormConfigVelmo::FramePortadaInformebitbtModifClick()
{
    // Placed before it is shown, because the event filter does not follow the frame while the
    // highlight is hidden and its old position may be stale.
    ColocaBordeIzdo();
    shBordeIzdo_->show();
    // Kept below the frame, so that only the rim shows and the frame's controls stay reachable.
    shBordeIzdo_->stackUnder(framePortadaInforme_);
    // Called with the highlight already visible, so if the frame grows now the event filter moves
    // the rim with it.
    framePortadaInforme_->bitbtModifClick();
    HabilitaBotonesEdicion(false);
}

void TFormConfigVelmo::ColocaBordeIzdo()
{
    // Both widgets are children of pnlIzda and share its coordinates. A frame at (10, 200) of 315
    // x 183 gives a highlight at (7, 197) of 321 x 189, which leaves 3 pixels on each side.
    shBordeIzdo_->setGeometry(framePortadaInforme_->geometry().adjusted(-3, -3, 3, 3));
}

bool TFormConfigVelmo::eventFilter(QObject* objeto, QEvent* evento)
{
    // isHidden reads the highlight's own state, so the test does not depend on whether the dialog
    // is on screen.
    if (objeto == framePortadaInforme_ && (evento->type() == QEvent::Move || evento->type() == QEvent::Resize) &&
        !shBordeIzdo_->isHidden())
        ColocaBordeIzdo();
    return QDialog::eventFilter(objeto, evento);
}

void TFormConfigVelmo::framePortadaInformebitbtAceptarClick()
{
    // Refused texts leave everything as it was: the edit open, the highlight on and the other
    // editors locked.
    if (!framePortadaInforme_->TextosGuardables())
        return;
    // The default cover is written before the frame's own accept step runs.
    framePortadaInforme_->GrabaPortadaDefecto();
    framePortadaInforme_->bitbtAceptarClick();
    shBordeIzdo_->hide();
    HabilitaBotonesEdicion(true);
}

void TFormConfigVelmo::framePortadaInformebitbtCancelarClick()
{
    framePortadaInforme_->bitbtCancelarClick();
    shBordeIzdo_->hide();
    HabilitaBotonesEdicion(true);
}

void TFormConfigVelmo::MuestraDirProyectos()
{
    const QString dir = QString::fromStdString(common::ObtenDirProyectos().string());
    plataforma::PonTextoEdit(edDirProyectos_, dir);
    // The tooltip gives the whole path when the field is too narrow for it.
    edDirProyectos_->setToolTip(dir);
}

void TFormConfigVelmo::cbCatalogosChange(int indice)
{
    const int n = catalogos_.NumElementosLista();
    // Also catches the text shown when there are no catalogues, where the index is 0 and n is 0.
    if (indice < 0 || n == 0 || indice >= n)
        return;
    // The combo is in reverse order.
    int posicion = n - 1 - indice;
    const CatalogoInstalado* c = nullptr;
    // Counts down to the wanted element. With 4 catalogues, index 1 starts at 2 and the third
    // element matches; after that the counter is negative and cannot match again.
    for (const CatalogoInstalado& item : catalogos_)
        if (posicion-- == 0)
            c = &item;
    // Picking the working catalogue again writes nothing.
    if (!c || plataforma::IgualesSinMayusculas(c->id, ObtenVersionCatalogoTrabajo()))
        return;
    // The choice is stored in two places, which have to change together: the id as working
    // catalogue, and in common the id with its description, currency, decimals and prices.
    GrabaCatalogoTrabajo(c->id);
    common::PonCatalogoTrabajo(c->id.c_str(), c->descripcion.c_str(), c->moneda,
                               static_cast<uint16_t>(c->decimales), static_cast<uint8_t>(c->precios));
}

void TFormConfigVelmo::bitbtCambiarDirProyClick()
{
    const std::optional<std::filesystem::path> elegida =
        plataforma::DialogosActuales().Carpeta(common::TextoPorId(152), common::ObtenDirProyectos());
    // A cancelled choice leaves the folder and the field untouched.
    if (!elegida)
        return;
    const std::string carpeta = elegida->string();
    const int codigo = common::CompruebaDirectorio(*elegida);
    // Only code 0 accepts the folder. Any other code becomes a text that explains the refusal, and
    // the answer 3 to it closes the program; the other answers go on to the refresh at the end.
    if (codigo == 0) {
        // Changes the folder in use, while the next line writes it to the configuration file.
        common::CambiaDirProyectos(*elegida);
        plataforma::EscribeCadenaIni(common::FicheroConfiguracion(), kSeccionOndix, "DIRPROYECTOS", carpeta);
        plataforma::CajaMensaje(common::TextoConValor(157, carpeta), common::TextoPorId(152), plataforma::MB_OK);
    } else if (MuestraDirProyNoValido(TextoDirectorioNoValido(codigo, carpeta), carpeta) == 3) {
        // The user closes the program from here: the loop ends and the shut-down runs.
        reject();
        // exit only tells the event loops to stop and then returns here, so the return below is
        // needed to skip the refresh.
        QCoreApplication::exit(0);
        return;
    }
    // Reads the folder back and does not show the chosen one, so after a refusal the field still
    // tells which folder is in use.
    MuestraDirProyectos();
}

void TFormConfigVelmo::bitbtConfigGeneralClick()
{
    TFormCongifGeneral f(this);
    f.exec();
}

void TFormConfigVelmo::bitbtCerrarClick()
{
    // Stores nothing: the folder and the catalogue were written when chosen, and the cover when
    // its edit was accepted.
    accept();
}

} // namespace mainwindow
