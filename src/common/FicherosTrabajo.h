#pragma once

#include "common/Lista.h"
#include "common/Plano.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace plataforma {
class LoteEscrituras;
}

namespace common {

// The open project's files in the work folder and the copy of the current
// plan in the temporary folder.

inline constexpr const char* kFicheroProyecto = "PROY.DAT";
inline constexpr const char* kPlantillaPlano = "PLNXXXXXX";

// A message-table text with its "%s" filled by `valor`.
std::string TextoConValor(int id, std::string_view valor);

// Orders a project's plan list by plan name; letter case counts.
int ComparaNombrePlano(std::string_view nombre, const EntradaPlano& e);

// Writes the plan into the work folder; a plan without a file name first gets
// a unique one made from PLNXXXXXX. A file that already holds the plan's bytes
// is not written again (the rebuild of an opened project rewrites every plan
// it registers). The writer's code, 4 when no name can be made. Joined to a
// batch, the file is put in place when the batch is confirmed.
int GrabaPlanoEnTrabajo(Plano* plano, plataforma::LoteEscrituras* lote = nullptr);
// PLANO.TMP of the temporary folder, written before it returns. The memory the
// copies after edits take is then made ready in the background.
int GrabaPlanoTemporal(const Plano* plano);
// Makes that memory ready in the background for the plan as it is now (one
// just imported), so that its first edit does not wait on fresh memory.
void PreparaCopiaTemporal(const Plano& plano);
int GrabaPlanoActualTemporal();
// The same copy after an edit: only the plan's bytes are made before it
// returns (0, or 2 when they could not be), the file is written and flushed
// by the background writer. The copy handed over before is in place first,
// so that a kill leaves this edit's copy or the one before it, whole.
int EncargaPlanoTemporal(const Plano* plano);
int EncargaPlanoActualTemporal();
// Waits until the copy handed over last is in place.
void EsperaPlanoTemporal();
// PROY.DAT of the work folder from the current project.
int GrabaProyectoEnTrabajo();
// Reads a plan file of the work folder over `plano`; 0 or the reader's code
// (the record untouched then).
int LeePlano(Plano* plano, const std::string& fichero);
// The file names of the plans written by a newer version, one a line; nothing
// when there are none.
std::optional<std::string> PlanosIncompatibles(const Lista<EntradaPlano>& resumenes);

} // namespace common
