/*
 * Draws a function as an x-y curve in a rectangle of a drawing context, with frame, axes, labels
 * and optional titles. Ranges, reference and titles are set beforehand; Dibuja then fixes the
 * vertical direction and the inner area, on which PixelX and PixelY depend. It samples the
 * function from xmin_ to xmax_, ends the curve in an arrowhead and leaves the axes to DibujaEjes.
 * Offsets up or down are multiplied by signoY_, so the same code serves contexts whose y grows
 * either way.
 */
#include "calculation/windows/GrafXY.h"

#include "plataforma/base/Numeros.h"
#include "plataforma/dibujo/Region.h"
#include "reports/texto/DibujoGDI.h"
#include "reports/texto/TipoFuente.h"

#include <cmath>
#include <numbers>

namespace calculation {

using plataforma::ContextoDibujo;
using plataforma::Pluma;
using plataforma::Rectangulo;

GrafXY::GrafXY(double xmin, double ymin, double xmax, double ymax, Funcion funcion, bool etiquetasGrandes)
    : xmin_(xmin), ymin_(ymin), xmax_(xmax), ymax_(ymax), funcion_(std::move(funcion)),
      etiquetasGrandes_(etiquetasGrandes)
{
}

// The order of the arguments differs from the constructor's, which takes both minima first; since
// all four are doubles, a mix-up compiles.
void GrafXY::PonRangos(double xmin, double xmax, double ymin, double ymax)
{
    xmin_ = xmin;
    xmax_ = xmax;
    ymin_ = ymin;
    ymax_ = ymax;
}

void GrafXY::PonReferencia(double valor)
{
    // From here on, samples not above this value are drawn in colorReferencia.
    referencia_ = valor;
    mostrarReferencia_ = true;
}

void GrafXY::PonTitulos(std::optional<std::string> titulo, std::optional<std::string> tituloX,
                        std::optional<std::string> tituloY)
{
    titulo_ = std::move(titulo);
    tituloX_ = std::move(tituloX);
    tituloY_ = std::move(tituloY);
}

int GrafXY::PixelX(double x) const
{
    // Linear from the range to area_, so it needs area_ set by Dibuja and xmax_ different from
    // xmin_. With the area from 30 to 330 and a range of 0 to 10, x = 2.5 gives 105.
    return static_cast<int>(std::trunc(area_.izquierda + (area_.derecha - area_.izquierda) * (x - xmin_) / (xmax_ - xmin_)));
}

int GrafXY::PixelY(double y) const
{
    // Measured up from the lower edge. When y grows upwards abajo is the smaller number, the
    // difference turns negative and the formula still holds.
    return static_cast<int>(std::trunc(area_.abajo - (area_.abajo - area_.arriba) * (y - ymin_) / (ymax_ - ymin_)));
}

void GrafXY::Dibuja(ContextoDibujo& dc, int izquierda, int arriba, int derecha, int abajo, bool marcoSimple)
{
    // -1 when abajo is less than arriba, that is, when y grows upwards.
    signoY_ = abajo - arriba < 0 ? -1 : 1;
    const Pluma plumaCurva{plataforma::PS_SOLID, 1, colorCurva};
    const Pluma plumaReferencia{plataforma::PS_SOLID, 1, colorReferencia};
    const Pluma anterior = dc.PonPluma(plumaCurva);

    if (marcoSimple) {
        // The null brush leaves the background as it is; only the outline is drawn.
        const plataforma::Brocha previa = dc.PonBrocha(plataforma::Brocha{plataforma::BS_NULL, 0});
        dc.DibujaRectangulo(Rectangulo{izquierda, arriba, derecha, abajo});
        dc.PonBrocha(previa);
    } else {
        reports::Marco3D(dc, izquierda, arriba, derecha, abajo, colorFondo, false);
    }

    double paso = paso_;
    // Without a usable paso_, the step gives one sample per unit of the outer width: a range of 10
    // over 400 units is sampled every 0.025.
    if (paso < 1e-6)
        paso = derecha != izquierda ? (xmax_ - xmin_) / (derecha - izquierda) : xmax_ - xmin_;
    // A step of zero or less, as from swapped left and right edges, would keep the sampling loop
    // from ending.
    if (!(paso > 0.0))
        paso = xmax_ - xmin_;  // an empty rectangle: one sample

    margen_ = etiquetasGrandes_ ? 40 : 30;
    // Must precede the first use of PixelX or PixelY, which read area_.
    area_ = Rectangulo{izquierda + margen_, arriba + signoY_ * margen_, derecha - margen_, abajo - signoY_ * margen_};
    {
        const plataforma::Brocha previa = dc.PonBrocha(plataforma::Brocha{plataforma::BS_NULL, 0});
        dc.DibujaRectangulo(area_);
        dc.PonBrocha(previa);
    }

    if (funcion_) {
        // Values beyond ymin_ and ymax_ are still drawn, and the clip cuts them at the frame.
        const plataforma::Region recorte = plataforma::Region::Rectangular(area_);
        dc.SeleccionaRecorte(&recorte);
        auto pluma = [&](double y) {
            // The pen is chosen by the sample a segment ends at, so a segment crossing the
            // reference has one colour.
            dc.PonPluma(y > referencia_ || !mostrarReferencia_ ? plumaCurva : plumaReferencia);
        };
        // A sample without a value (NaN) is a gap in the curve, never a drop to the axis:
        // the curve starts again at the next sample that has one.
        bool hueco = true, conValor = false;
        int px = 0, py = 0, prevX = 0, prevY = 0;
        auto muestra = [&](double x) {
            const double y = funcion_(x);
            if (std::isnan(y)) {
                hueco = true;
                return;
            }
            pluma(y);
            // The previous point is kept for the direction of the arrowhead. After a gap it equals
            // the new point, so a curve ending in a lone sample gets an angle of 0 and points
            // right.
            prevX = hueco ? PixelX(x) : px;
            prevY = hueco ? PixelY(y) : py;
            px = PixelX(x);
            py = PixelY(y);
            if (hueco)
                dc.MueveA(px, py);
            else
                dc.LineaA(px, py);
            hueco = false;
            conValor = true;
        };
        int muestras = 0;
        for (double x = xmin_; x < xmax_; x += paso, ++muestras)
            muestra(x);
        // One sample only moves the pen; a second at xmax_ gives it a line to draw.
        if (muestras == 1)
            muestra(xmax_);
        if (conValor) {
            // The arrowhead is two strokes of 12 units, 30 degrees to either side of the last
            // segment, meeting at the last sample that had a value.
            const double t = std::atan2(py - prevY, px - prevX);
            constexpr double kPi6 = std::numbers::pi / 6.0;
            dc.MueveA(px + static_cast<int>(std::trunc(-12 * std::cos(t + kPi6))),
                      py + static_cast<int>(std::trunc(-12 * std::sin(t + kPi6))));
            dc.LineaA(px, py);
            dc.LineaA(px + static_cast<int>(std::trunc(-12 * std::cos(t - kPi6))),
                      py + static_cast<int>(std::trunc(-12 * std::sin(t - kPi6))));
        }
        // Drawn after the curve, so it lies on top, and left out when it would coincide with an
        // edge of the frame or fall outside.
        if (mostrarReferencia_ && ymin_ < referencia_ && referencia_ < ymax_) {
            dc.PonPluma(plumaReferencia);
            dc.MueveA(PixelX(xmin_), PixelY(referencia_));
            dc.LineaA(PixelX(xmax_), PixelY(referencia_));
        }
        // The labels and titles lie in the margin, outside area_, so the clip has to go before
        // DibujaEjes.
        dc.SeleccionaRecorte(nullptr);
    }
    DibujaEjes(dc, Rectangulo{izquierda, arriba, derecha, abajo});
    dc.PonPluma(anterior);
}

void GrafXY::DibujaEjes(ContextoDibujo& dc, const Rectangulo&)
{
    // Paired with Restaura at the end, so pen, colours and alignment set in between do not reach
    // the caller.
    dc.Guarda();
    dc.PonPluma(Pluma{plataforma::PS_SOLID, 1, colorEjes});
    const int altoEtiqueta = etiquetasGrandes_ ? 20 : 12;
    reports::TipoFuente etiquetas("Verdana", altoEtiqueta, 0);
    etiquetas.Selecciona(dc);
    dc.PonColorTexto(colorTexto);
    dc.PonColorFondo(colorFondo);
    dc.PonModoFondo(plataforma::TRANSPARENT);

    // Ticks stand on whole units inside the range: from -1.5 to 2.4 they are -1, 0, 1 and 2.
    const double xs = std::ceil(xmin_), xe = std::floor(xmax_);
    const double ys = std::ceil(ymin_), ye = std::floor(ymax_);
    for (double x = xs; x <= xe; x += 1.0) {
        dc.MueveA(PixelX(x), PixelY(ymin_) - 8 * signoY_);
        dc.LineaA(PixelX(x), PixelY(ymin_));
    }
    for (double y = ys; y <= ye; y += 1.0) {
        dc.MueveA(PixelX(xmin_), PixelY(y));
        dc.LineaA(PixelX(xmin_) + 8, PixelY(y));
    }

    dc.PonAlineacionTexto(plataforma::TA_CENTER | plataforma::TA_TOP);
    const int filaX = PixelY(ymin_) + 8 * signoY_;
    // Zero gets its own label only strictly between the end labels; at an end it would be written
    // twice.
    if (xs < 0.0 && 0.0 < xe)
        dc.EscribeTexto(PixelX(0.0), filaX, "0.0");
    dc.EscribeTexto(PixelX(xs), filaX, plataforma::FormatoC("%2.1f", xs));
    dc.EscribeTexto(PixelX(xe), filaX, plataforma::FormatoC("%2.1f", xe));

    dc.PonAlineacionTexto(plataforma::TA_RIGHT | plataforma::TA_BOTTOM);
    const int columnaY = PixelX(xmin_) - 8;
    // The text is aligned by its bottom, so moving it half its height centres it on the tick.
    const int medio = signoY_ * altoEtiqueta / 2;
    if (ys < 0.0 && 0.0 < ye)
        dc.EscribeTexto(columnaY, PixelY(0.0) + medio, "0.0");
    dc.EscribeTexto(columnaY, PixelY(ys) + medio, plataforma::FormatoC("%2.1f", ys));
    dc.EscribeTexto(columnaY, PixelY(ye) + medio, plataforma::FormatoC("%2.1f", ye));
    // The label font is released before the title font is selected.
    etiquetas.Libera();

    if (titulo_ || tituloX_ || tituloY_) {
        const int altoTitulo = etiquetasGrandes_ ? 20 : 18;
        reports::TipoFuente titulos("Verdana", altoTitulo, 0);
        titulos.Selecciona(dc);
        // Centres the title line in the margin: with margin 30 and height 18 the offset is -6,
        // leaving 6 units below the text and 6 above.
        const int filaTitulo = PixelY(ymax_) + ((altoTitulo - margen_) * signoY_) / 2;
        if (titulo_) {
            dc.PonAlineacionTexto(plataforma::TA_CENTER | plataforma::TA_BOTTOM);
            dc.EscribeTexto(PixelX((xmax_ - xmin_) / 2), filaTitulo, "- " + *titulo_ + " -");
        }
        if (tituloX_) {
            // In the margin beyond the axis's end, just above the axis: centred under the end
            // it stood on the last value ("(m)" over "16.0").
            dc.PonAlineacionTexto(plataforma::TA_CENTER | plataforma::TA_BASELINE);
            dc.EscribeTexto(PixelX(xmax_) + margen_ / 2, PixelY(ymin_) - 3 * signoY_, *tituloX_);
        }
        if (tituloY_) {
            dc.PonAlineacionTexto(plataforma::TA_CENTER | plataforma::TA_BOTTOM);
            dc.EscribeTexto(PixelX(xmin_), filaTitulo, *tituloY_);
        }
        titulos.Libera();
    }
    dc.Restaura();
}

} // namespace calculation
