/*
 * Breaks UTF-8 text into lines that fit a width and writes such lines down the page. The splitter
 * counts in characters and turns them into bytes through a table of offsets, while a callback
 * supplies the widths. The overload that takes a context measures with its current font, so the
 * font used for printing has to be selected before the split.
 */
#include "catalogue/documents/LineasTexto.h"

#include "plataforma/dibujo/ContextoDibujo.h"

#include <algorithm>

namespace catalogue {

namespace {

// Byte offset of every character start, and the text's size at the end.
std::vector<size_t> Caracteres(std::string_view texto)
{
    // Bytes of the form 10xxxxxx continue a character and are skipped: "añb" gives 0, 1, 3 and the
    // final size 4.
    std::vector<size_t> inicios;
    for (size_t i = 0; i < texto.size(); ++i)
        if ((static_cast<unsigned char>(texto[i]) & 0xC0) != 0x80)
            inicios.push_back(i);
    inicios.push_back(texto.size());
    return inicios;
}

} // namespace

std::vector<std::string> PartirTextoEnLineas(std::string_view texto, int32_t anchoMaximo,
                                             const MideAncho& ancho)
{
    const std::vector<size_t> inicios = Caracteres(texto);
    const size_t total = inicios.size() - 1;
    // The characters from the p-th, n of them.
    auto trozo = [&](size_t p, size_t n) {
        return texto.substr(inicios[p], inicios[p + n] - inicios[p]);
    };
    std::vector<std::string> lineas;
    size_t p = 0;
    do {
        const size_t m = total - p;
        size_t corte = m;
        if (m > 0 && ancho(trozo(p, m)) > anchoMaximo) {
            // hi never fits, and lo fits or is a single character; they end up adjacent. The last
            // prefix measured may be hi, one character too long, but a cut at its last blank still
            // fits, since that blank is stripped below.
            size_t lo = 1, hi = m, medido = m;
            while (lo + 1 < hi) {
                const size_t mid = lo + (hi - lo) / 2;
                medido = mid;
                if (ancho(trozo(p, mid)) > anchoMaximo)
                    hi = mid;
                else
                    lo = mid;
            }
            // The cut ends with the last blank of the last prefix measured; without a blank,
            // after the longest prefix that fits (one character at least).
            const size_t blanco = trozo(p, medido).rfind(' ');
            if (blanco == std::string_view::npos) {
                corte = lo;
            } else {
                // The blank is found as a byte offset, and the first character start after it
                // gives the cut. In "ab cd" the blank at 2 leads to a cut of 3, blank included.
                const auto tras = std::upper_bound(inicios.begin() + static_cast<long>(p),
                                                   inicios.end(), inicios[p] + blanco);
                corte = static_cast<size_t>(tras - inicios.begin()) - p;
            }
        }
        std::string_view linea = trozo(p, corte);
        while (!linea.empty() && static_cast<unsigned char>(linea.back()) <= 32)
            linea.remove_suffix(1);
        lineas.emplace_back(linea);
        p += corte;
    } while (p < total);
    return lineas;
}

std::vector<std::string> PartirTextoEnLineas(std::string_view texto, int32_t anchoMaximo,
                                             const plataforma::ContextoDibujo& dc)
{
    return PartirTextoEnLineas(texto, anchoMaximo,
                               [&dc](std::string_view s) { return dc.MideTexto(s).ancho; });
}

int32_t ImprimeLineas(plataforma::ContextoDibujo& dc, int32_t x, int32_t y,
                      const std::vector<std::string>& lineas, float sx, float sy)
{
    for (size_t i = 0; i < lineas.size(); ++i) {
        // The step comes before each line but the first, so three lines from 500 return 680.
        if (i > 0)
            y += 90;
        dc.EscribeTexto(static_cast<int32_t>(static_cast<float>(x) * sx),
                        static_cast<int32_t>(static_cast<float>(y) * sy), lineas[i]);
    }
    return y;
}

} // namespace catalogue
