#pragma once

#include <string>
#include <string_view>

namespace common {

class ModuloIdioma;

// The message table: every text the program shows, by numeric id, in the
// current language. An id outside the table gives the empty string. The
// strings belong to the table and stay valid until the next language load.
const std::string& TextoPorId(int id);

// The text of `id` and, after a blank line, the reason a lower layer gave (none: the text alone).
std::string TextoConMotivo(int id, const std::string& motivo);

// "Valor incorrecto.\nTiene que ser un valor numérico.": what an edit without a
// message of its own says of a text that is not a number.
constexpr int kTextoNoEsNumero = 1066;

// Named texts: report paragraphs too long for the message table. An unknown
// name gives the name itself; so does a known one until a module supplies it.
std::string ObtenTextoRecurso(std::string_view nombre);

// Replaces, in table order, the text of every id the module holds with a
// non-empty string; the others keep the text in effect. Then the named texts.
void CargaTextos(const ModuloIdioma& modulo);
void CargaTextosRecurso(const ModuloIdioma& modulo);

// Back to the built-in texts and names (start of a test, of a fresh run).
void RestableceTextos();

} // namespace common
