#pragma once

#include "plataforma/dibujo/ContextoDibujo.h"

#include <functional>
#include <optional>
#include <string>

namespace calculation {

// The graph of y = f(x) in a rectangle of any context: framed plot area, integer ticks, the
// first and last values, titles, the sampled curve with an arrowhead at its end and a
// reference line, the curve at or below the reference drawn in the reference colour. A
// function value of NaN means no value there: the curve has a gap.
class GrafXY {
public:
    using Funcion = std::function<double(double)>;

    GrafXY(double xmin, double ymin, double xmax, double ymax, Funcion funcion, bool etiquetasGrandes);

    // Note the order: the x pair first.
    void PonRangos(double xmin, double xmax, double ymin, double ymax);
    void PonPaso(double paso) { paso_ = paso; }
    void PonReferencia(double valor);
    // An empty optional leaves that title out.
    void PonTitulos(std::optional<std::string> titulo, std::optional<std::string> tituloX,
                    std::optional<std::string> tituloY);
    void PonFuncion(Funcion funcion) { funcion_ = std::move(funcion); }

    void Dibuja(plataforma::ContextoDibujo& dc, int izquierda, int arriba, int derecha, int abajo,
                bool marcoSimple);
    void DibujaEjes(plataforma::ContextoDibujo& dc, const plataforma::Rectangulo& rect);

    // Valid once Dibuja has set the plot area.
    int PixelX(double x) const;
    int PixelY(double y) const;
    const plataforma::Rectangulo& AreaGrafico() const { return area_; }
    int Margen() const { return margen_; }
    double Xmax() const { return xmax_; }
    double Ymax() const { return ymax_; }
    double Referencia() const { return referencia_; }
    bool TieneFuncion() const { return static_cast<bool>(funcion_); }
    const std::optional<std::string>& Titulo() const { return titulo_; }
    int SignoY() const { return signoY_; }

    plataforma::Color colorFondo = plataforma::ColorRGB(192, 192, 192);
    plataforma::Color colorTexto = plataforma::ColorRGB(0, 0, 0);
    plataforma::Color colorEjes = plataforma::ColorRGB(0, 0, 0);
    plataforma::Color colorCurva = plataforma::ColorRGB(0, 0, 160);
    plataforma::Color colorReferencia = plataforma::ColorRGB(128, 0, 0);

private:
    double xmin_, ymin_, xmax_, ymax_;
    double paso_ = 0.0;
    double referencia_ = 0.0;
    Funcion funcion_;
    bool mostrarReferencia_ = false;
    std::optional<std::string> titulo_, tituloX_, tituloY_;
    int margen_ = 30;
    int signoY_ = 1;
    bool etiquetasGrandes_;
    plataforma::Rectangulo area_{};
};

} // namespace calculation
