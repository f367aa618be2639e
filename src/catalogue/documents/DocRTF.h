#pragma once

#include "catalogue/core/Interfaz.h"
#include "reports/rtf/RTF.h"

#include <filesystem>

namespace catalogue {

// The catalogue's RTF documents (technical sheets and budgets): fonts f0 the text face (kCaraTextoRTF),
// f1 "Helv", f2 "Symbol"; colours black 1, white 2, red 3, green 4, blue 5. Measures in
// centimetres. Callers check Estado() right after construction and write nothing unless 0.
class DocRTF : public reports::RTF {
public:
    explicit DocRTF(const std::filesystem::path& ruta);

    // Document header with the font and colour tables, and 1 cm default tabs; 0 or 2.
    int IniciaDocumento();
    // Closes the document's group and puts the document under its name when every byte
    // of it was written (else the file named stays as it was); 0, or 2 when it was not.
    int TerminaDocumento();
    // A4 without page borders, margins 1.5 cm left and right, 1 cm top and bottom.
    int PreparaPaginaFicha();

    // The budget: A4 framed, the project in the page header, the page number in the footer.
    int PreparaPaginaPresupuesto(const std::string& titulo);
    // Title, the table of articles and accessories, the signs without reference, the labour
    // per light point and, with prices, the total. Texts are escaped here.
    int EscribePresupuesto(const ListaPresupuesto& articulos, const ListaPresupuesto& accesorios,
                           int rotulos, int puntosLuz, double precioPuntoLuz);
    // One table row per line; the lines' amounts add to the total.
    int EscribeLineasPresupuesto(const ListaPresupuesto& lineas);

private:
    // The price of a line outside the catalogue: text 362, with the footnote of text 366
    // the first time and an asterisk afterwards.
    std::string MarcaSinPrecio();
    std::string Importe(double valor) const;

    double total_ = 0;
    bool notaEscrita_ = false;
};

// Writes the budget to `fichero`; an empty one becomes PROYTMP/PRESUPUESTO.RTF in the
// temporary folder (the design program's working folder) and is given back. 0 when
// written; -1 without a temporary folder; otherwise the writer's state.
int ExportaPresupuestoRTF(const ListaPresupuesto& articulos, const ListaPresupuesto& accesorios,
                          const std::string& parametros, int puntosLuz, std::string& fichero);

} // namespace catalogue
