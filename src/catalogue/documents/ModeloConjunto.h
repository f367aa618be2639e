#pragma once

#include "catalogue/core/Conjunto.h"

#include <string>
#include <vector>

namespace plataforma {
class BaseDatos;
}

namespace catalogue {

// One accessory of a set, with its price as the accessories window gave it.
struct AccesorioConjunto {
    std::string ReferenciaCompleta;
    int CodProducto = 0;
    CodigosAcabado CodAcabado{};
    float Precio = 0;
};

// The set a window composes on its article: the accessories in order, and what the
// set's reference, codes, price, flux and curve are made of. The article's own values
// come from the window's sheet.
class ModeloConjunto
{
public:
    // At its place by reference (byte order); false, and nothing added, when an entry
    // has that reference already.
    bool Anade(AccesorioConjunto a);
    // As given (an exchange row, a decoded reference): no order, no duplicate test.
    void AnadeAlFinal(AccesorioConjunto a);
    void Borra(size_t indice);
    void Vacia() { accesorios_.clear(); }

    const std::vector<AccesorioConjunto>& Accesorios() const { return accesorios_; }
    bool Vacio() const { return accesorios_.empty(); }

    // Keeps the accessories that apply to the new article: an entry stays when some
    // applicable accessory's reference begins with its own (without finishes), ignoring case.
    void SigueArticulo(plataforma::BaseDatos& db, int codArticulo);

    // The article's reference and " + " before each accessory's.
    std::string ReferenciaConjunto(const std::string& referenciaArticulo) const;
    // "1520(33,0,0,0,0,0,0,0)"
    static std::string CodigosArticulo(int codProducto, const CodigosAcabado& acabados);
    // The article's codes and "+code(f1,...,f8)" for each accessory.
    std::string CodigosConjunto(int codProducto, const CodigosAcabado& acabados) const;
    // The article's price and every accessory's, summed in single precision; 0 without prices.
    float PrecioConjunto(float precioArticulo, bool precios) const;
    // The article's flux times each accessory's single matching factor.
    double FlujoConjunto(plataforma::BaseDatos& db, double flujoArticulo) const;
    // The distribution the accessories lead the article's to.
    int DistribucionConjunto(plataforma::BaseDatos& db, int codFotometria) const;

    // The entries as the sheet printer and the RTF writer take them.
    std::vector<ElementoConjunto> Elementos() const;

private:
    std::vector<AccesorioConjunto> accesorios_;
};

} // namespace catalogue
