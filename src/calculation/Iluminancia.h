#pragma once

#include "calculation/Fotometria.h"
#include "calculation/Trazador.h"
#include "common/Plano.h"

#include <cstdint>
#include <string>
#include <vector>

namespace projectdb {
struct Producto;
}

namespace calculation {

// References found missing during one calculation, each listed once ("," between them) and
// only while the list stays within 1023 characters.
struct ReferenciasFaltantes {
    std::string sinProducto;
    std::string sinFotometria;
    void Vacia();
    bool Alguna() const { return !sinProducto.empty() || !sinFotometria.empty(); }
};
void AgregaReferencia(std::string& lista, const std::string& referencia);
// The end-of-calculation text: message 257 with the photometry list, then 357 with the
// product list; at most 1023 characters.
std::string TextoFaltantes(const ReferenciasFaltantes& f);

// Photometric angles G (vertical) and C of the point seen from the luminaire, radians.
void AngulosFotometricos(double x, double y, double z, double xl, double yl, double zl, double alfa, double beta,
                         double gamma, double* g, double* c);

// The placed items that take part in the calculation, in list order.
std::vector<const common::ProductoColocado*> ItemsCalculables(const common::Plano& plano);

// Flux of an item: the product's LT, times its sign factor when the item carries a sign,
// times the maintenance factor when one is given (not -1.0).
double FlujoItem(const projectdb::Producto& p, const common::ProductoColocado& item, double factorMantenimiento);

// Total emergency flux of the plan's placed items (kind 5 only when centralised).
double FlujoTotalLuminarias(const common::Plano& plano);

// Why an item gave no light although the point sees it.
enum class Falta : std::uint8_t { kNinguna = 0, kProducto, kFotometria };

// Illuminance one luminaire gives on a horizontal surface at the point, by the plain
// algorithm: sight on the raster, product lookup, the photometric file opened, validated,
// read and closed. A luminaire below the plane gives nothing.
double IluminanciaLuminaria(double x, double y, double z, const common::ProductoColocado& item,
                            const Trazador& trazador, double factorMantenimiento,
                            const CarpetasFotometria& carpetas, Falta* falta);

} // namespace calculation
