/*
 * Turns the reference of a set, such as "A + B", into an article and its accessories, using the
 * codes its row carries in the exchange table. DecodificaReferencia opens the table,
 * DecodificaEnTabla finds the row through an index of normalised references, and DecodificaTextos
 * pairs the "+" pieces of the reference with those of the codes. A reference without codes still
 * gives an article, with product 0 and no accessories. Article codes are read leniently, while a
 * bad accessory code throws, as does a table that cannot be opened.
 */
#include "catalogue/core/Decodificacion.h"

#include "catalogue/core/ConfiguracionCatalogo.h"
#include "catalogue/core/ProductosMDB.h"
#include "plataforma/base/Numeros.h"
#include "plataforma/base/Texto1252.h"
#include "plataforma/dbase/TablaDbf.h"

#include <stdexcept>

namespace catalogue {

namespace {

// "AB (3)" gives the full reference "AB (3)" and the plain one "AB"; without a parenthesis both
// are the same.
void PonReferencias(ElementoConjunto& e, std::string_view pieza)
{
    e.ReferenciaCompleta = Recorta(pieza);
    const size_t parentesis = e.ReferenciaCompleta.find('(');
    e.Referencia = parentesis == std::string::npos ? e.ReferenciaCompleta : Recorta(e.ReferenciaCompleta.substr(0, parentesis));
}

// Throws on an empty text as well as on a malformed one, so an accessory never silently gets code
// 0.
int Estricto(std::string_view texto)
{
    long valor = 0;
    if (texto.empty() || !plataforma::LeeEnteroC(texto, valor))
        throw std::invalid_argument("Código de accesorio no válido: '" + std::string(texto) + "'");
    return static_cast<int>(valor);
}

// "17(3,5)": leading digits of each code; the list runs to ")" or the end, first eight kept.
void CodigosArticulo(std::string_view texto, ElementoConjunto& e)
{
    const size_t abre = texto.find('(');
    e.CodProducto = static_cast<int>(plataforma::ValorEnteroC(texto.substr(0, abre)));
    if (abre == std::string_view::npos)
        return;
    size_t i = abre + 1;
    // Here "17(3,5)" fills the first two positions with 3 and 5, and the ")" ends the loop with
    // the other six at 0. The start may equal the text's size after a final comma, which substr
    // still accepts.
    for (int n = 0; n < 8 && i <= texto.size(); ++n) {
        const size_t fin = texto.find_first_of(",)", i);
        e.CodAcabado[n] = static_cast<int>(plataforma::ValorEnteroC(texto.substr(i, fin == std::string_view::npos ? fin : fin - i)));
        if (fin == std::string_view::npos || texto[fin] == ')')
            break;
        i = fin + 1;
    }
}

// "40(1,0,...)": strict codes; a shorter list repeats its last code; a missing ")" ends
// the list at the end of the text, and codes past the eighth are ignored.
void CodigosAccesorio(std::string_view texto, ElementoConjunto& e)
{
    const size_t abre = texto.find('(');
    e.CodProducto = Estricto(Recorta(texto.substr(0, abre)));
    // Without a "(" the list is empty, and the first code read below throws: unlike an article, an
    // accessory needs at least one finish code.
    std::string_view resto = abre == std::string_view::npos ? std::string_view() : texto.substr(abre + 1);
    const size_t cierra = resto.find(')');
    if (cierra != std::string_view::npos)
        resto = resto.substr(0, cierra);
    for (int n = 0; n < 8; ++n) {
        const size_t coma = resto.find(',');
        e.CodAcabado[n] = Estricto(Recorta(resto.substr(0, coma)));
        // Without a comma the rest is not advanced, so the last code is read again for the
        // positions left: "40(1,0)" gives 1 followed by seven zeros, and "40(3)" gives eight
        // threes.
        if (coma != std::string_view::npos)
            resto = resto.substr(coma + 1);
    }
}

// Gives at least one piece, even for an empty text, so callers can take the first without a check.
// The pieces are views into the text, which has to outlive them.
std::vector<std::string_view> Piezas(std::string_view texto)
{
    std::vector<std::string_view> piezas;
    size_t desde = 0;
    while (true) {
        const size_t mas = texto.find('+', desde);
        piezas.push_back(texto.substr(desde, mas == std::string_view::npos ? mas : mas - desde));
        if (mas == std::string_view::npos)
            return piezas;
        desde = mas + 1;
    }
}

} // namespace

ReferenciaDecodificada DecodificaTextos(std::string_view referencia, const std::optional<std::string>& codigos)
{
    ReferenciaDecodificada d;
    // Kept in a named variable because the pieces are views into it.
    const std::string recortada = Recorta(referencia);
    const std::vector<std::string_view> partes = Piezas(recortada);
    PonReferencias(d.articulo, partes[0]);
    if (!codigos)
        return d;
    const std::vector<std::string_view> codigosPartes = Piezas(*codigos);
    CodigosArticulo(Recorta(codigosPartes[0]), d.articulo);
    for (size_t i = 1; i < codigosPartes.size(); ++i) {
        ElementoConjunto a;
        CodigosAccesorio(codigosPartes[i], a);
        // The codes decide how many accessories there are. When the reference has fewer pieces its
        // last one is reused: "A + B" with three code pieces names both accessories "B". Reference
        // pieces beyond the codes are dropped.
        PonReferencias(a, partes[std::min(i, partes.size() - 1)]);
        d.accesorios.push_back(std::move(a));
    }
    return d;
}

void LeeCodigosArticulo(std::string_view texto, ElementoConjunto& e)
{
    CodigosArticulo(texto, e);
}

void LeeCodigosAccesorio(std::string_view texto, ElementoConjunto& e)
{
    CodigosAccesorio(texto, e);
}

// The match is exact: capitals, and one blank after the "+".
bool ConRotulo(const std::string& referencia)
{
    return referencia.find("+ QX") != std::string::npos || referencia.find("+ ZV") != std::string::npos ||
           referencia.find("+ JWD") != std::string::npos;
}

// Opens the table again on each call, so a caller with many references does better to keep the
// result and pass it to DecodificaEnTabla.
plataforma::TablaDbf LeeRefLum()
{
    TProductosMDB& modulo = ProductosMDB();
    if (!modulo.AbreBaseRefLum())
        throw std::runtime_error("No se puede abrir la base de intercambio");
    auto tabla = plataforma::TablaDbf::Abre(modulo.FicheroRefLum());
    if (!tabla)
        throw std::runtime_error("No se puede leer " + modulo.FicheroRefLum().string());
    return std::move(*tabla);
}

ReferenciaDecodificada DecodificaReferencia(std::string_view referencia, bool conFila)
{
    return DecodificaEnTabla(LeeRefLum(), referencia, conFila);
}

namespace {

// Used both to build the index and to search it, so blanks around a reference and its case make no
// difference.
std::string ClaveReferencia(std::string_view referencia)
{
    return plataforma::MayusculasUtf8(Recorta(referencia));
}

} // namespace

// Deleted rows are left out. A table without the REFERENCIA column gives an empty index, and each
// search then returns -1.
IndiceRefLum::IndiceRefLum(const plataforma::TablaDbf& t)
{
    const int cRef = t.IndiceCampo("REFERENCIA");
    for (int r = 0; r < t.NumRegistros() && cRef >= 0; ++r)
        if (!t.Borrado(r))
            filas_.emplace(ClaveReferencia(t.TextoCrudo(r, cRef)), r);
}

int IndiceRefLum::Fila(std::string_view referencia) const
{
    const auto f = filas_.find(ClaveReferencia(referencia));
    return f == filas_.end() ? -1 : f->second;
}

// Without an index one is built over the whole table for this single search, so pass one when
// decoding many references. It must come from this same table, as it holds row numbers.
ReferenciaDecodificada DecodificaEnTabla(const plataforma::TablaDbf& t, std::string_view referencia, bool conFila,
                                         const IndiceRefLum* indice)
{
    const plataforma::TablaDbf* tabla = &t;
    const int fila = indice ? indice->Fila(referencia) : IndiceRefLum(t).Fila(referencia);
    const int cCod = tabla->IndiceCampo("CODIGOS");
    // Stays null when the row, the column or the value is missing, which DecodificaTextos takes as
    // a reference without codes.
    std::optional<std::string> codigos;
    if (fila >= 0 && cCod >= 0)
        codigos = tabla->TextoONulo(fila, cCod);
    ReferenciaDecodificada d = DecodificaTextos(referencia, codigos);
    // An unknown reference leaves d.fila unfilled even when the row was asked for.
    if (conFila && fila >= 0) {
        // These readers give 0 or an empty text for a column the table lacks, instead of asking it
        // for index -1.
        auto Real = [&](const char* c) { int i = t.IndiceCampo(c); return i < 0 ? 0.0f : static_cast<float>(t.Real(fila, i)); };
        auto Entero = [&](const char* c) { int i = t.IndiceCampo(c); return i < 0 ? 0 : static_cast<int>(t.Entero(fila, i)); };
        auto Texto = [&](const char* c) {
            int i = t.IndiceCampo(c);
            return i < 0 ? std::string() : t.TextoONulo(fila, i).value_or(std::string());
        };
        FilaRefLum f;
        f.Utilizadas = Entero("UTILIZADAS");
        f.Referencia = Texto("REFERENCIA");
        f.LumenEmerg = Real("LUMENEMERG");
        f.LumenP = Real("LUMENP");
        f.LT = Real("LT");
        f.Precio = Real("PRECIO");
        f.Price = Real("PRICE");
        f.Cobertura = Real("COBERTURA");
        f.FichTarve = Texto("FICHTARVE");
        f.FichTarveP = Texto("FICHTARVEP");
        f.Colocacion = Texto("COLOCACION");
        f.ConRotulo = Entero("CONROTULO");
        f.FlujoRotul = Real("FLUJOROTUL");
        f.Codigos = Texto("CODIGOS");
        // Anything but "true", in whatever case, counts as false, a missing column included.
        f.Calculable = plataforma::IgualesSinMayusculas(Texto("CALCULABLE"), "true");
        f.Vuvoriru = Texto("CATALOGO");
        f.TDPVelmo = Entero("TDPVELMO");
        d.fila = std::move(f);
    }
    return d;
}

} // namespace catalogue
