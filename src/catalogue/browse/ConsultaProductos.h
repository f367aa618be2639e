#pragma once

#include "catalogue/core/Consultas.h"
#include "plataforma/bd/BaseDatos.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace catalogue {

// The product query of a browser: the five parts every grid statement is composed of.
// The filter holds placeholders; its values travel beside it.
struct DatosConsulta {
    std::string Seleccion;
    std::string Tablas;
    std::string Uniones;
    std::string Filtro;
    plataforma::Parametros ParametrosFiltro;
    std::string Ordenacion;
};

// "Select ..." with " From ", " where ", " AND " (filter) and " Order by " for the parts
// that are not empty.
void ConstruyeConsulta(const std::string& seleccion, const std::string& tablas, std::string& salida,
                       const std::string& ordenacion, const std::string& filtro, const std::string& uniones);
std::string ConstruyeConsulta(const DatosConsulta& d);

// The text with a blank after every character (UTF-8 aware).
std::string EspaciaTexto(std::string_view texto);

// The browser's family the grid shows: an article type with a material type, or all
// products (codes 0 and 0).
struct Familia {
    int tipoArticulo = 0;
    int tipoMaterial = 0;
    std::string tablaCarac;
};

// The five parts for a family (the filter left empty); the view must have an entry.
DatosConsulta ConsultaFamilia(const std::vector<ColumnaVista>& vista, const Familia& familia, bool enlazado);
DatosConsulta ConsultaTodos(const std::vector<ColumnaVista>& vista, bool enlazado);
// The order after a search column was chosen.
std::string OrdenBusqueda(const std::vector<ColumnaVista>& vista, const ColumnaVista& columna, bool enlazado);

// One group of the family menu: rows of equal article type text, in statement order.
struct FilaFamilia {
    int codTipoArticulo = 0;
    std::string tipoArticulo;
    int codTipoMaterial = 0;
    std::string tipoMaterial;
    std::string tablaCarac;
};
using GrupoFamilias = std::vector<FilaFamilia>;
std::vector<GrupoFamilias> LeeFamilias(plataforma::BaseDatos& db, bool enlazado);
// "CTACTM_" (menu) or "CTACTMPop_" (popup) followed by the two codes.
std::string NombreFamilia(const FilaFamilia& f, bool popup);

// Table and field names of the views reach SQL only when the database has them.
bool ExisteTablaCampo(plataforma::BaseDatos& db, std::string_view tabla, std::string_view campo);
bool ExisteTablaBD(plataforma::BaseDatos& db, std::string_view tabla);
// Throws ErrorBD naming the first view column the database lacks.
void CompruebaVista(plataforma::BaseDatos& db, const std::vector<ColumnaVista>& vista, std::string_view tablaCarac);

// " AND (CodAcabado<i>=<c> OR CodAcabado<i> IS Null)" for each finish that is not 0:
// rows keyed by finishes whose columns match them or leave them open.
std::string CondicionAcabados(const CodigosAcabado& acabados);
// The reference followed by " (" and the identifiers of its finishes ")", when they have any.
std::string ReferenciaConAcabados(plataforma::BaseDatos& db, const std::string& referencia,
                                  const CodigosAcabado& acabados);

// A picture named in the product database (path and file, stored with '\\'), found in the
// program folder ignoring case.
std::string FicheroImagen(std::string_view path, std::string_view fichero);

} // namespace catalogue
