#pragma once

#include "projectdb/Esquema.h"

#include <string>
#include <vector>

namespace projectdb {
class TModuloDatos;
}

namespace mainwindow {

// The mode of a preselected-products frame: which kinds it lists and whose units it counts.
struct FiltroProdPresel {
    bool filtrar = false;       // restrict the kinds by the next two flags
    bool soloUbicables = false; // kinds 0, 3, 4, 5 and products without kind
    bool soloBalizas = false;   // kind 4 only (without soloUbicables)
    std::string idPlano;        // the plan whose placed units are counted; "" = the whole project
};

// The display table the frames rebuild from PRODUCTOS; not part of the saved schema.
inline constexpr const char* kTablaAuxiliar = "AUXILIAR";
const std::vector<projectdb::DefColumna>& ColumnasAuxiliar();

// Creates AUXILIAR (or empties it) and fills it from PRODUCTOS in one transaction:
// counts of the plan when the filter names one, prices of the working catalogue.
// Database errors reach the caller.
void LlenaTablaAuxiliar(projectdb::TModuloDatos& modulo, const FiltroProdPresel& filtro);

// The grid's statement; a sort column that AUXILIAR lacks falls back to Referencia.
std::string ConsultaAuxiliar(const std::string& columnaOrden, bool ascendente, bool ocultarNoUtilizados);

bool ExisteTablaAuxiliar(projectdb::TModuloDatos& modulo);
void VaciaTablaAuxiliar(projectdb::TModuloDatos& modulo);
bool TablaAuxiliarVacia(projectdb::TModuloDatos& modulo);
// Sum of Total over every row, whatever the grid hides.
double SumaTotalAuxiliar(projectdb::TModuloDatos& modulo);

// "%.*lf %s" with the working catalogue's decimals and currency symbol.
std::string TextoPrecioTotal(double total);

} // namespace mainwindow
