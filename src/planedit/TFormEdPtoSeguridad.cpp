/*
 * Edits one safety item in place through a pointer taken from the selection when the dialog is
 * built. MuestraPunto copies the item into the boxes, and the item stays unchanged until Acepta
 * has checked every box. Acepta then writes the kind, position, height and minimum, recalculates
 * the lux from them and warns if the place lies outside the calculation zone. A negative minimum
 * means that the item has none of its own and follows the plan's, and -1 as lux means that there
 * is no result to show.
 */
#include "planedit/TFormEdPtoSeguridad.h"

#include "calculation/Calculo.h"
#include "calculation/ContextoActual.h"
#include "calculation/Trazador.h"
#include "common/Geometria.h"
#include "common/Objetivos.h"
#include "common/ProyectoActual.h"
#include "common/Textos.h"
#include "planedit/ServiciosProductos.h"
#include "planedit/base/AreaTrabajo.h"
#include "planedit/base/Controles.h"
#include "planedit/base/PuntosSeguridad.h"
#include "planedit/base/TFormVenEdicion.h"
#include "plataforma/base/Dialogos.h"
#include "plataforma/base/Numeros.h"
#include "plataforma/ui/TextoEdit.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>


namespace planedit {

namespace {

const QString kSinValor = QStringLiteral("   --------   ");

QString T(int id)
{
    return QString::fromStdString(common::TextoPorId(id));
}

QString Dos(double v)
{
    return QString::fromStdString(plataforma::FormatoC("%.2lf", v));
}

// Combo entries and kinds: safety point, electrical panel, test point.
constexpr int kTipoDeEntrada[] = {common::PuntoBIE, 2, 3};

// The inverse of kTipoDeEntrada: kind 2 gives entry 1 and kind 3 gives entry 2. Any other kind,
// extinguishers included, gives entry 0, which is why Acepta treats that entry specially.
int EntradaDeTipo(int tipo)
{
    return tipo == 2 ? 1 : tipo == 3 ? 2 : 0;
}

// The plan's general minimum, or -1 without plan objectives. Callers take a negative result as no
// value.
double LuxPlano()
{
    const common::Objetivos* o = common::ObtenObjetivosPlano();
    return o ? o->luxPuntosSeguridad : -1.0;
}

} // namespace

// The selected item is read once here, so the dialog keeps editing the same one. The pointer is
// not owned, and the item has to outlive the dialog.
TFormEdPtoSeguridad::TFormEdPtoSeguridad(QWidget* owner) : DialogoEdicion(owner), punto_(PtoSeguridadSeleccionado())
{
    setObjectName("FormEdPtoSeguridad");
    setFixedSize(300, 250);
    lbTipo = new QLabel(this);
    lbTipo->setGeometry(12, 12, 80, 20);
    cbTipo = new QComboBox(this);
    cbTipo->setObjectName("cbTipo");
    cbTipo->setGeometry(96, 10, 190, 24);
    gbPosicion = new QGroupBox(this);
    gbPosicion->setGeometry(8, 42, 284, 60);
    const char* ejes[] = {"x :", "y :", "h :"};
    QLineEdit** edits[] = {&edX, &edY, &edH};
    const char* nombres[] = {"edX", "edY", "edH"};
    // Each pass lays out one axis as caption, box and unit, 92 pixels apart, so the boxes start at
    // 30, 122 and 214. The edits array holds the addresses of the members, so the loop fills edX,
    // edY and edH themselves.
    for (int i = 0; i < 3; ++i) {
        auto* l = new QLabel(ejes[i], gbPosicion);
        l->setGeometry(8 + 92 * i, 24, 22, 20);
        *edits[i] = EditNumero(gbPosicion, nombres[i], {30 + 92 * i, 23, 44, 22});
        auto* m = new QLabel("m.", gbPosicion);
        m->setGeometry(76 + 92 * i, 24, 16, 20);
    }
    lbLuxMinTit = new QLabel(this);
    lbLuxMinTit->setGeometry(12, 114, 170, 20);
    edLxMin = EditNumero(this, "edLxMin", {186, 112, 100, 22});
    lbLxObtenidos = new QLabel(this);
    lbLxObtenidos->setGeometry(12, 144, 170, 20);
    edLxObtenidos = EditNumero(this, "edLxObtenidos", {186, 142, 100, 22});
    edLxObtenidos->setReadOnly(true);
    edLxObtenidos->setFocusPolicy(Qt::NoFocus);
    QPalette claro = edLxObtenidos->palette();
    claro.setColor(QPalette::Base, palette().color(QPalette::Midlight));
    edLxObtenidos->setPalette(claro);
    bitbtAceptar = new QPushButton(this);
    bitbtAceptar->setObjectName("bitbtAceptar");
    bitbtAceptar->setGeometry(66, 206, 80, 28);
    bitbtCancelar = new QPushButton(this);
    bitbtCancelar->setObjectName("bitbtCancelar");
    bitbtCancelar->setGeometry(156, 206, 80, 28);
    Botones(bitbtAceptar, bitbtCancelar);
    ActualizaTextos();

    // The same check serves each box here and the whole set in CompruebaValores, so both apply the
    // same rules.
    for (QLineEdit* e : {edX, edY, edH, edLxMin})
        CompruebaAlSalir(e, [this, e] { return Comprueba(e); });
    // activated is sent for the user's choice and not for setCurrentIndex, so filling the combo in
    // MuestraPunto does not overwrite the minimum just shown.
    connect(cbTipo, &QComboBox::activated, this, [this](int entrada) { CambiaTipo(entrada); });
    MuestraPunto();
}

void TFormEdPtoSeguridad::ActualizaTextos()
{
    lbTipo->setText(T(830));
    gbPosicion->setTitle(T(831));
    lbLuxMinTit->setText(T(832));
    lbLxObtenidos->setText(T(833));
    bitbtAceptar->setText(T(486));
    bitbtCancelar->setText(T(488));
}

void TFormEdPtoSeguridad::PonTitulo(int tipo)
{
    setWindowTitle(T(tipo == 2 ? 477 : tipo == 3 ? 408 : 407));
}

void TFormEdPtoSeguridad::MuestraPunto()
{
    if (!punto_)
        return;
    PonTitulo(punto_->tipo);
    // This runs from the constructor and again at each showing; without the clear, the three
    // entries would pile up.
    cbTipo->clear();
    cbTipo->addItems({T(409), T(472), T(410)});
    cbTipo->setCurrentIndex(EntradaDeTipo(punto_->tipo));
    edX->setText(Dos(punto_->x));
    edY->setText(Dos(punto_->y));
    edH->setText(Dos(punto_->h));
    // Kind 3 has no minimum to meet, so its box shows dashes and is locked.
    if (punto_->tipo == 3) {
        edLxMin->setText(kSinValor);
        edLxMin->setEnabled(false);
    } else {
        const double plano = LuxPlano();
        edLxMin->setEnabled(true);
        // The item's own minimum comes first, then the plan's, then dashes. With an own value of
        // -1 and a plan value of 5, the box shows 5.00.
        edLxMin->setText(punto_->objetivo >= 0 ? Dos(punto_->objetivo) : plano >= 0 ? Dos(plano) : kSinValor);
    }
    edLxObtenidos->setText(punto_->lux == -1.0 ? kSinValor : Dos(punto_->lux));
}

void TFormEdPtoSeguridad::showEvent(QShowEvent* e)
{
    // Refills the boxes from the item at each showing, so text left from an earlier one is
    // dropped.
    MuestraPunto();
    ActualizaTextos();
    DialogoEdicion::showEvent(e);
}

// Changes just the boxes and the title; the item's kind is written in Acepta. A minimum already
// typed is replaced by the plan's, even when the user picks the same entry again.
void TFormEdPtoSeguridad::CambiaTipo(int entrada)
{
    if (entrada == 2) {
        edLxMin->setText(kSinValor);
        edLxMin->setEnabled(false);
    } else {
        const double plano = LuxPlano();
        edLxMin->setEnabled(true);
        edLxMin->setText(plano >= 0 ? Dos(plano) : kSinValor);
    }
    PonTitulo(kTipoDeEntrada[entrada]);
}

bool TFormEdPtoSeguridad::Comprueba(QLineEdit* edit)
{
    // Entry 2 holds dashes in the minimum box, which must not be judged as a number.
    if (edit == edLxMin && cbTipo->currentIndex() == 2)
        return true;
    QString texto = edit->text().left(1023);
    // A decimal comma is accepted and written back as a point: "1,5" becomes "1.5" in the box.
    texto.replace(',', '.');
    edit->setText(texto);
    const std::optional<double> v = plataforma::LeeNumeroEdit(texto);
    // Height and minimum must be zero or more, while x and y may be negative. The two cases have
    // different messages.
    const bool positivo = edit == edH || edit == edLxMin;
    if (v && (!positivo || *v >= 0))
        return true;
    valorErroneo_ = true;
    return Rechaza(edit, positivo ? 1067 : 1066);
}

// Stops at the first bad box, so one error is reported at a time. The flag is cleared first
// because Comprueba sets it but does not reset it.
bool TFormEdPtoSeguridad::CompruebaValores()
{
    valorErroneo_ = false;
    for (QLineEdit* e : {edX, edY, edH, edLxMin})
        if (!Comprueba(e))
            return false;
    return true;
}

void TFormEdPtoSeguridad::Acepta()
{
    // Nothing is written until all four boxes pass, so a refused value leaves the item whole.
    if (!CompruebaValores() || !punto_)
        return;
    const int entrada = cbTipo->currentIndex();
    // An extinguisher left on the first entry stays an extinguisher.
    if (!(punto_->tipo == common::PuntoExtintor && entrada == 0))
        punto_->tipo = static_cast<int16_t>(kTipoDeEntrada[entrada]);
    // Safety items are kept to the centimetre, by the rule every move and creation of them uses.
    const auto centimetros = [](double v) { return common::RedondeaAMultiplo(v, 0.01); };
    if (const auto x = plataforma::LeeNumeroEdit(edX->text()))
        punto_->x = centimetros(*x);
    if (const auto y = plataforma::LeeNumeroEdit(edY->text()))
        punto_->y = centimetros(*y);
    // Unlike x and y, the height is not rounded to the centimetre: 1.234 typed as x is stored as
    // 1.23, as height it stays 1.234.
    if (const auto h = plataforma::LeeNumeroEdit(edH->text()))
        punto_->h = *h;
    const std::optional<double> lux =
        entrada == 2 ? std::nullopt : plataforma::LeeNumeroEdit(edLxMin->text());
    // A minimum equal to the plan's is stored as -1, so the item goes on following the plan if
    // that value changes. With a plan value of 5, typing 5 stores -1 and typing 3 stores 3.
    punto_->objetivo = lux && *lux >= 0 && *lux != LuxPlano() ? *lux : -1.0;
    calculation::ContextoCalculo ctx = calculation::ContextoPlanoActual();
    // Has to come after the writes above, since the lux depends on the new position and height.
    calculation::CalculaPuntoSeguridad(ctx, punto_);

    AreaTrabajo* area = ObtenAreaTrabajo();
    TFormVenEdicion* ventana = area ? area->VentanaActual() : nullptr;
    if (ventana) {
        ventana->ActualizaVista();
        // Remembers whether the tracer is created here, so that one the window already had is not
        // deleted at the end.
        const bool propio = !ventana->Trazador();
        if (propio)
            ventana->CreaTrazador();
        // Being outside the zone brings a warning and no refusal: the item keeps its new place.
        // The tracer is tested again because the window may still have none.
        if (ventana->Trazador() && !ventana->Trazador()->EnZonaCalculo(punto_->x, punto_->y)) {
            const int mensaje = punto_->tipo == 2 ? 476 : punto_->tipo == 3 ? 475 : 392;
            plataforma::CajaMensaje(common::TextoPorId(mensaje), common::TextoPorId(26),
                                    plataforma::MB_ICONEXCLAMATION);
        }
        if (propio)
            ventana->BorraTrazador();
    }
    done(1);
}

int EditaPtoSeguridad(QWidget* owner)
{
    // Tested before the dialog is built, so punto_ is not null inside it.
    if (!PtoSeguridadSeleccionado())
        return 0;
    TFormEdPtoSeguridad dialogo(owner);
    return dialogo.exec();
}

} // namespace planedit
