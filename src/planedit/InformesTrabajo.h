#pragma once

#include "reports/informe/OpcionesInforme.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace common {
struct EntradaPlano;
struct ResumenPlano;
}
namespace calculation {
struct Trama;
}

namespace planedit {

class TFormTrabajo;

// The steps the printed and the RTF report commands share.

// The options step: the project saved first (project commands; message 79 when it cannot be),
// then the options dialog. The options the command uses (word 2 set for a plan), nothing
// when the command ends.
std::optional<reports::OpcionesInforme> PasoOpcionesInforme(TFormTrabajo& trabajo, bool plano);

// What a project report changes of the work area, noted before its plan loop.
struct EstadoTrabajoInforme {
    std::string fichero;
    uint8_t vista = 0;
    bool calculoValido = false;
    uint8_t modo = 0;
    uint32_t altura = 1;
    int indicePaso = 0;
    double paso = 0.0;
    bool pestanaPlanosTraida = false;
};
EstadoTrabajoInforme GuardaEstadoTrabajo(const TFormTrabajo& trabajo);
// The plan that was current opened again in the view it had (a new empty plan when it
// cannot be opened).
void RestableceEstadoTrabajo(TFormTrabajo& trabajo, const EstadoTrabajoInforme& estado);
// The plans tab forward for the report, noted in the state.
void TraePestanaPlanos(EstadoTrabajoInforme& estado);
// At the end of a project report begun with no plan of the project current: the project
// tab again when the report brought the plans tab forward, which otherwise shows only
// plans of the list.
void DevuelvePestanaProyecto(const EstadoTrabajoInforme& estado);

// Question 447 when the project uses references of another catalogue and its product list
// is asked for: false when the command ends (cancelled, or the refresh failed: 349).
bool PreguntaReferenciasInforme(TFormTrabajo& trabajo, const reports::OpcionesInforme& o);

// The working catalogue makes the project product list: new-style, available, and running
// or started now. A failed start leaves the list to this program. The main window comes
// forward after a start when `alFrente`.
bool CatalogoHaceListaInforme(TFormTrabajo& trabajo, bool alFrente);

// The project's plan list as it stands before a report opens its plans one after another.
std::vector<common::ResumenPlano> PlanosDelProyecto();

// The entry of the project's plan list for the file (case ignored); null when none.
const common::EntradaPlano* EntradaDePlano(std::string_view fichero);

// A plan readied for its sections: the entry's plan made current (when another is; a null
// entry stands for the current plan as it is), the work area in plan editing with the view
// fitted, then, when it has elements and placed products, the results window in tramas mode
// and the plan calculated. 0 ready; 1 nothing to report; -1 it cannot be opened (message
// 86); -2 the calculation is not valid afterwards (cancelled). The windows' pictures are
// rebuilt on the way when `pinta`.
int PreparaPlanoInforme(TFormTrabajo& trabajo, const common::EntradaPlano* entrada, bool pinta);

// One plan's sections, printed or written; the work area is switched before each.
class SeccionesPlano {
public:
    virtual ~SeccionesPlano() = default;
    virtual void SituacionProductos() = 0;
    virtual void Tramas(calculation::Trama* trama) = 0;
    virtual void Isolux(calculation::Trama* trama) = 0;
    virtual void ResultadoVolumetrico() = 0;
    virtual void Recorridos(calculation::Trama* trama) = 0;
    virtual void PuntosSeguridad() = 0;
    virtual void ProductosPlano() = 0;
    // Between sections of the RTF document; printed sections own their pages.
    virtual void SaltoPagina() {}
};
// Whether the options give the current plan any page of its own.
bool PlanoConPaginas(const reports::OpcionesInforme& o);
// The plan rows of the report's order, each gated by its option words.
void EscribeSeccionesPlano(TFormTrabajo& trabajo, const reports::OpcionesInforme& o, SeccionesPlano& s);

// The print job's name: text 91 and the name, at most 31 characters.
std::string NombreTrabajoImpresion(std::string_view nombre);

} // namespace planedit
