#pragma once

#include <string_view>

namespace plataforma {

// Qt's own texts (standard buttons, file and print dialogs) in the program's language:
// installs qtbase_<code in lower case> from Qt's translations folder in place of the
// previous one. English, an empty code, a language Qt has no file for or no application
// object leave Qt's texts in English, silently. True when a translation is in use.
bool PonTraduccionQt(std::string_view codigoIdioma);

} // namespace plataforma
