#pragma once

#include "dxf/DXFVelmo.h"

#include <string>

namespace common {
struct Plano;
}
namespace calculation {
struct Trama;
}

namespace dxf {

// The drawing of a plan with its results: layer entries and entities of the plan, its
// products, strips, routes, safety items, isolux curves of the valid grids and a legend.
// Each content writer gives 0, 1 when an entity failed, 2 when a list could not be had.
class ExportacionDXF : public DXFVelmo {
public:
    // The grids are those of the plan's two measuring planes; either may be null.
    ExportacionDXF(const std::filesystem::path& fichero, common::Plano* plano, calculation::Trama* plano1,
                   calculation::Trama* plano2);

    int EscribeAreas();
    int EscribeProductos();
    int EscribeTramos(const std::string& idPlano);
    int EscribeTramo(const std::string& tramo);
    int EscribeRecorridos();
    int EscribePuntosSeguridad();
    int EscribeIsolux();
    int EscribeCurvaIsolux(calculation::Trama& trama, double nivel, const std::string& capa, int color);
    int EscribeLeyenda();
    int LeyendaProductos(double x0, double& y);

    // "CURVAS_ISOLUX_a_%dm_y_%.2dcm" for a height in metres.
    static std::string NombreCapaIsolux(double altura);
    // The rotation in radians and the block name of a placed product turned by gamma.
    static double GiroProducto(double gamma, double alfa, std::string& nombre);

protected:
    int EscribeEntradasCapas() override;
    int EscribeContenidoEntidades() override;

private:
    // The grid of plane p (1 or 2) when the calculation is valid and has that plane.
    calculation::Trama* TramaValida(int p) const;

    common::Plano* plano_;
    calculation::Trama* plano1_;
    calculation::Trama* plano2_;
};

// The plan's calculation on these grids is valid (one or two measuring planes as its
// objectives say).
bool CalculoValidoPlano(const common::Plano* plano, const calculation::Trama* plano1,
                        const calculation::Trama* plano2);

} // namespace dxf
