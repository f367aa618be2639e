#pragma once

#include "catalogue/core/Conjunto.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace catalogue {

// One column of a view of VistasListaFicha.
struct ColumnaVista {
    std::string Tabla;     // at most 49 characters
    std::string Campo;     // 49
    bool ListaVer = false; // false for the price column while prices are hidden
    std::string CortoText; // 49
    std::string LargoText; // 52
    int ListaLong = 0;
    bool ListaFiltro = false;
    int ListaTipoFiltro = 0;
    bool FichaCarac = false;
    bool FichaTarifa = false;
    int FichaLong = 0;
    int FichaPosX = 0;
    int FichaPosY = 0;
    bool DescripCarac = false;
};

// The view of a material type (its TablaCarac); the outputs stay as they were when the
// type has none. True when it had one.
bool LeeVistaTipoMaterial(std::vector<ColumnaVista>& columnas, const std::string& codTipoMaterial,
                          std::string& nombreVista);
// The view of that name (no rows: no columns).
void LeeVistaListaFicha(std::vector<ColumnaVista>& columnas, const std::string& nombreVista);
// LargoText of the first column whose Campo equals the name exactly; empty when none.
std::string BuscaTextoLargoCampo(const std::vector<ColumnaVista>& columnas, std::string_view campo);

// The finish belongs to a finish type of the product's default finishes and is not refused.
bool CompruebaAcabadoProducto(int codProducto, int codAcabado, int& codTipoAcabado);
// Price with the surcharge of every given finish; false when the product or a finish is missing.
bool CalculaPrecioConAcabados(int codProducto, const CodigosAcabado& acabados, float& precio);

// The query half of the finish combo of one position: the finishes of the type the
// product allows, by name, and which one to select.
struct ComboAcabado {
    bool cargado = false;  // false: the default finish is 0 and nothing is loaded
    std::string tipoAcabado;
    std::vector<std::pair<int, std::string>> acabados; // CodAcabado, Acabado
    int seleccionado = -1; // index into acabados; -1 when the finish is not listed
    int codSeleccionado = 0;
    bool deseadoNoValido = false; // the wanted finish was refused: the message is shown
};
ComboAcabado ConsultaComboAcabado(int codProducto, int codTipoAcabado, int deseado, int defecto);
// The message of a refused wanted finish (text 150 under caption 149).
void AvisaAcabadoNoValido(const std::string& tipoAcabado);

} // namespace catalogue
