#pragma once

#include "reports/rtf/RTF.h"

#include <filesystem>

namespace catalogue {

// The catalogue's RTF documents (technical sheets and budgets): fonts f0 "Tms Rmn",
// f1 "Helv", f2 "Symbol"; colours black 1, white 2, red 3, green 4, blue 5. Measures in
// centimetres. Callers check Estado() right after construction and write nothing unless 0.
class DocRTF : public reports::RTF {
public:
    explicit DocRTF(const std::filesystem::path& ruta);

    // Document header with the font and colour tables, and 1 cm default tabs; 0 or 2.
    int IniciaDocumento();
    // Closes the document's group; 0 or 2.
    int TerminaDocumento();
    // A4 without page borders, margins 1.5 cm left and right, 1 cm top and bottom.
    int PreparaPaginaFicha();
};

} // namespace catalogue
