#pragma once

#include "common/FicheroBloques.h"
#include "common/Lista.h"
#include "common/Plano.h"
#include "common/Proyecto.h"
#include "common/SondaDirectorio.h" // CompruebaDirectorio

#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace common {

// The project file PROY.DAT (form DPRO) and the plan files (form DSAL) of a
// project folder. Files are replaced whole (temporary file renamed into place).

// 0; 1 the file cannot be started; 2 a chunk or group could not be written;
// 3 the file could not be put in place.
int EscribeFicheroProyecto(const std::filesystem::path& ruta, const Proyecto* p);
// Into an empty project record. 0; 1 not a readable DPRO form; -1 the header
// chunk cannot be read or the file is damaged (a length runs past its parent);
// 5 no header chunk, or too new while newer files are not allowed;
// 6 read, but the list of products not placed is damaged: what could be read
// of it is there, and saving would lose the rest.
constexpr int kProyectoNoUbicadosDanados = 6;
int LeeFicheroProyecto(const std::filesystem::path& ruta, Proyecto* out);

// The name of the project in a project file, for the scan of the projects
// folder: newer files are not read whatever the user allowed.
std::optional<std::string> LeeNombreProyecto(const std::filesystem::path& proyDat);

// 0; 1 not started; 2 a chunk or group failed; 3 the file could not be put in place.
int EscribeFicheroPlano(const Plano* p, const std::filesystem::path& ruta, plataforma::LoteEscrituras* lote = nullptr);
// As EscribeFicheroPlano, but a file that already holds those very bytes is
// left as it is: nothing is written or flushed for a plan that did not change.
int ActualizaFicheroPlano(const Plano* p, const std::filesystem::path& ruta, plataforma::LoteEscrituras* lote = nullptr);
// Builds the plan file EscribeFicheroPlano writes in a form writer opened
// without a file (its Bytes()); a writer kept from one plan to the next keeps
// its memory. False when a chunk could not be formed.
bool FormaFicheroPlano(FormEscritura& f, const Plano& p);
// 0; 1 not readable (no header, a damaged group or length, too new while not
// allowed); 2 and 3 as FormLectura (short start, not a plan form); 5 read
// although written by a newer version. On failure `out` is untouched.
int LeeFicheroPlano(Plano* out, const std::filesystem::path& ruta);
// As LeeFicheroPlano, with the same results for the same file, but the elements
// are only checked, not kept: the plan comes without elements and with its
// element counters at zero. For the readers that look at a plan's products;
// `conElementos` tells whether the file holds any element.
int LeeFicheroPlanoSinElementos(Plano* out, const std::filesystem::path& ruta, bool* conElementos = nullptr);
// The elements and element counters of the plan file `ruta` put into `plano`
// (read before without them): 0, or LeeFicheroPlano's failure, `plano` untouched.
int CompletaElementosPlano(Plano* plano, const std::filesystem::path& ruta);

// A plan as the project database records it.
struct PlanRegistrado {
    std::string fichero;
    std::string nombre;
    std::string id;
};
// The plans of a folder, as summaries, in file-name order. A file of the folder
// that `registrados` names but that does not open as a plan (empty, cut short)
// is listed all the same, with the recorded name and identifier and
// kPlanoIlegible: it stays a plan of the project, which its reader names.
Lista<EntradaPlano> ListaPlanosDir(const std::filesystem::path& carpeta,
                                   std::span<const PlanRegistrado> registrados = {});

// The chunks, for the readers of single records and for tests.
std::string DatosCabeceraProyecto(const Proyecto& p);
std::string DatosCabeceraPlano(const Plano& p);
std::string DatosReferenciaCatalogo(const ReferenciaCatalogo& r);
std::string DatosDatosAutor(const DatosAutor& a);
std::string DatosProductoColocado(const ProductoColocado& p);
std::string DatosConfCalculo(const ConfCalculo& c);
std::string DatosElemento(const ElementoPlano& e);
std::string DatosPuntoSeguridad(const PuntoSeguridad& p);

int LeeCabeceraProyecto(std::string_view datos, Proyecto& p);
int ConvierteProyectoAntiguo(std::string_view datos, Proyecto& p);
std::optional<ReferenciaCatalogo> LeeReferenciaCatalogo(std::string_view datos);
std::optional<DatosAutor> LeeDatosAutor(std::string_view datos);
std::optional<ProductoColocado> LeeProductoColocado(std::string_view datos);
std::optional<ProductoColocado> ConvierteProductoAntiguo(std::string_view datos);
int LeeCabeceraPlano(std::string_view datos, Plano& p);
int ConviertePlanoAntiguo(std::string_view datos, Plano& p);
std::optional<ConfCalculo> LeeConfCalculo(std::string_view datos);
std::optional<PuntoSeguridad> LeePuntoSeguridad(std::string_view datos);

} // namespace common
