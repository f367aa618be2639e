/*
 * Computes the light one placed luminaire gives at a point, and the flux figures and
 * missing-reference texts around it. IluminanciaLuminaria runs from sight test to product lookup,
 * flux, photometric file and finally the shared arithmetic in detalle::Luz, and each stage can end
 * it with 0.0. Its Falta result tells a caller which reference list an item belongs in. No state
 * is kept between calls, so the product and its file are looked up again for each point.
 */
#include "calculation/Iluminancia.h"

#include "calculation/LuzLuminaria.h"
#include "common/Textos.h"
#include "projectdb/BaseProductos.h"

namespace calculation {

namespace {

constexpr std::size_t kMaxTexto = 1023;

// Cut at a character boundary.
void Recorta(std::string& s, std::size_t max)
{
    if (s.size() <= max)
        return;
    // s[n] is the first byte dropped. While it is a UTF-8 continuation byte the cut moves back, so
    // a character straddling the limit goes out whole.
    std::size_t n = max;
    while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80)
        --n;
    s.resize(n);
}

projectdb::Producto* Busca(const common::ProductoColocado& item)
{
    // The lookup trims its arguments in place: the item keeps its own texts.
    std::optional<std::string> codigo = item.codigo;
    std::optional<std::string> referencia = item.referencia;
    return projectdb::BuscaProducto(codigo, referencia);
}

} // namespace

void ReferenciasFaltantes::Vacia()
{
    sinProducto.clear();
    sinFotometria.clear();
}

void AgregaReferencia(std::string& lista, const std::string& referencia)
{
    if (lista.find(referencia) != std::string::npos)
        return;
    // The separating comma is counted too. A reference that does not fit is left out whole, never
    // cut, and a shorter one may still enter later.
    const std::size_t nuevo = lista.size() + (lista.empty() ? 0 : 1) + referencia.size();
    if (nuevo > kMaxTexto)
        return;
    if (!lista.empty())
        lista += ',';
    lista += referencia;
}

std::string TextoFaltantes(const ReferenciasFaltantes& f)
{
    std::string t;
    if (!f.sinFotometria.empty())
        t += common::TextoPorId(257) + f.sinFotometria + "\n\n";
    if (!f.sinProducto.empty())
        t += common::TextoPorId(357) + f.sinProducto;
    // The photometry part comes first, so a long one pushes the product part out of the limit.
    Recorta(t, kMaxTexto);
    return t;
}

void AngulosFotometricos(double x, double y, double z, double xl, double yl, double zl, double alfa, double beta,
                         double gamma, double* g, double* c)
{
    detalle::Angulos(x - xl, y - yl, z - zl, detalle::OrientacionDe(alfa, beta, gamma), g, c);
}

// The pointers refer to elements of plano.productos and hold only while that list is left
// unchanged.
std::vector<const common::ProductoColocado*> ItemsCalculables(const common::Plano& plano)
{
    std::vector<const common::ProductoColocado*> r;
    for (const common::ProductoColocado& p : plano.productos)
        if (projectdb::EsColocadoCalculable(&p))
            r.push_back(&p);
    return r;
}

double FlujoItem(const projectdb::Producto& p, const common::ProductoColocado& item, double factorMantenimiento)
{
    double f = p.LT;
    if (item.rotulo != 0)
        f *= p.FlujoRotulo;
    // -1.0 means that no factor was given; it is compared exactly, so callers must pass that very
    // value.
    if (factorMantenimiento != -1.0)
        f *= factorMantenimiento;
    return f;
}

double FlujoTotalLuminarias(const common::Plano& plano)
{
    double total = 0;
    for (const common::ProductoColocado& item : plano.productos) {
        const projectdb::Producto* p = Busca(item);
        if (!p)
            continue;
        if ((p->TipoDpVelmo & 0xFF) == projectdb::LuminariaCentralizada && item.centralizada == 0)
            continue;
        // Neither the sign factor nor maintenance enters here, unlike FlujoItem.
        total += p->Lumenemerg;
    }
    return total;
}

double IluminanciaLuminaria(double x, double y, double z, const common::ProductoColocado& item,
                            const Trazador& trazador, double factorMantenimiento,
                            const CarpetasFotometria& carpetas, Falta* falta)
{
    if (falta)
        *falta = Falta::kNinguna;
    // A hidden point returns before any lookup, with falta still kNinguna: darkness by obstruction
    // is not a missing reference.
    if (!trazador.HayVisibilidad(x, y, item.x, item.y))
        return 0.0;
    const projectdb::Producto* p = Busca(item);
    if (!p) {
        if (falta)
            *falta = Falta::kProducto;
        return 0.0;
    }
    const double flujo = FlujoItem(*p, item, factorMantenimiento);
    // A product without a photometric file name has no photometry: nothing to open.
    const auto ruta = p->FichTarve ? RutaDistribucionLuminosa(p->FichTarve->c_str(), carpetas) : std::nullopt;
    const auto foto = ruta ? AbreFotometria(*ruta) : nullptr;
    if (!foto) {
        if (falta)
            *falta = Falta::kFotometria;
        return 0.0;
    }
    // The lambda borrows foto, which lives until this return completes. The -1.0 that
    // ValorFotometria gives outside its angles fails the i > 0 test in Luz and becomes 0.0.
    return detalle::Luz(x, y, z, item, detalle::OrientacionDe(item.alfa, item.beta, item.gamma), flujo,
                        [&foto](double g, double c) { return ValorFotometria(*foto, g, c); });
}

} // namespace calculation
