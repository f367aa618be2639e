#pragma once

#include "common/Lista.h"
#include "common/ListaProyectos.h"
#include "common/Objetivos.h"
#include "common/Proyecto.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace common {

// The program-wide defaults: author data for new projects' report covers, a
// copy of the default objectives, the predefined objective sets and the
// projects found. Members are empty until loaded.
struct DatosGenerales {
    std::unique_ptr<DatosAutor> autor;
    std::unique_ptr<Objetivos> objetivos;
    std::unique_ptr<Lista<Objetivos>> normativas;
    std::unique_ptr<ListaEntradasProyecto> proyectos;
};

DatosGenerales* ObtenDatosGenerales();

// The default author data live in DATOS/ONDIX.CFG beside the program: "FKWZ"
// and seven 256-byte fields (designer, company, address, town, phone, fax,
// mail), each a Windows-1252 text of at most 255 bytes and a NUL.
inline constexpr size_t kTamanoFicheroAutor = 1796;
std::filesystem::path FicheroAutorPorDefecto();
std::string CodificaAutor(const DatosAutor& autor);
// False when the bytes do not begin with the magic.
bool DecodificaAutor(std::string_view bytes, DatosAutor& autor);

// (Re)loads the block at start-up and after the default objective set changed.
// A missing or foreign file is written anew with empty texts; a file that
// cannot be read is left as it is and the author data stay empty for the run.
void CargaDatosGenerales();
// The block without the file: empty author data.
void CreaDatosGenerales();
// Writes the file from the block's author data (when it can be written), then
// makes them the author data new projects receive. False when not written.
bool GrabaAutorPorDefecto();
void PonAutorPorDefecto(const DatosAutor& datos);
void LiberaDatosGenerales();

// Reads DATOS/OBJET.DEF and makes it the default objectives. A missing file,
// or one of the older flat form, is written in the current form; a damaged
// file is left as it is and the built-in values are used.
void CargaObjetivosPorDefecto();

// Tests make the reading of the author file fail (tests may run as root);
// an empty function puts back the plain read.
void InyectaLecturaAutor(std::function<bool(const std::filesystem::path&, std::string&)> lee);

} // namespace common
