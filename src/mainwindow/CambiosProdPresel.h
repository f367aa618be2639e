#pragma once

// The steps every change of the project's product list shares: the live database and the
// exchange file change together, with the work folder's copies as the last good state.
#include "plataforma/bd/BaseDatos.h"

#include <filesystem>
#include <optional>
#include <string>

namespace projectdb {
class TModuloDatos;
}

namespace mainwindow {

// The project is saved before a change; a failed save (87) changes nothing, so a later
// roll-back cannot bring back an older state over what was not saved.
bool GuardaPrimero();
// Message 480 naming the file of the temporary folder that could not be changed.
void AvisoNoModificado(const char* fichero);
// The new state becomes the work folder's; or the live files come back from there.
void ConfirmaCambio(projectdb::TModuloDatos& m);
void DeshazCambio(projectdb::TModuloDatos& m);
// The catalogue re-reads the exchange file; Velmo's own window ignores the broadcast.
void AnunciaCambio();
std::filesystem::path RutaIntercambio();

// A product's key: its codes when it has them, else its reference without codes.
bool MismaClave(const std::optional<std::string>& codigos, const std::string& referencia,
                const std::optional<std::string>& otrosCodigos, const std::string& otraReferencia);

// The AUXILIAR row of a product, as a condition: the first row with its codes, or the
// first uncoded row of its reference.
struct FilaAuxiliar {
    std::string condicion;
    plataforma::Parametros parametros;
};
FilaAuxiliar FilaAuxiliarDe(const std::optional<std::string>& codigos, const std::string& referencia);

} // namespace mainwindow
