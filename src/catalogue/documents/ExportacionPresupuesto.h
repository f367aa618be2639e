#pragma once

#include "catalogue/core/Conjunto.h"
#include "common/FormatoNumero.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace catalogue {

// One budget line prepared for export. Texts are UTF-8 and never cut to a record's width.
struct LineaExportacion {
    std::string Referencia;         // without the finish part
    std::string ReferenciaCompleta; // with the finish identifiers
    int CodProducto = 0;
    CodigosAcabado CodAcabado{};
    int CodTipoMaterial = 0;
    std::string TipoArticuloSingular;
    int Cantidad = 0;
    bool EnCatalogo = false;
    float PrecioUnitario = 0;
    std::string Descripcion;
    std::string Codigo; // budget item code; empty when the product has none
    std::filesystem::path RutaFoto;
    std::filesystem::path RutaEsquema;
};

// One light point (an exchange row): its article first, then its accessories.
struct PuntoLuzExportacion {
    std::string Referencia;
    int Utilizadas = 0;
    float Precio = 0;
    std::vector<LineaExportacion> Elementos;
};

// What the export reads of the request's parameter text.
struct ParametrosExportacion {
    char fe = 0; // the character after "FE="; 0 without one
    float pl = 0; // price per light point: after "PL=" up to "NR="; 0 without one
    std::string pr; // project name: everything after "PR=", which comes last
};
ParametrosExportacion LeeParametrosExportacion(std::string_view parametros);

// The catalogue's configuration the export writes.
struct CatalogoExportacion {
    bool precios = true;
    int decimales = 2;
    std::string versionBase;
    std::string mercado;
    std::string fechaVersion; // "yymmdd" or "yyyymmdd"
};

// The language texts the export writes (ids in the catalogue's language table).
struct TextosExportacion {
    std::string titulo; // 1
    std::string cantidad; // 329
    std::string referencia; // 330
    std::string descripcion; // 331
    std::string precioUd; // 332
    std::string totalLinea; // 333
    std::string puntoLuz; // 334
    std::string partida; // 335
    std::string manoObra; // 336
};

// A written export: the file's text (UTF-8, records ended by CR LF) and the pictures
// to copy beside it, each with the name the graphics record gives it.
struct Exportacion {
    struct Copia {
        std::filesystem::path origen;
        std::string nombre;
    };
    std::string texto;
    std::vector<Copia> copias;
};

// FIEBDC-3 by references: one item per article and accessory line, and with a price per
// light point a composite of each article and its labour. Lines without a code get
// "old" and a counter, articles first.
Exportacion FIEBDCReferencias(std::vector<LineaExportacion> articulos,
    std::vector<LineaExportacion> accesorios, float pl, const CatalogoExportacion& catalogo,
    const TextosExportacion& textos);

// FIEBDC-3 by light points: one composite per point, numbered in order. Elements without
// a code get "old" and a counter, one counter for the file.
Exportacion FIEBDCPuntosLuz(std::vector<PuntoLuzExportacion> puntos, float pl,
    const CatalogoExportacion& catalogo, const TextosExportacion& textos);

// The text export: one line of quoted, comma-separated fields per budget line (quotes
// inside a field doubled); amounts with the pattern "#,###,###." and the currency
// decimals, in the given separators.
Exportacion TextoPresupuesto(const std::vector<LineaExportacion>& articulos,
    const std::vector<LineaExportacion>& accesorios, const CatalogoExportacion& catalogo,
    const TextosExportacion& textos, const common::SeparadoresNumero& separadores);

// Writes the export to `fichero` in Windows-1252 and copies its pictures into the file's
// folder (a picture already there, or one that cannot be copied, is left alone).
// False when the file cannot be written.
bool EscribeExportacion(const std::filesystem::path& fichero, const Exportacion& exportacion);

} // namespace catalogue
