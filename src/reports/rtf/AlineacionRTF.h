#pragma once

#include <string_view>

namespace reports {

// Alignment codes of tab stops, columns, cells, rows, paragraphs and the page-number position.
enum AlineacionRTF : int {
    Izquierda = 0,
    Centro = 1,
    Derecha = 2,
    Justificado = 3,
    Arriba = 4,
    Abajo = 5,
};

// The code of an alignment name, compared without regard to case; 0 for any other name.
int CodigoAlineacionRTF(std::string_view nombre);

} // namespace reports
