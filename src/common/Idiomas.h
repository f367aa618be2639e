#pragma once

#include "plataforma/base/ModuloRecursos.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace common {

class ModuloIdioma;

// One row of the language table. A language is available when its module file
// lies beside the program (the first row is the program's own and always is).
struct Idioma {
    std::string codigo;
    std::string nombre;       // native name, for the language menu
    std::string biblioteca;   // module file, relative to the program folder
    std::string ayuda;        // help page, relative to the program folder
    int disponible = 1;
    std::shared_ptr<const ModuloIdioma> modulo;   // null until loaded
};

const std::vector<Idioma>& ObtenTablaIdiomas();
// -1 before the first InicializaIdioma, then the row in use.
int ObtenIdiomaActual();

// Chooses the language from [ONDIX] IDIOMA (rewritten with "ES" when it names
// no available language) and loads its texts and currency names; Qt's own texts
// (standard buttons, file and print dialogs) follow it (PonTraduccionQt).
void InicializaIdioma();
// Switches to another available language; nothing for the current one or one
// whose module is absent. Always 0.
int CambiaIdioma(int indice);
// Unloads every module but the program's own (program exit).
void LiberaIdiomas();

// The message table alone in the language of `codigo` (ignoring case), from its module
// beside the program, the built-in Spanish text for every id the module lacks: the
// catalogue program's few messages of this table follow the catalogue's own language.
void CargaTextosCodigo(std::string_view codigo);

// Help page of the current language (it may not exist).
std::filesystem::path FicheroAyudaIdioma();
// Text module of the current language.
const ModuloIdioma& ModuloRecursosIdioma();
// Resource folder of the current language beside the program (its figures, such as
// METAEJES): the language module's name with "_recursos"; the Spanish one when the
// current language ships none.
plataforma::ModuloRecursos RecursosIdioma();

// What a change of language asks of the windows, installed by the main window
// at start-up. Absent members are skipped.
struct AvisosIdioma {
    std::function<void(int anterior, int nuevo)> marcaMenu = {};
    std::function<void(const std::filesystem::path& ayuda)> cierraAyuda = {};
    std::function<void()> repintaTrabajo = {};
};
void InstalaAvisosIdioma(AvisosIdioma avisos);

// Back to the state before start-up (tests).
void ReiniciaIdiomas();

} // namespace common
