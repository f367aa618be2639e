/*
 * Builds the dialog in which the user chooses what a report contains, and carries those choices
 * between the check boxes, the stored options and the note. The constructor creates the widgets,
 * connects them and calls FormCreate, which fills them from storage. PonInformePlano may then
 * switch the form to its single-plan variant. AplicaReglas runs again after each toggle and
 * decides which boxes can be used. Accepting writes the options and the note and closes with
 * Aceptado, while cancelling writes nothing.
 */
#include "reports/formas/TFormConfInforme.h"

#include "reports/formas/AspectoFormas.h"
#include "reports/formas/AvisoCarpeta.h"

#include "common/EspacioTrabajo.h"
#include "common/Objetivos.h"
#include "common/ProyectoActual.h"
#include "common/Textos.h"
#include "mainwindow/link/EstadoCatalogo.h"
#include "mainwindow/link/IdCatalogo.h"
#include "reports/informe/OpcionesInforme.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <string>

namespace reports {

namespace {

// Fetches a caption by its number in the program's text table and converts it from UTF-8.
QString T(int id)
{
    return QString::fromStdString(common::TextoPorId(id));
}

// The parent widget owns the box and deletes it with itself, so the form keeps plain pointers.
QCheckBox* Casilla(QWidget* padre, const char* nombre, int id)
{
    auto* c = new QCheckBox(T(id), padre);
    c->setObjectName(QString::fromLatin1(nombre));
    return c;
}

// The group gets no title; the check box placed next to it in the layout serves as its heading.
QGroupBox* Grupo(QWidget* padre, const char* nombre)
{
    auto* g = new QGroupBox(padre);
    g->setObjectName(QString::fromLatin1(nombre));
    return g;
}

// The memo's lines end in CR LF in the file, as the note was always kept.
std::string TextoFichero(const QString& memo)
{
    QString t = memo;
    // Existing CR LF pairs are first reduced to LF, otherwise the second replacement would turn
    // them into CR CR LF. A text with mixed endings such as "a\r\nb\nc" comes out as
    // "a\r\nb\r\nc".
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return t.toStdString();
}

// True for an empty text as well. A single space already counts as content.
bool SoloSaltosDeLinea(const QString& texto)
{
    for (QChar c : texto)
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            return false;
    return true;
}

} // namespace

// The order matters: all widgets must exist before the signals are connected and FormCreate runs,
// because ticking a box there calls AplicaReglas, which touches boxes from every group.
TFormConfInforme::TFormConfInforme(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("FormConfInforme"));
    PonAspectoInforme(this);

    chbCabecera = Casilla(this, "chbCabecera", 638);
    chbNotaAdicional = Casilla(this, "chbNotaAdicional", 639);
    gbObservaciones = Grupo(this, "gbObservaciones");
    chbDatosCalculados = Casilla(gbObservaciones, "chbDatosCalculados", 149);
    chbObservaciones = Casilla(gbObservaciones, "chbObservaciones", 640);
    memoObservaciones = new QPlainTextEdit(gbObservaciones);
    memoObservaciones->setObjectName(QStringLiteral("memoObservaciones"));
    memoObservaciones->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memoObservaciones->setMinimumHeight(90);
    chbDefAngulos = Casilla(gbObservaciones, "chbDefAngulos", 150);
    chbNotaQVX = Casilla(gbObservaciones, "chbNotaQVX", 792);
    {
        auto* l = new QVBoxLayout(gbObservaciones);
        for (QWidget* w : {static_cast<QWidget*>(chbDatosCalculados), static_cast<QWidget*>(chbObservaciones),
                           static_cast<QWidget*>(memoObservaciones), static_cast<QWidget*>(chbDefAngulos),
                           static_cast<QWidget*>(chbNotaQVX)})
            l->addWidget(w);
    }

    chbListadoPlanos = Casilla(this, "chbListadoPlanos", 641);
    gbListadoPlano = Grupo(this, "gbListadoPlano");
    chbDisenoAlumbrado = Casilla(gbListadoPlano, "chbDisenoAlumbrado", 642);
    gbDisenoAlumbrado = Grupo(gbListadoPlano, "gbDisenoAlumbrado");
    chbPlanoSituacionProductos = Casilla(gbDisenoAlumbrado, "chbPlanoSituacionProductos", 643);
    chPresupuestoPlano = Casilla(gbDisenoAlumbrado, "chPresupuestoPlano", 644);
    chbAntipanico = Casilla(gbListadoPlano, "chbAntipanico", 645);
    gbAntipanico = Grupo(gbListadoPlano, "gbAntipanico");
    chbPlanoTramas = Casilla(gbAntipanico, "chbPlanoTramas", 646);
    chbIsolux = Casilla(gbAntipanico, "chbIsolux", 647);
    // AplicaReglas sets the hint on this panel and disables just the box inside it, so the panel
    // itself stays enabled.
    pnlResultVolum = new QWidget(gbAntipanico);
    pnlResultVolum->setObjectName(QStringLiteral("pnlResultVolum"));
    // The hint explains a disabled box, and is long: it stays 10 s.
    pnlResultVolum->setToolTipDuration(10000);
    chbResultadoVolumetrico = Casilla(pnlResultVolum, "chbResultadoVolumetrico", 648);
    (new QVBoxLayout(pnlResultVolum))->addWidget(chbResultadoVolumetrico);
    // Without margins the box lines up with its neighbours in the group, as if the panel were not
    // there.
    pnlResultVolum->layout()->setContentsMargins(0, 0, 0, 0);
    chbEvacuacion = Casilla(gbListadoPlano, "chbEvacuacion", 649);
    gbEvacuacion = Grupo(gbListadoPlano, "gbEvacuacion");
    chbRecorrido = Casilla(gbEvacuacion, "chbRecorrido", 650);
    chbPuntosSeguridad = Casilla(gbEvacuacion, "chbPuntosSeguridad", 651);
    {
        auto* l = new QVBoxLayout(gbDisenoAlumbrado);
        l->addWidget(chbPlanoSituacionProductos);
        l->addWidget(chPresupuestoPlano);
        auto* a = new QVBoxLayout(gbAntipanico);
        a->addWidget(chbPlanoTramas);
        a->addWidget(chbIsolux);
        a->addWidget(pnlResultVolum);
        auto* e = new QVBoxLayout(gbEvacuacion);
        e->addWidget(chbRecorrido);
        e->addWidget(chbPuntosSeguridad);
        auto* g = new QVBoxLayout(gbListadoPlano);
        for (QWidget* w : {static_cast<QWidget*>(chbDisenoAlumbrado), static_cast<QWidget*>(gbDisenoAlumbrado),
                           static_cast<QWidget*>(chbAntipanico), static_cast<QWidget*>(gbAntipanico),
                           static_cast<QWidget*>(chbEvacuacion), static_cast<QWidget*>(gbEvacuacion)})
            g->addWidget(w);
    }

    chbPresupuestoProy = Casilla(this, "chbPresupuestoProy", 652);
    chbFichasTecnicas = Casilla(this, "chbFichasTecnicas", 653);
    bitbtAceptar = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), T(486), this);
    bitbtAceptar->setObjectName(QStringLiteral("bitbtAceptar"));
    bitbtAceptar->setDefault(true);
    bitbtCancelar = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), T(488), this);
    bitbtCancelar->setObjectName(QStringLiteral("bitbtCancelar"));

    auto* izda = new QVBoxLayout;
    izda->addWidget(chbCabecera);
    izda->addWidget(chbNotaAdicional);
    // The stretch factor hands the spare height to this group, so the note field grows with the
    // window. The right column ends in a stretch instead, which keeps its boxes at the top.
    izda->addWidget(gbObservaciones, 1);
    auto* dcha = new QVBoxLayout;
    dcha->addWidget(chbListadoPlanos);
    dcha->addWidget(gbListadoPlano);
    dcha->addStretch();
    auto* columnas = new QHBoxLayout;
    columnas->addLayout(izda, 1);
    columnas->addLayout(dcha, 1);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(bitbtAceptar);
    botones->addWidget(bitbtCancelar);
    auto* todo = new QVBoxLayout(this);
    todo->addLayout(columnas, 1);
    todo->addWidget(chbPresupuestoProy);
    todo->addWidget(chbFichasTecnicas);
    todo->addLayout(botones);

    // The search goes through nested groups too, but finds just the boxes that exist by now; one
    // created later would not trigger the rules.
    for (QCheckBox* c : findChildren<QCheckBox*>())
        connect(c, &QCheckBox::toggled, this, [this] { AplicaReglas(); });
    connect(bitbtAceptar, &QPushButton::clicked, this, [this] { bitbtAceptarClick(); });
    connect(bitbtCancelar, &QPushButton::clicked, this, [this] { bitbtCancelarClick(); });

    // Comes last, once the layouts and connections are in place.
    FormCreate();
}

void TFormConfInforme::FormCreate()
{
    setWindowTitle(T(636));
    OpcionesInforme o;
    OpcionesInforme::Carga(o);
    // The form shows what Actual returns after the load; the values that Carga put into o are
    // overwritten here.
    o = OpcionesInforme::Actual();
    // Pairs each box with its option word. bitbtAceptarClick writes the same words back, so a new
    // option needs an entry in both places.
    const std::pair<QCheckBox*, OpcionesInforme::Palabra> casillas[] = {
        {chbCabecera, OpcionesInforme::Cabecera},
        {chbNotaAdicional, OpcionesInforme::NotaAdicional},
        {chbListadoPlanos, OpcionesInforme::ListadoPlanos},
        {chbObservaciones, OpcionesInforme::Observaciones},
        {chbDatosCalculados, OpcionesInforme::DatosCalculados},
        {chbDefAngulos, OpcionesInforme::DefAngulos},
        {chbNotaQVX, OpcionesInforme::NotaPuestaEnMarcha},
        {chbDisenoAlumbrado, OpcionesInforme::DisenoAlumbrado},
        {chbPlanoSituacionProductos, OpcionesInforme::SituacionProductos},
        {chPresupuestoPlano, OpcionesInforme::PresupuestoPlano},
        {chbAntipanico, OpcionesInforme::Antipanico},
        {chbPlanoTramas, OpcionesInforme::PlanoTramas},
        {chbIsolux, OpcionesInforme::Isolux},
        {chbResultadoVolumetrico, OpcionesInforme::ResultadoVolumetrico},
        {chbEvacuacion, OpcionesInforme::Evacuacion},
        {chbRecorrido, OpcionesInforme::Recorrido},
        {chbPuntosSeguridad, OpcionesInforme::PuntosSeguridad},
        {chbPresupuestoProy, OpcionesInforme::PresupuestoProyecto},
        {chbFichasTecnicas, OpcionesInforme::FichasTecnicas},
    };
    for (const auto& [casilla, palabra] : casillas)
        casilla->setChecked(o.Activa(palabra));

    // A missing note is shown as an empty field. The line ends are reduced to LF for the editor,
    // and TextoFichero restores them on saving.
    QString nota = QString::fromStdString(LeeObservaciones().value_or(std::string()));
    nota.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    memoObservaciones->setPlainText(nota);

    // The sheets come from the catalogue; into an RTF report only from the edition that writes them so.
    mainwindow::ActualizaDisponibilidadCatalogo();
    // Worked out once, after the catalogue state has been refreshed, and kept in a member because
    // AplicaReglas needs it at every toggle. An available catalogue is enough unless the report is
    // RTF, where its edition must also be recent enough.
    fichasPosibles_ = mainwindow::ObtenCatalogoDisponible() != 0 &&
                      (InformeEnRTF() != 1 || mainwindow::VersionCatalogoMayorIgual(mainwindow::ObtenCatalogoActual(),
                                                                                   mainwindow::kEdicionPresupuestoEnInforme));
    // Called explicitly because toggled fires only when a box changes: if the stored options match
    // the initial state of the boxes, no rule would have run yet.
    AplicaReglas();
    chbListadoPlanos->show();
    chbPresupuestoProy->show();
    chbFichasTecnicas->show();
}

// Switches between the whole-project form and the single-plan form, which hides the three boxes
// that concern the project. Call it after construction, as the constructor sets up the project
// title and shows those boxes.
void TFormConfInforme::PonInformePlano(bool plano)
{
    // Set before any box is ticked, since ticking chbListadoPlanos runs AplicaReglas, which reads
    // it.
    plano_ = plano;
    setWindowTitle(T(plano ? 637 : 636));
    chbPresupuestoProy->setVisible(!plano);
    chbFichasTecnicas->setVisible(!plano);
    // The box is about to be hidden, and the plan options are enabled only while it is ticked, so
    // left clear it would lock them with no way for the user to free them. The forced tick is not
    // saved, because accepting in this variant leaves that word alone.
    if (plano)
        chbListadoPlanos->setChecked(true);
    chbListadoPlanos->setVisible(!plano);
    // The volumetric result depends on the variant.
    AplicaReglas();
}

// Changes what can be used, not what is ticked. A box that gets disabled keeps its tick, shows it
// again when its parent is ticked, and is still saved by that tick on accepting.
void TFormConfInforme::AplicaReglas()
{
    const bool nota = chbNotaAdicional->isChecked();
    for (QCheckBox* c : {chbObservaciones, chbDatosCalculados, chbDefAngulos, chbNotaQVX})
        c->setEnabled(nota);
    // The text can be edited only when the note as a whole and its remarks box are both ticked.
    memoObservaciones->setEnabled(nota && chbObservaciones->isChecked());

    const bool listado = chbListadoPlanos->isChecked();
    for (QCheckBox* c : {chbDisenoAlumbrado, chbAntipanico, chbEvacuacion})
        c->setEnabled(listado);

    // A box on the third level needs both boxes above it, so clearing the plan list disables the
    // inner options as well.
    const bool diseno = listado && chbDisenoAlumbrado->isChecked();
    chbPlanoSituacionProductos->setEnabled(diseno);
    chPresupuestoPlano->setEnabled(diseno);

    const bool antipanico = listado && chbAntipanico->isChecked();
    chbPlanoTramas->setEnabled(antipanico);
    chbIsolux->setEnabled(antipanico);
    // In the project variant the box follows its parent and the hint is text 1174. In the plan
    // variant it also needs objectives whose alturaPlano2 is not -1.0: with -1.0 or no objectives
    // the box is disabled and the hint is 1173, while with 2.5 it is enabled without a hint.
    bool volumetrico = antipanico;
    int pista = 0;
    if (antipanico && !plano_) {
        pista = 1174;
    } else if (antipanico) {
        const common::Objetivos* obj = common::ObtenObjetivosPlano();
        if (!obj || obj->alturaPlano2 == -1.0) {
            volumetrico = false;
            pista = 1173;
        }
    }
    chbResultadoVolumetrico->setEnabled(volumetrico);
    // A hint number of 0 means none, and the empty string removes one left by an earlier pass.
    pnlResultVolum->setToolTip(pista ? T(pista) : QString());

    const bool evacuacion = listado && chbEvacuacion->isChecked();
    chbRecorrido->setEnabled(evacuacion);
    chbPuntosSeguridad->setEnabled(evacuacion);

    // Depends on the catalogue alone, not on another box.
    chbFichasTecnicas->setEnabled(fichasPosibles_);
}

void TFormConfInforme::bitbtAceptarClick()
{
    // Starts from the current options, so words that this form does not set keep their values. In
    // the plan variant that covers the project budget, the data sheets and the plan list.
    OpcionesInforme o = OpcionesInforme::Actual();
    auto pon = [&o](OpcionesInforme::Palabra p, const QCheckBox* c) { o.palabra[p] = c->isChecked() ? 1 : 0; };
    pon(OpcionesInforme::Cabecera, chbCabecera);
    pon(OpcionesInforme::NotaAdicional, chbNotaAdicional);
    pon(OpcionesInforme::DatosCalculados, chbDatosCalculados);
    pon(OpcionesInforme::DefAngulos, chbDefAngulos);
    pon(OpcionesInforme::Observaciones, chbObservaciones);
    pon(OpcionesInforme::NotaPuestaEnMarcha, chbNotaQVX);
    pon(OpcionesInforme::PlanoTramas, chbPlanoTramas);
    pon(OpcionesInforme::Isolux, chbIsolux);
    pon(OpcionesInforme::Recorrido, chbRecorrido);
    pon(OpcionesInforme::PresupuestoPlano, chPresupuestoPlano);
    pon(OpcionesInforme::SituacionProductos, chbPlanoSituacionProductos);
    pon(OpcionesInforme::ResultadoVolumetrico, chbResultadoVolumetrico);
    pon(OpcionesInforme::PuntosSeguridad, chbPuntosSeguridad);
    pon(OpcionesInforme::DisenoAlumbrado, chbDisenoAlumbrado);
    pon(OpcionesInforme::Antipanico, chbAntipanico);
    pon(OpcionesInforme::Evacuacion, chbEvacuacion);
    // These three words have no box here and are set to 0 on each accept, whatever they held
    // before.
    for (size_t p : {6, 9, 10})
        o.palabra[p] = 0;
    // Both copies follow the product-location choice, so these lines must stay after the call that
    // stores SituacionProductos.
    o.palabra[OpcionesInforme::CopiaSituacion1] = o.palabra[OpcionesInforme::SituacionProductos] == 1 ? 1 : 0;
    o.palabra[OpcionesInforme::CopiaSituacion2] = o.palabra[OpcionesInforme::CopiaSituacion1];
    if (!plano_) {
        pon(OpcionesInforme::PresupuestoProyecto, chbPresupuestoProy);
        pon(OpcionesInforme::FichasTecnicas, chbFichasTecnicas);
        pon(OpcionesInforme::ListadoPlanos, chbListadoPlanos);
    }
    // The choice serves this run even when the file cannot keep it.
    if (!OpcionesInforme::Graba(o))
        AvisaCarpetaNoEscrita(FicheroOpcionesInforme().parent_path());

    const QString nota = memoObservaciones->toPlainText();
    // A note made of nothing but line breaks is passed on as no note at all, so "\n\n" gives
    // nullopt, while a text with any other character is saved with CR LF line ends.
    const bool escrito = SoloSaltosDeLinea(nota) ? GrabaObservaciones(std::nullopt)
                                                 : GrabaObservaciones(TextoFichero(nota));
    if (!escrito)
        AvisaCarpetaNoEscrita(common::ObtenDirTrabajo());
    // The dialog closes as accepted even after a failed write; the user has been warned by then.
    done(Aceptado);
}

// Closes without touching the options or the note, so changes made in the form are dropped.
void TFormConfInforme::bitbtCancelarClick() { done(Cancelado); }

} // namespace reports
