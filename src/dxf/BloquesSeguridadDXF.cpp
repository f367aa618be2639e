// The symbols of the safety items, drawn on layer "0" around the block's base point.
#include "dxf/EscritorDXF.h"

#include "common/Textos.h"

namespace dxf {

namespace {

constexpr int kTextoPuntoSeguridad = 433;
constexpr int kTextoCuadroElectrico = 479;

const std::vector<PuntoDXF> kCuadrado = {
    {-0.075, 0.075}, {0.075, 0.075}, {0.075, -0.075}, {-0.075, -0.075}, {-0.075, 0.075}};

} // namespace

int EscritorDXF::BloquePuntoSeguridad()
{
    int f = CabeceraBloque(common::TextoPorId(kTextoPuntoSeguridad));
    f |= Polilinea(kCuadrado, 0, "0", 0);
    f |= FinBloque();
    return f ? 1 : 0;
}

int EscritorDXF::BloqueCuadroElectrico()
{
    int f = CabeceraBloque(common::TextoPorId(kTextoCuadroElectrico));
    f |= Polilinea(kCuadrado, 0, "0", 0);
    f |= Polilinea({{0.075, 0.075}, {-0.075, -0.075}}, 0, "0", 0);
    f |= FinBloque();
    return f ? 1 : 0;
}

} // namespace dxf
