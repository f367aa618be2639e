#pragma once

#include "plataforma/dibujo/ContextoDibujo.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

namespace reports {

using plataforma::ContextoDibujo;

// The unprinted rest of a caller's text (a view into it), or nothing when all of it was printed.
using RestoTexto = std::optional<std::string_view>;

// Measures with the font selected in the context, in its logical units.
int32_t AltoTexto(const ContextoDibujo& dc);
int32_t AscensoTexto(const ContextoDibujo& dc);
int32_t DescensoTexto(const ContextoDibujo& dc);
// Width in the low 16 bits, height in the high 16 bits.
uint32_t TamanoTexto(const ContextoDibujo& dc, std::string_view texto);
// True when the first `largo` bytes of the text are narrower than the limit.
bool CabeTexto(const ContextoDibujo& dc, std::string_view texto, size_t largo, int32_t limite);
bool EsSeparadorTexto(unsigned char c);
// Lines the whole text needs between left and right; 0 when right is not beyond left.
int32_t LineasTexto(const ContextoDibujo& dc, int32_t izquierda, std::string_view texto,
                    int32_t derecha);
// Lines the text takes when printed line after line from left to right, broken as
// ImprimeTextoAlineado breaks it (at least 1).
int32_t LineasImpresas(const ContextoDibujo& dc, int32_t izquierda, std::string_view texto,
                       int32_t derecha);

// The text cursor is shared by every caller; the margins belong to the context
// they were set on, so one window's margins never move another's text.
void PonMargenesTexto(ContextoDibujo& dc, int32_t izquierdo, int32_t derecho, int32_t superior,
                      int32_t inferior);
int32_t CursorTextoX();
int32_t CursorTextoY();
void NuevaLineaTexto(const ContextoDibujo& dc);

// x or y -1 take the cursor (any other value becomes the cursor), right -1 the right
// margin; y is the baseline. A text that does not fit is broken at the last blank
// that fits, else inside the word, and never before its first character.
RestoTexto ImprimeTexto(ContextoDibujo& dc, int32_t x, int32_t y, std::string_view texto,
                        int32_t derecha);
// Alignment 2 right, 6 centre, anything else left.
RestoTexto ImprimeTextoAlineado(ContextoDibujo& dc, int32_t x, int32_t y, std::string_view texto,
                                int32_t derecha, int32_t alineacion);
// A table cell's text, left-aligned from x and never cut: it keeps to its column up to
// `limite`, runs on into the free room up to `hasta` when it is wider, and is drawn
// condensed to end before `hasta` when even that room is too narrow.
void ImprimeCelda(ContextoDibujo& dc, int32_t x, int32_t y, std::string_view texto, int32_t limite,
                  int32_t hasta);
RestoTexto ImprimeTextoJustificado(ContextoDibujo& dc, int32_t x, int32_t y,
                                   std::string_view texto, int32_t derecha);
// Fills the box with justified lines from one line height below its top; returns what
// did not fit. A line height of 0 takes the font's.
RestoTexto ImprimeParrafo(ContextoDibujo& dc, std::optional<std::string_view> texto,
                          const plataforma::Rectangulo& caja, int32_t altoLinea);

// Where a text that does not fit in `ancho` is broken: the line and where the rest starts.
struct CorteTexto {
    size_t largoLinea = 0;
    size_t inicioResto = 0;
};
CorteTexto BuscaCorte(std::string_view texto, int32_t ancho,
                      const std::function<bool(size_t largo, int32_t limite)>& cabe);

} // namespace reports
