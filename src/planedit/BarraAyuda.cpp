/*
 * Paints a one-line status strip: readout cells from the left, then the current prompt on yellow
 * behind a help icon. Writers go through PonTexto, which stores the text and asks for a repaint.
 * No cell position is kept: paintEvent works out widths and left edges again from the texts, so a
 * longer readout pushes everything to its right.
 */
#include "planedit/BarraAyuda.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace planedit {

namespace {

// The "AYUDA" icon: a white question mark on a blue disc.
void DibujaIconoAyuda(QPainter& p, const QRect& r)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 70, 170));
    p.drawEllipse(r.adjusted(0, 0, -1, -1));
    p.setPen(Qt::white);
    QFont f("DejaVu Sans");
    // In a bar 16 pixels high the icon is 14 high, so the mark is 10 pixels; 6 is the floor.
    f.setPixelSize(std::max(6, r.height() - 4));
    f.setBold(true);
    p.setFont(f);
    p.drawText(r, Qt::AlignCenter, "?");
    p.restore();
}

} // namespace

BarraAyuda::BarraAyuda(QWidget* padre) : QWidget(padre)
{
    setObjectName("stbarAyuda");
    setFixedHeight(kAlto);
}

void BarraAyuda::PonTexto(int panel, const std::string& texto)
{
    // An unchanged text returns early too, which spares a repaint when the same readout is sent
    // repeatedly.
    if (panel < 0 || panel >= kPaneles || textos_[panel] == texto)
        return;
    textos_[panel] = texto;
    update();
}

const std::string& BarraAyuda::Texto(int panel) const
{
    // Static, because the method returns a reference that must outlive the call even for an index
    // out of range.
    static const std::string vacio;
    return panel < 0 || panel >= kPaneles ? vacio : textos_[panel];
}

void BarraAyuda::Limpia()
{
    for (int i = 0; i < kPaneles; ++i)
        PonTexto(i, "");
}

QFont BarraAyuda::Fuente()
{
    QFont f("Verdana");
    f.setPixelSize(11);
    return f;
}

int BarraAyuda::AnchoPanel(int panel) const
{
    const int texto = QFontMetrics(Fuente()).horizontalAdvance(QString::fromStdString(textos_[panel]));
    return std::max(kAnchoPanel, texto + 4);
}

int BarraAyuda::InicioPanel(int panel) const
{
    int x = 0;
    // The second bound stops the sum after the readouts: the prompt starts at 350 when every text
    // fits its 70 pixels.
    for (int i = 0; i < panel && i < kPaneles - 1; ++i)
        x += AnchoPanel(i);
    return x;
}

void BarraAyuda::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    p.setFont(Fuente());
    p.setPen(Qt::black);
    const int h = height();
    for (int i = 0; i < kPaneles - 1; ++i) {
        const QRect celda(InicioPanel(i), 0, AnchoPanel(i) - 2, h);
        p.setPen(QColor(160, 160, 160));
        p.drawLine(celda.topRight(), celda.bottomRight());
        p.setPen(Qt::black);
        p.drawText(celda, Qt::AlignLeft | Qt::AlignTop, QString::fromStdString(textos_[i]));
    }
    const std::string& aviso = textos_[kPaneles - 1];
    if (aviso.empty())
        return;
    const int izquierda = InicioAviso();
    DibujaIconoAyuda(p, QRect(izquierda, 0, h - 2, h - 2));
    // The strip has room for a single line, and the yellow box is measured on the text after this
    // replacement.
    const QString texto = QString::fromStdString(aviso).replace('\n', ' ');
    const QRect caja(izquierda + h - 2, 0, p.fontMetrics().horizontalAdvance(texto) + 2, h);
    p.fillRect(caja, QColor(255, 255, 0));
    p.drawText(caja, Qt::AlignLeft | Qt::AlignTop, texto);
}

} // namespace planedit
