#pragma once

#include "common/EstadisticaTrama.h"
#include "common/Objetivos.h"
#include "common/Plano.h"
#include "common/Proyecto.h"

#include <functional>
#include <memory>

namespace common {

// The open project and its current plan: program-wide records whose
// addresses never change.
Proyecto* ObtenProyectoActual();
Plano* ObtenPlanoActual();

// The current plan's objectives (null when it has none) and statistics.
Objetivos* ObtenObjetivosPlano();
EstadisticaTrama* ObtenEstadisticaPlano();
void PonEstadisticaPlano(const EstadisticaTrama& e);
int NumElementosPlanoActual();

// Insert after the current node of the current plan's lists (or the project's
// list of products not placed): 0 done, 1 refused.
int InsertaElementoPlano(std::unique_ptr<ElementoPlano> e);
int InsertaProductoPlano(std::unique_ptr<ProductoColocado> p);
int InsertaPuntoSeguridadPlano(std::unique_ptr<PuntoSeguridad> p);
int InsertaProductoNoUbicado(std::unique_ptr<ProductoColocado> p);

// Every edit of the plan calls it: the plan is marked modified and its copy in
// the temporary folder (PLANO.TMP) is written again by the writer installed
// with InstalaGrabaPlanoTemporal.
void MarcaPlanoModificado();
void InstalaGrabaPlanoTemporal(std::function<int()> graba);

// A new project (default name, copies of the default objectives and of the
// working catalogue reference, empty lists) and a new plan of it.
void ReiniciaProyectoActual();
void ReiniciaPlanoActual();

} // namespace common
