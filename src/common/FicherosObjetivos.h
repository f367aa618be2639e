#pragma once

#include "common/FicheroBloques.h"
#include "common/Lista.h"
#include "common/Objetivos.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace common {

// The DOBJ chunk: the 88-byte objectives record and its name (older files:
// a 54-byte record, completed as a legacy set).
std::string DatosObjetivos(const Objetivos& o);
int64_t EscribeObjetivos(FormEscritura& f, BloqueFichero& padre, const Objetivos& o);
std::optional<Objetivos> LeeObjetivos(std::string_view datos);

// Where the default objectives (form FOBJ) and the predefined sets (form NORM)
// live; DATOS/OBJET.DEF and DATOS/LSTNORM_V3.DEF beside the program unless set.
// The set list of older versions, DATOS/LSTNORM.DEF, is read once to convert it.
const std::filesystem::path& PonFicheroObjetivos(const std::filesystem::path& ruta);
const std::filesystem::path& PonFicheroNormativas(const std::filesystem::path& ruta);
const std::filesystem::path& PonFicheroNormativasAntiguas(const std::filesystem::path& ruta);
std::filesystem::path FicheroObjetivos();
std::filesystem::path FicheroNormativas();
std::filesystem::path FicheroNormativasAntiguas();

// The default objectives from their file: the last DOBJ of the form; a file
// that is not a form is read as the flat file of older versions; a missing or
// damaged file gives the built-in values. A file is never rewritten here.
Objetivos LeeFicheroObjetivos();
std::optional<Objetivos> LeeObjetivosAntiguos();
// 0 written (form FOBJ, one DOBJ), non-zero otherwise.
int GrabaObjetivosPorDefecto(const Objetivos* o);

// The predefined sets. When the set list file is absent, the legacy flat list
// is read and written at once in the new form; a set list file that exists but
// cannot be read is left as it is.
Lista<Objetivos> CargaNormativas();
// Nothing when the file cannot be opened as form NORM.
std::optional<Lista<Objetivos>> LeeFicheroNormativas(const std::filesystem::path& ruta);
Lista<Objetivos> LeeNormativasAntiguas();
// 0; -1 not started; 2 a set could not be written; 3 the file could not be put in place.
int EscribeFicheroNormativas(const std::filesystem::path& ruta, Lista<Objetivos>& sets);
// 0; -1 no list; 2 the file could not be rewritten (the set stays in the list).
int InsertaNormativa(Lista<Objetivos>* sets, std::unique_ptr<Objetivos> set);
// Removes every set of that name (ignoring case): 0, 1 none, -1 the file could
// not be rewritten (the set is put back at the end of the list).
int BorraNormativa(Lista<Objetivos>* sets, std::string_view nombre);

} // namespace common
