#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace plataforma {
class ContextoDibujo;
}

namespace catalogue {

// The width of a text in the units of the maximum it is split to.
using MideAncho = std::function<int32_t(std::string_view)>;

// Splits a text into lines no wider than `anchoMaximo`, cutting at the last blank of the
// longest prefix that fits (found by halving, so a line costs a logarithmic number of
// measurements); blanks and control characters that end a line are dropped. A run without
// a blank that does not fit is cut after its longest prefix that fits, at least one
// character, so every line moves on. An empty text gives one empty line. Characters are
// UTF-8 and never split.
std::vector<std::string> PartirTextoEnLineas(std::string_view texto, int32_t anchoMaximo,
                                             const MideAncho& ancho);
// The same, measured with the context's current font.
std::vector<std::string> PartirTextoEnLineas(std::string_view texto, int32_t anchoMaximo,
                                             const plataforma::ContextoDibujo& dc);

// Prints the lines on the page grid: virtual (x, y) at device (x·sx, y·sy) truncated, each
// line 90 below the one before. Returns the virtual y of the last line (y when none).
int32_t ImprimeLineas(plataforma::ContextoDibujo& dc, int32_t x, int32_t y,
                      const std::vector<std::string>& lineas, float sx, float sy);

} // namespace catalogue
