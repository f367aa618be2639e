#pragma once

#include "catalogue/core/ConfiguracionCatalogo.h"
#include "catalogue/core/Conjunto.h"

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace plataforma {
class TablaDbf;
}

namespace catalogue {

// An in-memory copy of one REFLUM.DBF row.
struct FilaRefLum {
    int Utilizadas = 0;
    std::string Referencia;
    float LumenEmerg = 0;
    float LumenP = 0;
    float LT = 0;
    float Precio = 0;
    float Price = 0;
    float Cobertura = 0;
    std::string FichTarve;
    std::string FichTarveP;
    std::string Colocacion;
    int ConRotulo = 0;
    float FlujoRotul = 0;
    std::string Codigos;
    bool Calculable = false;
    std::string Vuvoriru; // the CATALOGO column
    int TDPVelmo = 0;
};

// A reference of the exchange table split into its article and accessories.
struct ReferenciaDecodificada {
    ElementoConjunto articulo;
    std::vector<ElementoConjunto> accesorios;
    std::optional<FilaRefLum> fila; // only when asked for and the row exists
};

// Finds the row by its reference (trimmed, ignoring case) in the exchange file and
// decodes it; without a row, from the reference text alone. Throws when the exchange file
// is missing (after its message) and when an accessory code is not a decimal integer.
ReferenciaDecodificada DecodificaReferencia(std::string_view referencia, bool conFila);

// The first row of each reference of an exchange table (trimmed, ignoring case), for a
// pass that decodes every row.
class IndiceRefLum
{
public:
    explicit IndiceRefLum(const plataforma::TablaDbf& tabla);
    // -1 when no row has that reference.
    int Fila(std::string_view referencia) const;

private:
    std::unordered_map<std::string, int> filas_;
};

// The same on an exchange table already read (and indexed, when given).
ReferenciaDecodificada DecodificaEnTabla(const plataforma::TablaDbf& tabla, std::string_view referencia, bool conFila,
                                         const IndiceRefLum* indice = nullptr);
// The whole exchange table, read at once (the exchange file is opened when needed); throws
// when it is missing or unreadable.
plataforma::TablaDbf LeeRefLum();

// The decoding of a row's two texts on their own (codes may be absent).
ReferenciaDecodificada DecodificaTextos(std::string_view referencia, const std::optional<std::string>& codigos);

// One piece of a codes text: an article's "17(3,5)" read leniently (leading digits of each
// code), an accessory's "40(1,0,...)" strictly (throws std::invalid_argument).
void LeeCodigosArticulo(std::string_view texto, ElementoConjunto& e);
void LeeCodigosAccesorio(std::string_view texto, ElementoConjunto& e);

// A reference whose set carries a sign ("+ QX", "+ ZV" or "+ JWD").
bool ConRotulo(const std::string& referencia);

} // namespace catalogue
