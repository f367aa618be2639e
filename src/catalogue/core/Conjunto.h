#pragma once

#include <array>
#include <string>

namespace catalogue {

using CodigosAcabado = std::array<int, 8>;

// One article or accessory of a set, as an exchange row names it.
struct ElementoConjunto {
    std::string Referencia;         // without the finish part
    std::string ReferenciaCompleta; // as written in the row, with " (...)" when there is one
    int CodProducto = 0;            // 0: the row carries no codes
    CodigosAcabado CodAcabado{};    // 0: position without finish
};

// The sheet a window hands to the printer and the RTF writer (always by value).
struct DatosFicha {
    std::string Referencia;
    int CodFotometria = 0;
    float FlujoEmerg = 0;
    float FlujoPRed = 0;
    int CodProducto = 0;
    int CodTipoMaterial = 0;
    CodigosAcabado CodAcabado{};
};

// The set sheet writers read the product, its material type and its finishes only.
inline DatosFicha DatosDelConjunto(const DatosFicha& ficha)
{
    DatosFicha d;
    d.CodProducto = ficha.CodProducto;
    d.CodTipoMaterial = ficha.CodTipoMaterial;
    d.CodAcabado = ficha.CodAcabado;
    return d;
}

// One merged line of a budget list.
struct LineaPresupuesto {
    std::string Referencia;
    std::string Clave; // the full reference: sort and merge key
    int CodProducto = 0;
    CodigosAcabado CodAcabado{};
    int Cantidad = 0;
    bool EnCatalogo = false;
    float PrecioUnitario = 0;
};

} // namespace catalogue
