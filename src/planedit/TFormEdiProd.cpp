/*
 * Edits one placed product through a dialog: MuestraProducto copies the selected product into the
 * controls, and Acepta checks them and writes them back. A newly chosen reference is only held in
 * nuevaRef_, nuevosCodigos_ and cambiada_ until Acepta applies it. mostrado_ keeps the texts as
 * they were filled in, so that Valor can tell an untouched number from a typed one. Angles are
 * stored in radians and shown in degrees. Acepta changes the live product in place and puts back a
 * copy when the write fails.
 */
#include "planedit/TFormEdiProd.h"

#include "common/Idiomas.h"
#include "common/ProyectoActual.h"
#include "common/Textos.h"
#include "planedit/EligeProducto.h"
#include "planedit/IconosPaleta.h"
#include "planedit/ServiciosProductos.h"
#include "planedit/TFormVenProductos.h"
#include "planedit/base/Controles.h"
#include "projectdb/BaseProductos.h"
#include "plataforma/base/Dialogos.h"
#include "plataforma/base/Numeros.h"
#include "plataforma/ui/TextoEdit.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QToolButton>
#include <QUrl>

namespace planedit {

namespace {

// Stands in the angle edits of a product that cannot be oriented. CambiaReferencia compares the
// edit's text with it to learn whether real angles are there, so both places must use this same
// constant.
const QString kSinAngulo = QStringLiteral("  ------  ");

QString Formato(const char* f, double v)
{
    return QString::fromStdString(plataforma::FormatoC(f, v));
}

QLineEdit* Edit(QWidget* padre, const char* nombre, QRect sitio)
{
    auto* e = new QLineEdit(padre);
    e->setObjectName(nombre);
    e->setGeometry(sitio);
    return e;
}

QLabel* Etiqueta(QWidget* padre, const QString& texto, QRect sitio)
{
    auto* l = new QLabel(texto, padre);
    l->setGeometry(sitio);
    return l;
}

} // namespace

// Divides by the constant that Angulos multiplies by, so showing and reading an angle are inverse
// steps apart from the rounding of the text.
double GradosARadianes(double grados)
{
    return grados / common::kGradosPorRadian;
}

// The order at the end matters: ActualizaTextos writes to controls that must exist by then, and
// MuestraProducto fills them last. ventana may be null, in which case no product is shown and
// Acepta writes nothing. The controls are children of the dialog or of its groups, so Qt deletes
// them with it.
TFormEdiProd::TFormEdiProd(QWidget* owner, TFormVenProductos* ventana) : DialogoEdicion(owner), ventana_(ventana)
{
    setObjectName("FormEdiProd");
    setFixedSize(376, 300);
    gbReferencia = new QGroupBox(this);
    gbReferencia->setGeometry(8, 6, 360, 52);
    imgProducto = new QLabel(gbReferencia);
    imgProducto->setGeometry(8, 22, 50, 18);
    lbRef = new QLabel(gbReferencia);
    lbRef->setObjectName("lbRef");
    lbRef->setGeometry(64, 22, 160, 18);
    btCambiarRef = new QPushButton(gbReferencia);
    btCambiarRef->setObjectName("btCambiarRef");
    btCambiarRef->setGeometry(230, 18, 78, 24);
    bitbtFicha = new QToolButton(gbReferencia);
    bitbtFicha->setObjectName("bitbtFicha");
    bitbtFicha->setGeometry(312, 18, 24, 24);
    bitbtFicha->setIcon(IconoPaleta(Glifo::Rectangulo, QColor(0, 0, 160)));
    chbRotulo = new QCheckBox(this);
    chbRotulo->setObjectName("chbRotulo");
    chbRotulo->setGeometry(12, 64, 110, 20);
    chbTramo = new QCheckBox(this);
    chbTramo->setGeometry(126, 64, 110, 20);
    chbCentralizada = new QCheckBox(this);
    chbCentralizada->setObjectName("chbCentralizada");
    chbCentralizada->setGeometry(240, 64, 128, 20);

    gbPosicion = new QGroupBox(this);
    gbPosicion->setGeometry(8, 90, 166, 110);
    Etiqueta(gbPosicion, "x :", {8, 22, 40, 20});
    edX = Edit(gbPosicion, "edX", {70, 21, 56, 22});
    Etiqueta(gbPosicion, "y :", {8, 50, 40, 20});
    edY = Edit(gbPosicion, "edY", {70, 49, 56, 22});
    lbZTitulo = Etiqueta(gbPosicion, QString(), {8, 78, 60, 20});
    edZ = Edit(gbPosicion, "edZ", {70, 77, 56, 22});
    for (int y : {22, 50, 78})
        Etiqueta(gbPosicion, "m.", {130, y, 30, 20});

    gbOrientacion = new QGroupBox(this);
    gbOrientacion->setGeometry(182, 90, 186, 110);
    Etiqueta(gbOrientacion, "gamma :", {8, 22, 56, 20});
    edGamma = Edit(gbOrientacion, "edGamma", {66, 21, 60, 22});
    Etiqueta(gbOrientacion, "alfa :", {8, 50, 56, 20});
    edAlfa = Edit(gbOrientacion, "edAlfa", {66, 49, 60, 22});
    Etiqueta(gbOrientacion, "(0 - 90)", {128, 50, 54, 20});
    Etiqueta(gbOrientacion, "beta :", {8, 78, 56, 20});
    edBeta = Edit(gbOrientacion, "edBeta", {66, 77, 60, 22});
    spbtAyuda = new QToolButton(gbOrientacion);
    spbtAyuda->setObjectName("spbtAyuda");
    spbtAyuda->setGeometry(138, 76, 24, 24);
    spbtAyuda->setText("?");

    BitBtnAceptar = new QPushButton(this);
    BitBtnAceptar->setObjectName("BitBtnAceptar");
    BitBtnAceptar->setGeometry(104, 260, 80, 28);
    BitBtnCancelar = new QPushButton(this);
    BitBtnCancelar->setObjectName("BitBtnCancelar");
    BitBtnCancelar->setGeometry(194, 260, 80, 28);
    Botones(BitBtnAceptar, BitBtnCancelar);
    // These buttons take the focus by Tab but not by a click, so clicking one leaves the focus in
    // the edit being typed.
    for (QWidget* w : std::initializer_list<QWidget*>{btCambiarRef, bitbtFicha, spbtAyuda})
        w->setFocusPolicy(Qt::TabFocus);
    ActualizaTextos();

    // AlfaNoValido answers true for a bad value, so it is negated here: the check handed over is
    // true when the angle is acceptable.
    CompruebaAlSalir(edAlfa, [this] { return !AlfaNoValido(); });
    connect(btCambiarRef, &QPushButton::clicked, this, [this] { CambiaReferencia(); });
    connect(bitbtFicha, &QToolButton::clicked, this, [this] {
        const common::ProductoColocado* p = ventana_ ? ventana_->ColocadoSeleccionado() : nullptr;
        // After a change of reference the sheet asked for is that of the new one, though it is not
        // written yet. With no change and nothing selected the reference is empty.
        PideFicha(cambiada_ ? nuevaRef_.value_or(std::string()) : p ? p->referencia : std::string());
        // Ends without passing through Acepta, so whatever was typed or chosen in the dialog is
        // not written.
        done(7);
    });
    connect(spbtAyuda, &QToolButton::clicked, this, [] {
        QUrl url = QUrl::fromLocalFile(QString::fromStdString(common::FicheroAyudaIdioma().string()));
        // The fragment is set apart from the path because fromLocalFile would take a # as part of
        // the file name.
        url.setFragment("165");
        QDesktopServices::openUrl(url);
    });
    MuestraProducto();
}

// Touches only captions and hints, so a repeated call leaves the values alone. The hint of
// gbOrientacion is not set here, since Angulos turns it on and off with the edits.
void TFormEdiProd::ActualizaTextos()
{
    setWindowTitle(Texto(588));
    gbReferencia->setTitle(Texto(589));
    btCambiarRef->setText(Texto(590));
    bitbtFicha->setToolTip(Texto(598));
    chbRotulo->setText(Texto(591));
    chbTramo->setText(Texto(593));
    chbCentralizada->setText(Texto(592));
    gbPosicion->setTitle(Texto(594));
    lbZTitulo->setText(Texto(595));
    gbOrientacion->setTitle(Texto(596));
    spbtAyuda->setToolTip(Texto(599));
    BitBtnAceptar->setText(Texto(486));
    BitBtnCancelar->setText(Texto(488));
}

// Fills the three angle edits and enables or disables them together. A stored angle of pi/2 is
// shown as 90.0; without a product, or when it cannot be oriented, the placeholder is shown
// instead. p may be null.
void TFormEdiProd::Angulos(const common::ProductoColocado* p, bool orientable)
{
    QLineEdit* const edits[] = {edAlfa, edBeta, edGamma};
    const double valores[] = {p ? p->alfa : 0.0, p ? p->beta : 0.0, p ? p->gamma : 0.0};
    for (int i = 0; i < 3; ++i) {
        edits[i]->setText(orientable && p ? Formato("%4.1lf", valores[i] * common::kGradosPorRadian) : kSinAngulo);
        edits[i]->setEnabled(orientable);
    }
    gbOrientacion->setToolTip(orientable ? QString() : Texto(597));
}

void TFormEdiProd::MuestraProducto()
{
    if (!ventana_ || !ventana_->HayColocadoSeleccionado())
        return;
    const common::ProductoColocado* p = ventana_->ColocadoSeleccionado();
    // prod may be null when the product base does not know the reference. The type and the sign
    // are then taken from what the placed product itself stores.
    projectdb::Producto* prod = ProductoDe(*p);
    lbRef->setText(QString::fromStdString(p->referencia));
    ColoreaReferencia(lbRef, prod, Texto(1100));
    if (!prod) {
        // A reference the product base lacks is shown as one no catalogue offers.
        QPalette rojo = lbRef->palette();
        rojo.setColor(QPalette::WindowText, QColor(255, 0, 0));
        lbRef->setPalette(rojo);
        lbRef->setToolTip(Texto(1100));
    }
    imgProducto->setPixmap(QPixmap(EsquemaDeTipo(prod ? prod->TipoDpVelmo : p->tipo)));
    chbTramo->setChecked(false);
    chbTramo->setEnabled(false);
    if (prod) {
        // ConRotulo ticks the sign box and locks it, and a FlujoRotulo of -1.0 clears it and locks
        // it. With any other value the box shows the stored flag and the user may change it.
        if (prod->ConRotulo) {
            chbRotulo->setChecked(true);
            chbRotulo->setEnabled(false);
        } else {
            chbRotulo->setChecked(prod->FlujoRotulo != -1.0 && p->rotulo != 0);
            chbRotulo->setEnabled(prod->FlujoRotulo != -1.0);
        }
    } else {
        // Without product data a sign can be taken away but not added: the box is open only if the
        // placed product already has one.
        chbRotulo->setChecked(p->rotulo != 0);
        chbRotulo->setEnabled(p->rotulo != 0);
    }
    chbCentralizada->setChecked(p->centralizada != 0);
    chbCentralizada->setEnabled((prod ? prod->TipoDpVelmo : p->tipo) == 5);
    edX->setText(Formato("%4.2lf", p->x));
    edY->setText(Formato("%4.2lf", p->y));
    edZ->setText(Formato("%4.2lf", p->z));
    // The call takes pointers to strings, hence the local copies. A product without a code passes
    // null, not an empty string.
    std::string codigo = p->codigo.value_or(std::string());
    std::string referencia = p->referencia;
    Angulos(p, projectdb::EsPuntualProducto(p->codigo ? &codigo : nullptr, &referencia));
    bitbtFicha->setEnabled(FichaDisponible(prod));
    // Taken once all six edits are filled. The order of this list must match the one in Valor,
    // which looks up mostrado_ by the same index.
    QLineEdit* const edits[] = {edX, edY, edZ, edAlfa, edBeta, edGamma};
    for (int i = 0; i < 6; ++i)
        mostrado_[i] = edits[i]->text();
}

// Changes the dialog only; the placed product keeps its reference until Acepta. Cancelling the
// choice leaves every control as it was.
void TFormEdiProd::CambiaReferencia()
{
    const common::Plano* plano = common::ObtenPlanoActual();
    const ProductoEscogido e = EligeProductoPresel({plano ? plano->id : std::string(), RestriccionEleccion::Ubicables});
    if (!e.aceptado)
        return;
    nuevaRef_ = e.referencia;
    nuevosCodigos_ = e.codigos;
    cambiada_ = true;
    // The search gets copies, so the pending choice stays exactly as it was picked.
    projectdb::Texto c = nuevosCodigos_, r = nuevaRef_;
    projectdb::Producto* prod = projectdb::BuscaProducto(c, r);
    if (!prod) {
        lbRef->setText(QString::fromStdString(nuevaRef_.value_or(std::string())));
        return;
    }
    lbRef->setText(QString::fromStdString(prod->Referencia));
    ColoreaReferencia(lbRef, prod, Texto(1100));
    bitbtFicha->setEnabled(FichaDisponible(prod) && !Descatalogado(*prod));
    if (TipoConEsquema(prod->TipoDpVelmo))
        imgProducto->setPixmap(QPixmap(EsquemaDeTipo(prod->TipoDpVelmo)));
    // Locked first and opened again only in the last branch, so a forced sign and an impossible
    // one both end disabled. In the last branch the tick keeps its previous state.
    chbRotulo->setEnabled(false);
    if (prod->ConRotulo)
        chbRotulo->setChecked(true);
    else if (prod->FlujoRotulo == -1.0)
        chbRotulo->setChecked(false);
    else
        chbRotulo->setEnabled(true);
    if (prod->TipoDpVelmo != 5)
        chbCentralizada->setChecked(false);
    chbCentralizada->setEnabled(prod->TipoDpVelmo == 5);
    chbTramo->setChecked(false);
    if (projectdb::EsPuntual(prod->TipoDpVelmo)) {
        // The placeholder means the previous product had no angles, so starting values are needed:
        // alpha 90.0 if enPared is 1, otherwise 0.0. Angles already in the edits are kept. As
        // mostrado_ still holds the placeholder, Valor reads the new texts as typed numbers, and
        // 90.0 is stored as pi/2.
        if (edAlfa->text() == kSinAngulo) {
            edAlfa->setText(Formato("%4.1lf", prod->enPared == 1 ? 90.0 : 0.0));
            edBeta->setText("0.0");
            edGamma->setText("0.0");
        }
        for (QLineEdit* e : {edAlfa, edBeta, edGamma})
            e->setEnabled(true);
        gbOrientacion->setToolTip(QString());
    } else {
        // Puts the placeholder in the edits and disables them, which makes Acepta skip the angles.
        Angulos(nullptr, false);
    }
}

// True means refused: the text is no number or is below 0. It calls Rechaza itself, so a caller
// only has to stop.
bool TFormEdiProd::AlfaNoValido()
{
    const std::optional<double> alfa = plataforma::LeeNumeroEdit(edAlfa->text());
    if (alfa && *alfa >= 0)
        return false;
    Rechaza(edAlfa, 434);
    return true;
}

// Comparing texts avoids losing decimals: an x stored as 1.23456 is shown as 1.23, and if that
// text is unchanged the result is 1.23456, not 1.23. With grados set, a typed 180 comes back as
// pi.
double TFormEdiProd::Valor(const QLineEdit* edit, double guardado, bool grados) const
{
    QLineEdit* const edits[] = {edX, edY, edZ, edAlfa, edBeta, edGamma};
    for (int i = 0; i < 6; ++i)
        if (edits[i] == edit && edit->text() == mostrado_[i])
            return guardado;
    const std::optional<double> v = plataforma::LeeNumeroEdit(edit->text());
    if (!v)
        return guardado;
    return grados ? GradosARadianes(*v) : *v;
}

// The texts are all checked before the product is touched. From the first assignment on, each
// failure path puts the copy back before returning, so the order of the steps must be kept.
void TFormEdiProd::Acepta()
{
    // Disabled angle edits hold the placeholder, which is no number, so only enabled edits are
    // checked here and in the loop below.
    if (edAlfa->isEnabled() && AlfaNoValido())
        return;
    // A field that is no number is refused, not silently left as it was.
    for (QLineEdit* e : {edX, edY, edZ, edBeta, edGamma})
        if (e->isEnabled() && !plataforma::LeeNumeroEdit(e->text()))
            return void(Rechaza(e, common::kTextoNoEsNumero));
    common::ProductoColocado* p = ventana_ ? ventana_->ColocadoSeleccionado() : nullptr;
    common::Plano* plano = common::ObtenPlanoActual();
    if (!p || !plano)
        return;
    const common::ProductoColocado copia = *p;
    // Still before the first assignment, so returning here needs no restore.
    if (cambiada_) {
        projectdb::Texto c = nuevosCodigos_, r = nuevaRef_;
        if (!projectdb::BuscaProducto(c, r))
            return;
    }
    p->x = Valor(edX, p->x, false);
    p->y = Valor(edY, p->y, false);
    p->z = Valor(edZ, p->z, false);
    if (edAlfa->isEnabled()) {
        p->alfa = Valor(edAlfa, p->alfa, true);
        p->beta = Valor(edBeta, p->beta, true);
        p->gamma = Valor(edGamma, p->gamma, true);
    }
    // A locked box is stored as 0 even when ticked, so a product with ConRotulo stores 0 here.
    // Only a sign that the user could choose is stored as 1.
    p->rotulo = chbRotulo->isEnabled() && chbRotulo->isChecked() ? 1 : 0;
    p->centralizada = chbCentralizada->isChecked() ? 1 : 0;
    if (cambiada_) {
        // The two writers report success differently: 0 here, 1 from ActualizaColocado below. A
        // missing data module counts as a failed write.
        if (ventana_->CambiaReferenciaColocado(p, nuevosCodigos_, nuevaRef_) != 0) {
            *p = copia;
            return;
        }
    } else {
        projectdb::TModuloDatos* modulo = projectdb::ModuloDatos();
        if (!modulo || modulo->ActualizaColocado(p, plano) != 1) {
            *p = copia;
            AvisoBaseDatos();
            return;
        }
    }
    hide();
    ventana_->ActualizaVista();
    // Only a warning: the product is already written, and the dialog still ends with 1. Trazador
    // is tested first because ColorEnTrazador is asked only when it is present.
    if (projectdb::EsColocadoCalculable(p) && ventana_->Trazador() && !ventana_->ColorEnTrazador(p->x, p->y)) {
        plataforma::Pitido(plataforma::MB_ICONASTERISK);
        plataforma::CajaMensaje(common::TextoPorId(68), common::TextoPorId(67), plataforma::MB_ICONEXCLAMATION);
    }
    done(1);
}

} // namespace planedit
