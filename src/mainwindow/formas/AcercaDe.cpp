/*
 * Builds two fixed-size about boxes, with a drawn plate as picture, labels at set positions and a
 * close button. Each constructor creates its widgets first and calls ActualizaTextos last, which
 * fills them from the message table and can run again after a change of language. The second box
 * also shows the maker's contact data, which come from ObtenDatosFabricante, and makes the web and
 * mail labels clickable through a small event filter.
 */
#include "mainwindow/formas/AcercaDe.h"

#include "common/Textos.h"
#include "mainwindow/formas/DatosFabricante.h"

#include <QDesktopServices>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QUrl>

#include <functional>

namespace mainwindow {

namespace {

QString Texto(int id)
{
    return QString::fromStdString(common::TextoPorId(id));
}

// The pictures of the two boxes: a plain plate with the name on it.
QPixmap Placa(QSize tamano, const QColor& fondo, const QString& texto, int puntos)
{
    // The size is in pixels and the pixmap is filled before drawing, since a new QPixmap has
    // undefined content.
    QPixmap p(tamano);
    p.fill(fondo);
    QPainter pintor(&p);
    pintor.setPen(Qt::white);
    QFont f("DejaVu Sans");
    f.setPointSize(puntos);
    f.setBold(true);
    pintor.setFont(f);
    pintor.drawText(p.rect(), Qt::AlignCenter, texto);
    return p;
}

QLabel* Etiqueta(QWidget* padre, const char* nombre, QRect sitio, Qt::Alignment alineacion = Qt::AlignLeft)
{
    auto* l = new QLabel(padre);
    l->setObjectName(nombre);
    l->setGeometry(sitio);
    // Callers choose only the horizontal alignment; vertical centring is added to every label.
    l->setAlignment(alineacion | Qt::AlignVCenter);
    return l;
}

// Runs `accion` when the label is clicked with the left button.
class Pulsacion : public QObject {
public:
    // The label is made the parent, so it deletes the filter together with itself. That is why the
    // callers use new and keep no pointer.
    Pulsacion(QLabel* etiqueta, std::function<void()> accion) : QObject(etiqueta), accion_(std::move(accion))
    {
        // A QLabel has no clicked signal, so its events are watched from outside instead of
        // subclassing it.
        etiqueta->installEventFilter(this);
        etiqueta->setCursor(Qt::PointingHandCursor);
    }
    bool eventFilter(QObject*, QEvent* e) override
    {
        // Acts on the release of the left button and returns true, so the label does not see that
        // event; all others go on to it.
        if (e->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
            accion_();
            return true;
        }
        return false;
    }

private:
    std::function<void()> accion_;
};

} // namespace

TFormAcercaDeVelmo::TFormAcercaDeVelmo(QWidget* owner) : QDialog(owner)
{
    setObjectName("FormAcercaDeVelmo");
    setFixedSize(300, 180);
    setAutoFillBackground(true);
    QPalette pal = palette();
    // The Window role is the colour that the automatic background fill uses.
    pal.setColor(QPalette::Window, QColor(220, 224, 226));
    setPalette(pal);
    Image1 = Etiqueta(this, "Image1", {16, 16, 121, 25});
    Image1->setPixmap(Placa({121, 25}, QColor(0, 90, 160), "VELMO", 11));
    lbTitVersion = Etiqueta(this, "lbTitVersion", {16, 56, 80, 20});
    lbVersion = Etiqueta(this, "lbVersion", {96, 56, 190, 20});
    lbDesarrollo = Etiqueta(this, "lbDesarrollo", {16, 84, 270, 20});
    lbDerechos = Etiqueta(this, "lbDerechos", {16, 106, 270, 20});
    bitbtCerrar = new QPushButton(this);
    bitbtCerrar->setObjectName("bitbtCerrar");
    bitbtCerrar->setGeometry(200, 140, 85, 27);
    // done closes the dialog and makes exec return 1.
    connect(bitbtCerrar, &QPushButton::clicked, this, [this] { done(1); });
    // Has to come last, as it writes to every label and to the button.
    ActualizaTextos();
}

// Changes texts only and creates nothing, so it can be called any number of times.
void TFormAcercaDeVelmo::ActualizaTextos()
{
    setWindowTitle(Texto(837));
    lbTitVersion->setText(Texto(838));
    lbVersion->setText(Texto(103));
    lbDesarrollo->setText(Texto(839));
    lbDerechos->setText(Texto(840));
    bitbtCerrar->setText(Texto(487));
}

TFormAcercaDeBrenhart::TFormAcercaDeBrenhart(QWidget* owner) : QDialog(owner)
{
    setObjectName("FormAcercaDeBrenhart");
    // The height is 494: the picture ends at y = 7 + 288 = 295, the labels start at 300 and the
    // button ends at 450 + 27 = 477.
    setFixedSize(641, 344 + 150);
    Image1 = Etiqueta(this, "Image1", {7, 7, 627, 288});
    Image1->setPixmap(Placa({627, 288}, QColor(170, 20, 30), "BRENHART", 36));
    const Qt::Alignment centro = Qt::AlignHCenter;
    // The legend and the address lines span the picture's width and are centred under it; the
    // contact data below stand in two columns, each a title of 50 pixels followed by its value.
    lbLeyenda = Etiqueta(this, "lbLeyenda", {7, 300, 627, 20}, centro);
    lbDireccion1 = Etiqueta(this, "lbDireccion1", {7, 322, 627, 18}, centro);
    lbDireccion2 = Etiqueta(this, "lbDireccion2", {7, 340, 627, 18}, centro);
    lbDireccion3 = Etiqueta(this, "lbDireccion3", {7, 358, 627, 18}, centro);
    lbTitTel = Etiqueta(this, "lbTitTel", {60, 386, 50, 18});
    lbTel = Etiqueta(this, "lbTel", {110, 386, 200, 18});
    lbTitFax = Etiqueta(this, "lbTitFax", {330, 386, 50, 18});
    lbFax = Etiqueta(this, "lbFax", {380, 386, 200, 18});
    lbTitWeb = Etiqueta(this, "lbTitWeb", {60, 408, 50, 18});
    lbWeb = Etiqueta(this, "lbWeb", {110, 408, 210, 18});
    lbTitMail = Etiqueta(this, "lbTitMail", {330, 408, 50, 18});
    lbMail = Etiqueta(this, "lbMail", {380, 408, 220, 18});
    bitbtCerrar = new QPushButton(this);
    bitbtCerrar->setObjectName("bitbtCerrar");
    bitbtCerrar->setGeometry(549, 450, 85, 27);
    connect(bitbtCerrar, &QPushButton::clicked, this, [this] { done(1); });

    // These values do not depend on the language, so they are set once here and not in
    // ActualizaTextos.
    const DatosFabricante& d = ObtenDatosFabricante();
    lbTel->setText(QString::fromStdString(d.telefono));
    lbFax->setText(QString::fromStdString(d.fax));
    lbWeb->setText(QString::fromStdString(d.web));
    lbMail->setText(QString::fromStdString(d.mail));
    for (QLabel* l : {lbWeb, lbMail}) {
        // font() gives a read-only reference, so a copy is changed and set again.
        QFont f = l->font();
        f.setUnderline(true);
        l->setFont(f);
    }
    // The filter belongs to its label, and the label to this dialog, so the captured this outlives
    // every call.
    new Pulsacion(lbWeb, [this] { lbWebClick(); });
    new Pulsacion(lbMail, [this] { lbMailClick(); });
    ActualizaTextos();
}

void TFormAcercaDeBrenhart::ActualizaTextos()
{
    setWindowTitle(Texto(841));
    lbLeyenda->setText(Texto(842));
    lbDireccion1->setText(Texto(843));
    lbDireccion2->setText(Texto(844));
    lbDireccion3->setText(Texto(845));
    lbTitTel->setText(Texto(846));
    lbTitFax->setText(Texto(847));
    lbTitMail->setText(Texto(850));
    // The tooltip goes on the clickable value and not on its title; the value's own text is left
    // alone.
    lbMail->setToolTip(Texto(851));
    lbTitWeb->setText(Texto(848));
    lbWeb->setToolTip(Texto(849));
    bitbtCerrar->setText(Texto(487));
    bitbtCerrar->setToolTip(Texto(487));
}

void TFormAcercaDeBrenhart::lbWebClick()
{
    // The stored text is used as it is, the same that the label shows; QUrl's constructor adds no
    // scheme to it.
    QDesktopServices::openUrl(QUrl(QString::fromStdString(ObtenDatosFabricante().web)));
}

void TFormAcercaDeBrenhart::lbMailClick()
{
    // Put together from parts: the stored mail text has no scheme of its own, so it becomes the
    // path after "mailto:". openUrl then hands it to the desktop's mail program.
    QUrl url;
    url.setScheme("mailto");
    url.setPath(QString::fromStdString(ObtenDatosFabricante().mail));
    QDesktopServices::openUrl(url);
}

} // namespace mainwindow
