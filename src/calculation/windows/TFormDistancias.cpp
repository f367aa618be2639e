/*
 * Shows how far the light of one product reaches: the distances, the greatest separations and the
 * area covered, worked out from a mounting choice and five numeric fields. CalculaReferencia takes
 * a product by code or reference and reads the fields; CalculaLuminaria takes a placed luminaire
 * and the plan's targets. Both go through MuestraProducto and then Calcula, which writes the
 * labels and raises the warning flags that AvisaErrores reports afterwards. Editing starts with
 * Modificar, which saves the fields first, and ends with Aceptar, which recomputes, or with
 * Cancelar or a switch to another window, which put the saved values back.
 */
#include "calculation/windows/TFormDistancias.h"

#include "calculation/Cobertura.h"
#include "calculation/ContextoActual.h"
#include "common/Plano.h"
#include "common/ProyectoActual.h"
#include "common/Textos.h"
#include "planedit/base/AreaTrabajo.h"
#include "planedit/base/Controles.h"
#include "planedit/base/TFormPaletaControl.h"
#include "planedit/base/TFormVenEdicion.h"
#include "plataforma/base/Dialogos.h"
#include "plataforma/base/Numeros.h"
#include "plataforma/ui/TextoEdit.h"
#include "projectdb/BaseProductos.h"

#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>

#include <cmath>
#include <numbers>

namespace calculation {

using planedit::Crea;
using planedit::Texto;

namespace {

// A QPointer goes null by itself when the dialog is deleted, also when its owner deletes it as a
// child, so FormDistancias then makes a new one instead of handing out a dead pointer.
QPointer<TFormDistancias> viewer;

// The plan's targets, or the initial ones when there is no plan or it has none.
common::Objetivos ObjetivosDe(const common::Plano* plano)
{
    // The targets are returned by value: callers work on a copy and cannot change the plan through
    // it.
    return plano && plano->objetivos ? *plano->objetivos : common::ObjetivosIniciales();
}

// The format must take exactly one double; in ConDosPuntos, below, it must take exactly one
// string, the program text of that id.
QString Dos(const char* formato, double v) { return QString::fromStdString(plataforma::FormatoC(formato, v)); }
QString ConDosPuntos(int id, const char* formato) { return QString::fromStdString(plataforma::FormatoC(formato, common::TextoPorId(id).c_str())); }

void Flecha(QPainter& p, QPointF a, QPointF b)
{
    p.drawLine(a, b);
    const double t = std::atan2(b.y() - a.y(), b.x() - a.x());
    for (double d : {std::numbers::pi / 7, -std::numbers::pi / 7})
        p.drawLine(b, b - QPointF(8 * std::cos(t + d), 8 * std::sin(t + d)));
}

// Our own scheme pictures: a luminaire in a room corner with the distances to the walls and to
// the next luminaires, or a luminaire on a wall with the distances along and away from it.
QPixmap Dibujo(bool techo)
{
    // The same 300 by 200 as the imgEsquema label, so the picture fills it without scaling.
    QPixmap px(300, 200);
    px.fill(Qt::white);
    QPainter p(&px);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(90, 90, 90), 3));
    // This line is common to both schemes. The next one meets it at the bottom (20, 190) for a
    // ceiling and at the top (20, 20) for a wall, where the luminaire sits 5 pixels under it.
    p.drawLine(20, 20, 20, 190);
    if (techo)
        p.drawLine(20, 190, 290, 190);
    else
        p.drawLine(20, 20, 290, 20);
    const QPointF lum = techo ? QPointF(90, 130) : QPointF(40, 25);
    const QPointF otra = techo ? QPointF(230, 130) : QPointF(40, 170);
    p.setPen(QPen(QColor(0, 0, 160), 1.5));
    for (QPointF c : {lum, otra}) {
        p.setBrush(QColor(255, 230, 80));
        p.drawEllipse(c, 8, 8);
    }
    p.setPen(QPen(QColor(200, 0, 0), 1.2, Qt::DashLine));
    // The arrows towards a wall line stop 2 pixels short of it (22 against 20, 188 against 190),
    // so that the head is not lost in the thick grey stroke.
    if (techo) {
        Flecha(p, lum, QPointF(22, 130));
        Flecha(p, lum, QPointF(90, 188));
        Flecha(p, lum, otra);
        Flecha(p, lum, QPointF(90, 40));
    } else {
        Flecha(p, QPointF(70, 30), QPointF(270, 30));
        Flecha(p, lum, QPointF(40, 160));
    }
    return px;
}

// Text 464 serves as a format itself and must hold two string places, filled with 456 and 457, the
// captions of the two height fields that are being compared.
std::string TextoAlturasIguales()
{
    return plataforma::FormatoC(common::TextoPorId(464).c_str(), common::TextoPorId(456).c_str(),
                                common::TextoPorId(457).c_str());
}

} // namespace

// The owner counts only on the call that creates the viewer; later calls return the existing one
// whatever they pass. It starts without a product, so one of the Calcula methods has to follow
// before it shows figures.
TFormDistancias* FormDistancias(QWidget* owner)
{
    if (!viewer)
        viewer = new TFormDistancias(owner, std::nullopt, std::nullopt);
    return viewer;
}

TFormDistancias* ObtenFormDistancias() { return viewer; }

// Deleting a null pointer does nothing, so this may be called when there is no viewer.
void BorraFormDistancias() { delete viewer.data(); }

// Builds the window at fixed positions, then sets the texts, and leaves it showing the ceiling
// scheme with the fields locked. The reference comes before the code here, the other way round
// from CalculaReferencia; both have the same type, so the compiler does not notice a swap.
TFormDistancias::TFormDistancias(QWidget* owner, std::optional<std::string> referencia, std::optional<std::string> codigo)
    : QDialog(owner, Qt::Dialog | Qt::WindowStaysOnTopHint), referencia_(std::move(referencia)), codigo_(std::move(codigo))
{
    setObjectName("FormDistancias");
    // Closing only hides the window. The viewer pointer stays good, and the product and field
    // values are still there when it is shown again.
    setAttribute(Qt::WA_DeleteOnClose, false);
    QFont letra("Verdana");
    letra.setPointSize(8);
    setFont(letra);
    setFixedSize(620, 400);

    lbTitRef = Crea<QLabel>(this, "lbTitRef", 10, 8, 100, 20);
    lbRef = Crea<QLabel>(this, "lbRef", 110, 8, 300, 20);
    QFont negrita = letra;
    negrita.setBold(true);
    lbRef->setFont(negrita);

    gbObjetivos = Crea<QGroupBox>(this, "gbObjetivos", 8, 34, 270, 300);
    gbColocacion = Crea<QGroupBox>(gbObjetivos, "gbColocacion", 8, 20, 254, 46);
    rbTecho = Crea<QRadioButton>(gbColocacion, "rbTecho", 10, 20, 100, 20);
    rbPared = Crea<QRadioButton>(gbColocacion, "rbPared", 130, 20, 100, 20);
    rbTecho->setChecked(true);
    // Makes one row, a caption and its field, and stores both in the members passed by reference.
    auto fila = [&](QLabel*& lb, QLineEdit*& ed, const char* nl, const char* ne, int y) {
        // Two lines where the text is longer than the room left of the field, centred on it.
        lb = Crea<QLabel>(gbObjetivos, nl, 10, y - 4, 170, 30);
        lb->setWordWrap(true);
        ed = Crea<QLineEdit>(gbObjetivos, ne, 184, y, 70, 22);
        // eventFilter casts the object it watches to QLineEdit without a check, so this filter may
        // be installed on line edits only.
        ed->installEventFilter(this);
    };
    fila(lbAltura, edAltura, "lbAltura", "edAltura", 80);
    fila(lbPlanoMedida, edPlanoMedida, "lbPlanoMedida", "edPlanoMedida", 110);
    fila(lbLxMin, edLxMin, "lbLxMin", "edLxMin", 140);
    fila(lbUnifor, edUnif, "lbUnifor", "edUnif", 170);
    fila(lbFacMan, edFacMan, "lbFacMan", "edFacMan", 200);
    lbFacMan->setGeometry(10, 202, 172, 18);
    lbFacManValores = Crea<QLabel>(gbObjetivos, "lbFacManValores", 190, 224, 60, 16);
    // The range that CompruebaEdit enforces on the factor, apart from the sign, which is dropped
    // later.
    lbFacManValores->setText("[0...1]");
    bitbtModificar = Crea<QPushButton>(gbObjetivos, "bitbtModificar", 10, 260, 110, 26);
    bitbtAceptar = Crea<QPushButton>(gbObjetivos, "bitbtAceptar", 130, 260, 58, 26);
    bitbtAceptar->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    bitbtCancelar = Crea<QPushButton>(gbObjetivos, "bitbtCancelar", 196, 260, 58, 26);
    bitbtCancelar->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    bitbtAceptar->hide();
    bitbtCancelar->hide();
    // The frame stands 3 pixels outside gbObjetivos on each side (5 against 8, and 276 wide
    // against 270). Lowered beneath it, it shows as a blue border while editing.
    shBorde = Crea<QFrame>(this, "shBorde", 5, 31, 276, 306);
    shBorde->setStyleSheet("border: 2px solid rgb(0, 0, 160);");
    shBorde->hide();
    shBorde->lower();

    gbDistancias = Crea<QGroupBox>(this, "gbDistancias", 290, 34, 322, 300);
    lbVista = Crea<QLabel>(gbDistancias, "lbVista", 10, 18, 200, 16);
    imgEsquema = Crea<QLabel>(gbDistancias, "imgEsquema", 10, 36, 300, 200);
    // These four start at the corner: Esquema gives them their place for each scheme and Calcula
    // fits their size to the text.
    lbdx1 = Crea<QLabel>(gbDistancias, "lbdx1", 0, 0, 80, 16);
    lbdy1 = Crea<QLabel>(gbDistancias, "lbdy1", 0, 0, 80, 16);
    lbdx2 = Crea<QLabel>(gbDistancias, "lbdx2", 0, 0, 80, 16);
    lbdy2 = Crea<QLabel>(gbDistancias, "lbdy2", 0, 0, 80, 16);
    lbSuperficie = Crea<QLabel>(gbDistancias, "lbSuperficie", 10, 262, 120, 18);
    lbValorSuperficie = Crea<QLabel>(gbDistancias, "lbValorSuperficie", 130, 262, 180, 18);
    bitbtCerrar = Crea<QPushButton>(this, "bitbtCerrar", 530, 360, 80, 26);
    bitbtCerrar->setFont(negrita);

    setWindowTitle(Texto(453));
    gbObjetivos->setTitle(Texto(772));
    gbColocacion->setTitle(ConDosPuntos(455, "%s:"));
    rbTecho->setText(Texto(465));
    rbPared->setText(Texto(466));
    lbAltura->setText(ConDosPuntos(456, "%s (m.):"));
    lbPlanoMedida->setText(ConDosPuntos(457, "%s (m.):"));
    lbLxMin->setText(ConDosPuntos(458, "%s:"));
    lbUnifor->setText(ConDosPuntos(459, "%s:"));
    lbFacMan->setText(ConDosPuntos(470, "%s:"));
    gbDistancias->setTitle(Texto(773));
    lbSuperficie->setText(ConDosPuntos(467, "%s:"));
    lbVista->setText(Texto(471));
    bitbtModificar->setText(Texto(1175));
    bitbtCerrar->setText(Texto(487));
    lbTitRef->setText(ConDosPuntos(469, "%s :"));
    // Both calls use the widgets made above and so must come after them. The ceiling scheme agrees
    // with rbTecho, checked at the start.
    Esquema(true, false);
    ModoEdicion(false);

    connect(bitbtModificar, &QPushButton::clicked, this, [this] { bitbtModificarClick(); });
    connect(bitbtAceptar, &QPushButton::clicked, this, [this] { bitbtAceptarClick(); });
    connect(bitbtCancelar, &QPushButton::clicked, this, [this] { bitbtCancelarClick(); });
    connect(bitbtCerrar, &QPushButton::clicked, this, [this] { bitbtCerrarClick(); });
}

// Changes the picture and moves the result labels to match it. A placed luminaire shifts the first
// label slightly to the right: from 40 to 50 on a ceiling, from 45 to 50 on a wall.
void TFormDistancias::Esquema(bool techo, bool colocada)
{
    imgEsquema->setPixmap(Dibujo(techo));
    // The labels over the picture, at (top, left) of the group box.
    auto pon = [](QLabel* l, int arriba, int izquierda) { l->move(izquierda, arriba); };
    if (techo) {
        pon(lbdx1, 175, colocada ? 50 : 40);
        pon(lbdy1, 210, 120);
        pon(lbdx2, 175, 160);
        pon(lbdy2, 150, 120);
    } else {
        pon(lbdx1, 195, colocada ? 50 : 45);
        pon(lbdy1, 160, 120);
        pon(lbdx2, 195, 150);
    }
    // The wall scheme has no place for the fourth figure. Calcula still works it out and fills the
    // label, so its error codes raise warnings for a wall as well.
    lbdy2->setVisible(techo);
}

// Switches all the controls between locked and editable. Other methods read the mode back from the
// widgets: event() from bitbtModificar being hidden, CompruebaEdit and AvisaErrores from the
// read-only state of the fields. These settings therefore have to change together.
void TFormDistancias::ModoEdicion(bool edicion)
{
    shBorde->setVisible(edicion);
    gbColocacion->setEnabled(edicion);
    rbTecho->setEnabled(edicion);
    rbPared->setEnabled(edicion);
    for (QLineEdit* e : {edAltura, edPlanoMedida, edLxMin, edUnif, edFacMan}) {
        e->setReadOnly(!edicion);
        e->setEnabled(edicion);
        QPalette p = e->palette();
        p.setColor(QPalette::Base, edicion ? QColor(255, 255, 255) : QColor(238, 238, 238));
        e->setPalette(p);
    }
    bitbtAceptar->setVisible(edicion);
    bitbtCancelar->setVisible(edicion);
    bitbtModificar->setVisible(!edicion);
}

// Takes the numbers as they stand in the fields, with -1 for a text that is not a number. For the
// lux, the uniformity and the factor RestauraParametros turns that -1 back into an empty field.
void TFormDistancias::GuardaParametros()
{
    guardados_.techo = rbTecho->isChecked();
    guardados_.altura = plataforma::LeeNumeroEdit(edAltura->text()).value_or(-1.0);
    guardados_.plano = plataforma::LeeNumeroEdit(edPlanoMedida->text()).value_or(-1.0);
    guardados_.lux = plataforma::LeeNumeroEdit(edLxMin->text()).value_or(-1.0);
    guardados_.unif = plataforma::LeeNumeroEdit(edUnif->text()).value_or(-1.0);
    guardados_.factor = plataforma::LeeNumeroEdit(edFacMan->text()).value_or(-1.0);
}

// Writes back what GuardaParametros took. Nothing is recomputed: the figures on screen still
// belong to these values, because an edit does not touch them before Aceptar.
void TFormDistancias::RestauraParametros()
{
    (guardados_.techo ? rbTecho : rbPared)->setChecked(true);
    edAltura->setText(Dos("%.2f", guardados_.altura));
    edPlanoMedida->setText(Dos("%.2f", guardados_.plano));
    // A saved 0 lux returns as 0.00, whereas a uniformity or factor of 0 returns as an empty
    // field.
    edLxMin->setText(guardados_.lux >= 0 ? Dos("%.2f", guardados_.lux) : QString());
    edUnif->setText(guardados_.unif > 0 ? Dos("%.2f", guardados_.unif) : QString());
    // Three decimals, as the factor was shown: 0.875 stays 0.875 for the next recomputation.
    edFacMan->setText(guardados_.factor > 0 ? Dos("%.3f", guardados_.factor) : QString());
}

// Puts one query to the coverage functions and shows the answers. MuestraProducto must have found
// the product before, and the caller must have cleared the three warning flags, since they are
// only raised here.
void TFormDistancias::Calcula(const Parametros& p, double alfa, double beta, bool rotulo, bool colocada)
{
    Esquema(p.techo, colocada);
    ConsultaCobertura q;
    // The header keeps the product as a void pointer; MuestraProducto stores nothing but a
    // Producto in it, which makes this cast valid.
    q.producto = static_cast<const projectdb::Producto*>(producto_);
    q.alturaMontaje = p.altura;
    q.alfa = alfa;
    q.beta = beta;
    q.rotulo = rotulo;
    q.alturaPlano = p.plano;
    q.luxMinimo = p.lux;
    q.uniformidad = p.unif;
    q.factorMantenimiento = p.factor;
    q.carpetas = CarpetasFotometriaActuales();
    // On a ceiling the x distance is the plain one; for a wall it is asked for with a displacement
    // of 0.5.
    const double dx = p.techo ? DistanciaCoberturaX(q) : DistanciaCoberturaXDesplazada(q, 0.5);
    const double dy = DistanciaCoberturaY(q);
    const double sx = SeparacionMaxima(q, 'x', 1);
    const double sy = SeparacionMaxima(q, 'y', 1);
    // A negative result is a code, not a distance. The three known codes each raise their flag,
    // and the label shows dashes for any value below 0. The exact comparison of doubles works
    // because the codes are fixed constants and not computed values.
    auto etiqueta = [this](QLabel* l, double v) {
        if (v == kCoberturaSinFotometria)
            sinFotometria_ = true;
        else if (v == kCoberturaSinMinimo)
            sinLuxMin_ = true;
        else if (v == kCoberturaMismaAltura)
            alturasIguales_ = true;
        l->setText(v >= 0 ? Dos("%.2f m.", v) : QString("-----"));
        l->adjustSize();
    };
    etiqueta(lbdx1, dx);
    etiqueta(lbdy1, dy);
    etiqueta(lbdx2, sx);
    etiqueta(lbdy2, sy);
    // Stays at -1, shown as dashes, when one of the distances it needs is missing.
    double area = -1.0;
    if (p.techo && dx >= 0 && dy >= 0) {
        // An ellipse with dx and dy as half axes: 2 m and 3 m give 18.85 m².
        area = std::numbers::pi * dx * dy;
    } else if (!p.techo && dy >= 0) {
        // For a wall the ellipse runs from the wall out to dy, so its half axis is dy / 2 and its
        // half width is measured at that displacement. With dy = 3 and a half width of 2 the area
        // is pi * 2 * 1.5 = 9.42 m².
        const double dxp = DistanciaCoberturaXDesplazada(q, dy / 2);
        if (dxp >= 0)
            area = std::numbers::pi * dxp * dy / 2;
    }
    lbValorSuperficie->setText(area >= 0 ? QString::fromStdString(plataforma::FormatoC(
                                               "%.2f m\u00b2 %s", area, common::TextoPorId(468).c_str()))
                                         : QString("-----"));
}

// Remembers what was asked for even when the product is not found, as the warnings name it.
projectdb::Producto* TFormDistancias::MuestraProducto(std::optional<std::string> codigo,
                                                     std::optional<std::string> referencia)
{
    codigo_ = codigo;
    referencia_ = referencia;
    projectdb::Producto* producto = projectdb::BuscaProducto(codigo, referencia);
    if (!producto)
        return nullptr;
    // Reached only when the search succeeds. Otherwise the label and producto_ keep the last
    // product found, and both callers return before computing with it. The pointer is held but not
    // owned: the viewer never deletes it.
    producto_ = producto;
    lbRef->setText(QString::fromStdString(producto->Referencia));
    return producto;
}

// A negative target leaves its field empty, and so does a lux target of 0. The mounting height is
// not among the targets, so each caller fills edAltura itself.
void TFormDistancias::LlenaObjetivos(const common::Objetivos& obj)
{
    edPlanoMedida->setText(obj.alturaPlano1 >= 0 ? Dos("%.2f", obj.alturaPlano1) : QString());
    edLxMin->setText(obj.luxRecorridos > 0 ? Dos("%.2f", obj.luxRecorridos) : QString());
    edUnif->setText(obj.uniformidadPlano >= 0 ? Dos("%.2f", obj.uniformidadPlano) : QString());
    edFacMan->setText(obj.factorMantenimiento >= 0 ? Dos("%.3f", obj.factorMantenimiento) : QString());
}

// With carga the fields are first filled from the product, the targets and the ceiling height;
// without it they keep what the user typed, as Aceptar needs. In both cases the parameters are
// then read from the fields, so the figures agree with the rounded text: a ceiling of 2.347 m is
// computed as 2.35.
void TFormDistancias::CalculaReferencia(std::optional<std::string> codigo, std::optional<std::string> referencia,
                                        bool carga)
{
    // Cleared before the first return, so that a request that finds no product does not leave the
    // warnings of the previous one for AvisaErrores.
    sinFotometria_ = sinLuxMin_ = alturasIguales_ = false;
    if (!codigo && !referencia)
        return;
    const projectdb::Producto* producto = MuestraProducto(std::move(codigo), std::move(referencia));
    if (!producto)
        return;
    common::Plano* plano = common::ObtenPlanoActual();
    const common::Objetivos obj = ObjetivosDe(plano);
    // Without a plan the ceiling is taken to be at 2.5 m.
    const double techo = plano ? plano->alturaTecho : 2.5;
    if (carga) {
        (producto->enPared == 0 ? rbTecho : rbPared)->setChecked(true);
        LlenaObjetivos(obj);
        edAltura->setText(Dos("%.2f", techo));
    }
    Parametros p;
    p.techo = rbTecho->isChecked();
    // The two heights cannot be left out. An unreadable one falls back to the ceiling or to the
    // target plane, and the field is rewritten to show the value really used.
    p.altura = plataforma::LeeNumeroEdit(edAltura->text()).value_or(techo);
    if (!plataforma::LeeNumeroEdit(edAltura->text()))
        edAltura->setText(Dos("%.2f", p.altura));
    p.plano = plataforma::LeeNumeroEdit(edPlanoMedida->text()).value_or(obj.alturaPlano1);
    if (!plataforma::LeeNumeroEdit(edPlanoMedida->text()))
        edPlanoMedida->setText(Dos("%.2f", p.plano));
    // The lux, the uniformity and the factor may be missing: they go into the query as -1 and the
    // unreadable text is cleared.
    p.lux = plataforma::LeeNumeroEdit(edLxMin->text()).value_or(-1.0);
    if (!plataforma::LeeNumeroEdit(edLxMin->text()))
        edLxMin->clear();
    const std::optional<double> u = plataforma::LeeNumeroEdit(edUnif->text());
    // A negative uniformity counts as none, and its field is cleared too.
    p.unif = u && *u >= 0 ? *u : -1.0;
    if (p.unif < 0)
        edUnif->clear();
    const std::optional<double> f = plataforma::LeeNumeroEdit(edFacMan->text());
    // The sign is dropped: -0.8 is computed as 0.8 and the field then reads 0.800.
    p.factor = f ? std::fabs(*f) : -1.0;
    if (!f)
        edFacMan->clear();
    else
        edFacMan->setText(Dos("%.3f", p.factor));
    // The standard position for a product that is not placed: alfa 0 on a ceiling, a quarter turn
    // on a wall. CalculaLuminaria tells the two apart by the same rule.
    Calcula(p, p.techo ? 0.0 : std::numbers::pi / 2, 0.0, false, false);
}

// Computes for a luminaire at its own height and angles. The parameters come straight from the
// item and the targets and not from the fields, so they are not rounded to two decimals. An item
// with neither code nor reference is ignored.
void TFormDistancias::CalculaLuminaria(const common::ProductoColocado* item)
{
    sinFotometria_ = sinLuxMin_ = alturasIguales_ = false;
    if (!item || (!item->codigo && item->referencia.empty()))
        return;
    if (!MuestraProducto(item->codigo, item->referencia))
        return;
    const common::Objetivos obj = ObjetivosDe(common::ObtenPlanoActual());
    (item->alfa == 0.0 ? rbTecho : rbPared)->setChecked(true);
    LlenaObjetivos(obj);
    edAltura->setText(Dos("%.2f", item->z));
    // Filled by position, so it depends on the member order of Parametros: techo, altura, plano,
    // lux, unif, factor. All but the first are doubles, and a reordering there would compile
    // without complaint.
    Parametros p{item->alfa == 0.0, item->z, obj.alturaPlano1, obj.luxRecorridos, obj.uniformidadPlano,
                 obj.factorMantenimiento};
    Calcula(p, item->alfa, item->beta, item->rotulo != 0, true);
}

// Shows one box for each flag raised by the last computation and returns whether there was one.
// The flags stay up, so a second call repeats the messages. Focus goes to the field concerned only
// when it can be edited.
bool TFormDistancias::AvisaErrores()
{
    const std::string titulo = common::TextoPorId(29);
    const unsigned estilo = plataforma::MB_OK | plataforma::MB_ICONEXCLAMATION;
    if (sinFotometria_)
        plataforma::CajaMensaje(plataforma::FormatoC("%s \n\n\" %s \"", common::TextoPorId(257).c_str(),
                                                     referencia_.value_or("").c_str()),
                                titulo, estilo);
    if (sinLuxMin_) {
        plataforma::CajaMensaje(common::TextoPorId(463), titulo, estilo);
        if (!edLxMin->isReadOnly())
            edLxMin->setFocus();
    }
    if (alturasIguales_) {
        plataforma::CajaMensaje(TextoAlturasIguales(), titulo, estilo);
        if (!edAltura->isReadOnly())
            edAltura->setFocus();
    }
    return sinFotometria_ || sinLuxMin_ || alturasIguales_;
}

// Looks the message up by id and leaves the rest to the overload below.
bool TFormDistancias::Refusa(QLineEdit* edit, int mensaje, int titulo)
{
    return Refusa(edit, common::TextoPorId(mensaje), titulo);
}

// Shows why an entry is refused and puts the focus back on its field. It returns false in every
// case, so that CompruebaEdit can return the call itself.
bool TFormDistancias::Refusa(QLineEdit* edit, const std::string& texto, int titulo)
{
    // Raised before the first change of focus and lowered after the last. In between, eventFilter
    // starts no second check and event() does not take the message box for a switch of window,
    // which would end the editing.
    comprobando_ = true;
    edit->setFocus();
    plataforma::CajaMensaje(texto, common::TextoPorId(titulo), plataforma::MB_OK | plataforma::MB_ICONEXCLAMATION);
    // The box took the activation. Left inactive, the viewer would take the next Tab as a
    // move inside it that never leaves the edit, and the entry would pass unchecked.
    activateWindow();
    edit->setFocus();
    comprobando_ = false;
    return false;
}

// Returns whether the entry is acceptable, telling the user when it is not. A locked field passes
// untouched.
bool TFormDistancias::CompruebaEdit(QLineEdit* edit)
{
    if (edit->isReadOnly())
        return true;
    QString texto = edit->text().left(1023);
    // A decimal comma is accepted: "2,5" becomes "2.5" in the field itself before it is read.
    texto.replace(',', '.');
    edit->setText(texto);
    const std::optional<double> v = plataforma::LeeNumeroEdit(texto);
    // The lux value is obligatory: an empty field is refused just like zero or a negative number.
    if (edit == edLxMin)
        return v && *v > 0 ? true : Refusa(edit, 461, 21);
    if (edit == edAltura || edit == edPlanoMedida) {
        if (!v || *v < 0)
            return Refusa(edit, 462, 21);
        // The luminaire and the measuring plane may not be at the same height. The two numbers are
        // compared exactly, and while the other field holds no number there is nothing to refuse.
        QLineEdit* otra = edit == edAltura ? edPlanoMedida : edAltura;
        const std::optional<double> w = plataforma::LeeNumeroEdit(otra->text());
        return w && *w == *v ? Refusa(edit, TextoAlturasIguales(), 21) : true;
    }
    // Empty is allowed here and means no uniformity is asked for; CalculaReferencia then passes
    // -1.
    if (edit == edUnif)
        return texto.trimmed().isEmpty() || (v && *v > 0) ? true : Refusa(edit, 771, 29);
    if (edit == edFacMan && !v && !texto.trimmed().isEmpty())
        return Refusa(edit, common::kTextoNoEsNumero, 21);
    // The size is checked without the sign: -0.8 passes, as CalculaReferencia makes it positive,
    // while 1.2 is refused.
    if (edit == edFacMan && v && std::fabs(*v) > 1.0)
        return Refusa(edit, 1184, 21);  // it multiplies the luminaire's flux
    return true;
}

// Checks a field when the user leaves it. The result is not needed, since Refusa has already
// brought the focus back. The factor is left out here because Aceptar checks it.
bool TFormDistancias::eventFilter(QObject* objeto, QEvent* e)
{
    if (e->type() == QEvent::FocusOut && !comprobando_) {
        // A window switch or a popup is no leaving of the edit.
        const Qt::FocusReason razon = static_cast<QFocusEvent*>(e)->reason();
        if (razon != Qt::ActiveWindowFocusReason && razon != Qt::PopupFocusReason && objeto != edFacMan)
            CompruebaEdit(static_cast<QLineEdit*>(objeto));
    }
    // The event goes on in any case, so the field still handles its own loss of focus.
    return QDialog::eventFilter(objeto, e);
}

bool TFormDistancias::event(QEvent* e)
{
    // The entry check's own message takes the activation for a while: that is no leaving.
    if (e->type() == QEvent::WindowDeactivate && bitbtModificar->isHidden() && !comprobando_) {
        ModoEdicion(false);
        RestauraParametros();
    }
    return QDialog::event(e);
}

void TFormDistancias::bitbtModificarClick()
{
    // Saved before the fields are unlocked, so that Cancelar returns to the values behind the
    // figures on screen.
    GuardaParametros();
    ModoEdicion(true);
}

void TFormDistancias::bitbtAceptarClick()
{
    // The one field eventFilter skips is checked here. A refusal keeps the edit mode on, so the
    // user can correct the entry.
    if (!CompruebaEdit(edFacMan))
        return;
    ModoEdicion(false);
    // The last product asked for, with the fields as typed. The arguments are copies, so
    // MuestraProducto can assign them to these same members.
    CalculaReferencia(codigo_, referencia_, false);
}

void TFormDistancias::bitbtCancelarClick()
{
    RestauraParametros();
    ModoEdicion(false);
}

void TFormDistancias::bitbtCerrarClick()
{
    // Only hides the viewer. In the products view the palette then loses its border and the edit
    // window gets the focus; either of them may be absent.
    close();
    planedit::AreaTrabajo* area = planedit::ObtenAreaTrabajo();
    if (area && area->VistaActual() == planedit::VistaProductos) {
        if (planedit::TFormPaletaControl* p = area->PaletaActual())
            p->QuitaBorde();
        if (planedit::TFormVenEdicion* v = area->VentanaActual())
            v->setFocus();
    }
}

} // namespace calculation
