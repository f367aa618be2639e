#pragma once

#include "calculation/Geometria.h"

#include <cstdint>
#include <vector>

namespace calculation {

// Element kinds of a plan that the raster paints.
enum TipoElementoCalculo : int {
    kAreaCalculo = 0,
    kObstaculo = 1,
    kPedestal = 2,
    kRecorrido = 3,
    kPared = 4,
};

// Class of a raster pixel. A pixel outside the raster reads as kFuera.
enum class ClasePixel : std::uint8_t { kFuera = 0, kArea, kPedestal, kObstaculo };

// A plan element as the calculation sees it: its kind and its points in metres.
struct FiguraPlano {
    int tipo = 0;
    std::vector<PuntoXY> puntos;
};

// A 600 x 800 raster of the plan's zones. Areas are filled, then pedestals over them, then
// obstacles; walls are drawn last as 2-pixel lines. Filling is even-odd: a pixel belongs to a
// polygon when its centre does (vertices at pixel corners), so the right and bottom edges of a
// polygon stay outside. A wall segment paints, for every pixel of its Bresenham line, the 2 x 2
// square whose upper left pixel that is, so a sight walk cannot slip through diagonally.
class Trazador {
public:
    static constexpr int kAncho = 600;
    static constexpr int kAlto = 800;

    // Fits the plan extent (plus a 5 % margin taken from its width) into the raster.
    explicit Trazador(const Extension& limitesPlano);

    // Called again with further obstacles and walls, it draws them over what is there: they
    // paint over every other zone, so the raster is the one all the figures give at once.
    void DibujaPlano(const std::vector<FiguraPlano>& figuras);

    int PixelX(double x) const;
    int PixelY(double y) const;
    ClasePixel Clase(int columna, int fila) const;
    ClasePixel ClaseEnPunto(double x, double y) const { return Clase(PixelX(x), PixelY(y)); }
    // The segment from the luminaire to the point stays in areas or pedestals.
    bool HayVisibilidad(double x, double y, double xLuminaria, double yLuminaria) const;
    // The same answer, without the walk when no blocking pixel lies in the segment's box.
    bool HayVisibilidadRapida(double x, double y, double xLuminaria, double yLuminaria) const;
    bool EnZonaCalculo(double x, double y) const;

    double Escala() const { return escala_; }
    int OrigenX() const { return origenX_; }
    int OrigenY() const { return origenY_; }
    const Extension& ExtensionRaster() const { return extension_; }

private:
    void Rellena(const std::vector<PuntoXY>& puntos, ClasePixel clase);
    void Linea(const std::vector<PuntoXY>& puntos, ClasePixel clase);
    void Pon(int columna, int fila, ClasePixel clase);
    bool Visible(int columna, int fila) const;

    bool CajaLibre(int x0, int y0, int x1, int y1) const;

    std::vector<std::uint8_t> clases_;
    // Counts of blocking pixels above and left of each corner, (kAncho + 1) x (kAlto + 1).
    std::vector<std::int32_t> bloqueos_;
    Extension extension_;
    double escala_ = 1.0;
    std::int16_t origenX_ = 0;
    std::int16_t origenY_ = 0;
    int signoY_ = 1;
};

} // namespace calculation
