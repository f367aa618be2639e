/*
 * Keeps the accessories joined to an article and works out from them what describes the whole set.
 * Nothing derived is stored, so a change to the list shows in the next call. Reference, codes and
 * price come from the entries alone, while flux and distribution also need the database and pass
 * it the list converted by Elementos().
 */
#include "catalogue/documents/ModeloConjunto.h"

#include "catalogue/documents/AccesoriosFicha.h"
#include "plataforma/bd/BaseDatos.h"

#include <QString>

#include <algorithm>

namespace catalogue {

namespace {

std::string Codigos(int codProducto, const CodigosAcabado& acabados)
{
    std::string s = std::to_string(codProducto) + "(";
    for (size_t i = 0; i < acabados.size(); ++i)
        s += (i ? "," : "") + std::to_string(acabados[i]);
    return s + ")";
}

// The reference before its finish identifiers, without trailing blanks.
std::string ReferenciaBase(const std::string& completa)
{
    // "X-10 (BL, GR)" gives "X-10". Without a parenthesis rfind returns npos and the whole text is
    // kept.
    std::string s = completa.substr(0, completa.rfind('('));
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

} // namespace

bool ModeloConjunto::Anade(AccesorioConjunto a)
{
    // The whole list is scanned because AnadeAlFinal can leave it out of order, where a binary
    // search could miss a duplicate.
    if (std::any_of(accesorios_.begin(), accesorios_.end(),
                    [&](const AccesorioConjunto& e) { return e.ReferenciaCompleta == a.ReferenciaCompleta; }))
        return false;
    // std::string compares byte by byte: upper case before lower case.
    auto sitio = std::upper_bound(accesorios_.begin(), accesorios_.end(), a,
                                  [](const AccesorioConjunto& x, const AccesorioConjunto& y) {
                                      return x.ReferenciaCompleta < y.ReferenciaCompleta;
                                  });
    accesorios_.insert(sitio, std::move(a));
    return true;
}

void ModeloConjunto::AnadeAlFinal(AccesorioConjunto a)
{
    accesorios_.push_back(std::move(a));
}

void ModeloConjunto::Borra(size_t indice)
{
    // An index past the end is ignored.
    if (indice < accesorios_.size())
        accesorios_.erase(accesorios_.begin() + static_cast<std::ptrdiff_t>(indice));
}

void ModeloConjunto::SigueArticulo(plataforma::BaseDatos& db, int codArticulo)
{
    // One query serves every entry. When no accessory applies to the new article, the list ends up
    // empty.
    const plataforma::Resultado r = AccesoriosAplicables(db, codArticulo);
    std::erase_if(accesorios_, [&](const AccesorioConjunto& a) {
        // Finishes are dropped before comparing, so an entry stays whatever finish was chosen for
        // it: "X-10 (BL)" is kept by an applicable "x-10/A".
        const QString base = QString::fromStdString(ReferenciaBase(a.ReferenciaCompleta));
        for (int f = 0; f < r.NumRegistros(); ++f)
            if (QString::fromStdString(r.En(f, 0).ComoTexto()).startsWith(base, Qt::CaseInsensitive))
                return false;
        return true;
    });
}

std::string ModeloConjunto::ReferenciaConjunto(const std::string& referenciaArticulo) const
{
    std::string s = referenciaArticulo;
    for (const AccesorioConjunto& a : accesorios_)
        s += " + " + a.ReferenciaCompleta;
    return s;
}

std::string ModeloConjunto::CodigosArticulo(int codProducto, const CodigosAcabado& acabados)
{
    return Codigos(codProducto, acabados);
}

std::string ModeloConjunto::CodigosConjunto(int codProducto, const CodigosAcabado& acabados) const
{
    // Here the plus sign has no blanks round it, unlike in the reference: product 1520 with
    // accessory 87 gives "1520(...)+87(...)".
    std::string s = Codigos(codProducto, acabados);
    for (const AccesorioConjunto& a : accesorios_)
        s += "+" + Codigos(a.CodProducto, a.CodAcabado);
    return s;
}

float ModeloConjunto::PrecioConjunto(float precioArticulo, bool precios) const
{
    if (!precios)
        return 0;
    float total = precioArticulo;
    for (const AccesorioConjunto& a : accesorios_)
        total += a.Precio;
    return total;
}

double ModeloConjunto::FlujoConjunto(plataforma::BaseDatos& db, double flujoArticulo) const
{
    double flujo = flujoArticulo;
    // Factors accumulate by multiplication: a flux of 200 with factors 0.9 and 0.5 becomes 90.
    // With no factors the article's flux is returned unchanged.
    for (double factor : FactoresFlujo(db, Elementos()))
        flujo *= factor;
    return flujo;
}

int ModeloConjunto::DistribucionConjunto(plataforma::BaseDatos& db, int codFotometria) const
{
    return static_cast<int>(DistribucionConAccesorios(db, codFotometria, Elementos()));
}

std::vector<ElementoConjunto> ModeloConjunto::Elementos() const
{
    std::vector<ElementoConjunto> e;
    // The first field is left empty. The result is a copy in list order, so later changes to the
    // set do not reach it.
    for (const AccesorioConjunto& a : accesorios_)
        e.push_back({{}, a.ReferenciaCompleta, a.CodProducto, a.CodAcabado});
    return e;
}

} // namespace catalogue
