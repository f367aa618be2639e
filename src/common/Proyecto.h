#pragma once

#include "common/Lista.h"
#include "common/Objetivos.h"
#include "common/Plano.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace common {

// Designer and company printed on the report cover.
struct DatosAutor {
    uint16_t tamano = 30;
    std::string proyectista;
    std::string empresa;
    std::string direccion;
    std::string localidad;
    std::string telefono;
    std::string fax;
    std::string mail;

    bool operator==(const DatosAutor&) const = default;
};

// The catalogue a project was made with.
struct ReferenciaCatalogo {
    uint16_t tamano = 18;
    std::string id;           // catalogue identifier
    std::string moneda;       // currency code, at most 4 bytes as stored
    uint16_t decimales = 0;   // decimals of prices
    uint8_t precios = 0;      // 1: the catalogue has prices
    std::string descripcion;

    bool operator==(const ReferenciaCatalogo&) const = default;
};

constexpr uint16_t kTamanoProyecto = 48;

struct Proyecto {
    uint16_t tamano = kTamanoProyecto;
    std::string nombre;
    std::string descripcion;
    std::string carpeta;
    uint16_t numPlanos = 0;
    std::optional<Objetivos> objetivos;
    uint16_t modificado = 0;
    uint16_t guardado = 0;          // 1 once saved or read from its file
    double precioPuntoLuz = 0.0;
    Lista<EntradaPlano> planos = CreaListaPlanos();
    std::optional<ReferenciaCatalogo> catalogo;
    Lista<ProductoColocado> noUbicados = CreaListaProductos(); // chosen but not placed
    std::optional<DatosAutor> autor;
};

void NuevoProyecto(Proyecto* p);
void LiberaProyecto(Proyecto* p);

// A reference needs an identifier and a description (nothing for a null one).
std::optional<ReferenciaCatalogo> CreaReferenciaCatalogo(const char* id, const char* descripcion,
                                                         std::string_view moneda, uint16_t decimales,
                                                         uint8_t precios);
std::optional<ReferenciaCatalogo> CopiaReferenciaCatalogo(const ReferenciaCatalogo* r);
// Both keep the old reference when the new one cannot be made (nullptr).
const ReferenciaCatalogo* PonCatalogoProyecto(Proyecto* p, const char* id, const char* descripcion,
                                              std::string_view moneda, uint16_t decimales, uint8_t precios);
const ReferenciaCatalogo* PonCatalogoTrabajo(const char* id, const char* descripcion,
                                             std::string_view moneda, uint16_t decimales, uint8_t precios);
const std::optional<ReferenciaCatalogo>& ObtenCatalogoTrabajo();

// Null strings become "".
DatosAutor CreaDatosAutor(const char* proyectista, const char* empresa, const char* direccion,
                          const char* localidad, const char* telefono, const char* fax, const char* mail);
std::optional<DatosAutor> CopiaDatosAutor(const DatosAutor* a);
void VaciaDatosAutor(DatosAutor* a);
int PonDatosAutorProyecto(Proyecto* p, const DatosAutor* a);
int PonAutorActual(const char* proyectista, const char* empresa, const char* direccion,
                   const char* localidad, const char* telefono, const char* fax, const char* mail);
DatosAutor* ObtenAutorActual();

// Names given to new projects and plans ("Unnamed" until set).
void PonNombresPorDefecto(std::string_view proyecto, std::string_view plano);
const std::string& NombreProyectoPorDefecto();
const std::string& NombrePlanoPorDefecto();
const char* NombreFicheroProyecto();

} // namespace common
