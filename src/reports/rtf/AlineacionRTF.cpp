/*
 * Finds the code of an alignment name by searching a fixed list without regard to case.
 */
#include "reports/rtf/AlineacionRTF.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace reports {

int CodigoAlineacionRTF(std::string_view nombre)
{
    // The position in the list is the code, so the order must match AlineacionRTF: Derecha is at
    // 2.
    static constexpr std::array<std::string_view, 6> nombres = {
        "Izquierda", "Centro", "Derecha", "Justificado", "Arriba", "Abajo"};
    for (size_t i = 0; i < nombres.size(); ++i) {
        const auto& n = nombres[i];
        if (n.size() == nombre.size()
            && std::equal(n.begin(), n.end(), nombre.begin(), [](unsigned char a, unsigned char b) {
                   return std::tolower(a) == std::tolower(b);
               }))
            return static_cast<int>(i);
    }
    return 0;
}

} // namespace reports
