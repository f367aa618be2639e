/*
 * Edits the product, count and note of the selected strips together. MuestraTramo loads the
 * working values, Cambia can replace the product, and nothing reaches the project data until
 * Acepta. Acepta writes in two steps, product and count first and the note second, and a failure
 * means something different in each. The reference and its codes travel as a pair in refTramo_ and
 * codigosTramo_, and an empty optional stands for a missing text.
 */
#include "planedit/TFormEdTramo.h"

#include "common/ProyectoActual.h"
#include "common/Textos.h"
#include "planedit/EligeProducto.h"
#include "planedit/IconosPaleta.h"
#include "planedit/PaletaProductos.h"
#include "planedit/ServiciosProductos.h"
#include "planedit/base/Controles.h"
#include "plataforma/ui/TextoEdit.h"
#include "projectdb/BaseProductos.h"
#include "projectdb/TramosProductos.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QToolButton>

#include <cmath>

namespace planedit {

namespace {

projectdb::Producto* Busca(projectdb::Texto codigos, projectdb::Texto referencia)
{
    return projectdb::BuscaProducto(codigos, referencia);
}

} // namespace

TFormEdTramo::TFormEdTramo(QWidget* owner) : DialogoEdicion(owner)
{
    setObjectName("FormEdTramo");
    setFixedSize(330, 250);
    gbRef = new QGroupBox(this);
    gbRef->setGeometry(8, 6, 314, 52);
    imgProducto = new QLabel(gbRef);
    imgProducto->setGeometry(8, 22, 50, 18);
    lbRef = new QLabel(gbRef);
    lbRef->setObjectName("lbRef");
    lbRef->setGeometry(64, 22, 140, 18);
    bitbtCambiar = new QPushButton(gbRef);
    bitbtCambiar->setObjectName("bitbtCambiar");
    bitbtCambiar->setGeometry(208, 18, 70, 24);
    bitbtFicha = new QToolButton(gbRef);
    bitbtFicha->setObjectName("bitbtFicha");
    bitbtFicha->setGeometry(282, 18, 24, 24);
    bitbtFicha->setIcon(IconoPaleta(Glifo::Rectangulo, QColor(0, 0, 160)));
    lbTitCant = new QLabel(this);
    lbTitCant->setGeometry(12, 68, 150, 20);
    edCantidad = new QLineEdit(this);
    edCantidad->setObjectName("edCantidad");
    edCantidad->setGeometry(166, 67, 60, 22);
    chbNota = new QCheckBox(this);
    chbNota->setObjectName("chbNota");
    chbNota->setGeometry(12, 98, 200, 20);
    gbNota = new QGroupBox(this);
    gbNota->setGeometry(8, 120, 314, 80);
    lbTitTexto = new QLabel(gbNota);
    lbTitTexto->setGeometry(8, 18, 300, 18);
    lbTitTexto->setWordWrap(true);
    edNota = new QLineEdit(gbNota);
    edNota->setObjectName("edNota");
    edNota->setGeometry(8, 44, 298, 22);
    bitbtAceptar = new QPushButton(this);
    bitbtAceptar->setObjectName("bitbtAceptar");
    bitbtAceptar->setGeometry(80, 212, 80, 26);
    bitbtCancelar = new QPushButton(this);
    bitbtCancelar->setObjectName("bitbtCancelar");
    bitbtCancelar->setGeometry(170, 212, 80, 26);
    Botones(bitbtAceptar, bitbtCancelar);
    ActualizaTextos();

    connect(bitbtCambiar, &QPushButton::clicked, this, [this] { Cambia(); });
    connect(bitbtFicha, &QToolButton::clicked, this, [this] { PideFicha(refTramo_.value_or(std::string())); });
    // clicked comes from the user and not from setChecked, so MuestraTramo sets the enabled states
    // itself and filling the dialog does not move the focus.
    connect(chbNota, &QCheckBox::clicked, this, [this] {
        const bool nota = chbNota->isChecked();
        lbTitTexto->setEnabled(nota);
        edNota->setEnabled(nota);
        if (isVisible() && nota) {
            edNota->setFocus();
            edNota->selectAll();
        }
    });
}

void TFormEdTramo::ActualizaTextos()
{
    setWindowTitle(Texto(1107));
    gbRef->setTitle(Texto(1108));
    bitbtCambiar->setText(Texto(1110));
    bitbtCambiar->setToolTip(Texto(1111));
    bitbtFicha->setToolTip(Texto(1113));
    lbTitCant->setText(Texto(1114));
    chbNota->setText(Texto(1115));
    chbNota->setToolTip(Texto(1116));
    lbTitTexto->setText(Texto(1117));
    bitbtAceptar->setText(Texto(486));
    bitbtCancelar->setText(Texto(488));
}

// Refreshes everything that depends on the product from the two stored texts, so it has to follow
// each change to them.
void TFormEdTramo::MuestraReferencia()
{
    projectdb::Producto* prod = Busca(codigosTramo_, refTramo_);
    // A reference that finds no product is still shown as stored, so the user can see what the
    // strip holds.
    lbRef->setText(QString::fromStdString(prod ? prod->Referencia : refTramo_.value_or(std::string())));
    ColoreaReferencia(lbRef, prod, Texto(1109));
    bitbtFicha->setEnabled(FichaDisponible(prod));
    if (prod && TipoConEsquema(prod->TipoDpVelmo))
        imgProducto->setPixmap(QPixmap(EsquemaDeTipo(prod->TipoDpVelmo)));
}

// Neither the constructor nor showEvent calls this, so it has to run before the dialog is shown.
void TFormEdTramo::MuestraTramo()
{
    // Without a chosen product in the palette, the reference and codes stay as they were.
    if (const common::ProductoColocado* elegido = ProductoElegido()) {
        refTramo_ = elegido->referencia;
        codigosTramo_ = elegido->codigo;
    }
    MuestraReferencia();
    // The count is the first selected strip's own: the palette's box may hold another
    // strip's or a number typed and never applied, and accepting writes it to every strip.
    projectdb::TModuloDatos* m = projectdb::ModuloDatos();
    const bool tramo = m && projectdb::NumTramosSeleccionados() > 0;
    const int unidades =
        tramo ? m->UnidadesTramo(projectdb::PrimerTramoSeleccionado()) : ObtenPaletaProductos().LeeUnidadesTramo();
    // A negative count means there is no number to show and leaves the box empty. Acepta refuses
    // an empty box, so the user has to type one.
    edCantidad->setText(unidades < 0 ? QString() : QString::number(unidades));
    projectdb::Texto nota;
    // An absent note and an empty one differ: the box is ticked whenever a note exists, even with
    // no text in it.
    if (tramo)
        nota = m->EtiquetaTramo(projectdb::PrimerTramoSeleccionado());
    chbNota->setChecked(nota.has_value());
    lbTitTexto->setEnabled(nota.has_value());
    edNota->setEnabled(nota.has_value());
    plataforma::PonTextoEdit(edNota, QString::fromStdString(nota.value_or(std::string())));
}

// Picks another product, limited to beacons. The choice is held in the dialog, so cancelling
// afterwards leaves the strips alone.
void TFormEdTramo::Cambia()
{
    const common::Plano* plano = common::ObtenPlanoActual();
    const ProductoEscogido e =
        EligeProductoPresel({plano ? plano->id : std::string(), RestriccionEleccion::Balizas});
    // Closing the chooser, or accepting without a reference, keeps the present product.
    if (!e.aceptado || !e.referencia)
        return;
    refTramo_ = e.referencia;
    codigosTramo_ = e.codigos;
    MuestraReferencia();
}

void TFormEdTramo::showEvent(QShowEvent* e)
{
    DialogoEdicion::showEvent(e);
    // Set after the base class has handled the event, so that the count box ends up with the
    // focus.
    edCantidad->setFocus();
}

void TFormEdTramo::Acepta()
{
    const std::optional<double> v = plataforma::LeeNumeroEdit(edCantidad->text());
    // Zero is accepted. The sign is tested before rounding down, so -0.5 is refused and not turned
    // into -1.
    if (!v || *v < 0) {
        Rechaza(edCantidad, 1118);
        return;
    }
    // Fractions are cut off, and the box shows what will be written: 7.9 becomes 7.
    const int unidades = static_cast<int>(std::floor(*v));
    edCantidad->setText(QString::number(unidades));
    // Stays empty when the box is unticked, which tells FijaEtiquetas that there is no note;
    // ticked with no text, it is an empty string instead. The limit of 255 counts QString
    // characters, before the conversion to UTF-8.
    projectdb::Texto nota;
    if (chbNota->isChecked())
        nota = edNota->text().left(255).toStdString();
    const common::Plano* plano = common::ObtenPlanoActual();
    // May be null, in which case the empty list stands in for it in both calls below.
    const std::vector<std::string>* tramos = projectdb::ObtenSeleccionTramos();
    const std::vector<std::string> ninguno;
    // A refused product or count leaves every strip as it was, and the dialog open.
    if (!plano || projectdb::CambiaProductoTramos(plano->id, tramos ? *tramos : ninguno, codigosTramo_, refTramo_,
                                                  unidades) != 0) {
        AvisoBaseDatos();
        return;
    }
    // The product and count are already written by now, so a refused note is reported but the
    // dialog still ends with 1, which tells the caller that something changed.
    projectdb::TModuloDatos* m = projectdb::ModuloDatos();
    if (!m || m->FijaEtiquetas(tramos ? *tramos : ninguno, nota) != 0)
        AvisoBaseDatos();
    done(1);
}

} // namespace planedit
