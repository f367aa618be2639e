#pragma once

#include "common/Lista.h"
#include "projectdb/ModuloDatos.h"

#include <functional>
#include <memory>
#include <string>

namespace common {
struct EntradaPlano;
struct Plano;
} // namespace common

namespace projectdb {

// The progress window of long database work, shown by the user interface
// (installed at start-up; without one nothing is shown).
class BarraProgreso
{
public:
    virtual ~BarraProgreso() = default;
    virtual void Muestra(int maximo) = 0;
    // Sets the label and advances the bar by one step.
    virtual void Avanza(const std::string& texto) = 0;
};
void InstalaBarraProgreso(std::function<std::unique_ptr<BarraProgreso>()> fabrica);
std::unique_ptr<BarraProgreso> CreaBarraProgreso();

// Makes the connected project database agree with PROY.DAT and the plan files
// of its folder, working on a backup that is put back when anything fails.
// 1 changed, 0 unchanged, -1 failed (the database as it was).
int RegeneraProyecto(TModuloDatos& m);
bool PlanoNecesitaSincronizar(TModuloDatos& m, common::Lista<common::EntradaPlano>* planos, common::Plano* plano);

// Duplicate product rows removed from a dBase list (the rule of the project
// database's products table): 1 some removed, 0 none, -1 the list cannot be read.
int EliminaDuplicadosDbf(const std::filesystem::path& ruta, const Texto& catalogo);

} // namespace projectdb
