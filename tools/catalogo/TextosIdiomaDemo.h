#pragma once

#include <map>
#include <string>

namespace catalogo {

struct TextoDemo {
    std::string es;
    std::string en;
};

// The demo installation's texts of the catalogue's language files, by number.
std::map<int, TextoDemo> TextosIdiomaDemo();

} // namespace catalogo
