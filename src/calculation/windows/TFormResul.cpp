/*
 * Builds a fixed-size dialog that sets the current plan's calculated figures beside its objectives
 * and marks how each row fares. The constructor creates the labels, then sets the captions, then
 * runs Rellena once to fill the cells. Rellena reads the two grids' statistics, recomputes the
 * route and safety point figures and writes them back into those shared statistics, so opening the
 * dialog changes stored results. Each row passes through the helpers that choose its text, red
 * colour and mark. The volume column is filled only when the plan has two measuring heights.
 */
#include "calculation/windows/TFormResul.h"

#include "planedit/base/Controles.h"

#include "calculation/Calculo.h"
#include "calculation/Recorridos.h"
#include "calculation/Trama.h"
#include "common/Geometria.h"
#include "common/Plano.h"
#include "common/ProyectoActual.h"
#include "common/Textos.h"
#include "planedit/base/PuntosSeguridad.h"
#include "plataforma/base/Numeros.h"

#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>

namespace calculation {

using planedit::Crea;
using planedit::Texto;

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Both tables are indexed by FilaResumen, so their order must follow the enum, which is why text
// 1020 sits between 691 and 692. A row added to the enum but not here would silently get 0.
constexpr int kTopFilas[kFilasResumen] = {80, 106, 142, 178, 214, 240, 276};
constexpr int kTextoFilas[kFilasResumen] = {690, 691, 1020, 692, 1022, 694, 695};

// The fill must be switched on for the grey Window colour to be painted behind the text. The grey
// lives in the label's own palette, which PonRojo later copies and changes only in its text
// colour.
QLabel* Celda(QWidget* padre, const QString& nombre, int x, int y)
{
    auto* l = Crea<QLabel>(padre, nombre.toLatin1().constData(), x, y, 70, 18);
    l->setAlignment(Qt::AlignCenter);
    l->setAutoFillBackground(true);
    QPalette p = l->palette();
    p.setColor(QPalette::Window, QColor::fromRgb(0xEE, 0xEE, 0xEE));
    l->setPalette(p);
    return l;
}

// Our own 13 x 13 tick and red cross.
QPixmap Dibujo(Marca m)
{
    // A new QPixmap holds undefined pixels, so it is cleared to transparent before drawing and the
    // dialog's background shows around the strokes.
    QPixmap px(13, 13);
    px.fill(Qt::transparent);
    QPainter p(&px);
    p.setRenderHint(QPainter::Antialiasing);
    // Every value other than Cumple draws the cross; PonMarca handles Ninguna before it calls
    // this.
    if (m == Marca::Cumple) {
        p.setPen(QPen(QColor(0, 140, 0), 2.5));
        p.drawPolyline(QPolygonF({QPointF(2, 7), QPointF(5, 10), QPointF(11, 3)}));
    } else {
        p.setPen(QPen(QColor(220, 0, 0), 2.5));
        p.drawLine(QPointF(2.5, 2.5), QPointF(10.5, 10.5));
        p.drawLine(QPointF(10.5, 2.5), QPointF(2.5, 10.5));
    }
    return px;
}

} // namespace

TFormResul::TFormResul(QWidget* owner) : QDialog(owner)
{
    setObjectName("FormResul");
    QFont letra("Verdana");
    letra.setPointSize(8);
    // Set on the dialog before the children exist, so they inherit it. The header frame overrides
    // it with bold for its own labels, and the close button, which is not inside that frame, gets
    // bold separately.
    setFont(letra);
    setFixedSize(666, 423);
    setAutoFillBackground(true);
    QPalette fondo = palette();
    // The number at the end is the same colour as a single integer with red in the lowest byte:
    // 0xE2E0DC = 14868700.
    fondo.setColor(QPalette::Window, QColor::fromRgb(0xDC, 0xE0, 0xE2));  // 14868700
    setPalette(fondo);

    auto* cabecera = new QFrame(this);
    cabecera->setGeometry(0, 12, 665, 45);
    cabecera->setAutoFillBackground(true);
    QPalette pc = cabecera->palette();
    pc.setColor(QPalette::Window, QColor::fromRgb(0xC6, 0xC6, 0xC6));  // 13027014
    cabecera->setPalette(pc);
    QFont negrita = letra;
    negrita.setBold(true);
    cabecera->setFont(negrita);
    lbTitParametro = Crea<QLabel>(cabecera, "lbTitParametro", 8, 4, 260, 16);
    lbTitObjetivo = Crea<QLabel>(cabecera, "lbTitObjetivo", 275, 4, 80, 16);
    lbTitResulPlano = Crea<QLabel>(cabecera, "lbTitResulPlano", 358, 1, 94, 28);
    lbAlturaPlanoMedida1 = Crea<QLabel>(cabecera, "lbAlturaPlanoMedida1", 358, 28, 94, 16);
    lbTituResulVol = Crea<QLabel>(cabecera, "lbTituResulVol", 452, 1, 118, 28);
    lbVolumen = Crea<QLabel>(cabecera, "lbVolumen", 452, 28, 118, 16);
    lbTitCumplir = Crea<QLabel>(cabecera, "lbTitCumplir", 580, 4, 80, 16);
    for (QLabel* l : {lbTitResulPlano, lbAlturaPlanoMedida1, lbTituResulVol, lbVolumen}) {
        l->setAlignment(Qt::AlignCenter);
        l->setWordWrap(true);
    }

    for (int y : {65, 305, 354}) {
        auto* linea = new QFrame(this);
        linea->setGeometry(0, y, 666, 1);
        linea->setStyleSheet("background-color: rgb(128,128,128);");
    }
    // Same order as FilaResumen. The suffixes form the object names, so the first row owns
    // lbTitLuxRecorridos, lbObjLuxRecorridos, lbPlanoLuxRecorridos and imLuxRecorridos.
    static const char* kNombres[kFilasResumen] = {"LuxRecorridos", "UnifRecorridos", "LongRecorridos", "PtosSeguridad",
                                                  "SupCubierta", "UnifPlano", "Lumenes"};
    for (int i = 0; i < kFilasResumen; ++i) {
        Fila& f = filas_[static_cast<size_t>(i)];
        const QString n = kNombres[i];
        f.titulo = Crea<QLabel>(this, ("lbTit" + n).toLatin1().constData(), 8, kTopFilas[i], 270, 30);
        f.titulo->setWordWrap(true);
        f.objetivo = Celda(this, "lbObj" + n, 280, kTopFilas[i]);
        f.plano = Celda(this, "lbPlano" + n, 370, kTopFilas[i]);
        // The rows above keep a null volumen, so code that walks all the rows must test it before
        // use.
        if (i >= FilaSuperficieCubierta)
            f.volumen = Celda(this, "lbVol" + n, 464, kTopFilas[i]);
        f.marca = Crea<QLabel>(this, ("im" + n).toLatin1().constData(), 609, kTopFilas[i] + 2, 13, 13);
    }
    lbTitSuperficie = Crea<QLabel>(this, "lbTitSuperficie", 8, 323, 68, 16);
    lbSuperficie = Crea<QLabel>(this, "lbSuperficie", 76, 323, 120, 16);
    lbTitIluminacionMedia = Crea<QLabel>(this, "lbTitIluminacionMedia", 280, 323, 113, 16);
    lbIluminacionMedia = Crea<QLabel>(this, "lbIluminacionMedia", 393, 323, 90, 16);
    lbTitSupCubierta = Crea<QLabel>(this, "lbTitSupCubierta", 485, 323, 119, 16);
    lbSupCubierta = Crea<QLabel>(this, "lbSupCubierta", 604, 323, 60, 16);
    // This pair stays hidden, though ActualizaTextos and Rellena still give it text.
    lbTitSupCubierta->hide();
    lbSupCubierta->hide();
    lbTitFactorMantenimiento = Crea<QLabel>(this, "lbTitFactorMantenimiento", 8, 375, 270, 16);
    lbFactorMantenimiento = Crea<QLabel>(this, "lbFactorMantenimiento", 281, 375, 80, 16);
    bitbtCerrar = Crea<QPushButton>(this, "bitbtCerrar", 577, 386, 75, 23);
    bitbtCerrar->setFont(negrita);
    connect(bitbtCerrar, &QPushButton::clicked, this, &QDialog::accept);

    // Both calls write through the label pointers, so they must come after every label has been
    // created.
    ActualizaTextos();
    Rellena();
}

// Sets captions only. The objective cells built from texts 1021 and 1023 are written by Rellena,
// so calling this alone after a language change leaves them in the previous language.
void TFormResul::ActualizaTextos()
{
    setWindowTitle(Texto(684));
    lbTitParametro->setText(Texto(685));
    lbTitObjetivo->setText(Texto(686));
    lbTitResulPlano->setText(Texto(687));
    lbTituResulVol->setText(Texto(688));
    lbTitCumplir->setText(Texto(689));
    for (int i = 0; i < kFilasResumen; ++i)
        filas_[static_cast<size_t>(i)].titulo->setText(Texto(kTextoFilas[i]));
    lbTitSuperficie->setText(Texto(696));
    lbTitSupCubierta->setText(Texto(697));
    lbTitIluminacionMedia->setText(Texto(698));
    lbTitFactorMantenimiento->setText(Texto(699));
    bitbtCerrar->setText(Texto(487));
}

// Keeps estado and the picture in step. Rellena may call it more than once for a row, and the last
// call wins.
void TFormResul::PonMarca(int fila, Marca m)
{
    Fila& f = filas_[static_cast<size_t>(fila)];
    f.estado = m;
    if (m == Marca::Ninguna) {
        f.marca->hide();
        return;
    }
    f.marca->setPixmap(Dibujo(m));
    f.marca->show();
}

// Starts from the cell's current palette so that its grey background survives. The "rojo" property
// lets the state be read back without inspecting colours.
void TFormResul::PonRojo(QLabel* celda, bool rojo)
{
    QPalette p = celda->palette();
    p.setColor(QPalette::WindowText, rojo ? Qt::red : Qt::black);
    celda->setPalette(p);
    celda->setProperty("rojo", rojo);
}

void TFormResul::Rellena()
{
    common::Plano* plano = common::ObtenPlanoActual();
    // Without a plan or either grid the cells stay blank, as the constructor left them.
    if (!plano || !TramaPlano1() || !TramaPlano2())
        return;
    // This is a copy: a plan without objectives is compared with the initial ones, and they are
    // not stored in the plan.
    const common::Objetivos obj = plano->objetivos.value_or(common::ObjetivosIniciales());
    Trama& t1 = *TramaPlano1();
    Trama& t2 = *TramaPlano2();
    const int alturas = NumeroAlturas(obj.alturaPlano2);
    EstadisticaTrama& s1 = t1.estadistica;
    EstadisticaTrama* p = common::ObtenEstadisticaPlano();
    // When there are no plan statistics, p points to a local record, so the code below can read
    // and write through it without null tests and those writes end with the function.
    EstadisticaTrama vacia{};
    if (!p)
        p = &vacia;
    const Extension ventana{plano->xMin, plano->yMax, plano->xMax, plano->yMin};
    const double area1 = SuperficieTrama(t1, obj.luxPlano, ventana);
    const double cov1 = SuperficieCubiertaTrama(t1, obj.luxPlano);
    const double area2 = alturas == 2 ? SuperficieTrama(t2, obj.luxPlano, ventana) : 0.0;
    const double cov2 = alturas == 2 ? SuperficieCubiertaTrama(t2, obj.luxPlano) : 0.0;

    // Route figures are measured on the first grid alone and then copied to the plan statistics
    // and, with two heights, to the second grid. They must be stored before the rows below read
    // them.
    s1.luxMinRecorridos = LuxMinRecorridos(t1, t1, *plano);
    p->luxMinRecorridos = s1.luxMinRecorridos;
    const double cubierto = CubiertoRecorridos(t1, t1, *plano);
    s1.uniformidadRecorridos = UniformidadRecorridos(t1, t1, *plano);
    p->uniformidadRecorridos = s1.uniformidadRecorridos;
    s1.luxMinPuntosSeguridad = planedit::LuxMinPtosSeguridad();
    if (alturas == 2) {
        t2.estadistica.luxMinRecorridos = s1.luxMinRecorridos;
        t2.estadistica.uniformidadRecorridos = s1.uniformidadRecorridos;
    }

    auto fila = [this](int i) -> Fila& { return filas_[static_cast<size_t>(i)]; };
    // The text is formatted before hay is looked at, so the format runs even when "---" is shown.
    // Texts 1021 and 1023 serve as printf formats, so each translation must keep a conversion that
    // fits the value passed.
    auto objetivo = [&](int i, bool hay, const std::string& texto) { fila(i).objetivo->setText(hay ? Q(texto) : "---"); };
    objetivo(FilaLongitudRecorridos, obj.luxRecorridos > 0,
             plataforma::FormatoC(common::TextoPorId(1021).c_str(), obj.luxRecorridos));
    objetivo(FilaUniformidadRecorridos, obj.uniformidadRecorridos > 0, plataforma::FormatoC("%4.2f", obj.uniformidadRecorridos));
    objetivo(FilaLuxRecorridos, obj.luxRecorridos > 0, plataforma::FormatoC("%4.2f", obj.luxRecorridos));
    objetivo(FilaPuntosSeguridad, obj.luxPuntosSeguridad > 0, plataforma::FormatoC("%4.2f", obj.luxPuntosSeguridad));
    objetivo(FilaSuperficieCubierta, obj.luxPlano >= 0, plataforma::FormatoC(common::TextoPorId(1023).c_str(), obj.luxPlano));
    objetivo(FilaUniformidadPlano, obj.uniformidadPlano > 0, plataforma::FormatoC("%4.2f", obj.uniformidadPlano));
    objetivo(FilaLumenes, obj.lumenesM2 > 0, plataforma::FormatoC("%4.2f", obj.lumenesM2));

    // A figure below 0 was not calculated. Where the plan has something to measure (routes,
    // calculated safety points) that is not a pass: no mark; where it has nothing, the tick.
    const bool hayRecorridos = common::NumElementosTipo(&plano->elementos, 3) > 0;
    const bool hayPuntos = planedit::HayPtoSeguridadCalculable();
    // Fills the plano cell of a row, with its colour and mark. With a route objective of 1.00, a
    // figure of 0.85 appears in red with a cross, and 1.20 in black with a tick.
    auto valor = [&](int i, double v, const char* formato, bool cumple, bool hayQueMedir) {
        Fila& f = fila(i);
        if (v < 0) {
            f.plano->setText("----");
            PonRojo(f.plano, false);
            PonMarca(i, hayQueMedir ? Marca::Ninguna : Marca::Cumple);
            return;
        }
        f.plano->setText(Q(plataforma::FormatoC(formato, v)));
        PonRojo(f.plano, !cumple);
        PonMarca(i, cumple ? Marca::Cumple : Marca::NoCumple);
    };
    valor(FilaLuxRecorridos, s1.luxMinRecorridos, "%4.2f ", !(obj.luxRecorridos > 0) || s1.luxMinRecorridos > obj.luxRecorridos,
          hayRecorridos);
    // For uniformity lower is better: against an objective of 40, a figure of 25 passes and 41
    // does not.
    valor(FilaUniformidadRecorridos, s1.uniformidadRecorridos, "%4.2f",
          !(obj.uniformidadRecorridos > 0) || obj.uniformidadRecorridos >= s1.uniformidadRecorridos, hayRecorridos);
    valor(FilaPuntosSeguridad, s1.luxMinPuntosSeguridad, "%4.2f", planedit::PtosSeguridadCumplen(), hayPuntos);

    {
        Fila& f = fila(FilaLongitudRecorridos);
        PonRojo(f.plano, false);
        // Coverage below 100 % leaves the row unmarked instead of crossed: 99.5 shows "99.5 %" and
        // no picture.
        if (s1.luxMinRecorridos >= 0 && cubierto >= 0) {
            f.plano->setText(Q(plataforma::FormatoC("%3.1f %%", cubierto)));
            PonMarca(FilaLongitudRecorridos, cubierto >= 100 ? Marca::Cumple : Marca::Ninguna);
        } else {
            f.plano->setText("----");
            PonMarca(FilaLongitudRecorridos, Marca::Ninguna);
        }
    }
    {
        Fila& f = fila(FilaSuperficieCubierta);
        PonRojo(f.plano, false);
        if (s1.luxMinPlano >= 0) {
            // A grid with no area shows 0.0 % instead of dividing by zero.
            f.plano->setText(Q(plataforma::FormatoC("%4.1f %%", area1 > 0 ? 100.0 * cov1 / area1 : 0.0)));
            PonMarca(FilaSuperficieCubierta, obj.luxPlano < 0 || obj.luxPlano <= s1.luxMinPlano ? Marca::Cumple : Marca::Ninguna);
        } else {
            f.plano->setText("----");
            PonMarca(FilaSuperficieCubierta, Marca::Ninguna);
        }
    }
    // Passing true for hayQueMedir means that a negative plane figure gets no mark, never a tick.
    auto comparado = [&](int i, double v, bool cumple) { valor(i, v, "%4.2f", cumple, true); };
    comparado(FilaUniformidadPlano, s1.uniformidadPlano, obj.uniformidadPlano < 0 || obj.uniformidadPlano >= s1.uniformidadPlano);
    const bool lumenesCumple = obj.lumenesM2 < 0 || obj.lumenesM2 <= s1.lumenesM2;
    comparado(FilaLumenes, s1.lumenesM2, lumenesCumple);
    // Lumens have no separate volume figure, so the cell repeats the plane's. With a single height
    // the branch below replaces it with "----".
    fila(FilaLumenes).volumen->setText(fila(FilaLumenes).plano->text());
    PonRojo(fila(FilaLumenes).volumen, s1.lumenesM2 >= 0 && !lumenesCumple);

    // The plane with the smaller covered area stands for the volume.
    const bool menorEs2 = alturas == 2 && cov1 > cov2;
    // On a tie the first plane is used. With 48 m² covered on the first plane and 45 on the
    // second, the second supplies both figures; if its area is 50, the volume cell reads 90.0 %.
    const double area = menorEs2 ? area2 : area1;
    const double cov = menorEs2 ? cov2 : cov1;
    if (alturas == 2) {
        Fila& sup = fila(FilaSuperficieCubierta);
        PonRojo(sup.volumen, false);
        if (p->luxMinPlano >= 0) {
            sup.volumen->setText(Q(plataforma::FormatoC("%4.1f %%", area > 0 ? 100.0 * cov / area : 0.0)));
            // Read before PonMarca overwrites estado. If the first plane earned no mark, the
            // picture is hidden again, yet estado keeps the volume's result, so here estado alone
            // does not tell whether a mark is visible.
            const bool visible = sup.estado != Marca::Ninguna;
            const Marca m = obj.luxPlano < 0 || obj.luxPlano <= p->luxMinPlano ? Marca::Cumple : Marca::NoCumple;
            PonMarca(FilaSuperficieCubierta, m);
            if (!visible)
                sup.marca->hide();
        } else {
            sup.volumen->setText("");
        }
        Fila& uni = fila(FilaUniformidadPlano);
        if (p->uniformidadPlano >= 0) {
            uni.volumen->setText(Q(plataforma::FormatoC("%4.2f", p->uniformidadPlano)));
            const bool cumple = obj.uniformidadPlano < 0 || obj.uniformidadPlano >= p->uniformidadPlano;
            // Replaces the mark set from the first plane: with two heights it follows the volume
            // figure, while the plano cell keeps its own colour.
            PonMarca(FilaUniformidadPlano, cumple ? Marca::Cumple : Marca::NoCumple);
            PonRojo(uni.volumen, !cumple);
        } else {
            uni.volumen->setText("");
        }
        lbVolumen->setText(Q(plataforma::FormatoC("h = %4.2f-%4.2f m.", obj.alturaPlano1, obj.alturaPlano2)));
        lbVolumen->show();
    } else {
        // Exactly the rows that own a volumen label; any other row here would dereference null.
        for (int i : {FilaSuperficieCubierta, FilaUniformidadPlano, FilaLumenes}) {
            fila(i).volumen->setText("----");
            PonRojo(fila(i).volumen, false);
        }
        lbVolumen->setText("");
        lbVolumen->hide();
    }
    lbAlturaPlanoMedida1->setText(Q(plataforma::FormatoC("h = %4.2f m.", obj.alturaPlano1)));
    lbIluminacionMedia->setText(Q(plataforma::FormatoC("%4.2f lx", s1.luxMedio)));
    lbFactorMantenimiento->setText(obj.factorMantenimiento >= 0 ? Q(plataforma::FormatoC("%.2f", obj.factorMantenimiento))
                                                                : QString("----"));
    // Uses the plane chosen above for the volume, so with two heights this may be the second
    // plane's area.
    lbSuperficie->setText(Q(plataforma::FormatoC("%4.1f m\u00b2", area)));
    lbSupCubierta->setText(Q(plataforma::FormatoC("%4.1f %%", area > 0 ? 100.0 * cov / area : 0.0)));
}

} // namespace calculation
