/*
 * Draws the bar of greys with its logarithmic scale, from the plan's objective up to 20 lx, and
 * records it as a standard metafile. The bar and its marks take their x from the same position
 * function with the same limits, so a mark stands where its grey begins. The metafile routine sets
 * the mapping and the device scale first and then draws into the recorder through the same routine
 * that serves other contexts.
 */
#include "reports/informe/Leyenda.h"

#include "calculation/GrisLux.h"
#include "common/ProyectoActual.h"
#include "common/Textos.h"
#include "plataforma/base/Numeros.h"
#include "plataforma/dibujo/GrabadorWMF.h"
#include "reports/informe/VistasInforme.h"
#include "reports/texto/SalidaTexto.h"
#include "reports/texto/TipoFuente.h"

#include <QTransform>

#include <cmath>
#include <cstdlib>

namespace reports {

namespace {

constexpr double kValoresLeyenda[] = {0, 0.01, 0.1, 0.2, 0.5, 1, 3, 5, 7.5, 10, 15, 20};
constexpr double kMaximoLeyenda = 20.0;

double ObjetivoPlano()
{
    // Without objectives the result is -1, and the scale then starts at the 0.001 floor of
    // PosicionLogaritmica.
    const common::Objetivos* o = common::ObtenObjetivosPlano();
    return o ? o->luxPlano : -1.0;
}

void Marca(plataforma::ContextoDibujo& dc, int32_t x, int32_t y12, int32_t y5, int32_t y14,
           const std::string& etiqueta)
{
    dc.MueveA(x, y12);
    dc.LineaA(x, y5);
    dc.EscribeTexto(x, y14, etiqueta);
}

} // namespace

int PosicionLogaritmica(double valor, double minimo, double maximo, int p0, int p1)
{
    // The floors keep the logarithms finite. The two tests below leave mn <= valor < mx, so the
    // divisor is above zero. Value 5 on a scale from 1 to 20 over 0 to 1000 gives 1000 * ln 5 / ln
    // 20 = 537.2, so 537.
    const double mn = minimo >= 0.001 ? minimo : 0.001;
    const double mx = maximo >= 0.002 ? maximo : 0.002;
    if (valor < mn)
        return p0;
    if (valor >= mx)
        return p1;
    return static_cast<int>(
        std::trunc(p0 + (p1 - p0) * (std::log(valor) - std::log(mn)) / (std::log(mx) - std::log(mn))));
}

void DibujaLeyenda(plataforma::ContextoDibujo& dc, int32_t izquierda, int32_t arriba, int32_t derecha,
                   int32_t abajo)
{
    // Heights are given as millimetres away from the top edge: with top 30 and y growing downward,
    // y(5) is 80 and y(10) is 130.
    const int32_t d = abajo < arriba ? -1 : 1;
    const auto y = [&](int32_t mm) { return arriba + d * 10 * mm; };
    const int fondo = dc.PonModoFondo(plataforma::TRANSPARENT);
    const int32_t ancho = std::abs(derecha - izquierda);
    // The bar leaves 5 mm free at either end of the outline.
    const int32_t s = ancho - 100;
    const double e = ObjetivoPlano();

    TipoFuente titulo("Arial", -30, 0);
    titulo.PonSubrayado(1);
    titulo.Selecciona(dc);
    ImprimeTextoAlineado(dc, izquierda, arriba, common::TextoPorId(361), derecha, 0);
    titulo.Libera();

    const int32_t x = izquierda + 50;
    // Each rectangle reaches to the bar's right end and the next one covers it from its own
    // position on, so the steps leave no gaps.
    for (double v = e; v <= kMaximoLeyenda; v += 0.01)
        calculation::DibujaRectanguloGris(dc, calculation::NivelGrisLux(e, kMaximoLeyenda, v),
                                          x + PosicionLogaritmica(v, e, kMaximoLeyenda, 0, s), y(10), x + s,
                                          y(5));

    TipoFuente marcas("Arial", 20, 0);
    marcas.Selecciona(dc);
    const unsigned alineacion = dc.PonAlineacionTexto(plataforma::TA_CENTER | plataforma::TA_TOP);
    // This is 0 at the left end, but s once the objective reaches 20; no table value is then
    // greater, and the objective's mark stands alone.
    const int32_t x0 = PosicionLogaritmica(e, e, kMaximoLeyenda, 0, s);
    Marca(dc, x + x0, y(12), y(5), y(14), plataforma::FormatoC(e >= 10 ? "%.0lf" : "%.2lf", e));
    for (double valor : kValoresLeyenda) {
        if (valor <= e)
            continue;
        const int32_t xv = PosicionLogaritmica(valor, e, kMaximoLeyenda, 0, s);
        // Marks less than 2 mm from the objective's are dropped to keep the labels apart: with
        // objective 0.49 and s = 1000, the value 0.5 falls at 5 and is left out.
        if (xv - x0 >= 20)
            Marca(dc, x + xv, y(12), y(5), y(14),
                  plataforma::FormatoC(valor >= 10 ? "%.0lf" : valor >= 0.1 ? "%.1lf" : "%.2lf", valor));
    }
    // Left alignment makes the unit start 3 mm past the bar instead of being centred there.
    dc.PonAlineacionTexto(plataforma::TA_LEFT | plataforma::TA_TOP);
    dc.EscribeTexto(x + s + 30, y(14), "lx.");
    dc.PonAlineacionTexto(alineacion);
    marcas.Libera();

    dc.MueveA(izquierda, y(10));
    dc.LineaA(izquierda + ancho, y(10));
    dc.LineaA(izquierda + ancho, y(5));
    dc.LineaA(izquierda, y(5));
    dc.LineaA(izquierda, y(10));
    dc.PonModoFondo(fondo);
}

plataforma::Metafichero CreaMetaficheroLeyenda(InformeRTF*, double x1, double y1, double x2, double y2)
{
    const auto w = static_cast<int32_t>((x2 - x1) * 100);
    const auto h = static_cast<int32_t>((y2 - y1) * 100);
    plataforma::GrabadorWMF grabador;
    // The window extent takes effect in this mode, so the mode is set first.
    grabador.PonModoMapeo(plataforma::MM_ANISOTROPIC);
    grabador.PonExtensionVentana(std::abs(w), std::abs(h));
    grabador.PonOrigenVentana(0, 0);
    // The picture's units are tenths of a millimetre: texts are measured at that size on
    // the recorder's reference device, not at the unit viewport the mapping leaves.
    const double pixelesPorUnidad = grabador.PuntosPorPulgadaX() / 254.0;
    // An inch has 254 tenths of a millimetre: at 96 dots per inch, 1600 units become about 605
    // pixels.
    grabador.PonAjusteDispositivo(QTransform::fromScale(std::abs(w) * pixelesPorUnidad, std::abs(h) * pixelesPorUnidad));
    DibujaLeyenda(grabador, 30, 30, w - 30, h - 30);
    plataforma::Metafichero m = grabador.Termina();
    if (VistasInforme* vistas = ObtenVistasInforme())
        vistas->ActualizaVista();
    return m;
}

} // namespace reports
