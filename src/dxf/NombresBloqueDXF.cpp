// Names of the product blocks: "REF<n>", n the product's position in the product base
// (0 when it is not there), followed by the suffixes that always stand in this order:
// _ROT (carries a sign), _ALFAP or _ALFAN (side of the first placement angle) and
// _NOCALCEMER (not part of the emergency calculation).
#include "dxf/EscritorDXF.h"

#include "common/Plano.h"
#include "dxf/TextosDXF.h"
#include "plataforma/base/Numeros.h"
#include "projectdb/BaseProductos.h"
#include "projectdb/ModuloDatos.h"

#include <cmath>

namespace dxf {

namespace {

constexpr std::string_view kRot = "_ROT";
// The part shared by _ALFAP and _ALFAN, so one search for it finds either side.
constexpr std::string_view kAlfa = "_ALFA";
constexpr std::string_view kNoCalc = "_NOCALCEMER";

bool Tiene(std::string_view nombre, std::string_view sufijo)
{
    return nombre.find(sufijo) != std::string_view::npos;
}

// The caller must know that `antes` is in the name: a failed find gives npos, and insert throws
// std::out_of_range on it.
void InsertaDelante(std::string& nombre, std::string_view antes, std::string_view sufijo)
{
    nombre.insert(nombre.find(antes), sufijo);
}

// Position from 1 of the product an item or strip uses: by code when it has one
// (products without code never match), else by reference among the products
// without code.
const projectdb::Producto* BuscaPosicion(projectdb::ListaProductosT& base, const std::optional<std::string>& codigo,
                                         const std::optional<std::string>& referencia, int& n)
{
    // Stays 0 when nothing matches, and the caller then names the block REF0.
    n = 0;
    int i = 0;
    for (const projectdb::Producto& p : base) {
        // Every product advances the count, matching or not, so n is the place in the whole base:
        // a match on the third product gives 3 even if the first two have no code.
        ++i;
        const bool coincide = codigo ? (p.Codigos && IgualesSinMayusculas(*p.Codigos, *codigo))
                                     : (!p.Codigos && referencia && IgualesSinMayusculas(p.Referencia, *referencia));
        if (coincide) {
            n = i;
            return &p;
        }
    }
    return nullptr;
}

} // namespace

bool EscritorDXF::TieneRot(std::string_view nombre) { return Tiene(nombre, kRot); }
bool EscritorDXF::TieneAlfa(std::string_view nombre) { return Tiene(nombre, kAlfa); }
bool EscritorDXF::EsCalculado(std::string_view nombre) { return !Tiene(nombre, kNoCalc); }

std::string EscritorDXF::AnadeSufijoRot(std::string nombre)
{
    if (nombre.find('_') == std::string::npos)
        nombre += kRot;
    else if (!TieneRot(nombre)) {
        // _ALFA is tried before _NOCALCEMER because it stands further left when both are there:
        // REF3_ALFAP_NOCALCEMER becomes REF3_ROT_ALFAP_NOCALCEMER.
        if (TieneAlfa(nombre))
            InsertaDelante(nombre, kAlfa, kRot);
        else if (!EsCalculado(nombre))
            InsertaDelante(nombre, kNoCalc, kRot);
    }
    return nombre;
}

std::string EscritorDXF::AnadeSufijoAlfa(std::string nombre, double angulo)
{
    // The side is the sign of the sine, with the angle in radians: 1.0 gives _ALFAP, -1.0 gives
    // _ALFAN, and 4.0 also gives _ALFAN as its sine is about -0.76.
    const double s = std::sin(angulo);
    if (s == 0)
        return nombre;
    const std::string_view sufijo = s > 0 ? "_ALFAP" : "_ALFAN";
    if (nombre.find('_') == std::string::npos)
        nombre += sufijo;
    else if (!TieneAlfa(nombre)) {
        // Going in just before _NOCALCEMER also lands after any _ROT: REF3_ROT_NOCALCEMER becomes
        // REF3_ROT_ALFAP_NOCALCEMER.
        if (!EsCalculado(nombre))
            InsertaDelante(nombre, kNoCalc, sufijo);
        else if (const auto rot = nombre.find(kRot); rot != std::string::npos)
            nombre.insert(rot + kRot.size(), sufijo);
        else
            nombre += sufijo;
    }
    return nombre;
}

std::string EscritorDXF::AnadeSufijoNoCalc(std::string nombre)
{
    // This suffix is the last in the order, so it can be appended whatever the name holds; a name
    // that has it is returned unchanged.
    if (EsCalculado(nombre))
        nombre += kNoCalc;
    return nombre;
}

std::string EscritorDXF::NombreBloqueRef(const projectdb::Producto* producto, int n)
{
    std::string nombre = plataforma::FormatoC("REF%d", n);
    // A null product, as BuscaPosicion gives with n = 0, leaves the bare number.
    if (producto && producto->ConRotulo == 1)
        nombre = AnadeSufijoRot(std::move(nombre));
    return nombre;
}

std::optional<std::string> EscritorDXF::NombreBloqueProducto(const common::ProductoColocado& colocado)
{
    projectdb::ListaProductosT* base = projectdb::ObtenListaProductos();
    if (!base)
        return std::nullopt;
    int n;
    const projectdb::Producto* p = BuscaPosicion(*base, colocado.codigo, colocado.referencia, n);
    std::string nombre = NombreBloqueRef(p, n);
    // The product's own sign may have added _ROT in NombreBloqueRef; AnadeSufijoRot then leaves
    // the name as it is, so the suffix never doubles.
    if (colocado.rotulo == 1)
        nombre = AnadeSufijoRot(std::move(nombre));
    std::string codigo = colocado.codigo.value_or(std::string());
    std::string referencia = colocado.referencia;
    // A missing code is passed as null, not as the empty string that stands in for it in the local
    // copy.
    if (projectdb::EsPuntualProducto(colocado.codigo ? &codigo : nullptr, &referencia) && colocado.alfa != 0)
        nombre = AnadeSufijoAlfa(std::move(nombre), colocado.alfa);
    if (!projectdb::EsColocadoCalculable(&colocado))
        nombre = AnadeSufijoNoCalc(std::move(nombre));
    return nombre;
}

std::optional<std::string> EscritorDXF::NombreBloqueTramo(const std::string& tramo)
{
    projectdb::ListaProductosT* base = projectdb::ObtenListaProductos();
    projectdb::TModuloDatos* modulo = projectdb::ModuloDatos();
    if (!base || !modulo)
        return std::nullopt;
    std::optional<std::string> codigo = modulo->CodRefTramo(tramo);
    std::optional<std::string> referencia = modulo->NombreRefTramo(tramo);
    int n;
    const projectdb::Producto* p = BuscaPosicion(*base, codigo, referencia, n);
    std::string nombre = NombreBloqueRef(p, n);
    // With neither code nor reference the search finds nothing and both pointers here are null. A
    // strip gets no suffix for a placement angle; _ROT can come only from its product.
    if (projectdb::TipoCalculoProducto(codigo ? &*codigo : nullptr, referencia ? &*referencia : nullptr) == 0)
        nombre = AnadeSufijoNoCalc(std::move(nombre));
    return nombre;
}

} // namespace dxf
